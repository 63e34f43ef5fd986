/*
 * Builds the SBAS dialog from two radio groups bound through kRows to Message 41's source-mode
 * fields, plus a satellite panel that shows only while a private service is chosen.
 * SettingsReceived puts ZEL's echoed satellite into the panel and remembers what it showed.
 * ApplySettings builds Message 41 from the bindings, and writes the satellite fields only when
 * SatelliteEdited finds a change, after checking frequency and bit rate. The click handlers hide,
 * move and resize the panel and the window. The constructor runs the private-group handler once so
 * the first layout matches the default selections.
 */
#include "form_sbas_settings.h"

#include "dialog_parts.h"
#include "float_edit.h"
#include "message_box.h"
#include "messages_setup.h"
#include "radio_group.h"
#include "record_buffers.h"
#include "window_catalogue.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include <cmath>

namespace {

// In each pair the second number runs through the seven private items in list order, 0 to 6, so
// every item has one code for the Choice binding.
constexpr CodePosition kPrivate[] = {{11, 0}, {7, 1}, {12, 2}, {6, 3}, {5, 4}, {2, 5}, {0, 6}};
// The same holds for the four public items, 0 to 3.
constexpr CodePosition kPublic[] = {{8, 0}, {9, 1}, {10, 2}, {0, 3}};

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "RadioGroupSbasPrivate", .message = 41, .path = "DGPS Source Mode", .kind = BoundKind::Choice, .codes = kPrivate},
    {.control = "RadioGroupSbasPublic", .message = 41, .path = "DGPS Source Mode 2", .kind = BoundKind::Choice, .codes = kPublic},
};
// clang-format on

struct Satellite {
    const char* name;
    const char* frequency;
    const char* bitRate;
};
// In list order; the last item lets the operator type both values.
constexpr Satellite kSatellites[] = {
    {"RTXEA", "1539.9525", "600"}, {"RTXAP", "1539.8325", "600"}, {"RTXWN", "1557.8615", "600"},
    {"RTXEN", "1557.8590", "600"}, {"RTXSA", "1539.8325", "600"}, {"RTXCN", "1557.8150", "2400"},
};
// Equals the number of satellites (6), which is the index of the "Customize" item added after
// them.
constexpr int kCustomize = static_cast<int>(std::size(kSatellites));
// The order in which an echo's values are matched to a name (RTXSA shares
// RTXAP's values and is never chosen by an echo).
constexpr int kMatchOrder[] = {0, 1, 2, 3, 5};

constexpr int kPrivateRtx = 0;
// Used as Count() + kDisable, the last index: with seven private items, 7 - 1 = 6.
constexpr int kDisable = -1; // the last item of each service list

// 25 pixels per item plus 20 for the frame: seven items give 195 and four give 120.
int GroupHeight(int items)
{
    return 25 * items + 20;
}

} // namespace

TFormSbasSettings::TFormSbasSettings(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormSbasSettings);
    const QStringList privateItems = {tr("Varnell RTX"), tr("Omnistar Auto"), tr("Omnistar G2"),
                                      tr("Omnistar HP"), tr("Omnistar XP"),   tr("Omnistar VBS"),
                                      tr("Disable")};
    const QStringList publicItems = {tr("WAAS"), tr("EGNOS"), tr("MSAS"), tr("Disable")};
    RadioGroupSbasPrivate = new TRadioGroup(QString(), privateItems, this);
    RadioGroupSbasPrivate->setObjectName(QStringLiteral("RadioGroupSbasPrivate"));
    RadioGroupSbasPrivate->setGeometry(8, 8, 272, GroupHeight(privateItems.size()));
    RadioGroupSbasPublic = new TRadioGroup(QString(), publicItems, this);
    RadioGroupSbasPublic->setObjectName(QStringLiteral("RadioGroupSbasPublic"));
    // bottom() + 1 is the first pixel below the private group, so the public group starts 3 pixels
    // lower.
    RadioGroupSbasPublic->setGeometry(8, RadioGroupSbasPrivate->geometry().bottom() + 1 + 3, 272,
                                      GroupHeight(publicItems.size()));
    // Both groups start on Disable, so the satellite panel starts hidden.
    RadioGroupSbasPrivate->SetItemIndex(RadioGroupSbasPrivate->Count() - 1);
    RadioGroupSbasPublic->SetItemIndex(RadioGroupSbasPublic->Count() - 1);

    GroupBoxSatelliteSettings = new QGroupBox(tr("Satellite Settings"), this);
    GroupBoxSatelliteSettings->setObjectName(QStringLiteral("GroupBoxSatelliteSettings"));
    GroupBoxSatelliteSettings->setGeometry(RadioGroupSbasPrivate->geometry().right() + 1 + 10, 8,
                                           260, 200);
    RadioGroupSatelliteID = new TRadioGroup(QStringLiteral("Satellite ID "),
                                            {tr("Auto"), tr("Custom")}, GroupBoxSatelliteSettings);
    RadioGroupSatelliteID->setObjectName(QStringLiteral("RadioGroupSatelliteID"));
    RadioGroupSatelliteID->SetColumns(2);
    RadioGroupSatelliteID->setGeometry(10, 22, 240, 44);
    RadioGroupSatelliteID->SetItemIndex(0);
    _nameLabel = MakeLabel(GroupBoxSatelliteSettings, tr("RTX SV (Name)"), QRect(10, 0, 120, 22));
    RTXsource = new QComboBox(GroupBoxSatelliteSettings);
    RTXsource->setObjectName(QStringLiteral("RTXsource"));
    for (const Satellite& satellite : kSatellites)
        RTXsource->addItem(QString::fromLatin1(satellite.name));
    RTXsource->addItem(tr("Customize"));
    // No satellite is chosen until an echo matches one or the operator picks one.
    RTXsource->setCurrentIndex(-1);
    _frequencyLabel =
        MakeLabel(GroupBoxSatelliteSettings, tr("Frequency (MHz)"), QRect(10, 0, 120, 22));
    SatFreq = MakeFloatEdit(GroupBoxSatelliteSettings, "SatFreq", QRect(136, 0, 110, 24),
                            QStringLiteral("1557.845"));
    _bitRateLabel =
        MakeLabel(GroupBoxSatelliteSettings, tr("Bit Rate (bits/sec)"), QRect(10, 0, 120, 22));
    SatBaud = MakeFloatEdit(GroupBoxSatelliteSettings, "SatBaud", QRect(136, 0, 110, 24),
                            QStringLiteral("1200"));
    // One set of limits for what is typed and for what an echo shows.
    SatFreq->SetRangeMin(kMinFrequency);
    SatFreq->SetRangeMax(kMaxFrequency);
    SatFreq->SetRangeEnable(true);
    SatBaud->SetRangeMin(600);
    SatBaud->SetRangeMax(2400);
    SatBaud->SetRangeEnable(true);

    connect(RadioGroupSbasPrivate, &TRadioGroup::itemClicked, this,
            [this] { RadioGroupSbasPrivateClick(); });
    connect(RadioGroupSatelliteID, &TRadioGroup::itemClicked, this,
            [this] { RadioGroupSatelliteIDClick(); });
    // activated is emitted only for the operator's choices, so setCurrentIndex in SettingsReceived
    // does not overwrite the edits.
    connect(RTXsource, &QComboBox::activated, this, [this] { RTXsourceChange(); });

    Get_or_register<CMessage41>(Messages(), _m41);
    Bind(kRows);
    // With Disable selected, this hides the panel and sizes the window to the radio groups alone.
    RadioGroupSbasPrivateClick();
}

bool TFormSbasSettings::ValidBitRate(double bitRate)
{
    return bitRate == 600 || bitRate == 1200 || bitRate == 2400;
}

int TFormSbasSettings::PrivateServiceIndex() const
{
    return RadioGroupSbasPrivate->ItemIndex();
}

bool TFormSbasSettings::Custom() const
{
    return RadioGroupSatelliteID->ItemIndex() == 1;
}

void TFormSbasSettings::RadioGroupSbasPrivateClick()
{
    const QRect privateGroup = RadioGroupSbasPrivate->geometry();
    int width = privateGroup.width() + 10;
    if (RadioGroupSbasPrivate->ItemIndex() == RadioGroupSbasPrivate->Count() + kDisable) {
        GroupBoxSatelliteSettings->hide();
    } else {
        GroupBoxSatelliteSettings->show();
        // The width covers both widgets and their gaps, for example 272 + 260 + 20 = 552.
        width = privateGroup.width() + GroupBoxSatelliteSettings->width() + 20;
        RadioGroupSatelliteIDClick();
    }
    // Ok, Close and Apply below the public group.
    SetDesignClientSize(width, RadioGroupSbasPublic->geometry().bottom() + 1 + 10 + 38);
}

void TFormSbasSettings::RadioGroupSatelliteIDClick()
{
    const QRect radio = RadioGroupSatelliteID->geometry();
    const int below = radio.bottom() + 1 + 10;
    // Auto hides all six fields and shrinks the panel to the radio group plus 30 pixels, 44 + 30 =
    // 74.
    if (!Custom()) {
        for (QWidget* w : std::initializer_list<QWidget*>{_nameLabel, RTXsource, _frequencyLabel,
                                                          SatFreq, _bitRateLabel, SatBaud})
            w->hide();
        GroupBoxSatelliteSettings->resize(GroupBoxSatelliteSettings->width(), radio.height() + 30);
        return;
    }
    // Only the RTX item offers the name list. Other private services go straight to typed values,
    // made editable here because RTXsourceChange may have left them read-only.
    const bool rtx = RadioGroupSbasPrivate->ItemIndex() == kPrivateRtx;
    int y = below;
    _nameLabel->setVisible(rtx);
    RTXsource->setVisible(rtx);
    if (rtx) {
        _nameLabel->move(10, y + 2);
        RTXsource->setGeometry(136, y, 110, 24);
        // Rows are 30 pixels apart, and the bit rate sits one row below the frequency.
        y += 30;
    } else {
        SatFreq->setReadOnly(false);
        SatBaud->setReadOnly(false);
    }
    _frequencyLabel->move(10, y + 2);
    SatFreq->move(136, y);
    _bitRateLabel->move(10, y + 32);
    SatBaud->move(136, y + 30);
    for (QWidget* w :
         std::initializer_list<QWidget*>{_frequencyLabel, SatFreq, _bitRateLabel, SatBaud})
        w->show();
    GroupBoxSatelliteSettings->resize(GroupBoxSatelliteSettings->width(),
                                      SatBaud->geometry().bottom() + 1 + 19);
}

void TFormSbasSettings::RTXsourceChange()
{
    const int item = RTXsource->currentIndex();
    // Customize clears both edits and unlocks them for typing, while a named satellite fills them
    // from kSatellites and locks them.
    if (item == kCustomize) {
        SatFreq->clear();
        SatBaud->clear();
        SatFreq->setReadOnly(false);
        SatBaud->setReadOnly(false);
        return;
    }
    SatFreq->setReadOnly(true);
    SatBaud->setReadOnly(true);
    // A negative index, meaning no item is chosen, falls back to the first satellite.
    const Satellite& satellite = kSatellites[item >= 0 ? item : 0];
    SatFreq->setText(QString::fromLatin1(satellite.frequency));
    SatBaud->setText(QString::fromLatin1(satellite.bitRate));
}

void TFormSbasSettings::SettingsReceived()
{
    TFormZelSettings::SettingsReceived();
    // The panel changes only when a fresh Message 41 has arrived.
    if (!JustReceived(_m41))
        return;
    // ID 0 shows Custom, which matches ApplySettings sending 0 for Custom and 9 for Auto. Any
    // other echoed ID shows Auto.
    RadioGroupSatelliteID->SetItemIndex(_m41->Satellite_ID.Get() == 0 ? 1 : 0);
    _shownCustom = Custom();
    const double hertz = _m41->Satellite_frequency.Get();
    const int bitRate = _m41->Satellite_bit_rate.Get();
    // ZEL's frequency is in hertz: 1539952500 becomes 1539.9525 MHz, which is in range, and
    // together with 600 bit/s it matches RTXEA.
    const double megahertz = hertz / 1e6;
    // An echo that is out of range or has another bit rate leaves the edits and the name list as
    // they were.
    if (megahertz >= kMinFrequency && megahertz <= kMaxFrequency && ValidBitRate(bitRate)) {
        // Fifteen significant digits keep the megahertz decimals without adding trailing zeros.
        SatFreq->setText(QString::number(megahertz, 'g', 15));
        SatBaud->setText(QString::number(bitRate));
        // Matching is exact equality of doubles. When no satellite matches, the list keeps its
        // previous item.
        for (int item : kMatchOrder) {
            const Satellite& satellite = kSatellites[item];
            if (QString::fromLatin1(satellite.frequency).toDouble() == megahertz &&
                QString::fromLatin1(satellite.bitRate).toInt() == bitRate) {
                RTXsource->setCurrentIndex(item);
                break;
            }
        }
    }
    // These are recorded even when the echo was rejected, so the texts already in the edits then
    // count as unedited.
    _shownFrequency = SatFreq->text();
    _shownBitRate = SatBaud->text();
    _shown = true;
}

bool TFormSbasSettings::SatelliteEdited() const
{
    // Before any echo, every Apply counts as edited, so the satellite fields are written.
    return !_shown || Custom() != _shownCustom || SatFreq->text() != _shownFrequency ||
           SatBaud->text() != _shownBitRate;
}

bool TFormSbasSettings::CheckNumber(TFloatEdit* edit, double min, double max, double* value)
{
    bool ok = false;
    *value = QLocale().toDouble(edit->text(), &ok);
    if (!ok)
        *value = edit->text().toDouble(&ok);
    if (ok && *value >= min && *value <= max)
        return true;
    edit->setFocus(Qt::OtherFocusReason);
    // The caption tells a number outside [min, max] apart from text that is not a number.
    ShowMessageBox(
        {.owner = this,
         .caption = ok ? QStringLiteral("Value out of Range") : QStringLiteral("Invalid Entry"),
         .text = ok ? MessageBinding::RangeText(min, max)
                    : QStringLiteral("'%1' is not a valid number.").arg(edit->text()),
         .icon = BoxIcon::Error});
    return false;
}

bool TFormSbasSettings::CheckBitRate(double* value)
{
    if (!CheckNumber(SatBaud, 600, 2400, value))
        return false;
    // The range has already passed. Truncation then requires one of the three rates, so 1200.7
    // passes as 1200 and 1000 is refused.
    if (ValidBitRate(std::trunc(*value)))
        return true;
    SatBaud->setFocus(Qt::OtherFocusReason);
    ShowMessageBox({.owner = this,
                    .caption = QStringLiteral("Value out of Range"),
                    .text = QStringLiteral("Bit rate must be 600, 1200 or 2400."),
                    .icon = BoxIcon::Error});
    return false;
}

bool TFormSbasSettings::ApplySettings()
{
    const unsigned short numbers[] = {41};
    if (!CanApply(numbers))
        return false;
    // The bound controls fill the message. When nothing is built, or it is not a CMessage41,
    // nothing is sent.
    std::unique_ptr<CMessage_base> built = Binding()->Build(41);
    auto* message = dynamic_cast<CMessage41*>(built.get());
    if (!message)
        return false;
    // The satellite goes as ZEL sent it unless the operator changed it.
    if (SatelliteEdited()) {
        if (Custom()) {
            double megahertz = 0, bitRate = 0;
            if (!CheckNumber(SatFreq, kMinFrequency, kMaxFrequency, &megahertz) ||
                !CheckBitRate(&bitRate))
                return false;
            message->Satellite_ID.Set(0);
            message->Satellite_bit_rate.Set(static_cast<unsigned short>(bitRate));
            // The frequency goes back in hertz, rounded: 1557.845 MHz becomes 1557845000.
            message->Satellite_frequency.Set(std::round(megahertz * 1e6));
        } else {
            // Auto sends only the ID and leaves the other satellite fields as the bindings built
            // them.
            message->Satellite_ID.Set(9);
        }
    }
    Send(*message);
    return true;
}
