#pragma once

#include "form_zel_settings.h"

#include <memory>

class FieldBinding;
class QLabel;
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
    ~TFormModemBaseSettings() override;

    // 1 or 2: binds the controls to that base's message and refills them.
    void SetBase(int base);
    int Base() const { return _base; }

    bool ApplySettings() override;
    int GroupReceived(int) override;
    bool ResetData(int) override;

    TRadioGroup* RadioMode = nullptr;
    TRadioGroup* RadioAction = nullptr;
    QLineEdit* EditPhone = nullptr;
    TSpinFloatEdit* SpinRedial = nullptr;
    TSpinFloatEdit* SpinTimeout = nullptr;
    QLineEdit* EditCommand = nullptr;
    // The selected base's connection status and last modem response
    // (Groups 21 and 22); the other base's labels are hidden.
    QLabel* StatusBase[2] = {};
    QLabel* ResponseBase[2] = {};

protected:
    void PaintFrame() override;

private:
    void ShowBaseLabels();

    int _base = 1;
    std::unique_ptr<FieldBinding> _status;
};
