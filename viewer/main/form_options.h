#pragma once

#include "form_zel_settings.h"

class QCheckBox;
class QGroupBox;

// Tools > Options: the two viewer options an operator sets (user accuracy
// alarms, the prompt to save the message log). Not a ZEL setting, so Ok
// works without a connection.
class TFormOptions : public TFormZelSettings
{
    Q_OBJECT
public:
    explicit TFormOptions(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;

    QGroupBox* GroupBoxAlarms = nullptr;
    QCheckBox* CheckBoxAlarmEnabled = nullptr;
    QCheckBox* CheckBoxPromptMsgLog = nullptr;

protected:
    void FormShow() override;
};
