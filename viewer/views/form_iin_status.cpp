/*
 * Builds the integrated-navigator status window, which has two parts. The first is six tabs of
 * counter boxes, one tab per process record (20006, 20008, 20007, 20028, 20009, 20029), laid out
 * by TFormStatusView from constant tables. The second is a hand-built QTableWidget below the tabs
 * that shows sixteen data words per process. RecordReceived maps an incoming record to its grid
 * column, copies its words into _columns as doubles (NaN when missing) and marks the column fresh.
 * PaintFrame later writes only the fresh columns into the table and clears the mark, so the table
 * is changed only while painting. The update and extrapolation tabs come from two templates, each
 * instantiated for an IIN and a KAR record.
 */
#include "form_iin_status.h"

#include "format_value.h"
#include "item_path.h"
#include "navigator_status_groups.h"
#include "window_names.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>
#include <limits>

namespace {

// The index of each tab here is the .tab value used in kBoxes, and kColumnGroups and
// kColumnHeaders follow the same order. Reordering one list means reordering all four.
constexpr const char* kTabs[] = {
    "IIN", "Prefilter", "IIN Update", "KAR Update", "IIN Extrapolate", "KAR Extrapolate",
};
// Grid columns in tab order: the group of each.
constexpr unsigned short kColumnGroups[] = {20006, 20008, 20007, 20028, 20009, 20029};
// Shorter captions for the grid header row. Entry c is shown in table column c + 1, because column
// 0 holds the word numbers.
constexpr const char* kColumnHeaders[] = {
    "IIN", "Prefilter", "IIN Update", "KAR Update", "IIN Extrap", "KAR Extrap",
};
// Records from ZEL versions without the data words are shorter.
constexpr unsigned kDataByteCount = 111;
// This picture is used for the extrapolation timing fields and for every grid cell. The grid's
// value column width is measured from a sample text with the same six decimals, so changing the
// precision here needs a matching change to that sample.
constexpr char kSeconds[] = "0.000000";

// Every File Open row on the six tabs is built here with the Custom format and File_open_text, so
// they all render alike; only the record, control and path differ. The path text varies between
// records ("Error. of fopen", "Fopen Error").
constexpr FieldRow FileOpen(unsigned short record, const char* control, const char* path)
{
    return {.control = control,
            .record = record,
            .path = path,
            .format = FieldFormat::Custom,
            .text = &File_open_text};
}

// clang-format off
constexpr StatusItem kIinGeneral[] = {
    {.caption = "File Open", .field = FileOpen(20006, "IinFileOpen", "Error. of fopen")},
    {.caption = "IIN Runs", .field = {.control = "IinRuns", .record = 20006, .path = "No.of iin runs"}},
    {.caption = "IIN Restarts", .field = {.control = "IinRestarts", .record = 20006, .path = "No. of restart iin"}},
    {.caption = "SNV Data Status", .field = {.control = "IinSnvDataStatus", .record = 20006, .path = "SNV data status"}},
    {.caption = "SDNAV Runs", .field = {.control = "IinSdnavRuns", .record = 20006, .path = "No. of SDNAV runs"}},
    {.caption = "Closed Loop Runs", .field = {.control = "IinClosedLoopRuns", .record = 20006, .path = "No. of closed loop error control runs"}},
    {.caption = "MPA Status", .field = {.control = "IinMpaStatus", .record = 20006, .path = "MPA status"}},
};
// The "Input Manager 2" row reads the same path as "Input Manager" and differs only by .index = 1.
constexpr StatusItem kIinMessages[] = {
    {.caption = "GNSS", .field = {.control = "IinMsgsGps", .record = 20006, .path = "No. of mgs from gps"}},
    {.caption = "IMU", .field = {.control = "IinMsgsImu", .record = 20006, .path = "No. of mgs from imu"}},
    {.caption = "DMI", .field = {.control = "IinMsgsDmi", .record = 20006, .path = "No. msgs from dmi"}},
    {.caption = "Gimbal", .field = {.control = "IinMsgsGim", .record = 20006, .path = "No. msgs from gim"}},
    {.caption = "IIN Extrap", .field = {.control = "IinMsgsIinExtrap", .record = 20006, .path = "No. msgs from Iin Extrap"}},
    {.caption = "KAR Extrap", .field = {.control = "IinMsgsKarExtrap", .record = 20006, .path = "No. msgs from Kar Extrap"}},
    {.caption = "IIN Update", .field = {.control = "IinMsgsIinUpdate", .record = 20006, .path = "No. msgs from Iin Update"}},
    {.caption = "KAR Update", .field = {.control = "IinMsgsKarUpdate", .record = 20006, .path = "No. msgs from Kar Update"}},
    {.caption = "Prefilter FDIR", .field = {.control = "IinMsgsPrefilterFdir", .record = 20006, .path = "No. Prefilter FDIR msgs"}},
    {.caption = "IIN Update FDIR", .field = {.control = "IinMsgsUpdateFdir", .record = 20006, .path = "No. Iin Update FDIR msgs"}},
    {.caption = "Input Manager", .field = {.control = "IinMsgsImgr", .record = 20006, .path = "No. of mgs from imgr"}},
    {.caption = "Input Manager 2", .field = {.control = "IinMsgsImgr2", .record = 20006, .path = "No. of mgs from imgr", .index = 1}},
    {.caption = "ZVI", .field = {.control = "IinMsgsZvi", .record = 20006, .path = "# msgs from ZVI"}},
    {.caption = "IIN Update Xplus", .field = {.control = "IinMsgsIinXplus", .record = 20006, .path = "# Iin Update Xplus msgs"}},
    {.caption = "KAR Update Xplus", .field = {.control = "IinMsgsKarXplus", .record = 20006, .path = "# Kar Update Xplus msgs"}},
    {.caption = "Geoid Model", .field = {.control = "IinMsgsGeoid", .record = 20006, .path = "# msgs from Geoid Model"}},
};
// Proxy queue and exception counters of record 20006.
constexpr StatusItem kIinProxies[] = {
    {.caption = "IMU Proxies Queued", .field = {.control = "IinImuProxies", .record = 20006, .path = "No. of imu proxies queued"}},
    {.caption = "IMU Proxy Exceptions", .field = {.control = "IinImuProxyExceptions", .record = 20006, .path = "No. of imu proxy exceptions"}},
};
// The error slots of record 20006, next to its count of bad IMU data.
constexpr StatusItem kIinMiscellaneous[] = {
    {.caption = "Bad IMU Data", .field = {.control = "IinBadImuData", .record = 20006, .path = "No. of bad imu data"}},
    {.caption = "Error 1", .field = {.control = "IinError1", .record = 20006, .path = "Error 1"}},
    {.caption = "Error 2", .field = {.control = "IinError2", .record = 20006, .path = "Error 2"}},
    {.caption = "Error 3", .field = {.control = "IinError3", .record = 20006, .path = "Error 3"}},
};
// With pairs = 2, each Runs row sits beside its Reset row, so each axis keeps a Runs/Reset order.
constexpr StatusItem kIinPva[] = {
    {.caption = "Roll Runs", .field = {.control = "PvaRollRuns", .record = 20006, .path = "No. Roll PVA Filter Runs"}},
    {.caption = "Roll Reset", .field = {.control = "PvaRollReset", .record = 20006, .path = "No. Roll PVA Filter Resets"}},
    {.caption = "Pitch Runs", .field = {.control = "PvaPitchRuns", .record = 20006, .path = "No. Pitch PVA Filter Runs"}},
    {.caption = "Pitch Reset", .field = {.control = "PvaPitchReset", .record = 20006, .path = "No. Pitch PVA Filter Resets"}},
    {.caption = "Heading Runs", .field = {.control = "PvaHeadingRuns", .record = 20006, .path = "No. Heading PVA Filter Runs"}},
    {.caption = "Heading Reset", .field = {.control = "PvaHeadingReset", .record = 20006, .path = "No. Heading PVA Filter Resets"}},
};

// Unlike the other process records, the prefilter's open status lives under the path "Fopen
// Error".
constexpr StatusItem kPrefilterGeneral[] = {
    {.caption = "File Open", .field = FileOpen(20008, "PfFileOpen", "Fopen Error")},
    {.caption = "Prefilter Runs", .field = {.control = "PfRuns", .record = 20008, .path = "No. iinpref runs"}},
    {.caption = "IIN Mode", .field = {.control = "PfIinMode", .record = 20008, .path = "Iin Mode"}},
    {.caption = "Estimate Mode", .field = {.control = "PfEstimateMode", .record = 20008, .path = "Estimate Mode"}},
    {.caption = "KF Delay", .field = {.control = "PfKfDelay", .record = 20008, .path = "KF delay"}},
    {.caption = "MPA Status", .field = {.control = "PfMpaStatus", .record = 20008, .path = "MPA status"}},
};
// The "RTCM Type 1 or 9" caption covers a single counter of the record.
constexpr StatusItem kPrefilterMessages[] = {
    {.caption = "IIN", .field = {.control = "PfMsgsIin", .record = 20008, .path = "No. msg from iin"}},
    {.caption = "IIN Update", .field = {.control = "PfMsgsIinUpdate", .record = 20008, .path = "No. msg from Iin Update"}},
    {.caption = "KAR Update", .field = {.control = "PfMsgsKarUpdate", .record = 20008, .path = "No. msg from Kar Update"}},
    {.caption = "Aux GNSS", .field = {.control = "PfMsgsAuxGps", .record = 20008, .path = "No. msg from Aux Gps"}},
    {.caption = "Pri GNSS Navclk", .field = {.control = "PfMsgsNavclk", .record = 20008, .path = "No. Pri Gps Navclk msgs"}},
    {.caption = "Pri GNSS Robs", .field = {.control = "PfMsgsRobs", .record = 20008, .path = "No. Pri Gps Robs msgs"}},
    {.caption = "Pri GNSS Dephem", .field = {.control = "PfMsgsDephem", .record = 20008, .path = "No. Pri Gps Dephem msgs"}},
    {.caption = "RTCM Type 1 or 9", .field = {.control = "PfMsgsRtcm", .record = 20008, .path = "No. Rtcm Type 1 or 9 msgs"}},
    {.caption = "Base GNSS Position", .field = {.control = "PfMsgsBasePosition", .record = 20008, .path = "No. Base GPS position msgs"}},
    {.caption = "Base GNSS Raw Obs.", .field = {.control = "PfMsgsBaseRaw", .record = 20008, .path = "No. Base GPS raw observables msgs"}},
    {.caption = "IIN Update Stats", .field = {.control = "PfMsgsUpdateStats", .record = 20008, .path = "No. Iin Update Stats msgs"}},
    {.caption = "Input Manager", .field = {.control = "PfMsgsInputMgr", .record = 20008, .path = "No. msg from Input Mgr"}},
    {.caption = "Input Mgr Rejected", .field = {.control = "PfMsgsInputMgrRejected", .record = 20008, .path = "No. Input Mgr msgs Rejected"}},
    {.caption = "DAHS Delayed", .field = {.control = "PfMsgsDahsDelayed", .record = 20008, .path = "No. msg from Dahs Delayed"}},
    {.caption = "Base GNSS Delayed", .field = {.control = "PfMsgsBaseDelayed", .record = 20008, .path = "No. msg from Base GPS Delayed"}},
    {.caption = "Aux GNSS Delayed", .field = {.control = "PfMsgsAuxDelayed", .record = 20008, .path = "No. msg from Aux GPS Delayed"}},
};
// Proxy counters of record 20008, including its IIN mode proxies.
constexpr StatusItem kPrefilterProxies[] = {
    {.caption = "IIN Proxies Queued", .field = {.control = "PfIinProxies", .record = 20008, .path = "No. Iin Proxies Queued"}},
    {.caption = "IIN Proxy Exceptions", .field = {.control = "PfIinProxyExceptions", .record = 20008, .path = "No. Iin Proxy Exceptions"}},
    {.caption = "IIN Mode Proxies", .field = {.control = "PfIinModeProxies", .record = 20008, .path = "No. Iin Mode Proxies"}},
};
// The error slots of record 20008.
constexpr StatusItem kPrefilterMiscellaneous[] = {
    {.caption = "Error 1", .field = {.control = "PfError1", .record = 20008, .path = "Error 1"}},
    {.caption = "Error 2", .field = {.control = "PfError2", .record = 20008, .path = "Error 2"}},
    {.caption = "Error 3", .field = {.control = "PfError3", .record = 20008, .path = "Error 3"}},
};

// The update processes (20007, 20028) and the extrapolation processes
// (20009, 20029) share their fields; controls are prefixed by the tab.
template <unsigned short G> struct UpdateTab {
    // Chooses a control name by record number at compile time. Only G == 20007 yields the IIN
    // name; any other G yields the KAR name. For example, UpdateTab<20028>::P("UpRuns", "KupRuns")
    // gives "KupRuns", so the two update tabs get distinct control names from one table.
    static constexpr const char* P(const char* iin, const char* kar) { return G == 20007 ? iin : kar; }
    // Several paths here start or end with a space (" iin mode ", "No. of KAR KF restart "). They
    // are kept exactly as written, because they name the record's items.
    static constexpr StatusItem kGeneral[] = {
        {.caption = "File Open", .field = FileOpen(G, P("UpFileOpen", "KupFileOpen"), "Error. of fopen")},
        {.caption = "Update Runs", .field = {.control = P("UpRuns", "KupRuns"), .record = G, .path = "No.of iinupdate runs"}},
        {.caption = "OTF Runs", .field = {.control = P("UpOtfRuns", "KupOtfRuns"), .record = G, .path = "No.of Otf runs"}},
        {.caption = "KAR KF Restarts", .field = {.control = P("UpKarRestarts", "KupKarRestarts"), .record = G, .path = "No. of KAR KF restart "}},
        {.caption = "OTF Restarts", .field = {.control = P("UpOtfRestarts", "KupOtfRestarts"), .record = G, .path = "No. of Otf restart "}},
        {.caption = "Measurements in Use", .field = {.control = P("UpMeasurements", "KupMeasurements"), .record = G, .path = "No. of Measurements in Use"}},
        {.caption = "IIN Mode", .field = {.control = P("UpIinMode", "KupIinMode"), .record = G, .path = " iin mode "}},
        {.caption = "MPA Status", .field = {.control = P("UpMpaStatus", "KupMpaStatus"), .record = G, .path = "MPA status"}},
    };
    // Only two message counters exist for the update processes: those from the prefilter and from
    // extrapolation.
    static constexpr StatusItem kMessages[] = {
        {.caption = "Prefilter", .field = {.control = P("UpMsgsPrefilter", "KupMsgsPrefilter"), .record = G, .path = "No. of msg from pf "}},
        {.caption = "Extrapolation", .field = {.control = P("UpMsgsExtrap", "KupMsgsExtrap"), .record = G, .path = "No. of msg from extrap"}},
    };
    // The queued-proxy counters for the two update inputs and for IIN mode.
    static constexpr StatusItem kProxies[] = {
        {.caption = "Prefilter Proxies Queued", .field = {.control = P("UpPfProxies", "KupPfProxies"), .record = G, .path = "No. of pf proxies queued"}},
        {.caption = "Extrap Proxies Queued", .field = {.control = P("UpExtrapProxies", "KupExtrapProxies"), .record = G, .path = "No. of extrap proxies queued"}},
        {.caption = "IIN Mode Proxies", .field = {.control = P("UpModeProxies", "KupModeProxies"), .record = G, .path = "No. of iin mode proxies "}},
    };
    // The error slots, with control names kept apart per record by P.
    static constexpr StatusItem kMiscellaneous[] = {
        {.caption = "Error 1", .field = {.control = P("UpError1", "KupError1"), .record = G, .path = "Error 1"}},
        {.caption = "Error 2", .field = {.control = P("UpError2", "KupError2"), .record = G, .path = "Error 2"}},
        {.caption = "Error 3", .field = {.control = P("UpError3", "KupError3"), .record = G, .path = "Error 3"}},
    };
};

template <unsigned short G> struct ExtrapolationTab {
    // The same compile-time choice as in UpdateTab, but only G == 20009 yields the IIN name, so
    // 20029 gets the "Kex" controls.
    static constexpr const char* P(const char* iin, const char* kar) { return G == 20009 ? iin : kar; }
    // The three general fields of an extrapolation process, starting with its shared File Open
    // row.
    static constexpr StatusItem kGeneral[] = {
        {.caption = "File Open", .field = FileOpen(G, P("ExFileOpen", "KexFileOpen"), "Error. of fopen")},
        {.caption = "Extrapolation Runs", .field = {.control = P("ExRuns", "KexRuns"), .record = G, .path = "No.of iinextrap runs"}},
        {.caption = "MPA Status", .field = {.control = P("ExMpaStatus", "KexMpaStatus"), .record = G, .path = "MPA status"}},
    };
    // Counters of messages received from the prefilter and from the update process.
    static constexpr StatusItem kMessages[] = {
        {.caption = "Prefilter", .field = {.control = P("ExMsgsPrefilter", "KexMsgsPrefilter"), .record = G, .path = "No. of msg from pf "}},
        {.caption = "Update", .field = {.control = P("ExMsgsUpdate", "KexMsgsUpdate"), .record = G, .path = "No. of msg from update"}},
    };
    // Queued-proxy counters for the prefilter, update and IIN mode inputs.
    static constexpr StatusItem kProxies[] = {
        {.caption = "Prefilter Proxies Queued", .field = {.control = P("ExPfProxies", "KexPfProxies"), .record = G, .path = "No. of pf proxies queued"}},
        {.caption = "Update Proxies Queued", .field = {.control = P("ExUpdateProxies", "KexUpdateProxies"), .record = G, .path = "No. of update proxies queued"}},
        {.caption = "IIN Mode Proxies Queued", .field = {.control = P("ExModeProxies", "KexModeProxies"), .record = G, .path = "No. of iin mode proxies queued"}},
    };
    // The error slots of the extrapolation records.
    static constexpr StatusItem kMiscellaneous[] = {
        {.caption = "Error 1", .field = {.control = P("ExError1", "KexError1"), .record = G, .path = "Error 1"}},
        {.caption = "Error 2", .field = {.control = P("ExError2", "KexError2"), .record = G, .path = "Error 2"}},
        {.caption = "Error 3", .field = {.control = P("ExError3", "KexError3"), .record = G, .path = "Error 3"}},
    };
    // The X minus time path depends on the record: for G = 20009 it is "x_minus_time", for G =
    // 20029 it is " x_minus_time" with a leading space. Both timing rows use the six-decimal
    // kSeconds picture.
    static constexpr StatusItem kTiming[] = {
        {.caption = "X minus time", .field = {.control = P("ExXMinusTime", "KexXMinusTime"), .record = G, .path = G == 20009 ? "x_minus_time" : " x_minus_time", .picture = kSeconds}},
        {.caption = "dx time", .field = {.control = P("ExDxTime", "KexDxTime"), .record = G, .path = "dx_time", .picture = kSeconds}},
    };
};

using IinUpdate = UpdateTab<20007>;
using KarUpdate = UpdateTab<20028>;
using IinExtrapolation = ExtrapolationTab<20009>;
using KarExtrapolation = ExtrapolationTab<20029>;

// Each box is placed on the tab at index .tab in kTabs, and .column = 1 moves it into the tab's
// second column. The long message lists use pairs = 2 to halve their height. Boxes of one tab are
// kept together here, in kTabs order.
constexpr StatusBox kBoxes[] = {
    {.name = "IinGeneral", .caption = "General Status", .items = kIinGeneral, .tab = 0},
    {.name = "IinProxies", .caption = "Proxies", .items = kIinProxies, .tab = 0},
    {.name = "IinMiscellaneous", .caption = "Miscellaneous", .items = kIinMiscellaneous, .tab = 0},
    {.name = "IinPva", .caption = "PVA Filter", .items = kIinPva, .pairs = 2, .tab = 0},
    {.name = "IinMessages", .caption = "Messages Received", .items = kIinMessages, .pairs = 2, .column = 1, .tab = 0},

    {.name = "PfGeneral", .caption = "General Status", .items = kPrefilterGeneral, .tab = 1},
    {.name = "PfProxies", .caption = "Proxies", .items = kPrefilterProxies, .tab = 1},
    {.name = "PfMiscellaneous", .caption = "Miscellaneous", .items = kPrefilterMiscellaneous, .tab = 1},
    {.name = "PfMessages", .caption = "Messages Received", .items = kPrefilterMessages, .pairs = 2, .column = 1, .tab = 1},

    {.name = "UpGeneral", .caption = "General Status", .items = IinUpdate::kGeneral, .tab = 2},
    {.name = "UpMessages", .caption = "Messages Received", .items = IinUpdate::kMessages, .column = 1, .tab = 2},
    {.name = "UpProxies", .caption = "Proxies", .items = IinUpdate::kProxies, .column = 1, .tab = 2},
    {.name = "UpMiscellaneous", .caption = "Miscellaneous", .items = IinUpdate::kMiscellaneous, .column = 1, .tab = 2},

    {.name = "KupGeneral", .caption = "General Status", .items = KarUpdate::kGeneral, .tab = 3},
    {.name = "KupMessages", .caption = "Messages Received", .items = KarUpdate::kMessages, .column = 1, .tab = 3},
    {.name = "KupProxies", .caption = "Proxies", .items = KarUpdate::kProxies, .column = 1, .tab = 3},
    {.name = "KupMiscellaneous", .caption = "Miscellaneous", .items = KarUpdate::kMiscellaneous, .column = 1, .tab = 3},

    {.name = "ExGeneral", .caption = "General Status", .items = IinExtrapolation::kGeneral, .tab = 4},
    {.name = "ExTiming", .caption = "Timing", .items = IinExtrapolation::kTiming, .tab = 4},
    {.name = "ExMessages", .caption = "Messages Received", .items = IinExtrapolation::kMessages, .tab = 4},
    {.name = "ExProxies", .caption = "Proxies", .items = IinExtrapolation::kProxies, .column = 1, .tab = 4},
    {.name = "ExMiscellaneous", .caption = "Miscellaneous", .items = IinExtrapolation::kMiscellaneous, .column = 1, .tab = 4},

    {.name = "KexGeneral", .caption = "General Status", .items = KarExtrapolation::kGeneral, .tab = 5},
    {.name = "KexTiming", .caption = "Timing", .items = KarExtrapolation::kTiming, .tab = 5},
    {.name = "KexMessages", .caption = "Messages Received", .items = KarExtrapolation::kMessages, .tab = 5},
    {.name = "KexProxies", .caption = "Proxies", .items = KarExtrapolation::kProxies, .column = 1, .tab = 5},
    {.name = "KexMiscellaneous", .caption = "Miscellaneous", .items = KarExtrapolation::kMiscellaneous, .column = 1, .tab = 5},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes, .tabs = kTabs, .clears = false};

// A linear search over kColumnGroups that returns the grid column index. For example, 20028 gives
// 3, and any record not listed, such as 20, gives -1, which RecordReceived treats as "no column".
int Column_of(unsigned short group)
{
    for (int c = 0; c < static_cast<int>(std::size(kColumnGroups)); ++c)
        if (kColumnGroups[c] == group)
            return c;
    return -1;
}

// Data word k (0-15) of a process group: the KAR extrapolation process names
// its first ten words alike.
const CItem* Data_word(const CGroup_base& group, int k)
{
    // For record 20029, words 0 to 9 are found as the k-th item named "Data". For example, k = 2
    // looks up the third "Data" item, while k = 12 still falls through to "Data 13".
    if (group.GetNumber() == 20029 && k < 10)
        return FindItem(group.Group_data, "Data", k);
    // All other words use one-based names: k = 0 looks up "Data 1" and k = 15 looks up "Data 16".
    // A missing item comes back as null, which RecordReceived handles.
    return FindItem(group.Group_data, "Data " + std::to_string(k + 1));
}

// Builds the header and row-number cells. Only ItemIsEnabled is set, so these cells cannot be
// selected or edited. The grey background and centered text set them apart from the right-aligned
// data cells. The table takes ownership once the cell is passed to setItem.
QTableWidgetItem* Fixed_cell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setBackground(QColor(0xF0, 0xF0, 0xF0));
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

// Availability is tested before the value, so an unavailable field shows "N/A" and is never read
// as an error code.
QString File_open_text(const CItem& field)
{
    if (field.IsNotAvailable())
        return QStringLiteral("N/A");
    return field.GetInteger() == 1 ? QStringLiteral("Ok") : QStringLiteral("Error");
}

// The base constructor runs first and builds the tabs, which the grid placement below relies on
// through Tabs(). The table has 17 rows (a header row plus words 1 to 16) and 7 columns (the word
// numbers plus six processes).
TFormIinStatus::TFormIinStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormIinStatus, kLayout)
{
    // The grid below the tabs, its headers written now.
    const int rows = kWords + 1;
    // The table is parented to the form, so Qt deletes it together with the window.
    Data = new QTableWidget(rows, kColumns + 1, this);
    Data->setObjectName(QStringLiteral("Data"));
    // Qt's own headers are hidden, because the header row and number column are ordinary cells
    // built with Fixed_cell.
    Data->horizontalHeader()->hide();
    Data->verticalHeader()->hide();
    // Editing, selection and focus are all turned off, so the grid is display-only.
    Data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Data->setSelectionMode(QAbstractItemView::NoSelection);
    Data->setFocusPolicy(Qt::NoFocus);
    // The row height is the font height plus 2. It is used as both the minimum and the default
    // section size, so every row gets exactly this height.
    const int rowHeight = fontMetrics().height() + 2;
    Data->verticalHeader()->setMinimumSectionSize(rowHeight);
    Data->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The corner cell is an empty fixed cell, so row 0 and column 0 look uniform.
    Data->setItem(0, 0, Fixed_cell(QString()));
    for (int c = 0; c < kColumns; ++c)
        Data->setItem(0, c + 1, Fixed_cell(QString::fromUtf8(kColumnHeaders[c])));
    // Rows 1 to 16 are numbered to match Data_word's one-based names: row r shows word k = r - 1.
    for (int r = 1; r < rows; ++r)
        Data->setItem(r, 0, Fixed_cell(QString::number(r)));
    // Both widths are measured from sample texts plus 12 pixels of padding. The value column width
    // fits "-00000.000000", the widest text the six-decimal picture is expected to produce.
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12;
    const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("-00000.000000")) + 12;
    Data->setColumnWidth(0, numberWidth);
    for (int c = 1; c <= kColumns; ++c)
        Data->setColumnWidth(c, valueWidth);
    // When the window grows, the values share the room.
    Data->horizontalHeader()->setMinimumSectionSize(numberWidth);
    // Every column is first set to Stretch, then column 0 alone is switched to Fixed. The second
    // call must come after the first, or the number column would stretch too.
    Data->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Data->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // No scroll bars are needed, because the table is sized below to fit all its rows and columns.
    Data->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Placement depends on the tab widget's geometry as the base laid it out, so the table sits
    // just under the tabs and shares their left edge.
    const QRect tabs = Tabs()->geometry();
    // The width is the number column plus six value columns plus 4 for the frame. For example,
    // numberWidth 30 and valueWidth 100 give 30 + 600 + 4 = 634.
    const int tableWidth = numberWidth + kColumns * valueWidth + 4;
    const int tableHeight = rows * rowHeight + 4;
    // The grid is placed 7 pixels below the bottom of the tabs.
    Data->setGeometry(tabs.left(), tabs.bottom() + 7, tableWidth, tableHeight);
    // The window must fit both the tabs (right edge + 9) and the table with equal margins on both
    // sides. For example, with tabs.left() = 8 and a table width of 634, the table needs 650.
    const int width = std::max(tabs.right() + 9, tableWidth + 2 * tabs.left());
    // The design height runs to the table's bottom edge plus 44 pixels below it.
    SetDesignClientSize(width, Data->geometry().bottom() + 1 + 44);
}

// Only the six process records reach the grid. Records from other groups, and records shorter than
// kDataByteCount, are ignored and leave the column as it was. The counter boxes are handled by the
// base view, not here.
void TFormIinStatus::RecordReceived(const CGroup_base& group)
{
    const int column = Column_of(group.GetNumber());
    if (column < 0 || group.Icd_header.Byte_count.Get() < kDataByteCount)
        return;
    // The whole column is overwritten, so no word from an earlier record survives into the new
    // one.
    Column& kept = _columns[column];
    for (int k = 0; k < kWords; ++k) {
        const CItem* word = Data_word(group, k);
        // NaN stands for a word that is missing or not available. PaintFrame turns it into "N/A"
        // through its isfinite test.
        kept.words[k] = !word || word->IsNotAvailable() ? std::numeric_limits<double>::quiet_NaN()
                                                        : word->GetReal();
    }
    // The column is marked fresh only after all sixteen words are stored, so PaintFrame always
    // sees a complete column.
    kept.fresh = true;
}

// The base PaintFrame runs first and updates the tab fields; the grid is updated afterwards.
void TFormIinStatus::PaintFrame()
{
    TFormStatusView::PaintFrame();
    for (int c = 0; c < kColumns; ++c) {
        Column& kept = _columns[c];
        // A column with no new record since the last paint is skipped, so its cells keep the
        // values already shown.
        if (!kept.fresh)
            continue;
        kept.fresh = false;
        for (int k = 0; k < kWords; ++k) {
            const double value = kept.words[k];
            // isfinite is false for NaN and for infinities, so both show as "N/A" rather than
            // being formatted.
            const QString text = std::isfinite(value)
                                     ? QString::fromStdString(FormatPicture(value, kSeconds))
                                     : QStringLiteral("N/A");
            // The constructor filled only row 0 and column 0, so each data cell is created,
            // right-aligned, the first time its column is painted.
            QTableWidgetItem* cell = Data->item(k + 1, c + 1);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                Data->setItem(k + 1, c + 1, cell);
            }
            // Comparing first means a repaint with unchanged values does not touch the cell.
            if (cell->text() != text)
                cell->setText(text);
        }
    }
}
