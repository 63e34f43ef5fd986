/*
 * Edits ZEL's output port setup, with one tab per COM port that Message 34 reports. Each tab shows
 * the port's line settings, its input and output selection, and the group those selections call
 * for: base GNSS type and line, aux protocol, or NMEA or binary output. SettingsReceived reads the
 * echoed Messages 30, 31 and 34–39 into the _entries, _bases, _aux and _talker state. ShowTab
 * copies the current tab's state into the controls and SaveTab copies edits back, with _shown
 * naming the entry on screen and _filling muting saves while controls are refilled. ApplySettings
 * writes that state into copies of the echoes and sends them; the modem button applies first and
 * then opens the modem dialog for the chosen base.
 */
#include "form_output_port.h"

#include "dialog_parts.h"
#include "form_modem_base_settings.h"
#include "message34.h"
#include "message35.h"
#include "message36.h"
#include "message_box.h"
#include "messages_setup.h"
#include "radio_group.h"
#include "record_buffers.h"
#include "socket_control.h"
#include "viewer_context.h"
#include "viewer_options.h"
#include "window_catalogue.h"
#include "window_list.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace {

// A list item and the code ZEL keeps for it.
struct Coded {
    // The text shown in the combo box or sentence list.
    const char* text;
    // The value stored in the message field; for kSentences it is instead a bit position in the
    // NMEA selection mask, so RMC (16) is the bit 1 << 16.
    int code;
};

// Combo order and code order differ, so a combo index must always go through this table: index 1
// is code 4 and index 3 is code 1.
constexpr Coded kInputs[] = {
    {"None", 0}, {"Base 1 GNSS", 4}, {"Base 2 GNSS", 5}, {"Aux 1 GNSS", 1}, {"Aux 2 GNSS", 2}};
// NMEA (1) and Binary (2) are the output codes that make ShowTab show GroupNmea or GroupBinary and
// make SendOutputs assign the port.
constexpr Coded kOutputs[] = {
    {"None", 0}, {"NMEA", 1}, {"Binary", 2}, {"Base 1 GNSS", 4}, {"Base 2 GNSS", 5}};
// Base input types: one table both ways, so that no code shifts and none
// indexes past the list (code 4 is not offered).
constexpr Coded kBaseTypes[] = {{"None", 0},
                                {"RTCM 1 or 9", 1},
                                {"RTCM 18&19 or RTCM 2.3", 2},
                                {"CMR or CMR+", 3},
                                {"RTCM 3.1", 5}};
// PositionOf maps a stored formula to its combo index, and SaveTab maps the index back through
// .code: PPS is index 3 but code 16.
constexpr Coded kFormulas[] = {{"None", 0}, {"RDR1", 1}, {"PAST2", 2}, {"PPS", 16}, {"TM1B", 17}};
// Row i of ListSentences is entry i of this table, which ShowTab and SaveTab rely on when they
// index kSentences by the list row.
constexpr Coded kSentences[] = {{"GST", 0},   {"GGA", 1},  {"HDT", 2},  {"ZDA", 3},
                                {"EVT1", 4},  {"EVT2", 5}, {"VTG", 6},  {"PASHR", 7},
                                {"GGA2", 13}, {"PPS", 14}, {"GGK", 15}, {"RMC", 16}};
// Rates are kept as the plain Hz number. The combo texts are "N Hz", found with findText and
// parsed back by taking the text before the first space.
constexpr int kNmeaRates[] = {1, 2, 5, 10, 20, 25, 50};
// ShowTab drops the last entry (200 Hz) when Options().imuType is 17.
constexpr int kBinaryRates[] = {1, 2, 5, 10, 20, 25, 50, 100, 200};
constexpr int kGnss1 = 7; // the primary receiver on COM3
constexpr int kGnss2 = 8; // the secondary receiver on COM4

// Linear search for a code. Returns -1 when the code is absent, which setCurrentIndex turns into
// an empty combo, so an unknown code from ZEL is shown as no selection instead of a wrong one.
template <size_t N> int PositionOf(const Coded (&table)[N], int code)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i].code == code)
            return static_cast<int>(i);
    return -1;
}

// The combo is parented to the given widget, so Qt deletes it with the form.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QRect& geometry,
                     const QStringList& items = {})
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setGeometry(geometry);
    combo->addItems(items);
    return combo;
}

// Builds the display list in table order, so combo index i is table entry i.
template <size_t N> QStringList Texts(const Coded (&table)[N])
{
    QStringList texts;
    for (const Coded& item : table)
        texts << QString::fromLatin1(item.text);
    return texts;
}

// Example: {1, 2, 5} gives "1 Hz", "2 Hz", "5 Hz".
QStringList RateTexts(std::span<const int> rates)
{
    QStringList texts;
    for (int rate : rates)
        texts << QStringLiteral("%1 Hz").arg(rate);
    return texts;
}

// The receiver code a port may carry: GNSS 1 on COM3, GNSS 2 on COM4.
int ReceiverCode(int port)
{
    // Any port other than 3 or 4 gives 0, which callers treat as "no receiver choice on this
    // port".
    return port == 3 ? kGnss1 : port == 4 ? kGnss2 : 0;
}

// Byte count of Message 34 up to the end of the port count (8 bytes of
// envelope and the count's 2 bytes, less the 6 the byte count leaves out).
constexpr int kPortsStart = 8;

// The ports Message 34 holds: its count, but never more than its byte
// count reaches (an older, shorter message holds fewer).
int PortsHeld(CMessage34& message)
{
    // The count the message declares.
    const int counted = message.Apply_counts();
    // Each port record takes 8 bytes after the header part. A byte count of 40 reaches (40 - 8) /
    // 8 = 4 ports, and anything under 16 clamps to 0 instead of going negative.
    const int reached =
        std::max(0, (static_cast<int>(message.Header().Byte_count.Get()) - kPortsStart) / 8);
    // Example: a count of 6 with a byte count of 40 gives 4, so Get_item is never asked for a port
    // past the bytes received.
    return std::min(counted, reached);
}

// The port mask, or for an older message that ends before it, the held
// ports numbered by their place (COM1, COM2, ...), as the main window counts
// them.
int PortMask(CMessage34& message, int held)
{
    // The 2-byte mask follows the held port records: with 3 ports it ends at 8 + 24 + 2 = 34.
    const int maskEnd = kPortsStart + 8 * held + 2;
    if (static_cast<int>(message.Header().Byte_count.Get()) >= maskEnd)
        return message.Port_mask.Get();
    // Sets bits 1..held and clears bit 0. With held = 3 this is 15 & ~1 = 14, which is COM1 to
    // COM3.
    return ((1 << (held + 1)) - 1) & ~1;
}

} // namespace

// Widgets use fixed design coordinates inside a 560×430 client area. Groups that are never shown
// together share one rectangle: base and aux at (8, 240), NMEA and binary at (280, 104).
TFormOutputPort::TFormOutputPort(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormOutputPort);
    SetDesignClientSize(560, 430);
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(8, 6, 540, 26);
    // Holds the serial line controls: baud, parity, data bits, stop bits, flow control, and the
    // RS232/RS422 interface that ShowTab shows only on COM3 and COM4.
    auto* line = new QGroupBox(tr("Port Settings"), this);
    line->setGeometry(8, 36, 260, 200);
    MakeLabel(line, tr("Baud Rate"), QRect(10, 22, 90, 22));
    ComboBaud = MakeCombo(line, "ComboBaud", QRect(110, 20, 140, 24),
                          {"2400", "4800", "9600", "19200", "38400", "57600", "76800", "115200"});
    MakeLabel(line, tr("Parity"), QRect(10, 50, 90, 22));
    ComboParity = MakeCombo(line, "ComboParity", QRect(110, 48, 140, 24), {"None", "Even", "Odd"});
    MakeLabel(line, tr("Data Bits"), QRect(10, 78, 90, 22));
    ComboDataBits = MakeCombo(line, "ComboDataBits", QRect(110, 76, 140, 24), {"7 Bits", "8 Bits"});
    MakeLabel(line, tr("Stop Bits"), QRect(10, 106, 90, 22));
    ComboStopBits = MakeCombo(line, "ComboStopBits", QRect(110, 104, 140, 24), {"1 Bit", "2 Bits"});
    MakeLabel(line, tr("Flow Control"), QRect(10, 134, 90, 22));
    ComboFlow =
        MakeCombo(line, "ComboFlow", QRect(110, 132, 140, 24), {"None", "Hardware", "XON/XOFF"});
    _interfaceLabel = MakeLabel(line, tr("Interface"), QRect(10, 162, 90, 22));
    ComboInterface =
        MakeCombo(line, "ComboInterface", QRect(110, 160, 140, 24), {"RS232", "RS422"});
    // The input and output combos start empty; ShowTab refills them for each tab, because COM3 and
    // COM4 get an extra receiver item.
    MakeLabel(this, tr("Input"), QRect(280, 44, 60, 22));
    ComboInput = MakeCombo(this, "ComboInput", QRect(340, 42, 200, 24));
    MakeLabel(this, tr("Output"), QRect(280, 74, 60, 22));
    ComboOutput = MakeCombo(this, "ComboOutput", QRect(340, 72, 200, 24));

    GroupBase = new QGroupBox(tr("Base GPS Input"), this);
    GroupBase->setObjectName(QStringLiteral("GroupBase"));
    GroupBase->setGeometry(8, 240, 264, 146);
    MakeLabel(GroupBase, tr("Input Type"), QRect(10, 22, 80, 22));
    // Only codes in kBaseTypes can be chosen, and BaseTypeChanged looks the code up by the same
    // index.
    ComboBaseType =
        MakeCombo(GroupBase, "ComboBaseType", QRect(90, 20, 164, 24), Texts(kBaseTypes));
    MakeLabel(GroupBase, tr("Datum"), QRect(10, 50, 80, 22));
    ComboDatum = MakeCombo(GroupBase, "ComboDatum", QRect(90, 48, 164, 24), {"WGS84", "NAD83"});
    // Index 0 is a serial line and 1 is a modem; the index is stored as the base's Line_control.
    RadioLine = new TRadioGroup(tr("Line"), {tr("Serial"), tr("Modem")}, GroupBase);
    RadioLine->setObjectName(QStringLiteral("RadioLine"));
    RadioLine->setGeometry(10, 76, 120, 62);
    ButtonModem = new QPushButton(tr("Modem Settings"), GroupBase);
    ButtonModem->setObjectName(QStringLiteral("ButtonModem"));
    ButtonModem->setGeometry(140, 96, 114, 28);

    GroupAux = new QGroupBox(tr("AUX GPS Input"), this);
    GroupAux->setObjectName(QStringLiteral("GroupAux"));
    GroupAux->setGeometry(8, 240, 264, 60);
    ComboAuxProtocol = MakeCombo(GroupAux, "ComboAuxProtocol", QRect(10, 24, 244, 24),
                                 {"NMEA Standard", "C-Nav/NavCom"});

    GroupNmea = new QGroupBox(tr("NMEA"), this);
    GroupNmea->setObjectName(QStringLiteral("GroupNmea"));
    GroupNmea->setGeometry(280, 104, 268, 282);
    MakeLabel(GroupNmea, tr("Update Rate"), QRect(10, 22, 90, 22));
    ComboNmeaRate =
        MakeCombo(GroupNmea, "ComboNmeaRate", QRect(110, 20, 140, 24), RateTexts(kNmeaRates));
    MakeLabel(GroupNmea, tr("Talker ID"), QRect(10, 50, 90, 22));
    ComboTalker = MakeCombo(GroupNmea, "ComboTalker", QRect(110, 48, 140, 24), {"IN", "GP"});
    ListSentences = new QListWidget(GroupNmea);
    ListSentences->setObjectName(QStringLiteral("ListSentences"));
    ListSentences->setGeometry(10, 78, 248, 194);
    for (const Coded& sentence : kSentences) {
        auto* item = new QListWidgetItem(QString::fromLatin1(sentence.text), ListSentences);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }

    GroupBinary = new QGroupBox(tr("Binary Output"), this);
    GroupBinary->setObjectName(QStringLiteral("GroupBinary"));
    GroupBinary->setGeometry(280, 104, 268, 90);
    MakeLabel(GroupBinary, tr("Update Rate"), QRect(10, 22, 90, 22));
    // Left empty here; ShowTab fills it, because the rate list depends on the IMU type option.
    ComboBinaryRate = MakeCombo(GroupBinary, "ComboBinaryRate", QRect(110, 20, 140, 24));
    MakeLabel(GroupBinary, tr("Formula"), QRect(10, 50, 90, 22));
    ComboFormula =
        MakeCombo(GroupBinary, "ComboFormula", QRect(110, 48, 140, 24), Texts(kFormulas));

    buttonClose->hide();

    // Each pointer is bound to the shared message store here. The code reads a message's contents
    // only after JustReceived reports an echo for it, or after _received shows Message 34 was
    // read.
    Get_or_register<CMessage30>(Messages(), _m30);
    Get_or_register<CMessage31>(Messages(), _m31);
    Get_or_register<CMessage34>(Messages(), _m34);
    Get_or_register<CMessage35>(Messages(), _m35);
    Get_or_register<CMessage36>(Messages(), _m36);
    Get_or_register<CMessage37>(Messages(), _m37);
    Get_or_register<CMessage38>(Messages(), _m38);
    Get_or_register<CMessage39>(Messages(), _m39);

    // SaveTab still writes to _shown, which is the previous tab, and only then does ShowTab load
    // the new one. While RebuildTabs removes and adds tabs, _filling keeps both steps from
    // running.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
        if (_filling)
            return;
        SaveTab();
        ShowTab();
    });
    // Only baud saves at once. Parity, data bits, stop bits, flow control and interface edits are
    // picked up by the next SaveTab, on a tab change, on another selection change, or on Apply.
    connect(ComboBaud, &QComboBox::activated, this, [this](int) { SaveTab(); });
    connect(ComboInput, &QComboBox::activated, this, &TFormOutputPort::InputChanged);
    connect(ComboOutput, &QComboBox::activated, this, &TFormOutputPort::OutputChanged);
    connect(ComboBaseType, &QComboBox::activated, this, &TFormOutputPort::BaseTypeChanged);
    connect(ComboAuxProtocol, &QComboBox::activated, this, &TFormOutputPort::AuxChanged);
    // The modem button is usable only while Modem (index 1) is selected.
    connect(RadioLine, &TRadioGroup::itemClicked, this, [this](int index) {
        ButtonModem->setEnabled(index == 1);
        SaveTab();
    });
    connect(ButtonModem, &QPushButton::clicked, this, &TFormOutputPort::ModemClick);
    // With no tabs yet, Current() is null and ShowTab shows default values with all optional
    // groups hidden.
    ShowTab();
}

TFormOutputPort::PortEntry* TFormOutputPort::Current()
{
    const int tab = TabControl1->currentIndex();
    // Null when there is no tab or the index is past the ports read, so every caller must check
    // for it.
    return tab >= 0 && tab < _count ? &_entries[static_cast<size_t>(tab)] : nullptr;
}

void TFormOutputPort::SettingsReceived()
{
    // The order matters. ReadPorts sets each entry's port, input and output; ReadOutputs matches
    // per-port assignments by that port number or by output code; ReadReceivers uses input and
    // output to pick the receiver line settings.
    ReadPorts();
    ReadOutputs();
    ReadBases();
    ReadReceivers();
    ShowTab();
}

void TFormOutputPort::ReadPorts()
{
    // Runs only on a fresh Message 34 echo; otherwise the entries keep their current values and
    // any edits.
    if (!JustReceived(_m34))
        return;
    const int held = PortsHeld(*_m34);
    const int mask = PortMask(*_m34, held);
    // One loop over the mask bits that have a port in the message: a mask
    // with more bits than ports held (or bit 0) never indexes past them.
    int count = 0;
    // Entry i gets the i-th set mask bit and the i-th port record. Example: mask 0b10110 with 3
    // ports held fills entries for COM1, COM2 and COM4, and the loop stops once held records are
    // read.
    for (int bit = 1; bit <= kEntries && count < held; ++bit) {
        if (!(mask & (1 << bit)))
            continue;
        const CCom_port_data& port = _m34->Port_parameters.Get_item(count);
        PortEntry& entry = _entries[static_cast<size_t>(count)];
        entry.port = bit;
        entry.input = port.Input_selection.Get();
        entry.output = port.Output_selection.Get();
        // A port carrying a GNSS receiver takes its line settings from Message 30 or 31 in
        // ReadReceivers, so Message 34's values are skipped here.
        if (entry.input != kGnss1 && entry.input != kGnss2 && entry.output != kGnss1 &&
            entry.output != kGnss2) {
            entry.baud = port.Protocol.Baud_rate.Get();
            entry.parity = port.Protocol.Parity.Get();
            entry.dataStop = port.Protocol.Data_stop_bits.Get();
            entry.flow = port.Protocol.Flow_control.Get();
        }
        ++count;
    }
    // Records that Message 34 was read at least once; ApplySettings refuses to send until this is
    // set.
    _received = true;
    // Tabs are rebuilt only when the port layout changes, so a repeated echo with the same ports
    // keeps the user's selected tab.
    if (count != _count || mask != _mask) {
        _count = count;
        _mask = mask;
        RebuildTabs();
    }
}

void TFormOutputPort::RebuildTabs()
{
    // removeTab and addTab emit currentChanged. _filling makes the tab handler return at once, so
    // SaveTab cannot write half-rebuilt state into an entry.
    _filling = true;
    while (TabControl1->count() > 0)
        TabControl1->removeTab(0);
    for (int i = 0; i < _count; ++i)
        TabControl1->addTab(QStringLiteral("COM%1").arg(_entries[static_cast<size_t>(i)].port));
    _filling = false;
}

namespace {

template <class Message, class Ports>
void ReadAssigned(const Message& message, const Ports& ports, int held,
                  std::array<TFormOutputPort::PortEntry, TFormOutputPort::kEntries>& entries,
                  int count, bool nmea)
{
    // Each assigned record names a port number. Every entry with that number receives the rate and
    // selection, and a record naming a port with no tab is ignored.
    for (int i = 0; i < held; ++i) {
        const COutputPort& assigned = ports.Get_item(i);
        for (int e = 0; e < count; ++e) {
            auto& entry = entries[static_cast<size_t>(e)];
            if (entry.port != assigned.Assigned_port_number.Get())
                continue;
            // NMEA records fill the rate and sentence mask; binary records fill the rate and
            // formula code.
            if (nmea) {
                entry.nmeaRate = assigned.Update_rate_selection.Get();
                entry.nmeaSelect = assigned.Output_selection.Get();
            } else {
                entry.binaryRate = assigned.Update_rate_selection.Get();
                entry.formula = static_cast<int>(assigned.Output_selection.Get());
            }
        }
    }
    (void)message;
}

} // namespace

void TFormOutputPort::ReadOutputs()
{
    if (JustReceived(_m35)) {
        // The talker ID is message-wide, shared by all ports.
        _talker = _m35->Talker_ID_select.Get();
        const int held = _m35->Apply_counts();
        // With no per-port records, the single rate and sentence selection apply to every entry
        // whose output is NMEA (1), across all kEntries slots and not only the _count shown.
        if (held == 0) {
            for (PortEntry& entry : _entries)
                if (entry.output == 1) {
                    entry.nmeaRate = _m35->Update_rate.Get();
                    entry.nmeaSelect = _m35->Message_select.Get();
                }
        } else {
            ReadAssigned(*_m35, _m35->Assigned_NMEA_ports, held, _entries, _count, true);
        }
    }
    if (JustReceived(_m36)) {
        const int held = _m36->Apply_counts();
        // Same fallback for binary output (2): the single formula and rate go to every binary
        // entry.
        if (held == 0) {
            for (PortEntry& entry : _entries)
                if (entry.output == 2) {
                    entry.formula = _m36->Message_select.Get();
                    entry.binaryRate = _m36->Update_rate.Get();
                }
        } else {
            ReadAssigned(*_m36, _m36->Assigned_binary_output_ports, held, _entries, _count, false);
        }
    }
}

void TFormOutputPort::ReadBases()
{
    // Index 0 is base 1 (Message 37) and index 1 is base 2 (Message 38), the layout that ShowTab,
    // SaveTab and ApplySettings use for _bases.
    const CBase_gps_setup* messages[2] = {_m37, _m38};
    for (int b = 0; b < 2; ++b) {
        if (!JustReceived(messages[b]))
            continue;
        // Only the type, datum and line are kept; the modem fields stay in the echoed message,
        // which ApplySettings copies before sending.
        _bases[static_cast<size_t>(b)] = {messages[b]->Input_data_type_port1.Get(),
                                          messages[b]->Input_data_datum_type.Get(),
                                          messages[b]->Line_control.Get()};
    }
    if (JustReceived(_m39))
        _aux = {_m39->Aux1_protocol.Get(), _m39->Aux2_protocol.Get()};
}

// Line settings for a receiver port come from the COM2 protocol of Message 30 (GNSS 1) or Message
// 31 (GNSS 2). If that message has not been echoed, the entry keeps its current values.
void TFormOutputPort::LoadProtocol(PortEntry& entry, int code)
{
    const CCom_port* protocol = nullptr;
    if (code == kGnss1 && JustReceived(_m30))
        protocol = &_m30->COM2_protocol;
    else if (code == kGnss2 && JustReceived(_m31))
        protocol = &_m31->COM2_protocol;
    if (!protocol)
        return;
    entry.baud = protocol->Baud_rate.Get();
    entry.parity = protocol->Parity.Get();
    entry.dataStop = protocol->Data_stop_bits.Get();
    entry.flow = protocol->Flow_control.Get();
}

void TFormOutputPort::ReadReceivers()
{
    for (int i = 0; i < _count; ++i) {
        PortEntry& entry = _entries[static_cast<size_t>(i)];
        const int code = ReceiverCode(entry.port);
        // Only COM3 with code 7 or COM4 with code 8 on its input or output qualifies.
        if (code && (entry.input == code || entry.output == code))
            LoadProtocol(entry, code);
    }
}

void TFormOutputPort::ShowTab()
{
    // _filling turns any SaveTab set off while the controls are refilled into a no-op, so only the
    // state being shown is written to them.
    _filling = true;
    PortEntry* entry = Current();
    // _shown names the entry now on screen, so the next SaveTab writes back to this entry even
    // after the tab index has moved on.
    _shown = entry ? TabControl1->currentIndex() : -1;
    // A copy, or default values when there is no tab, so the code below reads one object either
    // way.
    const PortEntry shown = entry ? *entry : PortEntry{};
    // Out-of-range codes give index -1 (an empty combo), and SaveTab then leaves the stored value
    // unchanged.
    ComboBaud->setCurrentIndex(shown.baud < ComboBaud->count() ? shown.baud : -1);
    ComboParity->setCurrentIndex(shown.parity < 3 ? shown.parity : -1);
    // dataStop packs two choices: 0 is 7 data bits with 1 stop bit, 1 is 7 and 2, 2 is 8 and 1, 3
    // is 8 and 2. For example, 3 shows "8 Bits" and "2 Bits".
    ComboDataBits->setCurrentIndex(shown.dataStop == 0 || shown.dataStop == 1 ? 0 : 1);
    ComboStopBits->setCurrentIndex(shown.dataStop == 1 || shown.dataStop == 3 ? 1 : 0);
    // Flow code 3 stands for the RS422 interface, which is why the flow combo then shows no
    // selection.
    ComboInterface->setCurrentIndex(shown.flow == 3 ? 1 : 0);
    ComboFlow->setCurrentIndex(shown.flow < 3 ? shown.flow : -1);
    const int receiver = ReceiverCode(shown.port);
    const bool carriesReceiver = receiver && (shown.input == receiver || shown.output == receiver);
    ComboInterface->setVisible(receiver != 0);
    _interfaceLabel->setVisible(receiver != 0);
    CSocket_control* control = Context().control;
    // The interface can be switched only while connected and only when the port does not carry its
    // receiver, whose line comes from Message 30 or 31.
    ComboInterface->setEnabled(control && control->IsConnected() && !carriesReceiver);

    QStringList inputs = Texts(kInputs), outputs = Texts(kOutputs);
    if (receiver) {
        // COM3 and COM4 get one extra item past the table, at index std::size(table), which stands
        // for the receiver code.
        inputs << (receiver == kGnss1 ? "GNSS 1" : "GNSS 2");
        outputs << (receiver == kGnss1 ? "GNSS 1" : "GNSS 2");
    }
    ComboInput->clear();
    ComboInput->addItems(inputs);
    ComboOutput->clear();
    ComboOutput->addItems(outputs);
    const auto position = [&](const auto& table, int code) {
        // Example: COM3 with input 7 gives index 5, the appended "GNSS 1" item; other codes go
        // through PositionOf.
        return receiver && code == receiver ? static_cast<int>(std::size(table))
                                            : PositionOf(table, code);
    };
    ComboInput->setCurrentIndex(position(kInputs, shown.input));
    ComboOutput->setCurrentIndex(position(kOutputs, shown.output));

    // Input 4 is base 1 and input 5 is base 2, mapped to indexes 0 and 1 of _bases.
    const int base = shown.input == 4 ? 0 : shown.input == 5 ? 1 : -1;
    GroupBase->setVisible(entry && base >= 0);
    if (base >= 0) {
        const BaseInput& b = _bases[static_cast<size_t>(base)];
        ComboBaseType->setCurrentIndex(PositionOf(kBaseTypes, b.code));
        ComboDatum->setCurrentIndex(b.datum < 2 ? b.datum : -1);
        // Datum is offered only for the type with code 1 ("RTCM 1 or 9").
        ComboDatum->setVisible(b.code == 1);
        RadioLine->SetItemIndex(b.line);
        ButtonModem->setEnabled(b.line == 1);
    }
    // Input 1 is aux 1 and input 2 is aux 2, mapped to indexes 0 and 1 of _aux.
    const int aux = shown.input == 1 ? 0 : shown.input == 2 ? 1 : -1;
    GroupAux->setVisible(entry && aux >= 0);
    if (aux >= 0)
        ComboAuxProtocol->setCurrentIndex(
            _aux[static_cast<size_t>(aux)] < 2 ? _aux[static_cast<size_t>(aux)] : -1);

    GroupNmea->setVisible(entry && shown.output == 1);
    ComboNmeaRate->setCurrentIndex(
        ComboNmeaRate->findText(QStringLiteral("%1 Hz").arg(shown.nmeaRate)));
    ComboTalker->setCurrentIndex(_talker < 2 ? _talker : -1);
    for (int i = 0; i < ListSentences->count(); ++i)
        ListSentences->item(i)->setCheckState(
            shown.nmeaSelect & (1UL << kSentences[i].code) ? Qt::Checked : Qt::Unchecked);

    GroupBinary->setVisible(entry && shown.output == 2);
    ComboBinaryRate->clear();
    // The list is rebuilt on each show. A stored 200 Hz rate that is not in the shortened list
    // then matches no text and shows no selection.
    const bool without200 = Options().imuType == 17;
    ComboBinaryRate->addItems(RateTexts(
        std::span<const int>(kBinaryRates).first(std::size(kBinaryRates) - (without200 ? 1 : 0))));
    ComboBinaryRate->setCurrentIndex(
        ComboBinaryRate->findText(QStringLiteral("%1 Hz").arg(shown.binaryRate)));
    ComboFormula->setCurrentIndex(PositionOf(kFormulas, shown.formula));
    _filling = false;
}

void TFormOutputPort::SaveTab()
{
    // Does nothing while controls are being filled or when no entry is on screen.
    if (_filling || _shown < 0 || _shown >= _count)
        return;
    PortEntry& entry = _entries[static_cast<size_t>(_shown)];
    // A combo with no selection (-1) keeps the stored code, so a value the combo cannot show
    // survives a save.
    if (ComboBaud->currentIndex() >= 0)
        entry.baud = ComboBaud->currentIndex();
    if (ComboParity->currentIndex() >= 0)
        entry.parity = ComboParity->currentIndex();
    const bool twoStop = ComboStopBits->currentIndex() == 1;
    // The inverse of ShowTab's dataStop split: "8 Bits" with "2 Bits" gives 3, and "7 Bits" with
    // "1 Bit" gives 0.
    entry.dataStop = ComboDataBits->currentIndex() == 1 ? (twoStop ? 3 : 2) : (twoStop ? 1 : 0);
    // RS422 on COM3 or COM4 overrides the flow choice with code 3. isVisibleTo checks the combo's
    // own visibility, so it holds even while the dialog itself is hidden.
    if (ComboInterface->isVisibleTo(this) && ComboInterface->currentIndex() == 1)
        entry.flow = 3;
    else if (ComboFlow->currentIndex() >= 0)
        entry.flow = ComboFlow->currentIndex();
    if (entry.input == 4 || entry.input == 5)
        _bases[static_cast<size_t>(entry.input - 4)].line = std::max(0, RadioLine->ItemIndex());
    if (entry.output == 1) {
        // "10 Hz" parses to 10. An empty combo text parses to 0.
        entry.nmeaRate = ComboNmeaRate->currentText().section(' ', 0, 0).toInt();
        // Only the bits of listed sentences are changed; any other bits ZEL reported stay as they
        // were.
        unsigned long select = entry.nmeaSelect;
        for (int i = 0; i < ListSentences->count(); ++i) {
            const unsigned long bit = 1UL << kSentences[i].code;
            select =
                ListSentences->item(i)->checkState() == Qt::Checked ? select | bit : select & ~bit;
        }
        entry.nmeaSelect = select;
    }
    if (entry.output == 2 && ComboBinaryRate->currentIndex() >= 0)
        entry.binaryRate = ComboBinaryRate->currentText().section(' ', 0, 0).toInt();
    if (ComboTalker->currentIndex() >= 0)
        _talker = ComboTalker->currentIndex();
    if (entry.output == 2 && ComboFormula->currentIndex() >= 0)
        entry.formula = kFormulas[ComboFormula->currentIndex()].code;
}

void TFormOutputPort::InputChanged(int item)
{
    // Saves the shown tab first, because ShowTab at the end refills every control from the
    // entries.
    SaveTab();
    PortEntry* entry = Current();
    if (!entry)
        return;
    const int receiver = ReceiverCode(entry->port);
    const int before = entry->input;
    // Choosing the appended receiver item ties both input and output to the receiver and loads its
    // line settings from Message 30 or 31.
    if (receiver && item == static_cast<int>(std::size(kInputs))) {
        entry->input = entry->output = receiver;
        LoadProtocol(*entry, receiver);
    } else {
        entry->input =
            item >= 0 && item < static_cast<int>(std::size(kInputs)) ? kInputs[item].code : 0;
        // A receiver is carried on input and output together, so choosing any other input drops
        // the receiver from the output too.
        if (receiver && entry->output == receiver)
            entry->output = 0;
        // _shown must be under the held count, so the port record read from Message 34 exists.
        if (receiver && before == receiver && JustReceived(_m34) && _shown < PortsHeld(*_m34)) {
            // Back to the port's own line settings as ZEL last reported them.
            const CCom_port& protocol = _m34->Port_parameters.Get_item(_shown).Protocol;
            entry->baud = protocol.Baud_rate.Get();
            entry->parity = protocol.Parity.Get();
            entry->dataStop = protocol.Data_stop_bits.Get();
            entry->flow = protocol.Flow_control.Get();
        }
    }
    // Two ports may not share a non-zero input. The new choice is reverted to None with a warning
    // naming the other port, and a receiver choice also clears the output it set.
    if (entry->input != 0) {
        for (int i = 0; i < _count; ++i) {
            const PortEntry& other = _entries[static_cast<size_t>(i)];
            if (&other == entry || other.input != entry->input)
                continue;
            ShowMessageBox({.owner = this,
                            .caption = QStringLiteral("Warning"),
                            .text = QStringLiteral("Duplicated input selection!\r\n\r\n") +
                                    QStringLiteral("Same input selection on ") +
                                    QStringLiteral("COM") + QString::number(other.port),
                            .icon = BoxIcon::Warning});
            if (receiver && entry->output == entry->input)
                entry->output = 0;
            entry->input = 0;
            break;
        }
    }
    ShowTab();
}

void TFormOutputPort::OutputChanged(int item)
{
    SaveTab();
    PortEntry* entry = Current();
    if (!entry)
        return;
    const int receiver = ReceiverCode(entry->port);
    // Same receiver rule as InputChanged. Leaving a receiver output clears the input too, so the
    // pair never stays half set. Unlike inputs, duplicate outputs are not checked.
    if (receiver && item == static_cast<int>(std::size(kOutputs))) {
        entry->input = entry->output = receiver;
        LoadProtocol(*entry, receiver);
    } else {
        if (receiver && entry->output == receiver)
            entry->input = 0;
        entry->output =
            item >= 0 && item < static_cast<int>(std::size(kOutputs)) ? kOutputs[item].code : 0;
    }
    ShowTab();
}

void TFormOutputPort::BaseTypeChanged(int item)
{
    PortEntry* entry = Current();
    // Only for a port whose input is a base; item is an index into kBaseTypes.
    if (!entry || (entry->input != 4 && entry->input != 5) || item < 0)
        return;
    const int base = entry->input - 4;
    const int code = kBaseTypes[item].code;
    // Codes 2 and above may be on one base only. Example: base 1 on CMR (3) and base 2 set to RTCM
    // 3.1 (5) gives the warning and base 2 None; base 1 on RTCM 1 or 9 (1) allows it.
    if (code >= 2 && _bases[static_cast<size_t>(1 - base)].code >= 2) {
        ShowMessageBox({.owner = this,
                        .caption = QStringLiteral("Warning"),
                        .text = QStringLiteral("Invalid selection!"),
                        .icon = BoxIcon::Warning});
        _bases[static_cast<size_t>(base)].code = 0;
    } else {
        _bases[static_cast<size_t>(base)].code = code;
        if (ComboDatum->currentIndex() >= 0)
            _bases[static_cast<size_t>(base)].datum = ComboDatum->currentIndex();
    }
    // Stores the rest of the tab, and ShowTab then updates the type and datum visibility.
    SaveTab();
    ShowTab();
}

void TFormOutputPort::AuxChanged(int item)
{
    PortEntry* entry = Current();
    if (!entry || (entry->input != 1 && entry->input != 2) || item < 0)
        return;
    // The item index is the stored protocol: 0 for NMEA Standard, 1 for C-Nav/NavCom.
    _aux[static_cast<size_t>(entry->input - 1)] = item;
    if (item == 1)
        ShowMessageBox(
            {.owner = this,
             .caption = ApplicationTitle(),
             .text = QStringLiteral("* C-Nav/NAVCOM 2050: Field 14 is set to the \"NCT\" option\n"
                                    "* C-Nav/NAVCOM 3050: Output $PNCGGA sentence\n"
                                    "Please consult the C-Nav or NAVCOM installation manual for "
                                    "further details."),
             .icon = BoxIcon::Information});
}

template <class Message> void TFormOutputPort::SendOutputs(Message& message, int output)
{
    // Collects every entry with the given output code (1 NMEA, 2 binary), in tab order.
    std::vector<const PortEntry*> ports;
    for (int i = 0; i < _count; ++i)
        if (_entries[static_cast<size_t>(i)].output == output)
            ports.push_back(&_entries[static_cast<size_t>(i)]);
    message.Apply_counts();
    // The message is resized to one record per such port; with none, no records are written and
    // the message-wide fields keep the echoed values.
    message.Set_counts(static_cast<unsigned>(ports.size()));
    auto& assigned = [&]() -> auto&
    {
        // Picks the record list at compile time: Message 35 has NMEA ports and Message 36 has
        // binary ports.
        if constexpr (std::is_same_v<Message, CMessage35>)
            return message.Assigned_NMEA_ports;
        else
            return message.Assigned_binary_output_ports;
    }
    ();
    for (size_t i = 0; i < ports.size(); ++i) {
        const PortEntry& entry = *ports[i];
        const bool nmea = output == 1;
        COutputPort& port = assigned.Get_item(static_cast<int>(i));
        port.Assigned_port_number.Set(static_cast<unsigned char>(entry.port));
        port.Output_selection.Set(nmea ? entry.nmeaSelect
                                       : static_cast<unsigned long>(entry.formula));
        port.Update_rate_selection.Set(
            static_cast<unsigned char>(nmea ? entry.nmeaRate : entry.binaryRate));
        // The message-wide rate and selection are rewritten on each pass, so they end up holding
        // the last collected port's values.
        message.Update_rate.Set(
            static_cast<unsigned short>(nmea ? entry.nmeaRate : entry.binaryRate));
        message.Message_select.Set(nmea ? entry.nmeaSelect
                                        : static_cast<unsigned long>(entry.formula));
    }
    Send(message);
}

template <class Message> void TFormOutputPort::SendBase(Message& message, const BaseInput& base)
{
    // The modem fields are the modem dialog's (sent from its own Apply):
    // each base keeps its own phone number and strings as ZEL holds them.
    message.Input_data_type_port1.Set(static_cast<unsigned short>(base.code));
    // Only type, line and datum change; all other fields go back as ZEL echoed them.
    message.Line_control.Set(static_cast<unsigned char>(base.line));
    message.Input_data_datum_type.Set(static_cast<unsigned short>(base.datum));
    Send(message);
}

template <class Message>
void TFormOutputPort::SendReceiver(Message& message, const PortEntry& entry)
{
    message.COM2_protocol.Baud_rate.Set(static_cast<unsigned char>(entry.baud));
    message.COM2_protocol.Parity.Set(static_cast<unsigned char>(entry.parity));
    message.COM2_protocol.Data_stop_bits.Set(static_cast<unsigned char>(entry.dataStop));
    // The receiver line is always sent with flow code 0, so an RS422 flow code 3 is never sent to
    // Message 30 or 31.
    message.COM2_protocol.Flow_control.Set(0);
    // A value above 2 in this field is replaced by 0; values 0 to 2 go back unchanged.
    if (message.GRAM_antenna_freq.Get() > 2)
        message.GRAM_antenna_freq.Set(0);
    Send(message);
}

bool TFormOutputPort::ApplySettings()
{
    SaveTab(); // the shown tab's last edit too
    // Without ZEL's ports nothing is known to send (not zero ports).
    const CMessage_base* echoes[] = {_m35, _m36, _m37, _m38, _m39};
    // _received requires that Message 34 was read, and each of 35–39 must have an echo, because
    // every message below starts from a copy of its echo.
    if (!_received || !std::all_of(std::begin(echoes), std::end(echoes),
                                   [](auto* m) { return JustReceived(m); })) {
        ShowMessageBox({.owner = this,
                        .caption = ApplicationTitle(QStringLiteral(" Warning")),
                        .text = QStringLiteral("ZEL has not reported these settings yet.\n"
                                               "Nothing was sent; try again when they show."),
                        .icon = BoxIcon::Warning});
        return false;
    }

    CMessage34 ports;
    // Starting from the echo keeps every field this form does not edit.
    Copy_record(ports, *_m34);
    ports.Apply_counts();
    // The count becomes the number of tabs, and records are written in tab order.
    ports.Set_counts(static_cast<unsigned>(_count));
    unsigned mask = 0; // one bit per port sent, as many as the count
    for (int i = 0; i < _count; ++i) {
        const PortEntry& entry = _entries[static_cast<size_t>(i)];
        CCom_port_data& port = ports.Port_parameters.Get_item(i);
        port.Protocol.Baud_rate.Set(static_cast<unsigned char>(entry.baud));
        port.Protocol.Parity.Set(static_cast<unsigned char>(entry.parity));
        port.Protocol.Data_stop_bits.Set(static_cast<unsigned char>(entry.dataStop));
        port.Protocol.Flow_control.Set(static_cast<unsigned char>(entry.flow));
        port.Input_selection.Set(static_cast<unsigned short>(entry.input));
        port.Output_selection.Set(static_cast<unsigned short>(entry.output));
        // Example: ports COM1, COM2 and COM5 give the bits 2 + 4 + 32, so a mask of 38.
        mask |= 1u << entry.port;
    }
    ports.Port_mask.Set(static_cast<unsigned short>(mask));
    Send(ports);

    CMessage35 nmea;
    Copy_record(nmea, *_m35);
    nmea.Talker_ID_select.Set(static_cast<unsigned char>(_talker));
    // The talker is set before SendOutputs, which sends the message.
    SendOutputs(nmea, 1);
    CMessage36 binary;
    Copy_record(binary, *_m36);
    SendOutputs(binary, 2);

    CMessage37 base1;
    Copy_record(base1, *_m37);
    // _bases[0] goes to base 1 (Message 37) and _bases[1] to base 2 (Message 38).
    SendBase(base1, _bases[0]);
    CMessage38 base2;
    Copy_record(base2, *_m38);
    SendBase(base2, _bases[1]);

    CMessage39 aux;
    Copy_record(aux, *_m39);
    aux.Aux1_protocol.Set(static_cast<unsigned char>(_aux[0]));
    aux.Aux2_protocol.Set(static_cast<unsigned char>(_aux[1]));
    Send(aux);

    // The receivers' ports: Message 30 whenever COM3 carries GNSS 1;
    // Message 31 when COM4 carries GNSS 2 and either no 30 went or COM4's
    // line settings differ from ZEL's (so that COM4's edits are not lost).
    bool sent30 = false;
    for (int i = 0; i < _count; ++i) {
        const PortEntry& entry = _entries[static_cast<size_t>(i)];
        const int receiver = ReceiverCode(entry.port);
        // Skips ports that are not COM3 or COM4 and ports not carrying their receiver.
        if (!receiver || (entry.input != receiver && entry.output != receiver))
            continue;
        if (receiver == kGnss1 && JustReceived(_m30)) {
            CMessage30 message;
            Copy_record(message, *_m30);
            SendReceiver(message, entry);
            sent30 = true;
        } else if (receiver == kGnss2 && JustReceived(_m31)) {
            const CCom_port& echo = _m31->COM2_protocol;
            // Flow is left out of the comparison because SendReceiver always sends flow 0.
            const bool changed = echo.Baud_rate.Get() != entry.baud ||
                                 echo.Parity.Get() != entry.parity ||
                                 echo.Data_stop_bits.Get() != entry.dataStop;
            if (sent30 && !changed)
                continue;
            CMessage31 message;
            Copy_record(message, *_m31);
            SendReceiver(message, entry);
        }
    }
    return true;
}

void TFormOutputPort::ModemClick()
{
    PortEntry* entry = Current();
    if (!entry || (entry->input != 4 && entry->input != 5))
        return;
    // Input 4 gives base 1 and input 5 gives base 2, the numbering SetBase takes.
    const int base = entry->input - 3;
    // The current ports and bases are sent before the modem dialog opens; if that send is refused,
    // the dialog stays closed.
    if (!ApplySettings())
        return;
    auto* modem =
        Context().windows.Find<TFormModemBaseSettings>(QString::fromLatin1(kFormModemBaseSettings));
    if (!modem)
        return;
    modem->SetBase(base);
    modem->show();
}

void TFormOutputPort::HandleBase(int base, int)
{
    // The port is found by its input (one port at most has each base): the
    // main window counts ports by their place in Message 34, the tabs by
    // their mask bit, and the two differ when the mask has gaps.
    for (int i = 0; i < _count; ++i) {
        const PortEntry& entry = _entries[static_cast<size_t>(i)];
        // base is 1 or 2, so base + 3 is the input code 4 or 5.
        if (entry.input == base + 3) {
            TabControl1->setCurrentIndex(i);
            // setCurrentIndex emits no signal when the tab is already current, so the tab is shown
            // here again before ModemClick reads it.
            ShowTab();
            ModemClick();
            return;
        }
    }
}

bool TFormOutputPort::ResetData(int argument)
{
    // If the base class refuses the reset, all state is left as it was.
    if (!TFormZelSettings::ResetData(argument))
        return false;
    _entries = {};
    _bases = {};
    _aux = {};
    _count = 0;
    // -1 never equals a mask that PortMask returns, so the next Message 34 always rebuilds the
    // tabs.
    _mask = -1;
    // Blocks ApplySettings until a fresh Message 34 has been read.
    _received = false;
    RebuildTabs();
    ShowTab();
    return true;
}
