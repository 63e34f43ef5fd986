/*
 * Builds the GNSS installation dialog: a tab for the primary receiver (Message 30) and one for the
 * secondary (Message 31), each with output rate, auto configuration, antenna frequency and
 * serial-port settings. An antenna-type box shows only for a primary of GPS type 17. Groups 3 and
 * 11 report each receiver's GPS type, which picks the rate list. Messages 30 and 31 report the
 * current settings. The rate and the antenna model are outside the kRows binding: their shown
 * values are saved when received and written into the messages on Apply only when the operator
 * changed them. FormShow arms the list rebuilds, GroupReceived performs them and SettingsReceived
 * selects the rate.
 */
#include "form_gps_installation.h"

#include "dialog_parts.h"
#include "gps_data.h"
#include "item_path.h"
#include "messages_setup.h"
#include "radio_group.h"
#include "record_buffers.h"
#include "viewer_context.h"
#include "window_catalogue.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>
#include <vector>

namespace {

// "Enabled" is 1, "Disabled" 0.
constexpr CodePosition kAutoConfig[] = {{1, 0}, {0, 1}};

// "Data/Stop Bits": bit 1 is 8 data bits, bit 0 is 2 stop bits.
// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "autoConfig1", .message = 30, .path = "GPS AutoConfig", .kind = BoundKind::Choice, .codes = kAutoConfig},
    {.control = "RadioGroupAntennaSettings1", .message = 30, .path = "GRAM Antenna Freq.", .kind = BoundKind::Choice},
    {.control = "baudRate1", .message = 30, .path = "COM2 Protocol/Baud Rate", .kind = BoundKind::Choice},
    {.control = "parity1", .message = 30, .path = "COM2 Protocol/Parity", .kind = BoundKind::Choice},
    {.control = "dataBits1", .message = 30, .path = "COM2 Protocol/Data/Stop Bits", .kind = BoundKind::Choice, .mask = 0x2},
    {.control = "stopBits1", .message = 30, .path = "COM2 Protocol/Data/Stop Bits", .kind = BoundKind::Choice, .mask = 0x1},
    {.control = "autoConfig2", .message = 31, .path = "GPS AutoConfig", .kind = BoundKind::Choice, .codes = kAutoConfig},
    {.control = "RadioGroupAntennaSettings2", .message = 31, .path = "GRAM Antenna Freq.", .kind = BoundKind::Choice},
    {.control = "baudRate2", .message = 31, .path = "COM2 Protocol/Baud Rate", .kind = BoundKind::Choice},
    {.control = "parity2", .message = 31, .path = "COM2 Protocol/Parity", .kind = BoundKind::Choice},
    {.control = "dataBits2", .message = 31, .path = "COM2 Protocol/Data/Stop Bits", .kind = BoundKind::Choice, .mask = 0x2},
    {.control = "stopBits2", .message = 31, .path = "COM2 Protocol/Data/Stop Bits", .kind = BoundKind::Choice, .mask = 0x1},
};
// clang-format on

QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& items,
                    const QRect& geometry)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setGeometry(geometry);
    return list;
}

// The "GPS Type" of a received Group 3 or 11. The registered record is not
// laid out by its satellite count, so a copy of it is.
template <class Group> int ReceivedGpsType(const Group& received)
{
    // The bytes are copied in only after copy has been built over the buffer, so Apply_counts
    // reads the received counts. bytes is declared first and is therefore destroyed after copy, so
    // the buffer outlives it.
    const unsigned short capacity = received.Get_allocated_size();
    std::vector<unsigned char> bytes(capacity, 0);
    Group copy(bytes.data(), capacity);
    std::memcpy(bytes.data(), received.Get_data_pointer(), capacity);
    copy.Apply_counts();
    return copy.GPS_type.Get();
}

QString RateText(int hertz)
{
    // The leading space matches the list texts, so " 5 Hz" found by findText is the same string
    // RateList produces for 5.
    return QStringLiteral(" %1 Hz").arg(hertz);
}

} // namespace

const std::array<TFormGpsInstallation::AntennaRow, 5> TFormGpsInstallation::kAntennas = {{
    {"Unknown", 0},
    {"Survey L1/L2 Antenna", 401},
    {"Rover L1/L2 Antenna", 402},
    {"Marine L1/L2 Antenna", 403},
    {"Aviation L1/L2 Antenna", 404},
}};

QStringList TFormGpsInstallation::RateList(int gpsType, bool secondary)
{
    QList<int> rates;
    // For example, type 13 gives " 1 Hz", " 5 Hz", " 10 Hz" for the primary but only " 1 Hz" for
    // the secondary. A type not listed gets " 1 Hz" alone.
    switch (gpsType) {
    case 2:
        rates = {1, 2, 4};
        break;
    case 9:
        rates = {1, 5};
        break;
    case 16:
    case 17:
        rates = secondary ? QList<int>{1} : QList<int>{1, 5};
        break;
    case 10:
        rates = {1, 5, 10};
        break;
    case 13:
        rates = secondary ? QList<int>{1} : QList<int>{1, 5, 10};
        break;
    default:
        rates = {1};
        break;
    }
    QStringList texts;
    for (int rate : rates)
        texts << RateText(rate);
    return texts;
}

TFormGpsInstallation::TFormGpsInstallation(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormGpsInstallation);
    SetDesignClientSize(430, 330);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 414, 222);
    const QStringList designRates = {QStringLiteral(" 1 Hz"), QStringLiteral(" 2 Hz"),
                                     QStringLiteral(" 3 Hz"), QStringLiteral(" 4 Hz"),
                                     QStringLiteral(" 5 Hz"), QStringLiteral("10 Hz")};
    const QStringList bauds = {"2400",  "4800",  "9600",  "19200",
                               "38400", "57600", "76800", "115200"};
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet") + n);
        PageControl1->addTab(page,
                             i == 0 ? tr("Primary GNSS Receiver") : tr("Secondary GNSS Receiver"));
        MakeLabel(page, tr("GNSS Output Rate"), QRect(10, 12, 130, 22));
        outputRate[i] =
            MakeList(page, QStringLiteral("outputRate") + n, designRates, QRect(146, 10, 90, 24));
        MakeLabel(page, tr("Auto Configuration"), QRect(10, 44, 130, 22));
        autoConfig[i] = MakeList(page, QStringLiteral("autoConfig") + n,
                                 {tr("Enabled"), tr("Disabled")}, QRect(146, 42, 90, 24));
        RadioGroupAntennaSettings[i] =
            new TRadioGroup(tr("Antenna Settings"), {tr("L1"), tr("L1/L2"), tr("L2")}, page);
        RadioGroupAntennaSettings[i]->setObjectName(QStringLiteral("RadioGroupAntennaSettings") +
                                                    n);
        RadioGroupAntennaSettings[i]->setGeometry(260, 6, 136, 96);
        // Hidden and disabled until a Message 30 or 31 arrives and the configured receiver model
        // is kGramModel.
        RadioGroupAntennaSettings[i]->hide();
        RadioGroupAntennaSettings[i]->setEnabled(false);

        auto* port = new QGroupBox(i == 0 ? tr("GNSS 1 Port") : tr("GNSS 2 Port"), page);
        port->setGeometry(8, 80, 390, 104);
        MakeLabel(port, tr("Baud Rate"), QRect(10, 24, 80, 22));
        baudRate[i] = MakeList(port, QStringLiteral("baudRate") + n, bauds, QRect(96, 22, 90, 24));
        baudRate[i]->setCurrentIndex(2); // 9600
        MakeLabel(port, tr("Parity"), QRect(200, 24, 80, 22));
        parity[i] = MakeList(port, QStringLiteral("parity") + n,
                             {tr("None"), tr("Even"), tr("Odd")}, QRect(286, 22, 90, 24));
        MakeLabel(port, tr("Data Bits"), QRect(10, 62, 80, 22));
        dataBits[i] = MakeList(port, QStringLiteral("dataBits") + n, {tr("7 Bits"), tr("8 Bits")},
                               QRect(96, 60, 90, 24));
        dataBits[i]->setCurrentIndex(1);
        MakeLabel(port, tr("Stop Bits"), QRect(200, 62, 80, 22));
        stopBits[i] = MakeList(port, QStringLiteral("stopBits") + n, {tr("1 Bit"), tr("2 Bits")},
                               QRect(286, 60, 90, 24));
    }
    GroupBoxAntennaType = new QGroupBox(tr("Antenna Type"), this);
    GroupBoxAntennaType->setObjectName(QStringLiteral("GroupBoxAntennaType"));
    GroupBoxAntennaType->setGeometry(8, 268, 414, 60);
    ComboBoxAntennaType = new QComboBox(GroupBoxAntennaType);
    ComboBoxAntennaType->setObjectName(QStringLiteral("ComboBoxAntennaType"));
    ComboBoxAntennaType->setGeometry(10, 24, 250, 24);
    for (const AntennaRow& row : kAntennas)
        ComboBoxAntennaType->addItem(QString::fromLatin1(row.name));
    ComboBoxAntennaType->setCurrentIndex(0);

    Get_or_register<CMessage30>(Messages(), _m30);
    Get_or_register<CMessage31>(Messages(), _m31);
    Get_or_register<CGroup3>(Groups(), _g3);
    Get_or_register<CGroup11>(Groups(), _g11);
    Bind(kRows);
    // Hides the antenna box and sizes the window from the tab widget placed above.
    ShowAntennaType(false);
}

void TFormGpsInstallation::FormShow()
{
    TFormZelSettings::FormShow();
    // Ok and Apply stay enabled: without a connection Apply sends nothing.
    buttonClose->setEnabled(true);
    buttonApply->setEnabled(true);
    // Each showing allows one more list rebuild per receiver from the next Group 3 and Group 11.
    _listPending = {true, true};
}

void TFormGpsInstallation::ShowAntennaType(bool shown)
{
    GroupBoxAntennaType->setVisible(shown);
    PlaceButtons();
}

void TFormGpsInstallation::PlaceButtons()
{
    // The window grows to hold the antenna box when it shows.
    const QRect pages = PageControl1->geometry();
    // Worked numbers: the pages span y 8 to 229, so the box moves to y 240. With its height of 60
    // its bottom is 299 and above is 300, giving a client height of 300 + 10 + 38 = 348. With the
    // box hidden, above is 230 and the height 278.
    if (GroupBoxAntennaType->isVisibleTo(this))
        GroupBoxAntennaType->move(GroupBoxAntennaType->x(), pages.bottom() + 1 + 10);
    const int above = GroupBoxAntennaType->isVisibleTo(this)
                          ? GroupBoxAntennaType->geometry().bottom() + 1
                          : pages.bottom() + 1;
    SetDesignClientSize(width(), above + 10 + 38);
}

void TFormGpsInstallation::ReplaceRates(int receiver, int gpsType)
{
    QComboBox* list = outputRate[static_cast<size_t>(receiver)];
    _listType[static_cast<size_t>(receiver)] = gpsType;
    // The operator's choice stays when the new list offers it.
    const QString chosen = list->currentText();
    list->clear();
    list->addItems(RateList(gpsType, receiver == 1));
    // findText gives -1 when the new list lacks the old rate, leaving nothing selected.
    // ApplySettings reads that as no choice and sends back ZEL's rate.
    list->setCurrentIndex(list->findText(chosen));
}

int TFormGpsInstallation::GroupReceived(int)
{
    // A list is rebuilt only when its receiver's type changes: the same type
    // again leaves the list, and what is selected in it, alone.
    if (_listPending[0] && JustReceived(_g3)) {
        // Only one receiver is looked at per call, and the primary comes first while its rebuild
        // is pending.
        const int type = ReceivedGpsType(*_g3);
        if (type != _listType[0]) {
            ShowAntennaType(type == 17);
            ReplaceRates(0, type);
            // For the primary, the pending flag is cleared only when a rebuild happened, so a
            // Group 3 with the same type leaves it armed for later Group 3s.
            _listPending[0] = false;
        }
    } else if (_listPending[1] && JustReceived(_g11)) {
        const int type = ReceivedGpsType(*_g11);
        if (type != _listType[1])
            ReplaceRates(1, type);
        // For the secondary, the flag is cleared whether or not the type changed.
        _listPending[1] = false;
    }
    // The return value does not depend on what was received.
    return 0;
}

void TFormGpsInstallation::SettingsReceived()
{
    TFormZelSettings::SettingsReceived();
    const std::uint32_t models[] = {Context().options.primaryReceiverModel,
                                    Context().options.secondaryReceiverModel};
    const CMessage_base* messages[] = {_m30, _m31};
    for (size_t i = 0; i < 2; ++i) {
        if (!JustReceived(messages[i]))
            continue;
        // The antenna-frequency choice is shown and enabled only when the configured model for
        // that receiver is kGramModel; otherwise it is hidden and disabled.
        const bool gram = models[i] == kGramModel;
        RadioGroupAntennaSettings[i]->setVisible(gram);
        RadioGroupAntennaSettings[i]->setEnabled(gram);
        const auto rate =
            FindItem(messages[i]->Message_data, "COM1 Port Output Rate")->GetInteger();
        // A rate the list does not offer selects item 0. _shownRate keeps what is shown, so
        // ApplySettings writes the rate only when the operator picks a different text.
        const int item = outputRate[i]->findText(RateText(static_cast<int>(rate)));
        outputRate[i]->setCurrentIndex(item >= 0 ? item : 0);
        _shownRate[i] = outputRate[i]->currentText();
    }
    if (JustReceived(_m30)) {
        // shown stays -1 when no row of kAntennas has ZEL's code.
        int shown = -1;
        for (size_t row = 0; row < kAntennas.size(); ++row)
            if (kAntennas[row].code == _m30->Antenna_type.Get())
                shown = static_cast<int>(row);
        if (GroupBoxAntennaType->isVisibleTo(this))
            ComboBoxAntennaType->setCurrentIndex(shown);
        // Saved even while the box is hidden, so ApplySettings compares against the index actually
        // shown.
        _shownAntenna = ComboBoxAntennaType->currentIndex();
    }
}

bool TFormGpsInstallation::ApplySettings()
{
    const unsigned short numbers[] = {30, 31};
    if (!CanApply(numbers))
        return false;
    std::unique_ptr<CMessage_base> messages[] = {Binding()->Build(30), Binding()->Build(31)};
    for (size_t i = 0; i < 2; ++i) {
        // A failed Build for Message 31 returns only after Message 30 has been edited, but neither
        // message is sent.
        if (!messages[i])
            return false;
        // A rate the operator chose; with none chosen ZEL's stays.
        const QString rate = outputRate[i]->currentText();
        // " 5 Hz" is trimmed to "5 Hz", and its first space-separated part "5" becomes 5.
        if (outputRate[i]->currentIndex() >= 0 && rate != _shownRate[i])
            FindItem(messages[i]->Message_data, "COM1 Port Output Rate")
                ->SetInteger(rate.trimmed().section(QLatin1Char(' '), 0, 0).toInt());
        // "Flow Control" is always off on the receivers' ports.
        FindItem(messages[i]->Message_data, "COM2 Protocol/Flow Control")->SetInteger(0);
    }
    // The antenna model only where its box shows and the operator chose one;
    // hidden, ZEL's own value goes back.
    if (GroupBoxAntennaType->isVisibleTo(this) &&
        ComboBoxAntennaType->currentIndex() != _shownAntenna) {
        const int row = ComboBoxAntennaType->currentIndex();
        // An empty selection (-1) sends code 0, the "Unknown" row's code.
        FindItem(messages[0]->Message_data, "Antenna Type")
            ->SetInteger(row >= 0 ? kAntennas[static_cast<size_t>(row)].code : 0);
    }
    // Message 30 is always sent before Message 31.
    Send(*messages[0]);
    Send(*messages[1]);
    return true;
}
