/*
 * Shows which record groups ZEL sends on its display port as a check list, and the display-port
 * receiver's error and traffic counters. The list rows and `_groups` are filled together, so row i
 * always stands for group `_groups[i]`, and `EntryOf` maps a group number back to its row.
 * `SettingsReceived` ticks rows from ZEL's Message 51 echo. `ApplySettings` sends the ticks back,
 * together with any unlisted groups from that echo. `RequestDisplayGroup` lets other windows
 * switch one group on. The counters are redrawn on show, on a timer while visible, and on every
 * `AcceptsMessages` call.
 */
#include "form_display_port.h"

#include "dialog_parts.h"
#include "logging_groups.h"
#include "message51.h"
#include "message_box.h"
#include "record_buffers.h"
#include "socket_control.h"
#include "socket_display.h"
#include "viewer_context.h"
#include "window_catalogue.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

namespace {

using ListedGroup = LoggingGroupItem;

// clang-format off
constexpr ListedGroup kStandardGroups[] = {
    {1, "    1 Navigation Solution"}, {2, "    2 Performance Metrics"},
    {3, "    3 Primary GNSS Data"}, {4, "    4 IMU Data"}, {5, "    5 Event 1"},
    {6, "    6 Event 2"}, {7, "    7 PPS Data"}, {8, "    8 Logging Status"},
    {9, "    9 DAHS Solution"}, {10, "  10 General Status and Fault Detection"},
    {11, "  11 Secondary GNSS Data"}, {12, "  12 Auxiliary 1 GNSS Data"},
    {13, "  13 Auxiliary 2 GNSS Data"}, {14, "  14 Calibrated installation parameters"},
    {15, "  15 Time-tagged DMI data"}, {16, "  16 Time-tagged Gimbal data"},
    {17, "  17 User Time Data"}, {20, "  20 Iin solution status"}, {21, "  21 Modem Status 1"},
    {22, "  22 Modem Status 2"}, {23, "  23 Auxiliary 1 GNSS Raw Display Data"},
    {24, "  24 Auxiliary 2 GNSS Raw Display Data"}, {25, "  25 Integrated DGPS Status"},
    {26, "  26 Integrated DGPS Beacon Station Database"}, {29, "  29 Onmistar Status"},
    {30, "  30 Event 3"}, {31, "  31 Event 4"}, {32, "  32 Event 5"}, {33, "  33 Event 6"},
    {44, "  44 IMU Fault Status and Temperature"}, {99, "  99 Version and Statistics"},
    {20000, "20000 Diagnostic"},
};
// clang-format on

const char* const kCounterCaptions[TFormDisplayPort::kCounters] = {
    "Packets Received", "Groups Received",       "Messages Received",
    "Bad Headers",      "Bad Byte Counts",       "Checksum Errors",
    "Bad Footers",      "Invalid Group/Message", "Datagrams Dropped",
};

// 250 ms gives four counter refreshes per second while the window is visible.
constexpr int kCounterRefreshMs = 250;

} // namespace

TFormDisplayPort::TFormDisplayPort(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormDisplayPort);
    SetDesignClientSize(560, 400);
    groupSelect = new QListWidget(this);
    groupSelect->setObjectName(QStringLiteral("groupSelect"));
    groupSelect->setGeometry(12, 10, 330, 330);
    // Each added row pushes its group number at the same index, which keeps rows and `_groups`
    // parallel; `EntryOf`, `Ticked` and `ApplySettings` all rely on this.
    const auto add = [this](const ListedGroup& group) {
        auto* item = new QListWidgetItem(QString::fromLatin1(group.text), groupSelect);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        _groups.push_back(group.number);
    };
    for (const ListedGroup& group : kStandardGroups)
        add(group);
    // Diagnostic groups follow the standard ones and are listed only in System mode, so the list
    // length depends on the mode.
    if (Options().systemMode)
        for (const ListedGroup& group : DiagnosticLoggingGroups())
            add(group);
    // Row i sits at y = 12 + 34*i, so the ninth row (i = 8) is at y = 284, inside the 400-pixel
    // design height; the caption is at x = 356 and the value at x = 496.
    for (int i = 0; i < kCounters; ++i) {
        MakeLabel(this, QString::fromLatin1(kCounterCaptions[i]), QRect(356, 12 + 34 * i, 140, 22));
        // Object names are 1-based: Counter1 through Counter9.
        Counter[i] = MakeLabel(this, QStringLiteral("0"), QRect(496, 12 + 34 * i, 56, 22),
                               QStringLiteral("Counter%1").arg(i + 1).toLatin1().constData());
        Counter[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Get_or_register<CMessage51>(Messages(), _message);
    _counterTimer.setInterval(kCounterRefreshMs);
    // The timer stops itself once the window is hidden; `FormShow` starts it again.
    connect(&_counterTimer, &QTimer::timeout, this, [this] {
        if (!isVisible()) {
            _counterTimer.stop();
            return;
        }
        ShowCounters();
    });
}

void TFormDisplayPort::FormShow()
{
    TFormZelSettings::FormShow();
    // Counters are drawn at once, so a newly shown window does not sit at stale values for the
    // first 250 ms.
    ShowCounters();
    _counterTimer.start();
}

int TFormDisplayPort::EntryOf(unsigned short group) const
{
    // Linear search that returns the first matching row; -1 means the group is not listed.
    const auto found = std::find(_groups.begin(), _groups.end(), group);
    return found == _groups.end() ? -1 : static_cast<int>(found - _groups.begin());
}

bool TFormDisplayPort::Ticked(unsigned short group) const
{
    const int entry = EntryOf(group);
    // Unlisted groups always count as unticked.
    return entry >= 0 && groupSelect->item(entry)->checkState() == Qt::Checked;
}

void TFormDisplayPort::SettingsReceived()
{
    if (!JustReceived(_message))
        return;
    // Every row is cleared first, so a group that ZEL no longer sends loses its tick; echoed
    // groups that are not listed are skipped here and kept later by `ApplySettings`.
    for (int i = 0; i < groupSelect->count(); ++i)
        groupSelect->item(i)->setCheckState(Qt::Unchecked);
    const int used = _message->Display_port_groups.Get_number_used();
    for (int i = 0; i < used; ++i)
        if (const int entry = EntryOf(_message->Display_port_groups.Get_item(i).Get()); entry >= 0)
            groupSelect->item(entry)->setCheckState(Qt::Checked);
    // Marks the ticks as reflecting ZEL's selection; `ApplySettings` refuses to send until this is
    // set, and `ResetData` clears it.
    _filled = true;
}

bool TFormDisplayPort::ApplySettings()
{
    // The ticks mean nothing before ZEL told its own selection: sent, they
    // would drop the groups ZEL sends unasked (1, 2, 3 and 10).
    if (!JustReceived(_message) || !_filled) {
        // Warns and returns false without sending anything.
        ShowMessageBox({.owner = this,
                        .caption = ApplicationTitle(QStringLiteral(" Warning")),
                        .text = QStringLiteral("ZEL has not reported these settings yet.\n"
                                               "Nothing was sent; try again when they show."),
                        .icon = BoxIcon::Warning});
        return false;
    }
    // Ticked groups are collected in list order.
    std::vector<unsigned short> groups;
    for (int i = 0; i < groupSelect->count(); ++i)
        if (groupSelect->item(i)->checkState() == Qt::Checked)
            groups.push_back(_groups[static_cast<size_t>(i)]);
    // Groups ZEL sends that the list does not hold stay selected.
    const int used = _message->Display_port_groups.Get_number_used();
    for (int i = 0; i < used; ++i) {
        const unsigned short number = _message->Display_port_groups.Get_item(i).Get();
        // Example: the echo holds {1, 500}, where 500 is not listed, and the ticks are {1, 7}; the
        // result is {1, 7, 500}.
        if (EntryOf(number) < 0 && std::find(groups.begin(), groups.end(), number) == groups.end())
            groups.push_back(number);
    }
    // Listed ticks come first, so when the total exceeds `MAXIMUM_GROUPS` it is the unlisted echo
    // groups at the end that are cut.
    groups.resize(std::min<size_t>(groups.size(), CMessage51::MAXIMUM_GROUPS));
    CMessage51 message;
    // Starting from a copy of the echo means every field other than the group list goes back as
    // ZEL reported it.
    Copy_record(message, *_message);
    message.Apply_counts();
    message.Set_counts(static_cast<unsigned>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i)
        message.Display_port_groups.Get_item(static_cast<int>(i)).Set(groups[i]);
    Send(message);
    return true;
}

// Returns true when the group is already ticked or has just been applied; returns false when there
// is no connection, a connection is in progress, the group is not listed, there is no echo yet, or
// applying was refused.
bool TFormDisplayPort::RequestDisplayGroup(unsigned short group)
{
    CSocket_control* control = Context().control;
    if (!control || !control->IsConnected() || control->IsConnecting())
        return false;
    const int entry = EntryOf(group);
    if (entry < 0 || !JustReceived(_message))
        return false;
    // ZEL's selection may have come before the list was ever filled.
    if (!_filled && AcceptsMessages())
        SettingsReceived();
    if (Ticked(group))
        return true;
    // The tick is set before `ApplySettings` so that the group is included in the message; it is
    // undone on failure so the list keeps matching what ZEL has.
    groupSelect->item(entry)->setCheckState(Qt::Checked);
    if (!ApplySettings()) {
        groupSelect->item(entry)->setCheckState(Qt::Unchecked);
        return false;
    }
    return true;
}

void TFormDisplayPort::ShowCounters()
{
    CSocket_display* display = Context().display;
    // Without a display receiver the labels keep their last text.
    if (!display)
        return;
    const DisplayPortStatistics& s = display->Statistics();
    // The first eight counters come straight from the receiver statistics, in caption order; the
    // ninth, dropped datagrams, is handled separately below.
    const std::uint32_t values[kCounters - 1] = {
        s.packetsReceived, s.groupsReceived, s.messagesReceived, s.badHeaders,
        s.badByteCounts,   s.checksumErrors, s.badFooters,       s.invalidRecords};
    for (int i = 0; i < kCounters - 1; ++i)
        Counter[i]->setText(QString::number(values[i]));
    // Shows "N/A" when the receiver does not report drops, rather than a misleading 0.
    Counter[kCounters - 1]->setText(display->DropsReported() ? QString::number(s.datagramsDropped)
                                                             : QStringLiteral("N/A"));
}

bool TFormDisplayPort::AcceptsMessages()
{
    // Each call from the message dispatch also refreshes the counters before the base class
    // decides.
    ShowCounters();
    return TFormZelSettings::AcceptsMessages();
}

bool TFormDisplayPort::ResetData(int argument)
{
    // Only argument 0 is handled; any other value returns false and changes nothing.
    if (argument != 0)
        return false;
    // Clearing `_filled` makes `ApplySettings` refuse until ZEL reports its selection again; the
    // labels and the receiver's statistics are reset together.
    _filled = false;
    for (QLabel* counter : Counter)
        counter->setText(QStringLiteral("0"));
    if (Context().display)
        Context().display->ResetStatistics();
    return true;
}
