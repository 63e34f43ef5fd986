#pragma once

#include "form_zel_settings.h"

class QTabWidget;
class TRadioGroup;
class TSpinFloatEdit;

// "Events": the edge and guard time of the six event inputs, one tab each,
// and the PPS output (Message 33).
class TFormEvents : public TFormZelSettings
{
    Q_OBJECT
public:
    static constexpr int kEvents = 6;

    explicit TFormEvents(ViewerContext& context, QWidget* owner = nullptr);

    QTabWidget* PageControl1 = nullptr;
    TRadioGroup* EdgeTrigger[kEvents] = {};
    TSpinFloatEdit* GuardTime[kEvents] = {};
    TRadioGroup* PpsPolarity = nullptr;
    TSpinFloatEdit* PpsPulseWidth = nullptr;
};
