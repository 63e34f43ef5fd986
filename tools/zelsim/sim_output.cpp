// What a simulated unit puts on its display port: groups filled from the
// vehicle model and its state, and the echo of its settings.
#include "sim_unit.h"

#include "catalogue.h"
#include "constellation.h"
#include "data_port_groups.h"
#include "data_ports.h"
#include "fault_scenarios.h"
#include "message51.h"
#include "record_access.h"

#include <QDateTime>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kMaxDatagram = 1400;
constexpr double kGpsEpochUnix = 315964800.0;
constexpr double kLeapSeconds = 18.0;

// The count is put and the group laid out again before the "SV Record" array is read, so the array
// reflects the new count. A group without that array gets only the count, and an empty vector puts
// zero.
void PutSatellites(CIcd_base& group, const std::vector<Satellite>& satellites)
{
    Put(group, "Number of SV Visible", static_cast<double>(satellites.size()));
    Relayout(group);
    auto* array = dynamic_cast<CComposite_item*>(Field(group, "SV Record"));
    if (!array)
        return;
    for (int i = 0; i < array->BoundChildCount(); ++i) {
        // Each record of the array takes the satellite at the same index. The lambda skips any
        // field the record does not have.
        const Satellite& sv = satellites[static_cast<size_t>(i)];
        const auto& record = *static_cast<CComposite_item*>(array->GetChild(i));
        auto put = [&](const char* name, double value) {
            if (CItem* item = FindItem(record, name))
                item->SetReal(value);
        };
        put("SV PRN Number", sv.prn);
        put("SV Status", sv.status);
        put("SV Azimuth", sv.azimuth);
        put("SV Elevation", sv.elevation);
        put("SV L1 Signal/Noise Ratio", sv.snrL1);
        put("SV L2 Signal/Noise Ratio", sv.snrL2);
    }
}

// The groups of the GNSS receivers, silent during a GNSS gap.
bool IsGnssGroup(int number)
{
    // Used by both the display and the data ports to drop these numbers while a gap lasts.
    // Example: 12 is dropped, 14 is not.
    return number == 3 || (number >= 11 && number <= 13) || number == 23 || number == 24;
}

} // namespace

// Each group record is made once per number and kept in _groups, so the same object is refilled on
// every send. A number without a catalogue entry returns nullptr each time, and callers skip it.
CIcd_base* SimUnit::Group(int number)
{
    auto it = _groups.find(number);
    if (it != _groups.end())
        return it->second.get();
    const CatalogueEntry* entry = FindCatalogueEntry(true, static_cast<unsigned short>(number));
    if (!entry)
        return nullptr; // selectable but not decoded: a real unit sends it, we cannot
    auto record = entry->make(nullptr, 0);
    Relayout(*record);
    return (_groups[number] = std::move(record)).get();
}

// Every value is taken as of _time. SendData moves _time to each record's own due time, so a
// profile-filled record gets values for that moment.
ProfileContext SimUnit::Context() const
{
    ProfileContext c;
    const VehicleState s = _model.At(_time);
    const double unix = _startUnix + _time;
    // Example: a Unix time exactly two weeks after kGpsEpochUnix gives gps = 1209618, so gpsWeek =
    // 2.
    const double gps = unix - kGpsEpochUnix + kLeapSeconds;
    c.time = _time;
    // Seconds into the UTC day, e.g. a Unix time of 90000 gives 3600.
    c.utcSeconds = std::fmod(unix, 86400.0);
    c.unixSeconds = unix;
    c.gpsWeek = std::floor(gps / 604800.0);
    c.latitude = s.latitude;
    c.longitude = s.longitude;
    c.altitude = s.altitude;
    c.heading = s.heading;
    c.track = s.track;
    c.speed = s.speed;
    c.distance = s.distance;
    c.loggedKBytes = _diskLoggedKBytes;
    c.logging = (_statusA & kLoggingEnabled) != 0;
    c.satellites = static_cast<int>(_model.Satellites(_time).size());
    c.portOffset = _options.portOffset;
    for (const SimDataPort* port : _dataPorts)
        c.portWrites[port->ZelPort()] = static_cast<double>(port->Writes());
    c.mediaWriteError = (_statusA & kLoggingWriteError) != 0;
    // lastCommand ends as the last answered number. lastRejected ends as the last one answered
    // with any code other than 1, which includes codes 2 and 3.
    for (const Command& command : _commands) {
        c.lastCommand = command.number;
        if (command.code != 1)
            c.lastRejected = command.number;
    }
    // The lambda reads _commands when it is called, not when the context is built. Number 0
    // matches every command. With both accepted and rejected set, nothing can match and it returns
    // 0. Example: (50, true, false) counts the Message 50 answers with code 1.
    c.commands = [this](int number, bool accepted, bool rejected) {
        int count = 0;
        for (const Command& command : _commands) {
            const bool ok = command.code == 1; // the acknowledgement's "accepted"
            count += (number == 0 || command.number == number) && (!accepted || ok) &&
                     (!rejected || !ok);
        }
        return count;
    };
    return c;
}

// With no display groups in the options, the factory Message 51 stays as it was made. Otherwise at
// most MAXIMUM_GROUPS are taken, in the order given.
void SimUnit::SelectStartGroups()
{
    auto* selection = dynamic_cast<CMessage51*>(Setting(51));
    if (!selection || _options.displayGroups.isEmpty())
        return;
    const auto count = std::min<unsigned>(static_cast<unsigned>(_options.displayGroups.size()),
                                          CMessage51::MAXIMUM_GROUPS);
    selection->Set_counts(count);
    for (unsigned i = 0; i < count; ++i)
        selection->Display_port_groups.Get_item(static_cast<int>(i))
            .Set(static_cast<unsigned short>(_options.displayGroups[static_cast<int>(i)]));
}

// Only groups carry this envelope, so messages leave through the failed cast. Type 1 gives GPS
// seconds of the week, type 2 UTC seconds of the day, and any other type _time. Example: type 1 at
// 100 s into a GPS week gives 118, with leap seconds added. Without Message 20 the types are 2, 0
// and 1.
void SimUnit::FillEnvelope(CIcd_base& record)
{
    auto* group = dynamic_cast<CGroup_base*>(&record);
    if (!group)
        return;
    int time1Type = 2, time2Type = 0, distanceType = 1;
    if (CMessage_base* tags = Setting(20)) {
        time1Type = static_cast<int>(Get(*tags, "Time 1 Type", 2));
        time2Type = static_cast<int>(Get(*tags, "Time 2 Type", 0));
        distanceType = static_cast<int>(Get(*tags, "Distance Tag Type", 1));
    }
    const double unix = _startUnix + _time;
    auto timeOf = [&](int type) {
        switch (type) {
        case 1:
            return std::fmod(unix - kGpsEpochUnix + kLeapSeconds, 604800.0);
        case 2:
            return std::fmod(unix, 86400.0);
        default:
            return _time; // ZEL time since power-up; user time counts the same
        }
    };
    group->Time_1.Set(timeOf(time1Type));
    group->Time_2.Set(timeOf(time2Type));
    group->Time_1_type.Set(static_cast<unsigned char>(time1Type));
    group->Time_2_type.Set(static_cast<unsigned char>(time2Type));
    // The distance always comes from the model. The distance type is only reported, not used to
    // convert.
    group->Distance_tag.Set(_model.At(_time).distance);
    group->Distance_type.Set(static_cast<unsigned char>(distanceType));
}

// Returns 0 while dead reckoning; otherwise the mode steps every 15 s. Example: _time 0–14 gives
// 2, 15–29 gives 3, 30–44 gives 4, and 45 gives 2 again.
int SimUnit::PrimaryGnssMode() const
{
    if (_options.DeadReckoning(_time))
        return 0;
    return 2 + static_cast<int>(_time / 15) % 3; // 3-D C/A, 2-D DGPS, 3-D DGPS
}

void SimUnit::FillGroup(CIcd_base& g)
{
    FillEnvelope(g);
    const VehicleState s = _model.At(_time);
    const bool navigating = (_statusA & kFullNavigation) != 0;
    // Errors grow while the unit does not navigate, and breathe a little.
    const double rmsScale =
        (navigating ? 1.0 : 8.0) * (1 + 0.05 * std::sin(2 * std::numbers::pi * _time / 60));
    switch (g.GetNumber()) {
    case 1:
        Put(g, "Position/Latitude Component", s.latitude);
        Put(g, "Position/Longitude Component", s.longitude);
        Put(g, "Position/Altitude Component", s.altitude);
        Put(g, "Velocity/North Component", s.velocityNorth);
        Put(g, "Velocity/East Component", s.velocityEast);
        Put(g, "Velocity/Down Component", s.velocityDown);
        Put(g, "Attitude/Roll Component", s.roll);
        Put(g, "Attitude/Pitch Component", s.pitch);
        Put(g, "Attitude/Heading Component", s.heading);
        Put(g, "Wander Angle", 0.0);
        Put(g, "Track Angle", s.track);
        Put(g, "Speed", s.speed);
        Put(g, "Angular Rate/Longitudinal Component", s.rateLongitudinal);
        Put(g, "Angular Rate/Transverse Component", s.rateTransverse);
        Put(g, "Angular Rate/Down Component", s.rateDown);
        Put(g, "Angular Accel/Longitudinal Component", s.accelLongitudinal);
        Put(g, "Angular Accel/Transverse Component", s.accelTransverse);
        Put(g, "Angular Accel/Down Component", s.accelDown);
        Put(g, "Solution Status", navigating ? 1 : 0);
        break;
    case 2:
        Put(g, "RMS Position/North Component", 0.35 * rmsScale);
        Put(g, "RMS Position/East Component", 0.32 * rmsScale);
        Put(g, "RMS Position/Down Component", 0.61 * rmsScale);
        Put(g, "RMS Velocity/North Component", 0.012 * rmsScale);
        Put(g, "RMS Velocity/East Component", 0.011 * rmsScale);
        Put(g, "RMS Velocity/Down Component", 0.015 * rmsScale);
        Put(g, "RMS Attitude/Roll Component", 0.008 * rmsScale);
        Put(g, "RMS Attitude/Pitch Component", 0.008 * rmsScale);
        Put(g, "RMS Attitude/Heading Component", 0.021 * rmsScale);
        Put(g, "Error ellipsoid semi-major", 0.42 * rmsScale);
        Put(g, "Error ellipsoid semi-minor", 0.30 * rmsScale);
        Put(g, "Error ellipsoid orientation", 35.0);
        break;
    case 3:
    case 11: {
        const bool secondary = g.GetNumber() == 11;
        // GNSS lost (dead reckoning): no satellites, no solution.
        const bool lost = _options.DeadReckoning(_time);
        PutSatellites(
            g, lost ? std::vector<Satellite>{}
                    : TrackedSatellites(_time + (secondary ? 40 : 0), _options.satellites, false));
        // The primary receiver moves through its solution modes; the
        // secondary one also loses its solution now and then.
        const int step = static_cast<int>(_time / 15);
        // Secondary example: step%4 of 0, 1, 2 gives modes 2, 3, 4, and 3 gives 0. So from _time
        // 45 to 59 the secondary receiver has no solution.
        Put(g, "GPS Mode",
            lost        ? 0
            : secondary ? (step % 4 == 3 ? 0 : 2 + step % 4)
                        : PrimaryGnssMode());
        Put(g, "Variable Section Byte Count", 20);
        Put(g, "HDOP", 0.9);
        Put(g, "VDOP", 1.4);
        Put(g, "DGPS Correction Latency", 2.5);
        Put(g, "DGPS Reference Station ID", 101);
        Put(g, "GPS Week Number", std::floor((_startUnix + _time - kGpsEpochUnix) / 604800.0));
        Put(g, "GPS Time Offset", -kLeapSeconds);
        Put(g, "GPS Nav Message Latency", 0.05);
        Put(g, "Geoidal Separation", -34.2);
        // Receiver types whose status word carries flags: 8 and 9.
        Put(g, "GPS Type", secondary ? _options.secondaryGpsType : _options.primaryGpsType);
        // Toggles every 7 s: 0–6 s gives 0x0001, 7–13 s gives 0x0103.
        Put(g, "GPS Status", (static_cast<int>(_time / 7) % 2) ? 0x0103 : 0x0001);
        break;
    }
    case 12:
    case 13:
        // Groups 12 and 13 run 240 s and 260 s ahead in the constellation, so each reports its own
        // sky.
        PutSatellites(g, TrackedSatellites(_time + 20 * g.GetNumber(), _options.satellites, true));
        Put(g, "GPS Mode", 2);
        Put(g, "HDOP", 1.1);
        Put(g, "VDOP", 1.6);
        break;
    case 4: {
        // Example at 50 Hz: dt = 0.02, so Z gives lround(-9.80665 × 0.02 × 1e4) = -1961.
        const double dt = 1.0 / _options.GroupRate(4); // increments since the last record
        Put(g, "Detla Velocity/X Component", std::lround(s.accelLongitudinal * dt * 1e4));
        Put(g, "Detla Velocity/Y Component", std::lround(s.accelTransverse * dt * 1e4));
        // The vertical increment always uses standard gravity; it does not come from the model.
        Put(g, "Detla Velocity/Z Component", std::lround(-9.80665 * dt * 1e4));
        Put(g, "Detla Angle/X Component", std::lround(s.rateLongitudinal * dt * 1e5));
        Put(g, "Detla Angle/Y Component", std::lround(s.rateTransverse * dt * 1e5));
        Put(g, "Detla Angle/Z Component", std::lround(s.rateDown * dt * 1e5));
        break;
    }
    case 5:
    case 6:
    case 30:
    case 31:
    case 32:
    case 33:
        // One pulse every 2 s, e.g. _time 7.9 gives 3. The same count goes into every event field
        // these groups may carry.
        _eventCount = static_cast<quint32>(_time / 2.0);
        Put(g, "Event Pulse Number", _eventCount);
        Put(g, "Event 3 Pulse Number", _eventCount);
        Put(g, "Event 4 Pulse Number", _eventCount);
        Put(g, "Event 5 Pulse Number", _eventCount);
        Put(g, "Event 6 Pulse Number", _eventCount);
        break;
    case 7:
        // One pulse per whole second of _time.
        _ppsCount = static_cast<quint32>(_time);
        Put(g, "PPS Pulse Number", _ppsCount);
        Put(g, "Time Synchronization Status", 1);
        break;
    case 8: {
        // Time remaining is this amount divided by the logging rate in KBytes per second.
        const double remaining = DiskTotalKBytes() - _diskLoggedKBytes;
        Put(g, "Disk: KBytes Remaining", remaining);
        Put(g, "Disk: KBytes Logged", _diskLoggedKBytes);
        Put(g, "Disk: Time Remaining", remaining / kLoggingKBytesPerSecond);
        Put(g, "Disk: KBytes Total", DiskTotalKBytes());
        Put(g, "Logging State", (_statusA & kLoggingEnabled) ? 1 : 0);
        break;
    }
    case 10: {
        // The primary receiver's solution is in use whenever it has one, in
        // Standby too (the unit's position comes from it then), with its
        // mode: 3-D C/A, or differential.
        const int mode = PrimaryGnssMode();
        // Mode 0 sets nothing. Mode 2 sets bits 13 and 18; modes 3 and 4 set bits 13 and 19. These
        // are added to _statusB only in the copy sent here.
        const quint32 gnss = mode == 0 ? 0u : (1u << 13) | (mode == 2 ? 1u << 18 : 1u << 19);
        Put(g, "General Status A", _statusA);
        Put(g, "General Status B", _statusB | gnss);
        // Bit 10: dead reckoning while GNSS is lost.
        Put(g, "General Status C",
            (_mode == kNavigate ? (1u << 12) : 0) |
                (_options.DeadReckoning(_time) ? (1u << 10) : 0));
        break;
    }
    default:
        break;
    }
    // What the vehicle model does not make comes from the group's profile,
    // once the model has laid out its satellites.
    if (FindGroupProfile(g.GetNumber()))
        _profiles.Fill(g, Context());
    // With datagram data ports the version text says so, as the viewer reads it there.
    if (g.GetNumber() == 99 && _options.dataUdp) {
        const GroupProfile* profile = FindGroupProfile(99);
        const FieldProfile* row =
            profile ? FindFieldProfile(*profile, "System Version and Options", 0) : nullptr;
        if (row && row->text)
            PutText(g, "System Version and Options", (std::string(row->text) + " UDP").c_str());
    }
    // The version text's third word is the version the unit runs.
    if (CItem* text = g.GetNumber() == 99 ? Field(g, "System Version and Options") : nullptr;
        text && !_software.version.isEmpty()) {
        QStringList words = QString::fromStdString(text->GetString()).split(' ');
        if (words.size() > 2) {
            words[2] = _software.version;
            PutText(g, "System Version and Options", words.join(' ').toLatin1().constData());
        }
    }
    // Put after the profile fill, so the option's IMU type is the value sent.
    if (g.GetNumber() == 4)
        Put(g, "IMU Type", _options.imuType);
    // Fault scenarios override the profile's FDIR words.
    if (g.GetNumber() == 10) {
        // Applied after the profile fill, so the scenario's words replace the profile's.
        FaultScenario scenario = FaultScenarioNamed(_options.faultScenario);
        // The gap bits go with the stretch in which no GNSS record is sent.
        if (scenario == FaultScenario::GnssGap && !_options.GnssGap(_time))
            scenario = FaultScenario::None;
        ApplyFaultScenario(scenario, _time, g);
    }
}

namespace {

// The data bytes of the older, shorter sizes of a message (0: none): 32
// without its mask, 34 without "Port Mask", 35 and 36 without a port list.
int LegacyDataBytes(const CIcd_base& record)
{
    // Example: Message 34 with 3 ports keeps 2 + 8 × 3 = 26 data bytes.
    switch (record.GetNumber()) {
    case 32:
        return 4;
    case 34:
        return 2 + 8 * static_cast<int>(Get(record, "Number of Ports"));
    case 35:
        return 10;
    case 36:
        return 7;
    default:
        return 0;
    }
}

// The record cut to that many data bytes, padded, with its own byte count,
// checksum and end mark.
QByteArray LegacyRecord(const QByteArray& full, int dataBytes)
{
    // Example for Message 36: 10 + 7 = 17 bytes are padded to 20. Two zero checksum bytes make 22
    // and the end mark makes 24, so the byte count is 16. The checksum is computed while its own
    // slot is still zero.
    constexpr int kHead = 10;
    QByteArray bytes = full.left(kHead + dataBytes);
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
    bytes.append(2, '\0');
    bytes.append(full.right(2)); // the end mark
    const auto count = static_cast<unsigned short>(bytes.size() - 8);
    bytes[6] = static_cast<char>(count & 0xFF);
    bytes[7] = static_cast<char>(count >> 8);
    const unsigned short checksum =
        IcdChecksum(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned>(bytes.size()));
    bytes[bytes.size() - 4] = static_cast<char>(checksum & 0xFF);
    bytes[bytes.size() - 3] = static_cast<char>(checksum >> 8);
    return bytes;
}

} // namespace

void SimUnit::AppendRecord(QByteArray& datagram, QVector<QByteArray>& datagrams, CIcd_base& record)
{
    // The checksum is set before the bytes are copied, so the copy carries it.
    record.Set_checksum();
    QByteArray bytes(reinterpret_cast<const char*>(record.Get_data_pointer()), record.Get_size());
    // Only messages are cut to their legacy sizes, and only when --legacy-sizes is set and the
    // number has one.
    if (_options.legacySizes && dynamic_cast<CMessage_base*>(&record))
        if (const int dataBytes = LegacyDataBytes(record))
            bytes = LegacyRecord(bytes, dataBytes);
    // With --corrupt a record is picked with that probability, and its checksum's low byte is
    // flipped with 0x5A, so the receiver sees a checksum error.
    if (_options.corruptShare > 0 &&
        std::uniform_real_distribution<double>(0, 1)(_random) < _options.corruptShare)
        bytes[bytes.size() - 4] = static_cast<char>(bytes[bytes.size() - 4] ^ 0x5A);
    auto flush = [&] {
        if (!datagram.isEmpty())
            datagrams.push_back(datagram);
        datagram.clear();
    };
    // With --split each record travels alone, cut into two datagrams, after whatever was packed
    // before it.
    if (_options.split) {
        flush();
        const qsizetype half = bytes.size() / 2;
        datagrams.push_back(bytes.left(half));
        datagrams.push_back(bytes.mid(half));
        return;
    }
    // Records are packed together up to kMaxDatagram bytes. Example: 600 bytes packed plus a
    // 1000-byte record exceeds 1400, so the 600 go out first. A 3000-byte record then leaves as
    // two datagrams of 1400, and its last 200 bytes stay to be packed with the next record.
    if (datagram.size() + bytes.size() > kMaxDatagram)
        flush();
    for (qsizetype at = 0; at < bytes.size(); at += kMaxDatagram) {
        datagram += bytes.mid(at, kMaxDatagram);
        if (datagram.size() >= kMaxDatagram)
            flush();
    }
}

// Sends the display groups that are due, then once a second the settings echo, all as datagrams
// from the unit's address. Nothing is sent while replaying, while the display is off, or after
// --silent-after.
void SimUnit::SendDue()
{
    if (!DisplaySending() || !_display)
        return;
    if (_options.silentAfter >= 0 && _time >= _options.silentAfter)
        return;
    QByteArray datagram;
    QVector<QByteArray> datagrams;
    for (int number : _options.Replaying() ? QVector<int>() : DisplayGroups()) {
        const double period = 1.0 / _options.GroupRate(number);
        double& due = _nextDue[number];
        // The 1e-9 allows for rounding in the sums of periods, so a record due exactly now is not
        // pushed to the next step.
        if (_time + 1e-9 < due)
            continue;
        // A schedule that fell behind restarts from now and skips the missed periods. Example:
        // period 0.1, due 1.0, _time 1.35 gives 1.1 < 1.35, so the next due is 1.45.
        due = due + period < _time ? _time + period : due + period;
        // The due time is moved on before the gap check, so a GNSS gap drops records without a
        // burst afterwards.
        if (_options.GnssGap(_time) && IsGnssGroup(number))
            continue;
        if (CIcd_base* group = Group(number)) {
            FillGroup(*group);
            AppendRecord(datagram, datagrams, *group);
        }
    }
    if (_time + 1e-9 >= _nextEcho) {
        _nextEcho = _nextEcho + 1.0 < _time ? _time + 1.0 : _nextEcho + 1.0;
        // Message 56 is given the current date and time before the echo below sends it.
        if (CMessage_base* general = Setting(56)) {
            // The unit reports its current date and time of day here.
            const QDateTime now = QDateTime::fromMSecsSinceEpoch(
                static_cast<qint64>((_startUnix + _time) * 1000.0), Qt::UTC);
            Put(*general, "Date: Year", now.date().year());
            Put(*general, "Date: Month", now.date().month());
            Put(*general, "Date: Day Date", now.date().day());
            Put(*general, "Time of Day: Hours", now.time().hour());
            Put(*general, "Time of Day: Minutes", now.time().minute());
            Put(*general, "Time of Day: Seconds", now.time().second());
        }
        for (int number : EchoedSettings())
            if (CMessage_base* message = Setting(number)) {
                Relayout(*message); // a record as long as its counts say
                AppendRecord(datagram, datagrams, *message);
            }
    }
    if (!datagram.isEmpty())
        datagrams.push_back(datagram);
    // Only datagrams written in full are counted as sent.
    const QHostAddress to(_options.to);
    for (const QByteArray& bytes : datagrams)
        if (_display->writeDatagram(bytes, to, static_cast<quint16>(_options.DisplayPort())) ==
            bytes.size())
            ++_datagramsSent;
}

// For each data port, builds every record due since the last call, in time order, and hands them
// to the port. Records missed between calls are caught up, unlike on the display port.
void SimUnit::SendData()
{
    struct Due {
        double time;
        int order; // place in the selection: records due together go in its order
        int number;
    };
    for (SimDataPort* port : _dataPorts) {
        if (!Outputting()) {
            // While the unit is down, due times are moved up to now, so nothing is owed when it
            // returns.
            for (auto& due : port->Due()) // nothing owed for the outage of a reset
                due.second = std::max(due.second, _time);
            port->Tick(_time);
            continue;
        }
        auto* selection = dynamic_cast<CData_port_groups*>(Setting(port->Message()));
        if (!port->Open() || !selection || _options.Replaying()) {
            port->Tick(_time);
            continue;
        }
        // Records due before a faulted session ends or stalls still go out.
        const double until = std::min(_time + 1e-9, port->OpenUntil() - 1e-9);
        // The output rate is taken as at least 1 Hz.
        const double rate = std::max<double>(1, selection->Data_port_output_rate.Get());
        std::vector<Due> due;
        const int count = selection->Data_port_groups.BoundChildCount();
        // An empty due table marks a new session.
        const bool fresh = port->Due().empty();
        for (int i = 0; i < count; ++i) {
            const int number = selection->Data_port_groups.Get_item(i).Get();
            // The port's rate is that of the navigation solution and the IMU data.
            const double period =
                1.0 / (number == 1 || number == 4 ? rate : _options.GroupRate(number));
            // A new session starts every group at once; a group selected
            // later starts when it is selected.
            const double first = fresh ? port->SessionStart() : _time;
            // try_emplace keeps an existing due time, so only a newly selected group starts at the
            // time chosen above.
            double& next = port->Due().try_emplace(number, first).first->second;
            // Example: 10 Hz from session start 5.0 with now 5.25 gives 5.0, 5.1 and 5.2, and
            // leaves 5.3 as the next due time.
            for (; next <= until; next += period)
                due.push_back({next, i, number});
        }
        // Records due at the same time go out in selection order, because order breaks the tie.
        std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            return a.time != b.time ? a.time < b.time : a.order < b.order;
        });
        QVector<QByteArray> records;
        const double now = _time;
        for (const Due& d : due) {
            if (_options.GnssGap(d.time) && IsGnssGroup(d.number))
                continue;
            CIcd_base* group = Group(d.number);
            if (!group)
                continue;
            // FillGroup and Context read _time, so it is moved to each record's due time here and
            // put back after the loop.
            _time = d.time; // each record as of its own time
            FillGroup(*group);
            group->Set_checksum();
            records.push_back(QByteArray(reinterpret_cast<const char*>(group->Get_data_pointer()),
                                         group->Get_size()));
        }
        _time = now;
        port->Send(records);
        port->Tick(_time);
    }
}
