/*
 * Creates one SimUnit per configured count and moves them all through simulated time, giving each,
 * with the FTP option, its own FTP server rooted in a temporary folder. Start must come first: it
 * starts the units and servers, resets the clock and evaluates time zero. Advance is where time
 * passes; after each unit moves, its FtpServing flag is compared with the copy in _ftpServing, and
 * the server is switched only when the two differ.
 */
#include "simulator.h"

ZelSimulator::ZelSimulator(const SimOptions& options, QObject* parent)
    : QObject(parent), _options(options)
{
    // Each unit gets its index, from 0 to count-1; a count of 0 or less leaves no units.
    for (int i = 0; i < options.count; ++i)
        _units.push_back(std::make_unique<SimUnit>(options, i));
    // Fine enough for a group at 200 Hz to be sent on time.
    _timer.setInterval(options.MaxGroupRate() > 20 ? 2 : 10);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &ZelSimulator::Tick);
}

QString ZelSimulator::Start(bool wallClock)
{
    for (auto& unit : _units)
        if (QString error = unit->Start(); !error.isEmpty())
            return error;
    // _ftp, _trees and _ftpServing grow in step with _units, so entry i of each belongs to unit i.
    if (_options.ftp) {
        for (auto& unit : _units) {
            // The simulator keeps the tree: it unpacks upgrades into it.
            auto tree = std::make_unique<QTemporaryDir>();
            if (!tree->isValid())
                return QStringLiteral("zelsim: cannot make a folder for the FTP server: %1")
                    .arg(tree->errorString());
            auto server = std::make_unique<FtpServerProcess>();
            if (QString error = server->Start(
                    {.address = unit->Address().toString(),
                     .port = _options.ftpPort,
                     .root = tree->path(),
                     .options = {QStringLiteral("--home"), QStringLiteral("/home/upgrade")}});
                !error.isEmpty())
                return error;
            unit->SetFileTree(tree->path());
            _ftp.push_back(std::move(server));
            _trees.push_back(std::move(tree));
            // Recorded as serving, so Advance switches this server only once the unit reports
            // otherwise.
            _ftpServing.push_back(true);
        }
    }
    _clock.start();
    _lastNanoseconds = 0;
    // Evaluates time zero and brings each FTP server in line with its unit before any tick.
    Advance(0);
    if (wallClock)
        _timer.start();
    return {};
}

void ZelSimulator::Tick()
{
    const qint64 now = _clock.nsecsElapsed();
    // Ticks 2 ms apart give 2,000,000 ns, so each unit advances 0.002 s.
    const double seconds = static_cast<double>(now - _lastNanoseconds) / 1e9;
    _lastNanoseconds = now;
    Advance(seconds);
}

void ZelSimulator::Advance(double seconds)
{
    for (size_t i = 0; i < _units.size(); ++i) {
        _units[i]->Advance(seconds);
        // The size check skips the server step in runs without FTP, where _ftp is empty.
        if (i < _ftp.size() && _units[i]->FtpServing() != _ftpServing[i]) {
            _ftpServing[i] = _units[i]->FtpServing();
            _ftp[i]->SetServing(_ftpServing[i]);
        }
    }
}

int ZelSimulator::FtpPort(int index) const
{
    return index < static_cast<int>(_ftp.size()) ? _ftp[static_cast<size_t>(index)]->Port() : 0;
}

QString ZelSimulator::UpgradeArea(int index) const
{
    return index < static_cast<int>(_units.size())
               ? _units[static_cast<size_t>(index)]->UpgradeArea()
               : QString();
}

void ZelSimulator::PowerCycle(int index)
{
    // Any negative index selects every unit.
    for (int i = 0; i < UnitCount(); ++i)
        if (index < 0 || index == i)
            Unit(i).PowerCycle();
    Advance(0); // the FTP servers go down with their units
}
