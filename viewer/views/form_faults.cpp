/*
 * Builds a tabbed window of fault lamps from the kBoxes table and drives them from status words.
 * GroupReceived and MessageReceived decode the FDIR, IMU, receiver and version groups and messages
 * 34, 37 and 38 into `_model`, then MarkDirty; PaintFrame copies `_model` onto the widgets. A lamp
 * number indexes `_lamps`, `_captions` and `_model.lamps` alike, and each FaultLamp table maps
 * lamp numbers to bit masks of one status word. ResetData clears what belongs to the current ZEL
 * but keeps the equipment and mode flags, then paints at once.
 */
#include "form_faults.h"

#include "gps_data.h"
#include "label_grid.h"
#include "led_image.h"
#include "message34.h"
#include "messages_setup.h"
#include "navigation_groups.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "viewer_options.h"
#include "window_catalogue.h"
#include "window_names.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <span>

namespace {

// A lamp of the layout with its caption.
struct LampItem {
    // Indexes `_lamps`, `_captions` and `_model.lamps` and forms the object names "CLed_image<n>"
    // and "Led<n>"; Build indexes without a bound check, so it must stay below kLampCount.
    unsigned number;
    const char* caption;
};

// A box of lamps on a tab; `value` names a label shown above the lamps.
struct FaultBox {
    // Object name that BoxNamed and the `over` placement look the box up by.
    const char* name;
    const char* caption;
    // Index into the pages and kTabCaptions, given as one of TFormFaults's tab constants.
    int tab;
    // Must be 0 to 2: Build keeps three column tops per tab.
    int column;
    // May be empty, as for the second receiver status boxes, which show only their value label.
    std::span<const LampItem> lamps;
    const char* valueCaption = nullptr;
    // Object name of the value label; PaintFrame also finds the receiver status labels by it.
    const char* value = nullptr;
    bool over = false; // placed over the box before it (one of the two shows)
};

// Order must match TFormFaults's tab constants, since Build adds tab t with caption t; PaintFrame
// overwrites the first character of the General caption with the fault marker.
constexpr const char* kTabCaptions[] = {
    " General", " LN200", "HG1700", "GNSS Corr.", " Primary Varnell", " Secondary Varnell",
};

// clang-format off
constexpr LampItem kImuLamps[] = {{1, "IMU Checksum Error"}, {2, "Sensor Error"}, {3, "Excessive IMU Failures"}, {4, "Accelerometer Bias Error"}, {5, "Gyro Bias Error"}};
constexpr LampItem kPrimaryLamps[] = {{10, "Not in Navigate Mode"}, {11, "Not Available for Alignment"}, {12, "GNSS Data Gap"}, {13, "PPS Time Gap"}, {14, "No Time Recovery Message"}, {15, "Excessive Resets"}, {16, "SNR worse than Sec. GNSS"}, {17, "L1 RF Error"}, {18, "Velocity Exceeds Limits"}, {19, "Position Exceeds Limits"}, {20, "Bad GNSS Lever Arm"}};
constexpr LampItem kSecondaryLamps[] = {{25, "L1 RF Error"}, {26, "GNSS Data Gap"}};
constexpr LampItem kAuxiliaryLamps[] = {{30, "GNSS Data Gap"}, {31, "Position Exceeds Limits"}};
constexpr LampItem kDahsLamps[] = {{35, "Pri. GNSS Raw Obs. Data Gap"}, {36, "Ephemeris Data Gap"}, {37, "Sec. GNSS Raw Obs. Data Gap"}, {38, "Ambiguity Resolution Failure"}, {39, "IIN Wide Lane Ambiguity Error"}, {40, "IIN Narrow Lane Ambiguity Error"}, {41, "Invalid Installation Parameters"}, {42, "Nav/DAHS Heading Rejected"}, {43, "Heading Offset Exceeds Limits"}};
constexpr LampItem kAlgorithmLamps[] = {{45, "IIN Configuration Mismatch"}, {46, "Nav Speed Exceeds Limits"}, {47, "Nav/GNSS Position Rejected"}, {48, "Nav/GNSS Velocity Rejected"}, {49, "Aux. GNSS Position Rejected"}, {50, "Primary GNSS Observable Rejected"}, {51, "Position RMS Failed"}};
constexpr LampItem kCpuLamps[] = {{55, "Threshold 1"}, {56, "Threshold 2"}};
constexpr LampItem kDmiLamps[] = {{60, "Data in Use"}, {61, "Failed or Offline"}, {62, "Speed Exceeds Vehicle Maximum"}, {63, "SNV-DMI delta Position Rejected"}};
// These numbers must equal those Bit_lamps<100, 15> and Bit_lamps<120, 16> generate, or the IMU
// bits light no lamp.
constexpr LampItem kLn200Lamps[] = {{100, "Bit 0"}, {101, "Bit 1"}, {102, "Bit 2"}, {103, "Bit 3"}, {104, "Bit 4"}, {105, "Bit 5"}, {106, "Bit 6"}, {107, "Bit 7"}, {108, "Bit 8"}, {109, "Bit 9"}, {110, "Bit 10"}, {111, "Bit 11"}, {112, "Bit 12"}, {113, "Bit 13"}, {114, "Bit 14"}};
constexpr LampItem kHg1700Lamps[] = {{120, "Bit 0"}, {121, "Bit 1"}, {122, "Bit 2"}, {123, "Bit 3"}, {124, "Bit 4"}, {125, "Bit 5"}, {126, "Bit 6"}, {127, "Bit 7"}, {128, "Bit 8"}, {129, "Bit 9"}, {130, "Bit 10"}, {131, "Bit 11"}, {132, "Bit 12"}, {133, "Bit 13"}, {134, "Bit 14"}, {135, "Bit 15"}};
constexpr LampItem kInUseLamps[] = {{140, "RTCM Diff."}, {141, "RTCM RTK"}, {142, "RTCA RTK"}, {143, "CMR RTK"}};
constexpr LampItem kBaseLamps[] = {{144, "Base GNSS Data Gap"}, {145, "Base GNSS Parity"}, {146, "Base GNSS Rejected"}};
// Secondary receiver lamps are the primary ones plus 20, matching the secondary tables below.
constexpr LampItem kPrimaryReceiverLamps[] = {{150, "Battery-BackedMemory Failed"}, {151, "Antenna Feed Line Fault"}, {152, "Excessive Reference Frequency Errors"}, {153, "Battery Powered Time Clock Fault"}, {154, "A-to-D Converter Fault"}, {155, "Almanac Invalid (Not Complete/Current)"}, {156, "Receiver Reset Status Acknowledged"}, {157, "Output of TSIP Superpackets Supported"}};
constexpr LampItem kSecondaryReceiverLamps[] = {{170, "Battery-BackedMemory Failed"}, {171, "Antenna Feed Line Fault"}, {172, "Excessive Reference Frequency Errors"}, {173, "Battery Powered Time Clock Fault"}, {174, "A-to-D Converter Fault"}, {175, "Almanac Invalid (Not Complete/Current)"}, {176, "Receiver Reset Status Acknowledged"}, {177, "Output of TSIP Superpackets Supported"}};

// Must list the boxes in kBoxes order; the static_assert below checks only the count.
enum BoxIndex { kImuBox, kPrimaryBox, kSecondaryBox, kAuxiliaryBox, kDahsBox, kAlgorithmBox, kCpuBox, kDmiBox, kLn200Box, kHg1700Box, kInUseBox, kBaseBox, kPrimary1Box, kPrimary2Box, kSecondary1Box, kSecondary2Box, kBoxCount };
// Each receiver's two status boxes are adjacent, the second marked `over`, so Build can place it
// on the first and PaintFrame shows one by Receiver::box.
constexpr FaultBox kBoxes[] = {
    {"GroupBoxImu", "IMU", TFormFaults::kGeneral, 0, kImuLamps, "IMU Failures", "Level1ImuFailures"},
    {"GroupBoxPrimaryGnss", "Primary GNSS", TFormFaults::kGeneral, 0, kPrimaryLamps},
    {"GroupBoxSecondaryGnss", "Secondary GNSS", TFormFaults::kGeneral, 1, kSecondaryLamps},
    {"GroupBoxAuxiliaryGnss", "Auxiliary GNSS", TFormFaults::kGeneral, 1, kAuxiliaryLamps},
    {"GroupBoxDahs", "DAHS", TFormFaults::kGeneral, 1, kDahsLamps},
    {"GroupBoxAlgorithm", "Algorithm Status", TFormFaults::kGeneral, 2, kAlgorithmLamps},
    {"GroupBoxCpu", "CPU Loading", TFormFaults::kGeneral, 2, kCpuLamps},
    {"GroupBoxDmi", "DMI Status", TFormFaults::kGeneral, 2, kDmiLamps},
    {"GroupBoxLn200", "LN200 Status:", TFormFaults::kLn200, 0, kLn200Lamps},
    {"GroupBoxHg1700", "HG1700 Status:", TFormFaults::kHg1700, 0, kHg1700Lamps},
    {"GroupBoxInUse", "In Use", TFormFaults::kCorrections, 0, kInUseLamps},
    {"GroupBoxBaseGnss", "Base GNSS", TFormFaults::kCorrections, 0, kBaseLamps},
    {"GroupBoxPrimaryStatus1", "Receiver Status:", TFormFaults::kPrimary, 0, kPrimaryReceiverLamps, "Status", "PrimaryStatus1"},
    {"GroupBoxPrimaryStatus2", "Receiver Status:", TFormFaults::kPrimary, 0, {}, "Status", "PrimaryStatus2", true},
    {"GroupBoxSecondaryStatus1", "Receiver Status:", TFormFaults::kSecondary, 0, kSecondaryReceiverLamps, "Status", "SecondaryStatus1"},
    {"GroupBoxSecondaryStatus2", "Receiver Status:", TFormFaults::kSecondary, 0, {}, "Status", "SecondaryStatus2", true},
};
static_assert(std::size(kBoxes) == kBoxCount);

// Lamp tables, each ended by lamp number 0.
constexpr FaultLamp kGeneralA[] = {{55, 1u << 20}, {56, 1u << 21}, {0, 0}};
// ApplyFdir XORs this word with 0x100, so lamp 41 lights when bit 8 is clear.
constexpr FaultLamp kGeneralB[] = {{41, 1u << 8}, {0, 0}};
// Applied inverted by ApplyFdir: lamp 140 lights when bit 6 is clear.
constexpr FaultLamp kGeneralC[] = {{140, 1u << 6}, {141, 1u << 7}, {142, 1u << 8}, {143, 1u << 9}, {60, 1u << 2}, {0, 0}};
constexpr FaultLamp kFdir1[] = {{1, 1u << 0}, {2, 1u << 1}, {3, 1u << 2}, {10, 1u << 5}, {11, 1u << 6}, {12, 1u << 7}, {13, 1u << 8}, {14, 1u << 9}, {15, 1u << 12}, {16, 1u << 16}, {17, 1u << 14}, {25, 1u << 24}, {26, 1u << 20}, {30, 1u << 25}, {35, 1u << 10}, {36, 1u << 11}, {37, 1u << 21}, {38, 1u << 26}, {39, 1u << 30}, {40, 1u << 31}, {45, 1u << 3}, {144, 1u << 17}, {145, 1u << 18}, {146, 1u << 19}, {61, 1u << 28}, {0, 0}};
constexpr FaultLamp kFdir2[] = {{46, 1u << 0}, {18, 1u << 1}, {19, 1u << 2}, {31, 1u << 3}, {62, 1u << 4}, {0, 0}};
// No entries: Apply reads only the terminator and returns false.
constexpr FaultLamp kFdir3[] = {{0, 0}};
constexpr FaultLamp kFdir4[] = {{47, 1u << 0}, {48, 1u << 1}, {49, 1u << 3}, {50, 1u << 5}, {42, 1u << 2}, {63, 1u << 4}, {0, 0}};
// Masks may cover several bits: lamp 4 lights for any of bits 0 to 2, lamp 5 for any of bits 3 to
// 5.
constexpr FaultLamp kFdir5[] = {{4, 0x7}, {5, 0x38}, {43, 1u << 6}, {20, 1u << 7}, {51, 1u << 10}, {0, 0}};
// ApplyReceiver applies the Error table to byte 2 of the GPS status word, Status1 to byte 1 and
// Status2 to byte 0.
constexpr FaultLamp kPrimaryError[] = {{150, 1u << 0}, {151, 1u << 4}, {152, 1u << 5}, {0, 0}};
constexpr FaultLamp kPrimaryStatus1[] = {{153, 1u << 1}, {154, 1u << 2}, {155, 1u << 3}, {156, 1u << 4}, {0, 0}};
constexpr FaultLamp kPrimaryStatus2[] = {{157, 1u << 0}, {0, 0}};
constexpr FaultLamp kSecondaryError[] = {{170, 1u << 0}, {171, 1u << 4}, {172, 1u << 5}, {0, 0}};
constexpr FaultLamp kSecondaryStatus1[] = {{173, 1u << 1}, {174, 1u << 2}, {175, 1u << 3}, {176, 1u << 4}, {0, 0}};
constexpr FaultLamp kSecondaryStatus2[] = {{177, 1u << 0}, {0, 0}};
// clang-format on

// Lamps for bits 0 to N - 1 of an IMU status word.
template <unsigned First, unsigned N> constexpr auto Bit_lamps()
{
    // Value-initialised, so the extra last entry stays {0, 0} and ends the table; Bit_lamps<100,
    // 15> gives lamps 100 to 114 with masks 1 << 0 to 1 << 14.
    std::array<FaultLamp, N + 1> table{};
    for (unsigned i = 0; i < N; ++i)
        table[i] = {First + i, 1u << i};
    return table;
}
constexpr auto kLn200Table = Bit_lamps<100, 15>();
constexpr auto kHg1700Table = Bit_lamps<120, 16>();

// Every table, for the reset.
constexpr const FaultLamp* kTables[] = {
    kGeneralA,
    kGeneralB,
    kGeneralC,
    kFdir1,
    kFdir2,
    kFdir3,
    kFdir4,
    kFdir5,
    kLn200Table.data(),
    kHg1700Table.data(),
    kPrimaryError,
    kPrimaryStatus1,
    kPrimaryStatus2,
    kSecondaryError,
    kSecondaryStatus1,
    kSecondaryStatus2,
};

// Row 0 primary, row 1 secondary; columns are the tables for status bytes 2, 1 and 0.
constexpr const FaultLamp* kReceiverTables[2][3] = {
    {kPrimaryError, kPrimaryStatus1, kPrimaryStatus2},
    {kSecondaryError, kSecondaryStatus1, kSecondaryStatus2},
};

// Linear search, used for the IMU and GPS type lists.
bool Contains(std::initializer_list<unsigned> values, unsigned value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Index of the kBoxes row listing the lamp, or -1; a linear scan, so Box_of(55) is kCpuBox after
// checking the six boxes before it.
int Box_of(unsigned lamp)
{
    for (int b = 0; b < kBoxCount; ++b)
        for (const LampItem& item : kBoxes[b].lamps)
            if (item.number == lamp)
                return b;
    return -1;
}

// Lamp size in pixels for the image list, the lamp geometry and the grid's first column (plus 2).
constexpr int kLampSide = 14;
constexpr int kCaptionWidth = 250;

} // namespace

// Decodes the top byte of a GPS status word; a code not listed, such as 2, gives "Unknown: 2".
QString Receiver_status_text(unsigned value)
{
    switch (value) {
    case 0:
        return QStringLiteral("Doing position fixes");
    case 1:
        return QStringLiteral("Do not have GPS time yet");
    case 3:
        return QStringLiteral("PDOP is too high");
    case 8:
        return QStringLiteral("No usable satellites");
    case 9:
        return QStringLiteral("Only 1 usable satellite");
    case 10:
        return QStringLiteral("Only 2 usable satellites");
    case 11:
        return QStringLiteral("Only 3 usable satellites");
    case 12:
        return QStringLiteral("The chosen satellite is unusable");
    default:
        return QStringLiteral("Unknown: ") + QString::number(value);
    }
}

// Keeps the caption up to its first colon, adding one if none, and appends the formatted word;
// since it cuts there, "LN200 Status: 0x0001" with word 0x12 and " 0x%4.4X" becomes "LN200 Status:
// 0x0012" rather than growing.
QString Status_caption(const QString& caption, unsigned word, const char* format)
{
    const int colon = caption.indexOf(QLatin1Char(':'));
    const QString head = colon < 0 ? caption + QLatin1Char(':') : caption.left(colon + 1);
    return head + QString::asprintf(format, word);
}

// Build must come first: ResetData sets the box captions and paints the widgets at once.
TFormFaults::TFormFaults(ViewerContext& context, QWidget* owner) : TFormZelView(context, owner)
{
    NameWindow(*this, kFormFaults);
    Build();
    Get_or_register<CGroup_fdir>(Groups(), _group10);
    Get_or_register<CGroup3>(Groups(), _group3);
    Get_or_register<CGroup4>(Groups(), _group4);
    Get_or_register<CGroup11>(Groups(), _group11);
    Get_or_register<CGroup99>(Groups(), _group99);
    Get_or_register<CMessage34>(Messages(), _message34);
    Get_or_register<CMessage37>(Messages(), _message37);
    Get_or_register<CMessage38>(Messages(), _message38);
    ResetData(0);
}

void TFormFaults::Build()
{
    // One image list, sized by kLampSide, shared by every lamp.
    _images = NewLedImageList(this, LedConvention::SetIsFault, kLampSide);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    std::vector<QWidget*> pages;
    for (int t = 0; t < kTabCount; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(t + 1));
        PageControl1->addTab(page, QString::fromUtf8(kTabCaptions[t]));
        pages.push_back(page);
    }
    // Boxes stack in their columns on each page.
    constexpr int kSpacing = 6;
    // Next free y for each of three columns on each tab, starting one spacing below the top.
    std::vector<std::vector<int>> bottoms(kTabCount, std::vector<int>(3, kSpacing));
    int pageWidth = 0;
    int pageHeight = 0;
    for (int b = 0; b < kBoxCount; ++b) {
        const FaultBox& spec = kBoxes[b];
        auto* box = new QGroupBox(QString::fromUtf8(spec.caption), pages[spec.tab]);
        box->setObjectName(QLatin1String(spec.name));
        TLabelGrid grid(box, {kLampSide + 2, kCaptionWidth});
        int row = 0;
        if (spec.value) {
            // Caption over the lamp column, the value after it.
            const QString caption = QString::fromUtf8(spec.valueCaption) + QLatin1Char(':');
            // The value caption spans both grid columns; its value label is then moved right past
            // the caption text.
            grid.Caption(row, 0, caption, QLatin1String(spec.value), Qt::AlignLeft, 2);
            QLabel* value = grid.Value(row, 1, QLatin1String(spec.value), false);
            const QRect cell = grid.Cell(row, 0, 2);
            // Caption text width plus 8 pixels, so the value label starts just after it and takes
            // the rest of the cell.
            const int captionWidth = fontMetrics().horizontalAdvance(caption) + 8;
            value->setGeometry(cell.left() + captionWidth, value->y(), cell.width() - captionWidth,
                               value->height());
            ++row;
        }
        for (const LampItem& item : spec.lamps) {
            auto* lamp = new CLed_image(box);
            lamp->setObjectName(QStringLiteral("CLed_image%1").arg(item.number));
            lamp->Set_image_list(_images);
            const QRect cell = grid.Cell(row, 0);
            lamp->setGeometry(cell.left(), cell.top() + (cell.height() - kLampSide) / 2, kLampSide,
                              kLampSide);
            // Lamp and caption are both stored under the lamp number, so wherever PaintFrame finds
            // a lamp it also has its caption.
            _lamps[item.number] = lamp;
            _captions[item.number] = grid.Caption(row, 1, QString::fromUtf8(item.caption),
                                                  QStringLiteral("Led%1").arg(item.number));
            ++row;
        }
        const int width = grid.BoxWidth();
        // At least one row high even with no lamps and no value.
        const int height = grid.BoxHeight(std::max(row, 1));
        int& top = bottoms[spec.tab][spec.column];
        // Column 2 of a box W wide starts at 6 + 2 * (W + 6).
        const int left = kSpacing + spec.column * (width + kSpacing);
        if (spec.over) {
            // Takes the preceding box's position, already set because kBoxes lists it first;
            // `continue` skips the column and page updates, so the pair uses the height of one.
            const QPoint at = findChild<QGroupBox*>(QLatin1String(kBoxes[b - 1].name))->pos();
            box->setGeometry(QRect(at, QSize(width, height)));
            continue;
        }
        box->setGeometry(left, top, width, height);
        top += height + kSpacing;
        pageWidth = std::max(pageWidth, left + width + kSpacing);
        pageHeight = std::max(pageHeight, top);
    }
    // Only the IMU box has this value label, so it is looked up once after all boxes exist.
    Level1ImuFailures = findChild<QLabel*>(QStringLiteral("Level1ImuFailures"));
    const int bar = PageControl1->tabBar()->sizeHint().height();
    // Adds the tab bar's height to the tallest column so no page is cut off.
    PageControl1->setGeometry(8, 8, pageWidth + 4, pageHeight + bar + 4);
    SetDesignClientSize(PageControl1->width() + 16, PageControl1->height() + 16 + 36);
}

// Null for a number outside the array or with no lamp in the layout.
CLed_image* TFormFaults::Lamp(unsigned number) const
{
    return number < kLampCount ? _lamps[number] : nullptr;
}

QGroupBox* TFormFaults::BoxNamed(const char* name) const
{
    return findChild<QGroupBox*>(QLatin1String(name));
}

// Walks the table to its number-0 entry; each lamp is on when any bit of its mask is set in
// `word`, stored negated when `inverted`. The result is whether any mask matched before negation,
// so kFdir2 with word 0x5 lights lamps 46 and 19 and returns true.
bool TFormFaults::Apply(const FaultLamp* table, unsigned word, bool inverted)
{
    bool any = false;
    for (const FaultLamp* entry = table; entry->number != 0; ++entry) {
        const bool set = (word & entry->mask) != 0;
        any = any || set;
        // A lamp missing from the layout is skipped.
        if (entry->number < kLampCount && _lamps[entry->number])
            _model.lamps[entry->number] = inverted ? !set : set;
    }
    return any;
}

// Each record received since the last call is decoded; the result is 1 when any was, and only then
// is the window marked for repainting.
int TFormFaults::GroupReceived(int)
{
    int used = 0;
    if (JustReceived(_group10)) {
        ApplyFdir();
        used = 1;
    }
    if (JustReceived(_group4)) {
        ApplyImu();
        used = 1;
    }
    if (JustReceived(_group3)) {
        ApplyReceiver(0);
        used = 1;
    }
    if (JustReceived(_group11)) {
        ApplyReceiver(1);
        used = 1;
    }
    if (JustReceived(_group99)) {
        // Zeroed and read with one byte fewer than its size, so the text always ends in a null.
        char version[121] = {};
        _group99->System_version_and_options.Get_text(version, sizeof version - 1);
        // The DAHS box is hidden when the version text contains "QM-610".
        _model.dahsShown = !QByteArray(version).contains("QM-610");
        used = 1;
    }
    if (used)
        MarkDirty();
    return used;
}

void TFormFaults::ApplyFdir()
{
    const CGroup_fdir& g = *_group10;
    // The level-1 IMU failure count is shown as decimal text.
    _model.imuFailures = QString::number(g.FDIR_level_1_IMU_failures.Get());
    bool any = false;
    any |= Apply(kGeneralA, static_cast<unsigned>(g.General_status_A.Get()), false);
    any |= Apply(kGeneralB, static_cast<unsigned>(g.General_status_B.Get()) ^ 0x100u, false);
    any |= Apply(kGeneralC, static_cast<unsigned>(g.General_status_C.Get()), true);
    any |= Apply(kFdir1, static_cast<unsigned>(g.FDIR_level_1_status.Get()), false);
    any |= Apply(kFdir2, g.FDIR_level_2_status.Get(), false);
    any |= Apply(kFdir3, g.FDIR_level_3_status.Get(), false);
    any |= Apply(kFdir4, g.FDIR_level_4_status.Get(), false);
    any |= Apply(kFdir5, g.FDIR_level_5_status.Get(), false);
    // Any set bit in any FDIR or general word puts the fault marker on the General tab.
    _model.generalFault = any;
}

// The IMU type chooses the tab and which status bits count; a type in no list leaves the tab at
// -1, which hides both IMU tabs.
void TFormFaults::ApplyImu()
{
    const unsigned type = _group4->IMU_type.Get();
    const unsigned w = _group4->IMU_status.Get();
    int tab = -1;
    unsigned word = w;
    if (Contains({2, 7, 8, 9, 27, 36, 38, 48, 66}, type)) {
        tab = kLn200;
    } else if (Contains({17, 32, 37, 39, 49}, type)) {
        tab = kHg1700;
    } else if (type == 30) {
        tab = kHg1700;
        // Type 30 keeps bits 0 to 7 without bit 3: w = 0x1FF gives 0xF7.
        word = w & 0xF7u;
    } else if (Contains({5, 18, 21, 22, 26, 31, 33, 34, 40, 43, 46, 50, 52, 55, 56}, type)) {
        tab = kHg1700;
        // These types show the HG1700 tab with every lamp off.
        word = 0;
    } else if (Contains({42, 45, 47, 64, 65, 67, 68, 69}, type)) {
        tab = kHg1700;
        // Only bits 14 and 15 count for these types.
        word = w & 0xC000u;
    }
    _model.imuTab = tab;
    if (tab >= 0) {
        Apply(tab == kLn200 ? kLn200Table.data() : kHg1700Table.data(), word, false);
        const int box = tab == kLn200 ? kLn200Box : kHg1700Box;
        // The box caption shows the word actually applied, as four hex digits.
        _model.boxCaption[box] = Status_caption(_model.boxCaption[box], word, " 0x%4.4X");
        _model.imuTabCaption = QStringLiteral("IMU ") + QString::number(type);
    }
    // Type 0 greys the IMU box's lamps in PaintFrame; any other type ungreys them.
    if (type == 0)
        _model.imuDisabled = true;
    else if (_model.imuDisabled)
        _model.imuDisabled = false;
}

// Copies group 3 (primary) or group 11 (secondary) into that receiver's laid-out record, then
// decodes its type, mode and status word.
void TFormFaults::ApplyReceiver(int which)
{
    CGps_data& g = which == 0 ? static_cast<CGps_data&>(_primaryLaidOut)
                              : static_cast<CGps_data&>(_secondaryLaidOut);
    Copy_record(g, which == 0 ? static_cast<const CIcd_base&>(*_group3)
                              : static_cast<const CIcd_base&>(*_group11));
    g.Apply_counts();
    Receiver& receiver = _model.receivers[which];
    const unsigned type = g.GPS_type.Get();
    // Only these GPS types get a tab and a decoded status; the secondary does not handle type 12.
    const bool handled = which == 0 ? Contains({8, 9, 12}, type) : Contains({8, 9}, type);
    if (handled) {
        // The tab caption is fixed by the first handled type and kept until ResetData.
        if (!receiver.shown) {
            receiver.shown = true;
            receiver.tabCaption =
                QString::fromUtf8(which == 0 ? " Primary GPS " : " Secondary GPS ") +
                QString::number(type);
        }
        // Type 9 selects the second status box; other handled types the first.
        receiver.box = type == 9 ? 2 : 1;
    }
    if (which == 0) {
        // Only the primary receiver's mode is used: 0 greys the Primary GNSS box and hides the
        // Primary tab's fault marker.
        if (g.GPS_mode.Get() == 0)
            _model.primaryDisabled = true;
        else if (_model.primaryDisabled)
            _model.primaryDisabled = false;
    }
    if (handled) {
        const unsigned status = static_cast<unsigned>(g.GPS_status.Get());
        // b[0] is the low byte; status 0x0A000001 gives b[3] = 10, "Only 2 usable satellites", and
        // b[0] = 1, which lights lamp 157.
        const unsigned b[4] = {status & 0xFFu, (status >> 8) & 0xFFu, (status >> 16) & 0xFFu,
                               status >> 24};
        const int first = which == 0 ? kPrimary1Box : kSecondary1Box;
        if (type == 9) {
            // For type 9 the top byte is shown as a single character in the second box's label.
            receiver.StatusText[1] = QString(QChar(static_cast<char16_t>(b[3])));
            _model.boxCaption[first + 1] =
                Status_caption(_model.boxCaption[first + 1], status, " 0x%8.8X");
        } else {
            receiver.StatusText[0] = Receiver_status_text(b[3]);
            bool any = Apply(kReceiverTables[which][0], b[2], false);
            any |= Apply(kReceiverTables[which][1], b[1], false);
            any |= Apply(kReceiverTables[which][2], b[0], false);
            // The fault flag latches: only ResetData, which rebuilds `_model`, clears it.
            if (any)
                receiver.fault = true;
            _model.boxCaption[first] = Status_caption(_model.boxCaption[first], status, " 0x%8.8X");
        }
    }
}

// Message 34 tells which ports take input selection 4 or 5; messages 37 and 38 then decide whether
// bases 1 and 2 are in use.
int TFormFaults::MessageReceived(int)
{
    bool changed = false;
    if (JustReceived(_message34)) {
        _model.base1Port = false;
        _model.base2Port = false;
        // Only the ports the record lays out (clamped to its capacity).
        const int ports = std::min<int>(_message34->Number_of_ports.Get(),
                                        _message34->Port_parameters.Get_number_used());
        for (int p = 0; p < ports; ++p) {
            const unsigned input = _message34->Port_parameters.Get_item(p).Input_selection.Get();
            if (input == 4)
                _model.base1Port = true;
            if (input == 5)
                _model.base2Port = true;
        }
        changed = true;
    }
    if (JustReceived(_message37)) {
        const unsigned type = _message37->Input_data_type_port1.Get();
        // Worked out only when message 37 arrives, from the port flags as they stand then; a later
        // message 34 does not redo it.
        _model.base1InUse = type >= 1 && type <= 4 && _model.base1Port;
        changed = true;
    }
    if (JustReceived(_message38)) {
        const unsigned type = _message38->Input_data_type_port1.Get();
        _model.base2InUse = type >= 1 && type <= 4 && _model.base2Port;
        changed = true;
    }
    if (!changed)
        return 0;
    // The In Use and Base GNSS lamps are enabled while either base is in use; only a change to
    // that is repainted, though 1 is returned for any received message.
    const bool enabled = _model.base1InUse || _model.base2InUse;
    if (enabled != _model.baseLampsEnabled) {
        _model.baseLampsEnabled = enabled;
        MarkDirty();
    }
    return 1;
}

// Only argument 0 resets; any other value does nothing and returns false.
bool TFormFaults::ResetData(int argument)
{
    if (argument != 0)
        return false;
    // The old model is copied so four of its flags can be carried over.
    const Model previous = _model;
    _model = Model{};
    // What follows the fitted equipment and the mode stays as it was.
    _model.imuDisabled = previous.imuDisabled;
    _model.primaryDisabled = previous.primaryDisabled;
    _model.baseLampsEnabled = previous.baseLampsEnabled;
    _model.dahsShown = previous.dahsShown;
    // The receiver fault latches go too: they belonged to the previous ZEL.
    for (int b = 0; b < kBoxCount; ++b)
        _model.boxCaption[b] = QString::fromUtf8(kBoxes[b].caption);
    // Makes the next paint switch to the General tab once.
    _model.activateGeneral = true;
    MarkDirty();
    // At once, not on the next frame: the previous ZEL's lamps must not show.
    PaintFrame();
    return true;
}

// The base class paints first; then each lamp, caption, label, box and tab is brought into line
// with `_model`.
void TFormFaults::PaintFrame()
{
    TFormZelView::PaintFrame();
    const Model& m = _model;
    for (unsigned n = 0; n < kLampCount; ++n) {
        CLed_image* lamp = _lamps[n];
        if (!lamp)
            continue;
        const int box = Box_of(n);
        bool enabled = true;
        if (box == kImuBox && m.imuDisabled)
            enabled = false;
        if (box == kPrimaryBox && m.primaryDisabled)
            enabled = false;
        if ((box == kInUseBox || box == kBaseBox) && !m.baseLampsEnabled)
            enabled = false;
        lamp->Set_state(m.lamps[n]);
        lamp->setEnabled(enabled);
        // Non-null wherever the lamp is, since Build sets both; the caption is greyed along with
        // its lamp.
        _captions[n]->setEnabled(enabled);
    }
    // Text and titles are set only when they differ, so an unchanged frame updates nothing.
    if (Level1ImuFailures->text() != m.imuFailures)
        Level1ImuFailures->setText(m.imuFailures);
    for (int b = 0; b < kBoxCount; ++b) {
        QGroupBox* box = BoxNamed(kBoxes[b].name);
        if (box->title() != m.boxCaption[b])
            box->setTitle(m.boxCaption[b]);
    }
    BoxNamed("GroupBoxDahs")->setVisible(m.dahsShown);
    // Processor loads mean something in System mode only (which may be
    // entered after this window was created at start).
    BoxNamed("GroupBoxCpu")->setVisible(Options().systemMode);

    // Tabs: captions with their markers, and which are shown.
    auto caption = [](const char* text, bool fault) {
        // The first character becomes '*' for a fault and ' ' otherwise.
        QString t = QString::fromUtf8(text);
        t[0] = fault ? QLatin1Char('*') : QLatin1Char(' ');
        return t;
    };
    PageControl1->setTabText(kGeneral, caption(kTabCaptions[kGeneral], m.generalFault));
    // Only the tab of the current IMU type shows; -1 hides both.
    PageControl1->setTabVisible(kLn200, m.imuTab == kLn200);
    PageControl1->setTabVisible(kHg1700, m.imuTab == kHg1700);
    if (m.imuTab >= 0)
        PageControl1->setTabText(m.imuTab, m.imuTabCaption);
    for (int which = 0; which < 2; ++which) {
        const Receiver& r = m.receivers[which];
        const int tab = which == 0 ? kPrimary : kSecondary;
        PageControl1->setTabVisible(tab, r.shown);
        if (r.shown) {
            // The primary fault marker is suppressed while the primary receiver is disabled.
            const bool fault = r.fault && (which != 0 || !m.primaryDisabled);
            QString text = r.tabCaption;
            text[0] = fault ? QLatin1Char('*') : QLatin1Char(' ');
            PageControl1->setTabText(tab, text);
        }
        const int first = which == 0 ? kPrimary1Box : kSecondary1Box;
        QGroupBox* box1 = BoxNamed(kBoxes[first].name);
        QGroupBox* box2 = BoxNamed(kBoxes[first + 1].name);
        // Box 0 (never handled) and 1 both show the first box.
        box1->setVisible(r.box != 2);
        box2->setVisible(r.box == 2);
        for (int k = 0; k < 2; ++k) {
            // Found by the box's value name; StatusText[0] goes to the first box, [1] to the
            // second.
            auto* label = findChild<QLabel*>(QLatin1String(kBoxes[first + k].value));
            if (label->text() != r.StatusText[k])
                label->setText(r.StatusText[k]);
        }
    }
    if (m.activateGeneral) {
        // Cleared through `_model` itself, as `m` is a const view of it, so the switch happens
        // once per reset.
        _model.activateGeneral = false;
        PageControl1->setCurrentIndex(kGeneral);
    }
}
