#pragma once

#include "form_zel_settings.h"

class CMessage32;
class QLineEdit;

// "ZEL Internet Address": ZEL's address and network mask (Message 32), each
// edited as four groups of three digits.
class TFormIpAddress : public TFormProtectSettings
{
    Q_OBJECT
public:
    explicit TFormIpAddress(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    bool ResetData(int) override;

    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditMask = nullptr;

    // The four groups of a field's text, each 0..255 and present; false
    // otherwise. The address's first group must be 1 or more, its last 254
    // or less.
    static bool ParseGroups(const QString& text, int groups[4]);
    static bool ValidAddress(const QString& text);

protected:
    void SettingsReceived() override;

private:
    CMessage32* _message = nullptr;
    bool _filled = false;
    QString _shownAddress, _shownMask;
};
