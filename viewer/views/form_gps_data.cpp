/*
 * Builds the GNSS data window on TFormStatusView. A tab bar picks one of four receivers, records
 * 3, 11, 12 and 13, and the window shows that receiver's mode, DOPs and timing, a satellite table,
 * a sky plot coloured by constellation and, for the auxiliary receivers, NMEA lamps.
 * RecordReceived copies each receiver record into its own buffer, which is bound to a typed
 * record, and sets _redisplay when the selected receiver changes. Record 1 supplies the heading
 * used to rotate the plot, and record 10 can zero a receiver. Message 39 carries the aux
 * protocols, which decide how mode and station are shown. PaintFrame calls Display only when
 * _redisplay is set.
 */
#include "form_gps_data.h"

#include "gps_aux_data.h"
#include "gps_data.h"
#include "led_image.h"
#include "messages_setup.h"
#include "navigation_groups.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "viewer_context.h"
#include "window_names.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// clang-format off
constexpr StatusItem kReceiverStatus[] = {
    {.field = {.control = "ReceiverPlace"}, .kind = StatusKind::Place, .lines = 7},
};
// The differential box holds only a Place slot, filled with the station and latency rows by
// BuildControls.
constexpr StatusItem kDifferential[] = {
    {.field = {.control = "DifferentialPlace"}, .kind = StatusKind::Place, .lines = 2},
};
// The PPS pulse number and time come from record 7 through the base class's table-driven fields.
constexpr StatusItem kPps[] = {
    {.caption = "Pulse Number", .field = {.control = "ppsPulseNum", .record = 7, .path = "PPS Pulse Number", .picture = "%u"}},
    {.caption = "Time", .field = {.control = "ppsTime", .record = 7, .path = "Time 1", .format = FieldFormat::Time}},
};
constexpr StatusItem kNmea[] = {
    {.field = {.control = "NmeaPlace"}, .kind = StatusKind::Place, .lines = 1},
};
// Four Place slots stacked in the satellites box: the tab bar, the table, the plot and the
// buttons, each filled by BuildControls.
constexpr StatusItem kSatellites[] = {
    {.field = {.control = "TabPlace"}, .kind = StatusKind::Place, .lines = 2},
    {.field = {.control = "SvPlace"}, .kind = StatusKind::Place, .lines = 8},
    {.field = {.control = "ChartPlace"}, .kind = StatusKind::Place, .lines = 17},
    {.field = {.control = "ButtonPlace"}, .kind = StatusKind::Place, .lines = 2},
};
// ShowTabControls shows or hides the PPS and NMEA boxes for each tab.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxReceiver", .caption = "Receiver Status", .items = kReceiverStatus, .valueWidth = 250},
    {.name = "GroupBoxDgps", .caption = "Differential GPS", .items = kDifferential, .valueWidth = 250},
    {.name = "GroupBoxPps", .caption = "PPS", .items = kPps, .valueWidth = 170},
    {.name = "GroupBoxNmea", .caption = "NMEA Messages Received", .items = kNmea, .valueWidth = 250},
    {.name = "GroupBoxSatellites", .caption = "Satellites", .items = kSatellites, .column = 1, .valueWidth = 580},
};
// clang-format on
constexpr unsigned short kOtherGroups[] = {1, 3, 10, 11, 12, 13};
// The layout names records 1, 3, 10, 11, 12 and 13 as otherGroups, besides the tables' record 7;
// RecordReceived handles all six.
constexpr StatusLayout kLayout{.boxes = kBoxes, .otherGroups = kOtherGroups};

// Index r is both the tab index and the receiver index in every per-receiver array, so tab 2 shows
// record 12.
constexpr unsigned short kReceiverGroups[TFormGpsData::kReceivers] = {3, 11, 12, 13};
const char* const kTabs[TFormGpsData::kReceivers] = {"Primary Receiver", "Secondary Receiver",
                                                     "Auxiliary 1", "Auxiliary 2"};
// Row names of the satellite table, in the row order Display fills.
const char* const kGridRows[] = {"PRN", "Status", "Azimuth", "Elevation", "L1 SNR", "L2 SNR"};
// The table's starting column count: the name column plus 12 satellite columns. Display only grows
// it from here.
constexpr int kDesignColumns = 13;

const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
// Chart1 series c is drawn in kSeriesColours[c]. Display's legend pairs maroon with GPS, blue with
// GLONASS, green with SBAS and red with BeiDou.
const QColor kSeriesColours[kConstellations] = {kMaroon, Qt::blue, kGreen, Qt::red};

// What a receiver's record says, read the same way from the primary and
// secondary groups and from the auxiliary groups.
struct Satellite {
    // The PRN as the record gives it; Display remaps auxiliary PRNs only when it shows them.
    unsigned prn = 0;
    unsigned status = 0;
    // These point into the receiver's bound record, so they read whatever that buffer holds when
    // they are read.
    const CItem* azimuth = nullptr;
    const CItem* elevation = nullptr;
    const CItem* l1 = nullptr;
    const CItem* l2 = nullptr;
};

// One receiver's view for Display, built fresh on each call. The aux fields keep their defaults
// for the primary and secondary receivers.
struct ReceiverState {
    unsigned mode = 0;
    int count = 0;
    std::vector<Satellite> satellites;
    const CItem* hdop = nullptr;
    const CItem* vdop = nullptr;
    const CItem* geoidalSeparation = nullptr;
    const CItem* weekNumber = nullptr;
    const CItem* timeOffset = nullptr;
    const CItem* navLatency = nullptr;
    const CItem* correctionLatency = nullptr;
    unsigned stationId = 0;
    bool aux = false;
    unsigned auxInUse = 0;
    unsigned nmea = 0;
};

// Works on any record type with these member names, so the CGps_data and CGps_aux_data views share
// one reader.
template <class Data> ReceiverState Read(const Data& data)
{
    ReceiverState state;
    state.mode = data.GPS_mode.Get();
    // The satellites the record holds, however many it claims.
    state.count = std::min<int>(data.Number_of_SV_visible.Get(), data.SV_record.BoundChildCount());
    // Also capped at kMaxSv, so satellites beyond that are neither tabled nor plotted.
    state.count = std::min(state.count, TFormGpsData::kMaxSv);
    for (int i = 0; i < state.count; ++i) {
        const CSv_record& sv = data.SV_record.Get_item(i);
        state.satellites.push_back({sv.SV_PRN_number.Get(), sv.SV_status.Get(), &sv.SV_azimuth,
                                    &sv.SV_elevation, &sv.SV_L1_signal_noise_ratio,
                                    &sv.SV_L2_signal_noise_ratio});
    }
    state.hdop = &data.HDOP;
    state.vdop = &data.VDOP;
    state.geoidalSeparation = &data.Geoidal_separation;
    state.weekNumber = &data.GPS_week_number;
    state.timeOffset = &data.GPS_time_offset;
    state.navLatency = &data.GPS_nav_message_latency;
    state.correctionLatency = &data.DGPS_correction_latency;
    // The station ID is copied as a number, because the aux mode and station texts are both
    // derived from it.
    state.stationId = data.DGPS_reference_station_ID.Get();
    return state;
}

// Returns false for a null item, an unavailable item or a non-finite value. For a non-finite
// value, *value has already been written.
bool Real(const CItem* item, double* value)
{
    if (!item || item->IsNotAvailable())
        return false;
    *value = item->GetReal();
    return std::isfinite(*value);
}

// Three decimals or "N/A"; 1.23456 gives "1.235".
QString Fixed(const CItem* item)
{
    double value = 0;
    return Real(item, &value) ? QString::number(value, 'f', 3) : QStringLiteral("N/A");
}

// One decimal or "N/A", used for angles and signal-to-noise ratios.
QString OneDecimal(const CItem* item)
{
    double value = 0;
    return Real(item, &value) ? QString::number(value, 'f', 1) : QStringLiteral("N/A");
}

void SetText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// Creates the cell on first use, enabled but neither selectable nor editable. Text and colour are
// set only when they differ, so unchanged cells are not repainted.
void SetCell(QTableWidget* table, int row, int column, const QString& text,
             const QColor& colour = Qt::black)
{
    QTableWidgetItem* cell = table->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, column, cell);
    }
    if (cell->text() != text)
        cell->setText(text);
    if (cell->foreground().color() != colour)
        cell->setForeground(colour);
}

} // namespace

// Indexed by mode: 4 gives "3-D DGPS mode". Mode 12 has no entry and, like 15 and above, gives
// "Unknown status: n".
QString Gps_mode_text(unsigned mode)
{
    static const char* const kModes[] = {
        "No Nav Data", "2-D C/A mode",  "3-D C/A mode",    "2-D DGPS mode", "3-D DGPS mode",
        "Float RTK",   "Wide Lane RTK", "Narrow Lane RTK", "P-Code",        "Omnistar HP",
        "Omnistar XP", "Omnistar VBS",  nullptr,           "Omnistar G2",   "Varnell RTX"};
    if (mode < std::size(kModes) && kModes[mode])
        return QString::fromLatin1(kModes[mode]);
    return QStringLiteral("Unknown status: ") + QString::number(mode);
}

// A status past the table, 14 and up, shows as the first entry rather than an error text.
QString Sv_status_text(unsigned status)
{
    static const char* const kStatus[] = {
        "L1 Idle",   "L1 Search", "L1 acq",    "L1 cd lck", "L1 ref ph", "L1 ph lck", "L2 Idle",
        "L2 Search", "L2 acq",    "L2 cd lck", "L2 ref ph", "L2 ph lck", "WL ph lck", "IF ph lck"};
    return QString::fromLatin1(status < std::size(kStatus) ? kStatus[status] : kStatus[0]);
}

QString Aux_dgps_mode_text(unsigned stationId)
{
    static const char* const kModes[] = {
        "Non DGPS",
        "DGPS RTCM1/9 Single Freq.",
        "WAAS/EGNOS Single Freq.",
        "WAAS/EGNOS Dual Freq.",
        "StarFire WCT Single Freq.",
        "StarFire WCT Dual Freq.",
        "StarFire RTG Single Freq. no TA",
        "Reserved",
        "Reserved",
        "Reserved",
        "DGPS RTCM1/9 Dual Freq.",
        "StarFire RTG Dual Freq. no TA",
        "CodeBase Single Freq. NCT",
        "CodeBase Single Freq. RTCM18/19",
        "CodeBase Single Freq. RTCM20/21",
        "CodeBase Single Freq. CMR",
        "CodeBase Dual Freq. NCT",
        "CodeBase Dual Freq. RTCM18/19",
        "CodeBase Dual Freq. RTCM20/21",
        "CodeBase Dual Freq. CMR",
        "RTK NCT",
        "RTK RTCM18/19",
        "RTK RTCM20/21",
        "RTK CMR",
        "StarFire RTG Single Freq. TA",
        "StarFire RTG Dual Freq. TA",
        "Starfire RTK Extend",
        "Reserved",
        "Reserved",
        "Reserved",
        "Reserved",
        "Reserved",
        "Reserved",
        "StarFire GNSS RTG Single Freq. (no TA)",
        "Aux StarFire GNSS RTG Dual Freq. (no TA)",
        "StarFire GNSS RTG Single Freq. (TA)",
        "Aux StarFire GNSS RTG Dual Freq. (TA)",
        "Invalid",
    };
    // The mode comes from the last two decimal digits of the ID. An ID of 1234 is 1000 or more, so
    // it gives index 0. An ID of 205 gives 5. An ID of 199 gives 99, which is clamped to 37,
    // "Invalid".
    unsigned index = stationId >= 1000 ? 0 : stationId % 100;
    if (index > 37)
        index = 37;
    return QString::fromLatin1(kModes[index]);
}

QString Aux_dgps_station_text(unsigned stationId)
{
    static const char* const kStations[] = {"Invalid",
                                            "INMARSAT Americas",
                                            "INMARSAT EAME",
                                            "INMARSAT ASPAC",
                                            "Reserved INMARSAT AOR-E",
                                            "Reserved INMARSAT POR",
                                            "Reserved",
                                            "Reserved",
                                            "Reserved",
                                            "Forced to Unknown Freq."};
    // The station comes from the hundreds digit. An ID of 205 gives 2, while 1234 gives 12, which
    // is past 9 and so becomes index 0.
    unsigned index = stationId / 100;
    if (index > 9)
        index = 0;
    return QString::fromLatin1(kStations[index]);
}

// 101 and up drop 25 (110 becomes 85). 65 to 100 drop 13 (70 becomes 57). 33 to 64 gain 87 (40
// becomes 127). 1 to 32 stay as they are.
unsigned Remap_aux_prn(unsigned prn)
{
    if (prn >= 101)
        return prn - 25;
    if (prn > 64)
        return prn - 13;
    if (prn > 32)
        return prn + 87;
    return prn;
}

// Returns the constellation and writes the satellite number shown in the table and plot. GLONASS
// and BeiDou are renumbered from 1, so PRN 52 and PRN 76 both become 1, while GPS and SBAS keep
// their PRN. Other PRNs return -1; they are tabled but neither counted nor plotted.
int Constellation_of(unsigned prn, int* number)
{
    if (prn >= 1 && prn <= 37) {
        *number = static_cast<int>(prn);
        return kGps;
    }
    if (prn >= 52 && prn <= 75) {
        *number = static_cast<int>(prn) - 51;
        return kGlonass;
    }
    if (prn >= 76 && prn <= 105) {
        *number = static_cast<int>(prn) - 75;
        return kBeidou;
    }
    if (prn >= 120 && prn <= 138) {
        *number = static_cast<int>(prn);
        return kSbas;
    }
    *number = static_cast<int>(prn);
    return -1;
}

TFormGpsData::TFormGpsData(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormGpsData, kLayout)
{
    // Each receiver gets a zero-filled buffer of the store's capacity, then a typed record bound
    // to that buffer.
    const unsigned short capacity = Groups().Get_capacity();
    for (int r = 0; r < kReceivers; ++r) {
        _buffers[r] = std::make_unique<unsigned char[]>(capacity);
        std::memset(_buffers[r].get(), 0, capacity);
        // Receiver 0 is a CGroup3, 1 a CGroup11, 2 a CGroup12 and 3 a CGroup13, matching
        // kReceiverGroups.
        if (r < 2) {
            if (r == 0)
                _receivers[r] = std::make_unique<CGroup3>(_buffers[r].get(), capacity);
            else
                _receivers[r] = std::make_unique<CGroup11>(_buffers[r].get(), capacity);
        } else if (r == 2) {
            _receivers[r] = std::make_unique<CGroup12>(_buffers[r].get(), capacity);
        } else {
            _receivers[r] = std::make_unique<CGroup13>(_buffers[r].get(), capacity);
        }
        // Zero needs the typed record, so it runs only after the record is created.
        Zero(r);
    }
    // Gets message 39 into _protocols from the message set; MessageReceived reads the aux
    // protocols from it.
    Get_or_register<CMessage39>(Messages(), _protocols);
    // The controls must exist before ShowTabControls, which uses ButtonRawData and the boxes.
    BuildControls();
    ShowTabControls();
}

TFormGpsData::~TFormGpsData() = default;

void TFormGpsData::BuildControls()
{
    // Puts the caption in column 0 and a named, sunken value in column 1, which stretches.
    auto labelIn = [&](QGridLayout* grid, int row, const char* caption, const char* name) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        auto* value = new QLabel;
        value->setObjectName(QLatin1String(name));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        grid->addWidget(value, row, 1);
        grid->setColumnStretch(1, 1);
        return value;
    };
    auto* receiver = new QGridLayout(findChild<QWidget*>(QStringLiteral("ReceiverPlace")));
    receiver->setContentsMargins(0, 0, 0, 0);
    receiver->setVerticalSpacing(1);
    primaryMode = labelIn(receiver, 0, "Mode", "primaryMode");
    primaryHdop = labelIn(receiver, 1, "HDOP", "primaryHdop");
    primaryVdop = labelIn(receiver, 2, "VDOP", "primaryVdop");
    primaryGeoidalSeparation = labelIn(receiver, 3, "Geoidal Sep. (m)", "primaryGeoidalSeparation");
    primaryGpsWeekNumber = labelIn(receiver, 4, "GPS Week", "primaryGpsWeekNumber");
    primaryGpsTimeOffset = labelIn(receiver, 5, "Time Offset (s)", "primaryGpsTimeOffset");
    primaryGpsNavMessageLatency =
        labelIn(receiver, 6, "Nav Latency (s)", "primaryGpsNavMessageLatency");

    auto* dgps = new QGridLayout(findChild<QWidget*>(QStringLiteral("DifferentialPlace")));
    dgps->setContentsMargins(0, 0, 0, 0);
    dgps->setVerticalSpacing(1);
    primaryDgpsRefStationId = labelIn(dgps, 0, "Ref. Station", "primaryDgpsRefStationId");
    primaryDgpsCorrectionLatency =
        labelIn(dgps, 1, "Correction Latency (s)", "primaryDgpsCorrectionLatency");

    auto* nmea = new QHBoxLayout(findChild<QWidget*>(QStringLiteral("NmeaPlace")));
    nmea->setContentsMargins(0, 0, 0, 0);
    // One image list is shared by the four lamps.
    TImageList* images = NewLedImageList(this, LedConvention::SetIsGood);
    const char* const kNmeaNames[] = {"auxGpsGga", "auxGpsGst", "auxGpsGsv", "auxGpsGsa"};
    const char* const kNmeaCaptions[] = {"GGA", "GST", "GSV", "GSA"};
    // Lamp i shows bit i of the NMEA word, in the order GGA, GST, GSV, GSA.
    for (int i = 0; i < 4; ++i) {
        auto* lamp = new CLed_image;
        lamp->setObjectName(QLatin1String(kNmeaNames[i]));
        lamp->Set_image_list(images);
        lamp->setFixedSize(16, 16);
        nmeaLamps[static_cast<size_t>(i)] = lamp;
        nmea->addWidget(lamp);
        nmea->addWidget(new QLabel(QString::fromLatin1(kNmeaCaptions[i])));
    }
    nmea->addStretch();

    auto* tabPlace = findChild<QWidget*>(QStringLiteral("TabPlace"));
    auto* tabLayout = new QVBoxLayout(tabPlace);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabBar;
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // The tab order follows kTabs, so each tab index equals its receiver index.
    for (const char* tab : kTabs)
        TabControl1->addTab(QString::fromLatin1(tab));
    tabLayout->addWidget(TabControl1);
    // Connected only after the tabs are added, so adding the first tab does not call the handler
    // before the other controls exist.
    connect(TabControl1, &QTabBar::currentChanged, this, &TFormGpsData::TabControl1Change);

    auto* svLayout = new QVBoxLayout(findChild<QWidget*>(QStringLiteral("SvPlace")));
    svLayout->setContentsMargins(0, 0, 0, 0);
    // The rows are the six kGridRows. The columns start at kDesignColumns and grow in Display.
    primarySvData = new QTableWidget(static_cast<int>(std::size(kGridRows)), kDesignColumns);
    primarySvData->setObjectName(QStringLiteral("primarySvData"));
    primarySvData->horizontalHeader()->hide();
    primarySvData->verticalHeader()->hide();
    primarySvData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    primarySvData->setSelectionMode(QAbstractItemView::NoSelection);
    primarySvData->setFocusPolicy(Qt::NoFocus);
    // Every row defaults to 17 pixels high.
    primarySvData->verticalHeader()->setDefaultSectionSize(17);
    for (int row = 0; row < primarySvData->rowCount(); ++row)
        SetCell(primarySvData, row, 0, QString::fromLatin1(kGridRows[row]));
    svLayout->addWidget(primarySvData);
    // Widths are set here and then again only when the table's font changes.
    FitColumns();

    auto* chartLayout = new QVBoxLayout(findChild<QWidget*>(QStringLiteral("ChartPlace")));
    chartLayout->setContentsMargins(0, 0, 0, 0);
    // One sky-plot series per constellation, each coloured from kSeriesColours.
    Chart1 = new TSkyPlot({std::begin(kSeriesColours), std::end(kSeriesColours)});
    Chart1->setObjectName(QStringLiteral("Chart1"));
    chartLayout->addWidget(Chart1);

    auto* buttons = new QHBoxLayout(findChild<QWidget*>(QStringLiteral("ButtonPlace")));
    buttons->setContentsMargins(0, 0, 0, 0);
    CheckBoxHeading = new QCheckBox(QStringLiteral("Vehicle Heading"));
    CheckBoxHeading->setObjectName(QStringLiteral("CheckBoxHeading"));
    buttons->addWidget(CheckBoxHeading);
    buttons->addStretch();
    ButtonRawData = new QPushButton(QStringLiteral("Raw Aux. Data"));
    ButtonRawData->setObjectName(QStringLiteral("ButtonRawData"));
    buttons->addWidget(ButtonRawData);
    // The heading box only affects the plot's rotation, so toggling it asks for a redisplay and a
    // repaint.
    connect(CheckBoxHeading, &QCheckBox::toggled, this, [this] {
        _redisplay = true;
        MarkDirty();
    });
    connect(ButtonRawData, &QPushButton::clicked, this, &TFormGpsData::ButtonRawDataClick);
}

void TFormGpsData::FitColumns()
{
    // Columns as wide as their longest text in the table's font, which the
    // window's scaling may change: the row names, and a satellite's status
    // or angle.
    if (primarySvData->font() == _gridFont)
        return;
    _gridFont = primarySvData->font();
    const QFontMetrics metrics(_gridFont);
    // Each column gets two average characters plus 4 pixels of padding.
    const int padding = 2 * metrics.averageCharWidth() + 4;
    // Satellite columns fit the wider of "000.0" (an angle or ratio) and the longest of the 14
    // status texts.
    int satelliteWidth = metrics.horizontalAdvance(QStringLiteral("000.0"));
    for (unsigned status = 0; status <= 13; ++status)
        satelliteWidth =
            std::max(satelliteWidth, metrics.horizontalAdvance(Sv_status_text(status)));
    int rowNameWidth = 0;
    for (const char* row : kGridRows)
        rowNameWidth = std::max(rowNameWidth, metrics.horizontalAdvance(QLatin1String(row)));
    // The default section size also covers columns that Display adds later.
    primarySvData->horizontalHeader()->setDefaultSectionSize(satelliteWidth + padding);
    for (int column = 1; column < primarySvData->columnCount(); ++column)
        primarySvData->setColumnWidth(column, satelliteWidth + padding);
    // Column 0 fits the longest row name.
    primarySvData->setColumnWidth(0, rowNameWidth + padding);
}

int TFormGpsData::SelectedTab() const
{
    // Before the tab bar exists, or when no tab is current (index -1), the first receiver is used.
    return TabControl1 ? std::max(0, TabControl1->currentIndex()) : 0;
}

const CGroup_base& TFormGpsData::Receiver(int receiver) const
{
    return *_receivers[static_cast<size_t>(receiver)];
}

// Clears only the record's allocated bytes and lays the record out again, so it reads as an empty
// receiver with mode 0.
void TFormGpsData::Zero(int receiver)
{
    CGroup_base& record = *_receivers[static_cast<size_t>(receiver)];
    std::memset(_buffers[static_cast<size_t>(receiver)].get(), 0, record.Get_allocated_size());
    record.Apply_counts();
}

void TFormGpsData::RecordReceived(const CGroup_base& group)
{
    const unsigned short number = group.Icd_header.Icd_id.Get();
    if (number == 1) {
        const auto& navigation = static_cast<const CGroup1&>(group);
        const auto& heading = navigation.Attitude.Heading;
        // Stored for the plot rotation, with an unavailable or non-finite heading kept as 0. No
        // redisplay is requested here, so the new rotation appears at the next redisplay.
        _vehicleHeading =
            heading.IsNotAvailable() || !std::isfinite(heading.Get()) ? 0.0 : heading.Get();
        return;
    }
    if (number == 10) {
        const auto& status = static_cast<const CGroup10&>(group);
        const int tab = SelectedTab();
        // Bit 10 of General_status_C zeroes the primary receiver, but only while its tab is
        // selected; the other receivers keep their data.
        if ((status.General_status_C.Get() >> 10) & 1) {
            if (tab == 0) {
                Zero(0);
                _redisplay = true;
            }
        } else if (((status.FDIR_level_1_status.Get() >> 21) & 1) && tab == 1) {
            // Bit 21 of FDIR_level_1_status is checked only when bit 10 is clear, and it zeroes
            // the secondary receiver only while that receiver's tab is selected.
            Zero(1);
            _redisplay = true;
        }
        return;
    }
    // Other records are matched against kReceiverGroups; a record number with no match is ignored.
    for (int r = 0; r < kReceivers; ++r) {
        if (number != kReceiverGroups[r])
            continue;
        // The binding's copy holds the record as received, what it did not
        // carry reading as not available.
        CGroup_base& record = *_receivers[static_cast<size_t>(r)];
        // Copies the smaller size, so the bytes past a shorter record keep their earlier values.
        const unsigned length =
            std::min<unsigned>(group.Get_allocated_size(), record.Get_allocated_size());
        std::memcpy(_buffers[static_cast<size_t>(r)].get(), group.Get_data_pointer(), length);
        record.Apply_counts();
        // Every receiver's copy is kept current, but only the receiver on screen asks for a
        // redisplay.
        if (r == SelectedTab())
            _redisplay = true;
    }
}

int TFormGpsData::MessageReceived(int)
{
    // Returns 0 when message 39 was not the message just received.
    if (!JustReceived(_protocols))
        return 0;
    // ZEL echoes its settings every second; a repaint only for a new protocol.
    const std::array<unsigned, 2> protocols{_protocols->Aux1_protocol.Get(),
                                            _protocols->Aux2_protocol.Get()};
    // An unchanged protocol pair returns 1 without a redisplay.
    if (protocols == _auxProtocol)
        return 1;
    _auxProtocol = protocols;
    _redisplay = true;
    MarkDirty();
    return 1;
}

bool TFormGpsData::ResetData(int argument)
{
    // The base class decides whether this argument is handled; the receivers are cleared only when
    // it is.
    if (!TFormStatusView::ResetData(argument))
        return false;
    // Another ZEL: no receiver of the last one is shown again, and its aux
    // receivers speak NMEA until it says otherwise.
    for (int r = 0; r < kReceivers; ++r)
        Zero(r);
    // Both aux protocols go back to 0, so protocol1 in Display stays false until message 39
    // reports 1.
    _auxProtocol = {};
    // Display draws the emptied receiver immediately rather than waiting for a frame.
    if (TabControl1)
        Display();
    // Blanks every QLabel whose name starts with "primary", which are the receiver value panels.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->objectName().startsWith(QLatin1String("primary")))
            label->clear();
    // The plot's count text becomes empty, unlike the "No Nav Data" text that Display writes.
    if (Chart1)
        Chart1->SetCountText(QString());
    return true;
}

// A tab change shows or hides the per-receiver boxes at once and redraws the satellite data on the
// next frame.
void TFormGpsData::TabControl1Change(int)
{
    ShowTabControls();
    _redisplay = true;
    MarkDirty();
}

void TFormGpsData::ShowTabControls()
{
    const int tab = SelectedTab();
    // PPS shows only for the primary receiver. The NMEA lamps and the raw-data button show only
    // for tabs 2 and 3, the auxiliary receivers.
    Box("GroupBoxPps")->setVisible(tab == 0);
    Box("GroupBoxNmea")->setVisible(tab >= 2);
    ButtonRawData->setVisible(tab >= 2);
}

void TFormGpsData::ButtonRawDataClick()
{
    // Asks the main window, by method name, to open the aux raw data window, passing -1 as its int
    // argument. Without a main window, the click does nothing.
    if (Context().mainWindow)
        QMetaObject::invokeMethod(Context().mainWindow, "OpenWindow",
                                  Q_ARG(QString, QString::fromLatin1(kFormAuxGpsData)),
                                  Q_ARG(int, -1));
}

void TFormGpsData::PaintFrame()
{
    TFormStatusView::PaintFrame();
    if (_redisplay)
        Display();
}

void TFormGpsData::Display()
{
    // Cleared first, so a change during this call asks for another redisplay.
    _redisplay = false;
    const int tab = SelectedTab();
    const CGroup_base& record = Receiver(tab);
    ReceiverState state;
    // Tabs 2 and 3 are read as CGps_aux_data, which adds the in-use flag and the NMEA word. Tabs 0
    // and 1 are read as CGps_data.
    if (tab >= 2) {
        const auto& aux = static_cast<const CGps_aux_data&>(record);
        state = Read(aux);
        state.aux = true;
        state.auxInUse = aux.Aux_in_use.Get();
        state.nmea = aux.NMEA_messages_received.Get();
    } else {
        state = Read(static_cast<const CGps_data&>(record));
    }
    // True only on an aux tab whose message-39 protocol is 1; tab 2 uses _auxProtocol[0] and tab 3
    // uses _auxProtocol[1].
    const bool protocol1 = state.aux && _auxProtocol[static_cast<size_t>(tab - 2)] == 1;

    // With protocol 1 and a non-zero mode, the mode text comes from the station ID instead of the
    // mode, so station 205 shows the text at index 5.
    SetText(primaryMode, protocol1 && state.mode != 0 ? Aux_dgps_mode_text(state.stationId)
                                                      : Gps_mode_text(state.mode));
    // Mode 0 hides all satellites, even if the record still holds some.
    int n = state.mode == 0 ? 0 : state.count;
    // The table holds every satellite of the record.
    primarySvData->setColumnCount(std::max(kDesignColumns, n + 1));
    FitColumns();

    std::array<std::vector<SkyPoint>, kConstellations> points;
    // The counts are rebuilt on every display, and each column's colour uses the counts reached so
    // far.
    _counts = {};
    for (int i = 0; i < n; ++i) {
        const Satellite& sv = state.satellites[static_cast<size_t>(i)];
        const unsigned prn = state.aux ? Remap_aux_prn(sv.prn) : sv.prn;
        int number = 0;
        const int constellation = Constellation_of(prn, &number);
        // Angles that are not available, not finite or below the horizon
        // or past the zenith are not plotted; azimuths wrap.
        double azimuth = 0;
        double elevation = 0;
        const bool azimuthShown = Real(sv.azimuth, &azimuth);
        const bool elevationShown =
            Real(sv.elevation, &elevation) && elevation >= 0 && elevation <= 90;
        if (constellation >= 0) {
            ++_counts[static_cast<size_t>(constellation)];
            if (azimuthShown && elevationShown)
                points[static_cast<size_t>(constellation)].push_back(
                    {azimuth, 90.0 - elevation, number});
        }
        // The colour uses the running counts after this satellite is counted. A column is maroon
        // while within the GPS count, blue within GPS plus GLONASS plus SBAS, and red beyond, and
        // PRNs 120 to 138 are then forced green. For three GPS satellites followed by one GLONASS,
        // columns 1 to 3 are maroon and column 4 is blue.
        const int column = i + 1;
        QColor colour = Qt::red;
        if (column <= _counts[kGps])
            colour = kMaroon;
        else if (column <= _counts[kGps] + _counts[kGlonass] + _counts[kSbas])
            colour = Qt::blue;
        if (prn >= 120 && prn <= 138)
            colour = kGreen;
        SetCell(primarySvData, 0, column, QString::number(number), colour);
        SetCell(primarySvData, 1, column, Sv_status_text(sv.status));
        SetCell(primarySvData, 2, column, OneDecimal(sv.azimuth));
        // An elevation below 0 or above 90 reads "N/A" in the table, although the azimuth still
        // shows.
        SetCell(primarySvData, 3, column,
                elevationShown ? OneDecimal(sv.elevation) : QStringLiteral("N/A"));
        SetCell(primarySvData, 4, column, OneDecimal(sv.l1));
        SetCell(primarySvData, 5, column, OneDecimal(sv.l2));
    }
    // Cells past the last satellite are blanked rather than removed, and only where a cell already
    // exists.
    for (int column = n + 1; column < primarySvData->columnCount(); ++column)
        for (int row = 0; row < primarySvData->rowCount(); ++row)
            if (primarySvData->item(row, column))
                SetCell(primarySvData, row, column, QString());

    for (int c = 0; c < kConstellations; ++c)
        Chart1->SetPoints(c, points[static_cast<size_t>(c)]);
    Chart1->SetCountText(n == 0 ? QStringLiteral("No Nav Data")
                                : QString::number(n) + QStringLiteral(" Satellites"));
    // With the heading box checked, the plot turns by the whole degrees of the last heading, so
    // 123.7 turns it by 123.
    Chart1->SetRotation(CheckBoxHeading->isChecked() ? std::trunc(_vehicleHeading) : 0.0);
    std::vector<TSkyPlot::LegendLine> legend;
    // A legend is built only when at least one GLONASS satellite is counted; otherwise the plot is
    // given an empty legend.
    if (_counts[kGlonass] >= 1)
        legend = {{QStringLiteral(" GPS %1").arg(_counts[kGps]), kMaroon, false},
                  {QStringLiteral(" GLONASS %1").arg(_counts[kGlonass]), Qt::blue, false},
                  {QStringLiteral(" SBAS %1").arg(_counts[kSbas]), kGreen, true},
                  {QStringLiteral(" BeiDou %1").arg(_counts[kBeidou]), Qt::red, true}};
    Chart1->SetLegend(std::move(legend));

    static const char* const kTitles[] = {"Primary GNSS", "Secondary GNSS", "Auxiliary 1",
                                          "Auxiliary 2"};
    // Titles are indexed by tab, and aux titles add whether the receiver is in use.
    QString title = QString::fromLatin1(kTitles[tab]);
    if (state.aux)
        title +=
            state.auxInUse != 0 ? QStringLiteral(" (In Use)") : QStringLiteral(" (Not In Use)");
    Chart1->SetTitle(title);
    for (int bit = 0; bit < 4; ++bit) {
        // Lamps light only on an aux tab whose receiver is in use, lamp i following bit i of the
        // NMEA word. An NMEA word of 5 lights GGA and GSV.
        const bool on = state.aux && state.auxInUse != 0 && ((state.nmea >> bit) & 1);
        nmeaLamps[static_cast<size_t>(bit)]->Set_state(on);
    }

    // Value panels are filled only when the mode is non-zero. The week number prints as an
    // integer, and the station prints as its raw ID unless protocol1 turns it into a station text.
    if (state.mode != 0) {
        SetText(primaryHdop, Fixed(state.hdop));
        SetText(primaryVdop, Fixed(state.vdop));
        SetText(primaryGeoidalSeparation, Fixed(state.geoidalSeparation));
        SetText(primaryGpsNavMessageLatency, Fixed(state.navLatency));
        SetText(primaryGpsWeekNumber, state.weekNumber->IsNotAvailable()
                                          ? QStringLiteral("N/A")
                                          : QString::number(state.weekNumber->GetInteger()));
        SetText(primaryGpsTimeOffset, Fixed(state.timeOffset));
        SetText(primaryDgpsCorrectionLatency, Fixed(state.correctionLatency));
        SetText(primaryDgpsRefStationId, protocol1
                                             ? Aux_dgps_station_text(state.stationId)
                                             : QString::number(static_cast<int>(state.stationId)));
    } else {
        // Mode 0 blanks all eight panels.
        for (QLabel* label :
             {primaryHdop, primaryVdop, primaryGeoidalSeparation, primaryGpsNavMessageLatency,
              primaryGpsWeekNumber, primaryGpsTimeOffset, primaryDgpsCorrectionLatency,
              primaryDgpsRefStationId})
            label->clear();
    }
}
