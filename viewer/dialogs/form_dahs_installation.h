#pragma once

#include "form_zel_settings.h"

// "DAHS Parameter Setup": the two-antenna heading installation (Message
// 21), protected by ZEL's password.
class TFormDahsInstallation : public TFormProtectSettings
{
    Q_OBJECT
public:
    explicit TFormDahsInstallation(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
};
