#pragma once

#include "form_zel_settings.h"

class TFloatEdit;
class TIntEdit;
class TRadioGroup;
class TSpinFloatEdit;

// "Event Out Trigger Control": the distance-based output pulse (Message 66).
// Apply reads "Reset/Start"; there is no Ok.
class TFormDistanceBased : public TFormZelSettings
{
    Q_OBJECT
public:
    explicit TFormDistanceBased(ViewerContext& context, QWidget* owner = nullptr);

    TFloatEdit* EditDistance = nullptr;
    TRadioGroup* RadioPolarity = nullptr;
    TSpinFloatEdit* SpinPulseWidth = nullptr;
    TIntEdit* EditChannel = nullptr;
};
