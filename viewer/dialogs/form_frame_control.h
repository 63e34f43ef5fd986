#pragma once

#include "form_zel_settings.h"
#include "navigator_configuration.h"

class QCheckBox;
class TRadioGroup;

// "Navigator Configuration": the output frame (Message 92) and the aiding
// overrides (Message 93), sent in that order.
class TFormFrameControl : public TFormZelSettings, public INavigatorConfiguration
{
    Q_OBJECT
public:
    explicit TFormFrameControl(ViewerContext& context, QWidget* owner = nullptr);

    bool DmiMeasurementNotUsed() const override;

    TRadioGroup* RadioFrame = nullptr;
    TRadioGroup* RadioPrimary = nullptr;
    TRadioGroup* RadioAuxiliary = nullptr;
    TRadioGroup* RadioDmi = nullptr;
    QCheckBox* CheckDahs = nullptr;
    QCheckBox* CheckAiding = nullptr;
};
