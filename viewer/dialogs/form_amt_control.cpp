/*
 * Builds a settings window of four radio groups, bound through kRows to fields of Message 65, each
 * group with an Apply button of its own. The constructor lays the groups out two per row and binds
 * them. A click calls ApplyGroup with that button's index. ApplyGroup builds Message 65 from the
 * binding for that group's control and sends it, then refills the other three groups from the
 * binding.
 */
#include "form_amt_control.h"

#include "radio_group.h"
#include "window_catalogue.h"

#include <QPushButton>

namespace {

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "RadioMode", .message = 65, .path = "desired Mode Select", .kind = BoundKind::Choice},
    {.control = "RadioGear", .message = 65, .path = "gear Select", .kind = BoundKind::Choice},
    {.control = "RadioDynamic", .message = 65, .path = "vehicle Dynamic Action", .kind = BoundKind::Choice},
    {.control = "RadioLoad", .message = 65, .path = "load Status", .kind = BoundKind::Choice},
};
// clang-format on

} // namespace

TFormAMTControl::TFormAMTControl(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormAMTControl);
    SetDesignClientSize(480, 330);
    const QString captions[kGroups] = {tr("System Operation Desired Mode"),
                                       tr("Gear Operation Status"), tr("Vehicle Dynamic Status"),
                                       tr("Vehicle Load Status")};
    const QStringList items[kGroups] = {
        {tr("Normal (Default)"), tr("Static_Float"), tr("Static_High_Dynamic"),
         tr("Moving_High_Dynamic")},
        {tr("Gear on Neutral (Default)"), tr("Gear on Park"), tr("Gear on Forward"),
         tr("Gear on Reverse")},
        {tr("Idle (Default)"), tr("Stationary")},
        {tr("Empty (Default)"), tr("Full")},
    };
    for (int i = 0; i < kGroups; ++i) {
        // Two columns 234 apart and rows 136 apart: group 3 has its top left at x = 246, y = 146,
        // and its Apply button sits 100 below that top, against the area's right edge.
        const QRect area((i % 2) * 234 + 12, (i / 2) * 136 + 10, 222, 126);
        Radio[i] = new TRadioGroup(captions[i], items[i], this);
        Radio[i]->setObjectName(QLatin1String(kRows[i].control));
        Radio[i]->setGeometry(area.x(), area.y(), area.width(), 96);
        // Each group starts on its first item, the one captioned as the default.
        Radio[i]->SetItemIndex(0);
        ButtonApply[i] = new QPushButton(tr("Apply"), this);
        ButtonApply[i]->setObjectName(QStringLiteral("ButtonApply%1").arg(i + 1));
        ButtonApply[i]->setGeometry(area.right() - 80, area.y() + 100, 80, 24);
        // The index is captured by value, so each button applies its own group.
        connect(ButtonApply[i], &QPushButton::clicked, this, [this, i] { ApplyGroup(i); });
    }
    // Bind comes after the loop because kRows refers to the controls by the object names set
    // above.
    Bind(kRows);
}

bool TFormAMTControl::ApplyGroup(int group)
{
    // When CanApply refuses, nothing is sent and no group is refilled.
    const unsigned short numbers[] = {65};
    if (!CanApply(numbers))
        return false;
    // Every group but this one goes as ZEL echoed it.
    if (auto message = Binding()->Build(65, kRows[group].control))
        Send(*message);
    // The refill runs only after the send, so a change made in another group but not applied is
    // not kept on screen.
    for (int i = 0; i < kGroups; ++i)
        if (i != group)
            Binding()->Fill(kRows[i].control);
    return true;
}
