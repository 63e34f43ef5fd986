#pragma once

#include "form_zel_settings.h"

class TFloatEdit;

// "User Parameter Accuracy": the four accuracies of Message 24.
class TFormUserAccuracy : public TFormProtectSettings
{
    Q_OBJECT
public:
    explicit TFormUserAccuracy(ViewerContext& context, QWidget* owner = nullptr);

    TFloatEdit* EditAttitude = nullptr;
    TFloatEdit* EditHeading = nullptr;
    TFloatEdit* EditPosition = nullptr;
    TFloatEdit* EditVelocity = nullptr;
};
