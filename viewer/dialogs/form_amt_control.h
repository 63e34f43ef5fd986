#pragma once

#include "form_zel_settings.h"

class QPushButton;
class TRadioGroup;

// "AMT Operation Mode Control" (Message 65): four selections, each with an
// Apply of its own that sends only that selection changed.
class TFormAMTControl : public TFormZelSettings
{
    Q_OBJECT
public:
    static constexpr int kGroups = 4;

    explicit TFormAMTControl(ViewerContext& context, QWidget* owner = nullptr);

    // A group's own Apply: Message 65 with that selection and ZEL's echo
    // of the other three, which then show ZEL's values again. False when
    // refused.
    bool ApplyGroup(int group);

    TRadioGroup* Radio[kGroups] = {};
    QPushButton* ButtonApply[kGroups] = {};
};
