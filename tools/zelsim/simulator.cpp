#include "simulator.h"

ZelSimulator::ZelSimulator(const SimOptions& options, QObject* parent)
    : QObject(parent), _options(options)
{
    for (int i = 0; i < options.count; ++i)
        _units.push_back(std::make_unique<SimUnit>(options, i));
    // Fine enough for a group at 200 Hz to be sent on time.
    _timer.setInterval(options.MaxGroupRate() > 20 ? 2 : 10);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &ZelSimulator::Tick);
}

QString ZelSimulator::Start()
{
    for (auto& unit : _units)
        if (QString error = unit->Start(); !error.isEmpty())
            return error;
    if (_options.ftp) {
        for (auto& unit : _units) {
            auto server = std::make_unique<FtpServerProcess>();
            if (QString error = server->Start(unit->Address().toString(), _options.ftpPort);
                !error.isEmpty())
                return error;
            _ftp.push_back(std::move(server));
        }
    }
    _clock.start();
    _lastNanoseconds = 0;
    for (auto& unit : _units)
        unit->Advance(0);
    _timer.start();
    return {};
}

void ZelSimulator::Tick()
{
    const qint64 now = _clock.nsecsElapsed();
    const double seconds = static_cast<double>(now - _lastNanoseconds) / 1e9;
    _lastNanoseconds = now;
    for (auto& unit : _units)
        unit->Advance(seconds);
}

int ZelSimulator::FtpPort(int index) const
{
    return index < static_cast<int>(_ftp.size()) ? _ftp[static_cast<size_t>(index)]->Port() : 0;
}
