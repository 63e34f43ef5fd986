#pragma once

#include "group_profiles.h"
#include "sim_options.h"
#include "upgrade_area.h"
#include "vehicle_model.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QVector>

#include <map>
#include <memory>
#include <random>

class CIcd_base;
class CMessage_base;
class CMessage_buffer;
class QTcpServer;
class ReceivedLog;
class SimDataPort;

class QUdpSocket;

namespace zel::replay {
class LogIndex;
class LogPlayer;
} // namespace zel::replay

// One simulated ZEL: it sends groups and its settings on the display port
// from its own loopback address and takes one controller on its control port.
// Its clock advances only through Advance(), so tests can drive it step by step.
class SimUnit : public QObject
{
    Q_OBJECT
public:
    // Bits of "General Status A" that the viewer watches.
    enum : quint32 {
        kCoarseLevelling = 1u << 0,
        kQuadrantResolved = 1u << 2,
        kFineAlign = 1u << 3,
        kStrapdownInitialised = 1u << 4,
        kNavigatorAlignment = 1u << 5,
        kFullNavigation = 1u << 7,
        kInitialPositionValid = 1u << 8,
        kLoggingWriteError = 1u << 12,
        kLoggingFileOpen = 1u << 13,
        kLoggingEnabled = 1u << 14,
        kLoggingDeviceFull = 1u << 15,
        kConfigurationChanged = 1u << 16,
        kSaveInProgress = 1u << 17,
        kSaveFailed = 1u << 18,
    };
    enum Mode { kStandby = 1, kNavigate = 2 };
    static constexpr double kDiskTotalKBytes = 4000000.0; // the simulated logging disk
    static constexpr double kLoggingKBytesPerSecond = 60.0;
    double DiskTotalKBytes() const; // smaller with media-full-after
    double DiskLoggedKBytes() const { return _diskLoggedKBytes; }

    struct Command {
        int number;
        int code;
        int transaction;
        QString text; // the line printed for it
    };

    SimUnit(const SimOptions& options, int index, QObject* parent = nullptr);
    ~SimUnit() override;

    // Binds the display sender and the control server; an error text on failure.
    QString Start();
    void Advance(double seconds);

    QHostAddress Address() const { return _address; }
    double Time() const { return _time; }
    int NavigationMode() const { return _mode; }
    quint32 StatusA() const { return _statusA; }
    quint32 StatusB() const { return _statusB; }
    bool Outputting() const;
    bool ControllerConnected() const { return _controller != nullptr; }
    QVector<int> DisplayGroups() const;
    // The unit's current settings message of a number, or null.
    CMessage_base* Setting(int number) const;
    const QVector<Command>& Commands() const { return _commands; }
    quint64 DatagramsSent() const { return _datagramsSent; }
    // The data port of ZEL's port number 5602, 5606 or 5603 (after Start), or null.
    SimDataPort* DataPort(int zelPort) const;

    // Settings messages echoed once a second (Message 20 last).
    static QVector<int> EchoedSettings();

    // Power and firmware upgrades. After a power cycle the unit is off, then
    // runs its self-test, then unpacks a package its upgrade area holds (the
    // display port sends meanwhile), then runs; FTP and the control port
    // serve only while it runs.
    enum class Power { Running, Off, SelfTest, Unpacking, Hung };
    // The FTP server's root: the unit's file tree, holding the upgrade area
    // and the version files.
    void SetFileTree(const QString& root);
    QString UpgradeArea() const;
    void PowerCycle();
    Power PowerState() const { return _power; }
    bool DisplaySending() const;
    bool FtpServing() const;
    QString SoftwareVersion() const { return _software.version; }

    // With --replay (after Start): the log's index and the player serving
    // it; null otherwise.
    zel::replay::LogIndex* ReplayIndex() const { return _replayIndex.get(); }
    zel::replay::LogPlayer* ReplayPlayer() const { return _replayPlayer; }

signals:
    void commandHandled(int number, int code);

private:
    void AcceptController();
    void ReadController();
    void DropController(bool graceful = false);
    void HandleMessage(const unsigned char* record, unsigned length, int check);
    void Answer(int number, int code, int transaction, bool newParameter, const char* errorName);
    int Apply(CMessage_base& received, bool* changed, const char** errorName);

    void Step();                   // time-driven state: alignment, save, reset, disk
    void SetMediaLogging(bool on); // Message 53's start and stop
    void SendDue();
    void SendData(); // every record due on each data port since the last step
    void AppendRecord(QByteArray& datagram, QVector<QByteArray>& datagrams, CIcd_base& record);
    void FillGroup(CIcd_base& group);
    void FillEnvelope(CIcd_base& group);
    // The primary receiver's "GPS Mode" now: 0 while GNSS is lost.
    int PrimaryGnssMode() const;
    CIcd_base* Group(int number);
    ProfileContext Context() const;
    void SelectStartGroups(); // the display selection of --display-groups
    void ResetState();
    void RestoreFactory();
    // Ports, outputs, bases and aux protocols that exercise the dialogs and windows.
    void SetFactoryPorts();
    QString LoadSettingsFile(const QString& path);
    void StepPower();
    void EnterPower(Power power, double length);
    void Unpack();
    void Say(const QString& line) const;
    // --replay: the log's groups go out in place of the simulated ones.
    QString StartReplay();
    void QueueReplayed(const QByteArray& record);
    void FlushReplayed();

    SimOptions _options;
    int _index;
    QHostAddress _address;
    VehicleModel _model;
    QUdpSocket* _display = nullptr;
    QTcpServer* _server = nullptr;
    QPointer<QTcpSocket> _controller;
    QByteArray _controlBuffer;
    std::unique_ptr<CMessage_buffer> _controlMessages; // reads and checks what the controller sends
    bool _resyncing = false;                           // skipping bytes after a bad frame
    double _controllerSince = 0;

    double _time = 0;
    double _outputStoppedUntil = 0; // reset in progress
    bool _shutDown = false;
    bool _goingDown = false; // reset or shutdown once the answer is out
    int _mode = kStandby;
    double _navigateSince = -1;
    quint32 _statusA = kInitialPositionValid;
    quint32 _statusB = 0;
    double _saveEndsAt = -1;
    double _calibrationEndsAt = -1;
    double _lastStep = 0;
    double _startUnix = 0; // wall clock at power-up, for GPS and UTC tags
    double _diskLoggedKBytes = 120000;
    quint32 _eventCount = 0, _ppsCount = 0;

    std::map<int, std::unique_ptr<CIcd_base>> _groups;
    ProfileFiller _profiles;
    std::map<int, std::unique_ptr<CMessage_base>> _settings;
    std::map<int, std::unique_ptr<CMessage_base>> _saved; // what Save keeps
    std::map<int, double> _nextDue;
    double _nextEcho = 0;
    std::mt19937 _random;
    QVector<Command> _commands;
    quint64 _datagramsSent = 0;
    QString _startError;               // a settings file that could not be read
    std::unique_ptr<ReceivedLog> _log; // --log-received

    QString _fileTree; // empty: no FTP, nothing to unpack
    Power _power = Power::Running;
    double _powerPhaseEndsAt = -1; // -1: the phase lasts
    double _ftpBackAt = 0;         // --fault ftp-late
    double _powerCycleAt = -1;     // --auto-power-cycle, once a package is complete
    double _nextAreaCheck = 0;
    bool _unpackDue = false;          // the area held a package when the power went off
    SoftwareIdentity _software;       // what software_ver.txt says
    QVector<SimDataPort*> _dataPorts; // children: real-time 1, real-time 2, logging

    std::unique_ptr<zel::replay::LogIndex> _replayIndex;
    zel::replay::LogPlayer* _replayPlayer = nullptr; // child
    bool _replayStarted = false;
    QByteArray _replayDatagram;           // being filled
    QVector<QByteArray> _replayDatagrams; // full, for the display port
    QVector<QByteArray> _replayRecords;   // for the data ports
};
