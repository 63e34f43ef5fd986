/*
 * Simulates one unit. Its TCP control port takes framed messages, checks each one, carries it out
 * against the settings records in _settings and answers with a Message 0 acknowledgement. Each
 * Advance call then moves the power phases, steps the time-driven status words and the logging
 * medium, and sends what is due. The settings live in _settings, with a stored copy in _saved; the
 * status words _statusA and _statusB are shared by the control side, Step and the groups that
 * report them. Start has to run before Advance, because the sending paths use the sockets that
 * Start creates.
 */
#include "sim_unit.h"

#include "catalogue.h"
#include "data_port_groups.h"
#include "data_ports.h"
#include "format_value.h"
#include "ftp_server_process.h"
#include "icd_base.h"
#include "item_path.h"
#include "log_index.h"
#include "message34.h"
#include "message35.h"
#include "message36.h"
#include "message53.h"
#include "message_checks.h"
#include "received_log.h"
#include "record_access.h"
#include "record_buffers.h"
#include "record_scanner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A framed message longer than this, or shorter than 14 bytes, gets a Byte Count answer and is
// never handled.
constexpr unsigned kMaxRecord = 2048;

// Response codes of the acknowledgement.
enum {
    kAccepted = 1,
    kAcceptedTooLong = 2,
    kAcceptedTooShort = 3,
    kParameterError = 4,
    kStartError = 7,
    kEndError = 8,
    kByteCountError = 9,
    kChecksumError = 10,
    kNotLoggedIn = 11,
};

// Alignment phases after Navigate, in seconds (normal and --fast).
constexpr double kCoarseLevellingTime[2] = {30.0, 2.0};
// Both phase arrays are indexed by --fast. Normally coarse levelling runs from 0 to 30 s and fine
// alignment until 120 s, with full navigation after that. With --fast the phases end at 2 s and 5
// s.
constexpr double kFineAlignTime[2] = {90.0, 3.0};
// Seconds for which Outputting() stays false after a Message 90 reset (control 101).
constexpr double kResetOutage = 4.0;
// Seconds a save (Message 54 control 1) reports in progress before Step clears it, unless
// --save-timeout keeps it set.
constexpr double kSaveDuration = 3.0;
// Seconds before Step turns a running calibration (bit 4 or 12 of Status B) into bit 5.
constexpr double kCalibrationDuration = 20.0;
// Upper bound that Apply checks "Data Port Output Rate" of Messages 52, 61 and 62 against; the
// lower bound is 1.
constexpr long long kMaxDataRate = 300; // Hz of a data port's group 1

} // namespace

// Each unit gets its own loopback address, 127.0.0.(index+1), so index 2 uses 127.0.0.3. Its start
// position lies 0.002 degrees further north per index. Its random generator is seeded with
// 1234+index, so corrupted records repeat from run to run.
SimUnit::SimUnit(const SimOptions& options, int index, QObject* parent)
    : QObject(parent), _options(options), _index(index),
      _address(QHostAddress(QStringLiteral("127.0.0.%1").arg(index + 1))),
      _model(options.latitude + 0.002 * index, options.longitude, options.altitude),
      _controlMessages(std::make_unique<CMessage_buffer>()), _random(1234u + index)
{
    // Unix seconds at construction. Every clock the unit reports is this value plus _time.
    _startUnix = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    _software =
        ReadSoftwareIdentity(QFileInfo(FtpServerProcess::Script())
                                 .dir()
                                 .filePath(QStringLiteral("tree/hxt/Config/software_ver.txt")));
    // Without --media-full-after the logged amount keeps its initial value.
    if (options.mediaFullAfterKBytes >= 0)
        _diskLoggedKBytes = 0; // a small medium, empty at power-up
    // Factory settings come first, so that a settings file overrides only the messages it holds.
    RestoreFactory();
    // A load error is kept and returned by Start rather than thrown here.
    if (!options.settingsFile.isEmpty())
        _startError = LoadSettingsFile(options.settingsFile);
    // The stored copy is taken after the file is loaded, so a restore (Message 54 control 2) goes
    // back to the file's values. Every number in _settings came from the catalogue in
    // RestoreFactory, so the entry lookup finds it.
    for (auto& [number, message] : _settings) {
        auto copy = FindCatalogueEntry(false, number)->make(nullptr, 0);
        Copy_record(*copy, *message);
        _saved[number].reset(static_cast<CMessage_base*>(copy.release()));
    }
}

SimUnit::~SimUnit() = default;

// Lists every catalogued message number except 0, 54, 90 and 91. These are the settings the unit
// holds and echoes on the display port; SendDue echoes them in this order once a second.
QVector<int> SimUnit::EchoedSettings()
{
    QVector<int> numbers;
    for (const CatalogueEntry& entry : MessageCatalogue())
        if (entry.number != 0 && entry.number != 54 && entry.number != 90 && entry.number != 91 &&
            entry.number != 20)
            numbers.push_back(entry.number);
    if (FindCatalogueEntry(false, 20))
        numbers.push_back(20); // last, so that dialogs refill after the rest arrived
    return numbers;
}

// Replaces every setting with a freshly made catalogue record, drops what was held before, and
// copies the current navigation mode into Message 50.
void SimUnit::RestoreFactory()
{
    for (int number : EchoedSettings()) {
        auto record = FindCatalogueEntry(false, number)->make(nullptr, 0);
        _settings[number].reset(static_cast<CMessage_base*>(record.release()));
    }
    if (CMessage_base* mode = Setting(50))
        Put(*mode, "Navigation Mode", _mode);
    // The port settings and the start groups are written into the fresh records, so a factory
    // restore returns to them too.
    SetFactoryPorts();
    SelectStartGroups();
}

void SimUnit::SetFactoryPorts()
{
    // COM1 NMEA out, COM2 binary out, COM3 the primary receiver, COM4 the
    // secondary one, COM5 base 1 in; each base with its own phone number.
    struct Port {
        unsigned short input, output;
    };
    // Pairs of input and output selection for COM1 to COM5, in that order.
    constexpr Port kPorts[] = {{0, 1}, {0, 2}, {7, 7}, {8, 8}, {4, 0}};
    // These setting lookups assume that Messages 34 to 39, 52, 53, 61 and 62 are catalogued.
    auto* ports = dynamic_cast<CMessage34*>(Setting(34));
    ports->Set_counts(std::size(kPorts));
    for (int i = 0; i < static_cast<int>(std::size(kPorts)); ++i) {
        ports->Port_parameters.Get_item(i).Input_selection.Set(kPorts[i].input);
        ports->Port_parameters.Get_item(i).Output_selection.Set(kPorts[i].output);
    }
    ports->Port_mask.Set(0x3E); // bits 1 to 5: COM1 to COM5
    auto* nmea = dynamic_cast<CMessage35*>(Setting(35));
    nmea->Set_counts(1);
    nmea->Assigned_NMEA_ports.Get_item(0).Assigned_port_number.Set(1);
    nmea->Assigned_NMEA_ports.Get_item(0).Output_selection.Set(1u << 1); // GGA
    nmea->Assigned_NMEA_ports.Get_item(0).Update_rate_selection.Set(1);
    nmea->Message_select.Set(1u << 1);
    auto* binary = dynamic_cast<CMessage36*>(Setting(36));
    binary->Set_counts(1);
    binary->Assigned_binary_output_ports.Get_item(0).Assigned_port_number.Set(2);
    binary->Assigned_binary_output_ports.Get_item(0).Output_selection.Set(2);
    binary->Assigned_binary_output_ports.Get_item(0).Update_rate_selection.Set(10);
    binary->Message_select.Set(2);
    binary->Update_rate.Set(10);
    // Data ports: navigation, performance, GNSS, IMU and status groups.
    struct Selection {
        int message;
        unsigned short rate;
    };
    constexpr unsigned short kDataGroups[] = {1, 2, 3, 4, 10};
    // Messages 52, 62 and 61 feed real-time ports 1 and 2 and the logging port (see Start). All
    // three select the same five groups, at 10 Hz, 1 Hz and 50 Hz.
    for (const Selection& port : {Selection{52, 10}, Selection{62, 1}, Selection{61, 50}}) {
        auto* selection = dynamic_cast<CData_port_groups*>(Setting(port.message));
        selection->Set_counts(std::size(kDataGroups));
        for (int i = 0; i < static_cast<int>(std::size(kDataGroups)); ++i)
            selection->Data_port_groups.Get_item(i).Set(kDataGroups[i]);
        selection->Data_port_output_rate.Set(port.rate);
    }
    auto* media = dynamic_cast<CMessage53*>(Setting(53));
    media->Set_counts(std::size(kDataGroups));
    for (int i = 0; i < static_cast<int>(std::size(kDataGroups)); ++i)
        media->Logging_port_groups.Get_item(i).Set(kDataGroups[i]);
    media->Logging_port_output_rate.Set(50);
    media->AutoLog_select.Set(1); // the unit logs once it navigates
    PutText(*Setting(37), "Phone Number", "5550101");
    PutText(*Setting(38), "Phone Number", "5550202");
    Put(*Setting(38), "Input Data Type Port1", 0);
    // Aux 1 speaks its maker's protocol, so its reference station ID names
    // the correction service and the station; aux 2 plain NMEA.
    Put(*Setting(39), "Aux1 Protocol", 1);
    Put(*Setting(39), "Aux2 Protocol", 0);
}

CMessage_base* SimUnit::Setting(int number) const
{
    auto it = _settings.find(number);
    return it == _settings.end() ? nullptr : it->second.get();
}

// With no Message 51 held, the default is groups 1, 2, 3 and 10. If the message lacks its group
// array the result is empty, and SendDue then sends no groups.
QVector<int> SimUnit::DisplayGroups() const
{
    QVector<int> groups;
    CMessage_base* selection = Setting(51);
    if (!selection)
        return {1, 2, 3, 10};
    auto* array = dynamic_cast<CComposite_item*>(Field(*selection, "Display Port Groups"));
    if (!array)
        return groups;
    for (int i = 0; i < array->BoundChildCount(); ++i)
        groups.push_back(static_cast<int>(array->GetChild(i)->GetInteger()));
    return groups;
}

// The unit starts from the settings a configuration file holds (the
// records of registered messages, as the viewer saves them); what the file
// does not hold keeps the factory values. Restoring the user settings
// returns to them.
QString SimUnit::LoadSettingsFile(const QString& path)
{
    // Reads the whole file and scans it for messages only. The scanner copies each one into the
    // local buffer, from which it is copied into the held record.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("zelsim: cannot read settings file %1").arg(path);
    const QByteArray bytes = file.readAll();
    CMessage_buffer messages;
    CRecord_scanner scan(nullptr, &messages, reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<size_t>(bytes.size()), CRecord_scanner::kKeep_mark_start,
                         true);
    CRecord_scanner::Record record;
    int loaded = 0;
    while (scan.Next(record)) {
        CMessage_base* held = Setting(record.id);
        // Records that fail their checks, numbers the unit does not hold and Message 50 are
        // skipped. The navigation mode is therefore never taken from the file.
        if (record.check != kValidMessage || !held || record.id == 50)
            continue;
        // Copies no more than the held record can take; Apply_counts then lays the record out by
        // its own counts.
        std::memcpy(held->Get_data_pointer(), messages.GetBuffer(),
                    std::min<unsigned>(record.bytes, held->Get_allocated_size()));
        held->Apply_counts();
        ++loaded;
    }
    if (loaded == 0)
        return QStringLiteral("zelsim: %1 holds no settings message").arg(path);
    return {};
}

// Opens the received-message log, the display socket, the control server and the three data ports,
// in that order. It returns the first error text, or an empty string on success.
QString SimUnit::Start()
{
    if (!_startError.isEmpty())
        return _startError;
    if (!_options.logReceivedFile.isEmpty() && !_log) {
        QString path = _options.logReceivedFile;
        // Unit 0 writes to the given path; unit 1 writes to path.2, and so on.
        if (_index > 0)
            path += QStringLiteral(".%1").arg(_index + 1);
        auto log = std::make_unique<ReceivedLog>();
        if (QString error = log->Open(path); !error.isEmpty())
            return error;
        _log = std::move(log);
    }
    _display = new QUdpSocket(this);
    // Port 0 binds an ephemeral sending port on the unit's own address, so listeners can tell the
    // units apart by source address.
    if (!_display->bind(_address, 0))
        return QStringLiteral("zelsim: cannot send from %1: %2")
            .arg(_address.toString(), _display->errorString());
    _server = new QTcpServer(this);
    if (!_server->listen(_address, static_cast<quint16>(_options.ControlPort())))
        return QStringLiteral("zelsim: control port %1:%2: %3")
            .arg(_address.toString())
            .arg(_options.ControlPort())
            .arg(_server->errorString());
    connect(_server, &QTcpServer::newConnection, this, &SimUnit::AcceptController);
    // Real-time 1 and 2 and the logging port, fed by Messages 52, 62 and 61.
    for (auto [port, message] : {std::pair{5602, 52}, std::pair{5606, 62}, std::pair{5603, 61}}) {
        auto* dataPort = new SimDataPort(_options, _address, port, message, this);
        if (QString error = dataPort->Start(_time); !error.isEmpty())
            return error;
        _dataPorts.push_back(dataPort);
    }
    // With --replay the recorded log replaces the generated groups. The control port keeps
    // working.
    if (_options.Replaying())
        return StartReplay();
    return {};
}

SimDataPort* SimUnit::DataPort(int zelPort) const
{
    for (SimDataPort* port : _dataPorts)
        if (port->ZelPort() == zelPort)
            return port;
    return nullptr;
}

// True only while the unit runs, has not been shut down, and any reset outage has passed.
bool SimUnit::Outputting() const
{
    return !_shutDown && _time >= _outputStoppedUntil && _power == Power::Running;
}

// Power is stepped first, so a phase change is seen by everything after it. Step sets the status
// bits before the groups that report them are filled, and the controller is dropped before
// anything is sent.
void SimUnit::Advance(double seconds)
{
    _time += seconds;
    StepPower();
    Step();
    // With --drop-control-after the connection is cut this many seconds after it was accepted.
    if (_controller && _options.dropControlAfter >= 0 &&
        _time - _controllerSince >= _options.dropControlAfter)
        DropController();
    SendDue();
    SendData();
}

// --- Control port ------------------------------------------------------------

void SimUnit::AcceptController()
{
    // Takes every pending connection. A second controller, or any controller while the unit is not
    // outputting, is refused at once.
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        if (_controller || !Outputting()) {
            socket->abort(); // one controller at a time; none while down
            socket->deleteLater();
            continue;
        }
        _controller = socket;
        _controllerSince = _time;
        // A new connection starts with an empty buffer and with stray bytes reported again.
        _controlBuffer.clear();
        _resyncing = false;
        connect(socket, &QTcpSocket::readyRead, this, &SimUnit::ReadController);
        // The slot checks that the socket is still the controller, because a dropped socket may
        // disconnect after a newer one was accepted.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (_controller == socket)
                _controller = nullptr;
            socket->deleteLater();
        });
    }
}

void SimUnit::DropController(bool graceful)
{
    if (QTcpSocket* socket = _controller) {
        _controller = nullptr;
        // A reset lets the last answer out first; a cut connection does not.
        if (graceful) {
            socket->disconnectFromHost(); // deleted once disconnected
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
}

// Bytes build up in _controlBuffer across reads, and each read scans the whole buffer again from
// its start. Only the bytes the scanner has passed are removed at the end, so a message split
// across reads is taken once it is complete.
void SimUnit::ReadController()
{
    if (!_controller)
        return;
    _controlBuffer += _controller->readAll();
    const auto* data = reinterpret_cast<const unsigned char*>(_controlBuffer.constData());
    const size_t size = static_cast<size_t>(_controlBuffer.size());
    // Groups are not taken on the control port: their marks are stray bytes.
    CRecord_scanner scan(nullptr, _controlMessages.get(), data, size,
                         CRecord_scanner::kKeep_mark_start);
    size_t position = 0; // the first byte that no message has taken
    // Example: if 6 stray bytes come before a message, 6 > 0+3 gives one Start Mark answer. A
    // further stray stretch answers again only after a good message clears _resyncing.
    auto stray = [&](size_t upTo) {
        // Bytes that do not start a message: reported once until the next
        // frame. Up to 3 may be a mark's beginning kept from the last read.
        if (upTo > position + 3 && !_resyncing) {
            Answer(0xFFFF, kStartError, 0xFFFF, false, "Start Mark");
            _resyncing = true;
        }
    };
    CRecord_scanner::Record record;
    // A handled message may drop the controller (a reset or shutdown), and the loop then stops.
    while (_controller && scan.Next(record)) {
        stray(record.offset);
        if (record.bytes > kMaxRecord || record.bytes < 14) {
            const unsigned char* header = data + record.offset;
            const unsigned transaction =
                size - record.offset >= 10 ? header[8] | (header[9] << 8) : 0xFFFF;
            Answer(record.id, kByteCountError, transaction, false, "Byte Count");
            _resyncing = true;
            // The header is not to be trusted: look again right behind its mark.
            position = record.offset + CFind_header::kMarkerLength;
            scan.Resume(position);
            continue;
        }
        HandleMessage(_controlMessages->GetBuffer(), record.bytes, record.check);
        _resyncing = false;
        position = record.end;
    }
    // A dropped controller leaves nothing to resume, so the buffer is emptied.
    if (!_controller) {
        _controlBuffer.clear();
        return;
    }
    // Whatever is left after the last message counts as stray bytes, unless an unfinished message
    // starts there.
    stray(scan.Unfinished() ? scan.Tail() : size);
    _controlBuffer.remove(0, static_cast<qsizetype>(scan.Tail()));
}

// A framed message, read into the control registry's buffer and checked there.
void SimUnit::HandleMessage(const unsigned char* record, unsigned length, int check)
{
    // Number and transaction are read as little-endian from bytes 4–5 and 8–9 before any check.
    // This lets even a damaged message be answered with its own identity.
    const unsigned number = record[4] | (record[5] << 8);
    const unsigned transaction = record[8] | (record[9] << 8);
    // Every framed message is logged, including ones that are then rejected.
    if (_log)
        _log->Write(record, length);
    if (check == kMessageEndMark) {
        Answer(number, kEndError, transaction, false, "End Mark");
        return;
    }
    if (check == kMessageChecksum) {
        Answer(number, kChecksumError, transaction, false, "Checksum");
        return;
    }
    if (check != kValidMessage) {
        Answer(number, kByteCountError, transaction, false, "Byte Count");
        return;
    }
    const CatalogueEntry* entry = FindCatalogueEntry(false, static_cast<unsigned short>(number));
    // An uncatalogued number, Message 0 and any number in --reject get a Message ID error.
    if (!entry || number == 0 || _options.rejected.contains(static_cast<int>(number))) {
        Answer(number, kParameterError, transaction, false, "Message ID");
        return;
    }
    if (_options.loginFault && Is_protected_message(number)) {
        Answer(number, kNotLoggedIn, transaction, false, "Login");
        return;
    }
    // The message is copied into a fresh record, up to its allocated size, and laid out by the
    // counts it carries.
    auto received = entry->make(nullptr, 0);
    const unsigned copy = std::min<unsigned>(length, received->Get_allocated_size());
    std::memcpy(received->Get_data_pointer(), record, copy);
    received->Apply_counts();
    // The length the message's counts imply against the length it came
    // with: a longer one is taken as laid out by its counts; a shorter one
    // keeps the unit's values for what it did not carry.
    const unsigned implied = received->Get_size();
    int accepted = kAccepted;
    if (length > implied) {
        accepted = kAcceptedTooLong;
        Relayout(*received);
    } else if (length < implied) {
        accepted = kAcceptedTooShort;
        if (CMessage_base* held = Setting(static_cast<int>(number))) {
            Copy_record(*received, *held);
            // The held values fill what the message did not carry, and the received bytes are then
            // laid over them, without the last 4. Example: a 30-byte message overwrites bytes 0 to
            // 25, and the held record's tail stays.
            std::memcpy(received->Get_data_pointer(), record, length > 4 ? length - 4 : 0);
        }
        Relayout(*received);
    }
    // Field checks run before Apply, so a bad field changes nothing.
    if (const char* bad = Find_bad_field(static_cast<CMessage_base&>(*received))) {
        Answer(number, kParameterError, transaction, false, bad);
        return;
    }
    bool changed = false;
    const char* errorName = "";
    int code = Apply(static_cast<CMessage_base&>(*received), &changed, &errorName);
    // Apply's plain acceptance is replaced by the too-long or too-short code found above. Its own
    // errors are kept.
    if (code == kAccepted)
        code = accepted;
    Answer(number, code, transaction, changed, errorName);
    // The reset or shutdown waits until the answer is written, because ResetState drops the
    // controller.
    if (_goingDown) {
        _goingDown = false;
        ResetState();
    }
}

// Carries out an intact message; returns the response code.
int SimUnit::Apply(CMessage_base& received, bool* changed, const char** errorName)
{
    // Commands and checks are handled by number. Cases that break fall through to the settings
    // comparison at the end; cases that return skip it and store nothing.
    const int number = received.GetNumber();
    switch (number) {
    case 50: {
        const long long mode = Get(received, "Navigation Mode");
        if (mode != kStandby && mode != kNavigate) {
            *errorName = "Navigation Mode";
            return kParameterError;
        }
        // The alignment clock restarts only on a change into Navigate, so repeating Navigate does
        // not restart alignment.
        if (mode == kNavigate && _mode != kNavigate) {
            _navigateSince = _time;
            // Auto Log: logging starts with navigation.
            if (CMessage_base* logging = Setting(53); logging && Get(*logging, "AutoLog Select"))
                SetMediaLogging(true);
        }
        _mode = static_cast<int>(mode);
        break;
    }
    case 51: {
        const long long count = Get(received, "Number of Groups for Display");
        if (count > 120) {
            *errorName = "Number of Groups for Display";
            return kParameterError;
        }
        break;
    }
    case 52:
    case 61:
    case 62: {
        if (Get(received, "Number of Groups for Data") > CData_port_groups::MAXIMUM_GROUPS) {
            *errorName = "Number of Groups for Data";
            return kParameterError;
        }
        const long long rate = Get(received, "Data Port Output Rate");
        if (rate < 1 || rate > kMaxDataRate) {
            *errorName = "Data Port Output Rate";
            return kParameterError;
        }
        break;
    }
    case 54: {
        const long long control = Get(received, "Control");
        // Control 1 saves, 2 restores the saved copy, and 3 restores the factory settings. After
        // any of them every setting is laid out again by its counts.
        if (control == 1) {
            _statusA |= kSaveInProgress;
            _statusA &= ~(kSaveFailed | kConfigurationChanged);
            _saveEndsAt = _time + kSaveDuration;
            for (auto& [n, message] : _settings)
                Copy_record(*_saved[n], *message);
        } else if (control == 2) {
            for (auto& [n, message] : _saved)
                Copy_record(*_settings[n], *message);
            _statusA &= ~kConfigurationChanged;
        } else if (control == 3) {
            RestoreFactory();
            _statusA |= kConfigurationChanged;
        } else {
            *errorName = "Control";
            return kParameterError;
        }
        for (auto& [n, message] : _settings)
            message->Apply_counts();
        return kAccepted;
    }
    case 58: {
        const long long control = Get(received, "Calibration Control");
        if (control < 0 || control > 3) {
            *errorName = "Calibration Control";
            return kParameterError;
        }
        // Bits 4, 5, 11 and 12 of Status B are cleared first. Control 1 then sets bit 4 and
        // control 3 sets bit 12, and Step turns either into bit 5 after kCalibrationDuration.
        // Control 2 sets bit 11 with no timer, and control 0 leaves all four clear.
        _statusB &= ~((1u << 4) | (1u << 5) | (1u << 11) | (1u << 12));
        if (control == 1 || control == 3) {
            _statusB |= 1u << (control == 1 ? 4 : 12);
            _calibrationEndsAt = _time + kCalibrationDuration;
        } else if (control == 2) {
            _statusB |= 1u << 11;
        }
        return kAccepted;
    }
    case 90: {
        const long long control = Get(received, "Control");
        switch (control) {
        case 0:
            return kAccepted;
        case 1:
            return kAccepted; // the controller closes the connection itself
        case 100:
            _statusB &= ~((1u << 4) | (1u << 5) | (1u << 6));
            return kAccepted;
        case 101:
            // Outputting() turns false for kResetOutage seconds, and ResetState follows once the
            // answer has been written.
            _outputStoppedUntil = _time + kResetOutage;
            _goingDown = true; // after the answer
            return kAccepted;
        case 102:
            // _shutDown is cleared only by PowerCycle, so output stays off until then.
            _shutDown = true;
            _goingDown = true;
            return kAccepted;
        default:
            *errorName = "Control";
            return kParameterError;
        }
    }
    case 91:
        return kAccepted;
    case 53: {
        const long long control = Get(received, "Disk Logging Control");
        if (control < 0 || control > 2) {
            *errorName = "Disk Logging Control";
            return kParameterError;
        }
        // Control 2 clears the logged amount and the full and write-error bits, then stops
        // logging.
        if (control == 2) {
            // Every file deleted: logging stops, the medium is empty again;
            // the echo keeps the request as received.
            _diskLoggedKBytes = 0;
            _statusA &= ~(kLoggingDeviceFull | kLoggingWriteError);
            SetMediaLogging(false);
        } else {
            SetMediaLogging(control == 1);
            // A start on a full or failing medium echoes that the unit does not log.
            Put(received, "Disk Logging Control", (_statusA & kLoggingEnabled) ? 1 : 0);
        }
        break;
    }
    default:
        break;
    }
    // A settings message: keep it when it differs from what the unit holds.
    CMessage_base* held = Setting(number);
    if (!held)
        return kAccepted;
    // The transaction is set to 0xFFFF and both checksums are recomputed, so a resend that differs
    // only in its transaction counts as unchanged.
    received.Transaction_number.Set(0xFFFF);
    received.Set_checksum();
    held->Set_checksum();
    const bool same = received.Get_size() == held->Get_size() &&
                      std::memcmp(received.Get_data_pointer(), held->Get_data_pointer(),
                                  received.Get_size()) == 0;
    if (!same) {
        std::memcpy(held->Get_data_pointer(), received.Get_data_pointer(),
                    std::min(received.Get_size(), held->Get_allocated_size()));
        held->Apply_counts();
        // A mode change is stored but does not mark the configuration as changed.
        if (number != 50) {
            _statusA |= kConfigurationChanged;
            *changed = true;
        }
    }
    return kAccepted;
}

void SimUnit::Answer(int number, int code, int transaction, bool newParameter,
                     const char* errorName)
{
    // The acknowledgement is built from the catalogue's Message 0. Without that entry nothing is
    // answered or recorded.
    const CatalogueEntry* entry = FindCatalogueEntry(false, 0);
    if (!entry)
        return;
    auto ack = entry->make(nullptr, 0);
    auto& message = static_cast<CMessage_base&>(*ack);
    message.Transaction_number.Set(static_cast<unsigned short>(transaction));
    Put(message, "Message ID Received", number);
    Put(message, "Message Response Code", code);
    Put(message, "New Parameter Status", newParameter ? 1 : 0);
    // The error name is blank only for code 1. Codes 2 and 3 carry whatever name Apply gave, which
    // is empty unless Apply set one.
    if (CItem* name = Field(message, "Parameter Error Name"))
        static_cast<TScalar<char*>*>(name)->Set_text(code == kAccepted ? "" : errorName);
    message.Set_checksum();
    // With no controller the answer is not written, but it is still recorded in _commands and
    // signalled.
    if (_controller)
        _controller->write(reinterpret_cast<const char*>(message.Get_data_pointer()),
                           message.Get_size());
    const QString line = QStringLiteral("%1 message %2 transaction %3 -> code %4")
                             .arg(_address.toString())
                             .arg(number)
                             .arg(transaction)
                             .arg(code);
    _commands.push_back({number, code, transaction, line});
    if (!_options.quiet)
        QTextStream(stdout) << line << Qt::endl;
    emit commandHandled(number, code);
}

// --- Time-driven state ---------------------------------------------------------

double SimUnit::DiskTotalKBytes() const
{
    // --media-full-after sets the medium's size in KBytes; otherwise the default size
    // kDiskTotalKBytes applies.
    return _options.mediaFullAfterKBytes >= 0 ? _options.mediaFullAfterKBytes : kDiskTotalKBytes;
}

// Turning logging on fails when --media-write-error is set, which sets the write-error bit, and
// does nothing when the medium is full. The echoed Message 53 control then shows whether the unit
// really logs.
void SimUnit::SetMediaLogging(bool on)
{
    if (!on) {
        _statusA &= ~(kLoggingFileOpen | kLoggingEnabled);
    } else if (_options.mediaWriteError) {
        _statusA |= kLoggingWriteError; // the first write fails: nothing is logged
        _statusA &= ~(kLoggingFileOpen | kLoggingEnabled);
    } else if (!(_statusA & kLoggingDeviceFull)) {
        _statusA |= kLoggingFileOpen | kLoggingEnabled;
    }
    if (CMessage_base* logging = Setting(53))
        Put(*logging, "Disk Logging Control", (_statusA & kLoggingEnabled) ? 1 : 0);
}

// Brings the mode and the status words back to power-up values and lets the controller's last
// answer go out before the connection closes.
void SimUnit::ResetState()
{
    _mode = kStandby;
    _navigateSince = -1;
    // A full medium or a failed write stays what it is across a reset.
    _statusA = kInitialPositionValid |
               (_statusA & (kConfigurationChanged | kLoggingDeviceFull | kLoggingWriteError));
    _statusB = 0;
    _saveEndsAt = -1;
    // The next reset or power cycle can thus find _controller already null.
    DropController(true);
}

void SimUnit::Step()
{
    // 1 selects the --fast phase lengths.
    const int fast = _options.fast ? 1 : 0;
    constexpr quint32 navigationBits = kCoarseLevelling | kQuadrantResolved | kFineAlign |
                                       kStrapdownInitialised | kNavigatorAlignment |
                                       kFullNavigation;
    // DAHS installation valid and solution Ok while navigating; the primary
    // receiver's bits follow the receiver (Group 10 adds them).
    constexpr quint32 dahsBits = (1u << 8) | (1u << 10);
    constexpr quint32 accuracyBits = 0xF;
    if (_mode == kNavigate) {
        // Elapsed time decides the phase afresh on each call. Example with --fast at elapsed 3 s:
        // 3 ≥ 2 and 3 < 5, so the fine-alignment bits are set.
        const double elapsed = _time - _navigateSince;
        _statusA &= ~navigationBits;
        _statusB |= dahsBits;
        _statusB &= ~accuracyBits;
        if (elapsed < kCoarseLevellingTime[fast]) {
            _statusA |= kCoarseLevelling | kNavigatorAlignment;
        } else if (elapsed < kCoarseLevellingTime[fast] + kFineAlignTime[fast]) {
            _statusA |=
                kQuadrantResolved | kFineAlign | kStrapdownInitialised | kNavigatorAlignment;
        } else {
            _statusA |= kQuadrantResolved | kStrapdownInitialised | kFullNavigation;
            _statusB |= accuracyBits;
        }
    } else {
        _statusA &= ~navigationBits;
        _statusB &= ~(dahsBits | accuracyBits);
    }
    // The medium fills while the unit logs, as Message 53 asks.
    if (_statusA & kLoggingEnabled) {
        // The elapsed time is clamped at zero, so the logged amount never shrinks. Example: with 1
        // s since the last Step, it grows by kLoggingKBytesPerSecond.
        _diskLoggedKBytes += kLoggingKBytesPerSecond * std::max(0.0, _time - _lastStep);
        // On reaching the medium's size the amount is capped, the full bit is set and logging
        // stops. It cannot start again until the files are deleted (Message 53 control 2).
        if (_diskLoggedKBytes >= DiskTotalKBytes()) {
            _diskLoggedKBytes = DiskTotalKBytes();
            _statusA |= kLoggingDeviceFull;
            SetMediaLogging(false);
        }
    }
    if (_saveEndsAt >= 0 && _time >= _saveEndsAt && !_options.saveTimeout) {
        _statusA &= ~kSaveInProgress;
        _saveEndsAt = -1;
    }
    if (_calibrationEndsAt >= 0 && _time >= _calibrationEndsAt) {
        if (_statusB & ((1u << 4) | (1u << 12)))
            _statusB = (_statusB & ~((1u << 4) | (1u << 12))) | (1u << 5);
        _calibrationEndsAt = -1;
    }
    // Message 50 follows the current mode, so its echo reflects resets too.
    if (CMessage_base* mode = Setting(50))
        Put(*mode, "Navigation Mode", _mode);
    _lastStep = _time;
}

// --- Power and firmware upgrades ------------------------------------------------

void SimUnit::SetFileTree(const QString& root)
{
    _fileTree = root;
    // The identity found in the tree replaces the constructor's only when it names a version.
    if (SoftwareIdentity own = ReadSoftwareIdentity(
            QDir(root).filePath(QStringLiteral("hxt/Config/software_ver.txt")));
        !own.version.isEmpty())
        _software = own;
}

// Empty when no file tree is set. Callers then find no package.
QString SimUnit::UpgradeArea() const
{
    return _fileTree.isEmpty() ? QString()
                               : QDir(_fileTree).filePath(QStringLiteral("home/upgrade"));
}

bool SimUnit::DisplaySending() const
{
    // While running, the display follows Outputting(). During unpacking it always sends; during
    // self-test only with --talk-during-self-test; when off or hung it never sends.
    switch (_power) {
    case Power::Running:
        return Outputting();
    case Power::Unpacking:
        return true;
    case Power::SelfTest:
        return _options.talkDuringSelfTest;
    case Power::Off:
    case Power::Hung:
        return false;
    }
    return false;
}

bool SimUnit::FtpServing() const
{
    // After each start FTP comes back --ftp-late seconds later.
    return _power == Power::Running && _time >= _ftpBackAt;
}

void SimUnit::Say(const QString& line) const
{
    if (!_options.quiet)
        QTextStream(stdout) << _address.toString() << ' ' << line << Qt::endl;
}

void SimUnit::EnterPower(Power power, double length)
{
    _power = power;
    // A negative length leaves the phase open-ended, so StepPower never moves on from it by time.
    _powerPhaseEndsAt = length < 0 ? -1 : _time + length;
}

void SimUnit::PowerCycle()
{
    const SimOptions::PowerCycleTimes times = _options.PowerCycle();
    // The connection is cut without letting an answer out, and a reset or shutdown pending from
    // Message 90 is cancelled.
    DropController(false);
    ResetState();
    _shutDown = false;
    _outputStoppedUntil = 0;
    _powerCycleAt = -1;
    // What the area holds now is what the unit finds at power-up: FTP is down
    // from here on.
    _unpackDue =
        InspectUpgradeArea(UpgradeArea(), _software.product).state != UpgradePackage::State::None;
    EnterPower(Power::Off, times.off);
    Say(QStringLiteral("power off"));
}

void SimUnit::StepPower()
{
    const SimOptions::PowerCycleTimes times = _options.PowerCycle();
    // Off leads to SelfTest. SelfTest leads to Running, or with a package due to Unpacking, or
    // with --unpack-hangs to Hung. Unpacking leads to Running after Unpack.
    if (_powerPhaseEndsAt >= 0 && _time >= _powerPhaseEndsAt) {
        switch (_power) {
        case Power::Off:
            EnterPower(Power::SelfTest, times.selfTest);
            Say(QStringLiteral("self-test"));
            break;
        case Power::SelfTest:
            if (!_unpackDue) {
                EnterPower(Power::Running, -1);
                _ftpBackAt = _time + _options.ftpLate;
                Say(QStringLiteral("running version %1").arg(_software.version));
            } else if (_options.unpackHangs) {
                EnterPower(Power::Hung, -1);
                Say(QStringLiteral("unpacking hangs"));
            } else {
                EnterPower(Power::Unpacking, times.unpack);
                Say(QStringLiteral("unpacking"));
            }
            break;
        case Power::Unpacking:
            Unpack();
            EnterPower(Power::Running, -1);
            _ftpBackAt = _time + _options.ftpLate;
            Say(QStringLiteral("running version %1").arg(_software.version));
            break;
        case Power::Running:
        case Power::Hung:
            break;
        }
    }
    // A complete package starts the automatic power cycle.
    if (_power != Power::Running || _options.autoPowerCycle < 0 || _fileTree.isEmpty() ||
        _time < _nextAreaCheck)
        return;
    // The area is checked at most every 0.5 s.
    _nextAreaCheck = _time + 0.5;
    const bool complete = InspectUpgradeArea(UpgradeArea(), _software.product).state ==
                          UpgradePackage::State::Complete;
    // A complete package arms a power cycle --auto-power-cycle seconds later. If the package stops
    // being complete in the meantime, the timer is disarmed.
    if (!complete) {
        _powerCycleAt = -1;
    } else if (_powerCycleAt < 0) {
        _powerCycleAt = _time + _options.autoPowerCycle;
    } else if (_time >= _powerCycleAt) {
        PowerCycle();
    }
}

// The unit takes a complete package of its own product and removes every
// package file from the area, whatever became of it.
void SimUnit::Unpack()
{
    const QString area = UpgradeArea();
    const UpgradePackage package = InspectUpgradeArea(area, _software.product);
    if (package.state != UpgradePackage::State::Complete) {
        Say(QStringLiteral("refused %1").arg(package.Describe()));
    } else if (_options.unpackFails) {
        Say(QStringLiteral("failed to unpack %1").arg(package.Describe()));
    } else {
        const QDir config(QDir(_fileTree).filePath(QStringLiteral("hxt/Config")));
        // Both identity files get the package's version, and a failed write is only reported. The
        // running version still changes.
        for (const char* name : {"software_ver.txt", "software_id.txt"})
            if (QString error =
                    WriteSoftwareVersion(config.filePath(QLatin1String(name)), package.version);
                !error.isEmpty())
                Say(error);
        _software.version = package.version;
        Say(QStringLiteral("unpacked %1").arg(package.Describe()));
    }
    // The package's files are removed whether it was refused, failed or unpacked.
    for (const QString& name : package.files)
        QFile::remove(QDir(area).filePath(name));
}
