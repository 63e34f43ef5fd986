/*
 * Builds the "Events" dialog: six tabs, each with an edge-trigger choice and a guard-time spin
 * edit for one event input, and a "PPS Out" box with a polarity choice and a pulse width. The
 * table kRows ties each control to a field of Message 33. Its control strings are the object names
 * set in the constructor, so a name changed on one side must change on the other. ApplyRowRanges
 * gives the numeric rows their limits from the same table, and Bind then connects every row.
 */
#include "form_events.h"

#include "dialog_parts.h"
#include "radio_group.h"
#include "spin_float_edit.h"
#include "window_catalogue.h"

#include <QGroupBox>
#include <QTabWidget>

namespace {

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "EdgeTrigger1", .message = 33, .path = "Event 1 Trigger", .kind = BoundKind::Choice},
    {.control = "EdgeTrigger2", .message = 33, .path = "Event 2 Trigger", .kind = BoundKind::Choice},
    {.control = "EdgeTrigger3", .message = 33, .path = "Event 3 Trigger", .kind = BoundKind::Choice},
    {.control = "EdgeTrigger4", .message = 33, .path = "Event 4 Trigger", .kind = BoundKind::Choice},
    {.control = "EdgeTrigger5", .message = 33, .path = "Event 5 Trigger", .kind = BoundKind::Choice},
    {.control = "EdgeTrigger6", .message = 33, .path = "Event 6 Trigger", .kind = BoundKind::Choice},
    {.control = "GuardTime1", .message = 33, .path = "Event 1 Guard Time", .picture = "%u", .ranged = true, .min = 0, .max = 10000},
    {.control = "GuardTime2", .message = 33, .path = "Event 2 Guard Time", .picture = "%u", .ranged = true, .min = 0, .max = 10000},
    {.control = "GuardTime3", .message = 33, .path = "Event 3 Guard Time", .picture = "%u", .ranged = true, .min = 0, .max = 10000},
    {.control = "GuardTime4", .message = 33, .path = "Event 4 Guard Time", .picture = "%u", .ranged = true, .min = 0, .max = 10000},
    {.control = "GuardTime5", .message = 33, .path = "Event 5 Guard Time", .picture = "%u", .ranged = true, .min = 0, .max = 10000},
    {.control = "GuardTime6", .message = 33, .path = "Event 6 Guard Time", .picture = "%u", .ranged = true, .min = 0, .max = 10000},
    {.control = "PpsPolarity", .message = 33, .path = "PPS Out Polarity", .kind = BoundKind::Choice},
    {.control = "PpsPulseWidth", .message = 33, .path = "PPS Out Pulse Width", .picture = "%u", .ranged = true, .min = 1, .max = 500},
};
// clang-format on

} // namespace

TFormEvents::TFormEvents(ViewerContext& context, QWidget* owner) : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormEvents);
    SetDesignClientSize(420, 320);
    // Each event has its own tab and controls: what a tab shows is what
    // Apply sends for that event.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(12, 10, 396, 150);
    // With i counting from 0, the names come out as TabEvent1 to TabEvent6, EdgeTrigger1 to
    // EdgeTrigger6 and GuardTime1 to GuardTime6, the same strings the kRows entries use.
    for (int i = 0; i < kEvents; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabEvent%1").arg(i + 1));
        PageControl1->addTab(page, tr("Event %1").arg(i + 1));
        EdgeTrigger[i] =
            new TRadioGroup(tr("Edge Trigger"), {tr("Positive"), tr("Negative")}, page);
        EdgeTrigger[i]->setObjectName(QStringLiteral("EdgeTrigger%1").arg(i + 1));
        EdgeTrigger[i]->setGeometry(10, 8, 160, 80);
        MakeLabel(page, tr("Guard Time (msec)"), QRect(190, 14, 150, 22));
        // The QByteArray from toLatin1() is a temporary that lasts only until the end of this
        // statement, so the name pointer is good for the duration of the call and no longer.
        GuardTime[i] =
            MakeSpinEdit(page, QStringLiteral("GuardTime%1").arg(i + 1).toLatin1().constData(),
                         QRect(190, 40, 120, 24), 100, QStringLiteral("0"));
    }
    auto* pps = new QGroupBox(tr("PPS Out"), this);
    pps->setObjectName(QStringLiteral("GroupPpsOut"));
    pps->setGeometry(12, 166, 396, 100);
    // Three items here against two for the event edges; the choice row stores the item picked.
    PpsPolarity = new TRadioGroup(
        tr("Polarity"), {tr("Positive Pulse"), tr("Negative Pulse"), tr("Pass through")}, pps);
    PpsPolarity->setObjectName(QStringLiteral("PpsPolarity"));
    PpsPolarity->setGeometry(10, 18, 170, 78);
    MakeLabel(pps, tr("Pulse Width (msec)"), QRect(190, 24, 150, 22));
    // The spin edit starts at "1", which is the lowest pulse width the table allows (1 to 500).
    PpsPulseWidth =
        MakeSpinEdit(pps, "PpsPulseWidth", QRect(190, 50, 120, 24), 100, QStringLiteral("1"));
    // Each guard time gets 0 to 10000 and the pulse width 1 to 500, straight from the min and max
    // of the ranged rows.
    ApplyRowRanges(*this, kRows);
    Bind(kRows);
}
