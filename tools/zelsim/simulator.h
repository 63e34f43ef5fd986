#pragma once

#include "ftp_server_process.h"
#include "sim_options.h"
#include "sim_unit.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

// The simulated units of one run, driven by the wall clock.
class ZelSimulator : public QObject
{
    Q_OBJECT
public:
    explicit ZelSimulator(const SimOptions& options, QObject* parent = nullptr);

    // Starts every unit; an error text when one cannot bind its ports.
    // Without the wall clock the caller drives the units with Advance().
    QString Start(bool wallClock = true);
    // Advances every unit by the wall-clock time since the last tick.
    void Tick();
    // Advances every unit and lets each FTP server follow its unit's power.
    void Advance(double seconds);

    // Cycles the power of one unit, or of every unit for -1.
    void PowerCycle(int index = -1);

    // Port of a unit's FTP server (with --ftp), 0 otherwise.
    int FtpPort(int index) const;
    // The folder a unit's FTP user logs into (with --ftp), empty otherwise.
    QString UpgradeArea(int index) const;

    SimUnit& Unit(int index) { return *_units.at(static_cast<size_t>(index)); }
    int UnitCount() const { return static_cast<int>(_units.size()); }

private:
    SimOptions _options;
    std::vector<std::unique_ptr<SimUnit>> _units;
    std::vector<std::unique_ptr<QTemporaryDir>> _trees; // the units' files, outliving the servers
    std::vector<std::unique_ptr<FtpServerProcess>> _ftp;
    std::vector<bool> _ftpServing;
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _lastNanoseconds = 0;
};
