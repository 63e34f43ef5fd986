#pragma once

#include "form_zel_settings.h"

class QLineEdit;
class TRadioGroup;
class TSpinFloatEdit;

// "Modem Settings": the modem part of a base GNSS input, Message 37 for
// base 1 and Message 38 for base 2. There is no Ok.
class TFormModemBaseSettings : public TFormZelSettings
{
    Q_OBJECT
public:
    explicit TFormModemBaseSettings(ViewerContext& context, QWidget* owner = nullptr);

    // 1 or 2: binds the controls to that base's message and refills them.
    void SetBase(int base);
    int Base() const { return _base; }

    bool ApplySettings() override;

    TRadioGroup* RadioMode = nullptr;
    TRadioGroup* RadioAction = nullptr;
    QLineEdit* EditPhone = nullptr;
    TSpinFloatEdit* SpinRedial = nullptr;
    TSpinFloatEdit* SpinTimeout = nullptr;
    QLineEdit* EditCommand = nullptr;

private:
    int _base = 1;
};
