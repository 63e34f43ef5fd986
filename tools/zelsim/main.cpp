/*
 * Parses the command-line options, printing usage or an error and exiting early, then starts the
 * simulator and reports its ports, replay and FTP servers unless quiet. The process then runs in
 * the Qt event loop. SIGINT and SIGTERM reach the loop through a socket pair and quit it.
 * "power-cycle" lines on standard input are read there too, and an optional timer ends the run
 * after the given duration.
 */
#include "simulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The two ends of the socket pair; the handler writes to end 1 and the notifier watches end 0.
int signalPipe[2] = {-1, -1};
// Does nothing but write one byte, since write is callable from a signal handler; the notifier on
// the other end then quits the event loop outside the handler.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    bool help = false;
    // Drops the program name before parsing.
    const auto options = ParseSimArguments(app.arguments().mid(1), &error, &help);
    if (help) {
        QTextStream(stdout) << SimUsage();
        return 0;
    }
    if (!options) {
        QTextStream(stderr) << error << Qt::endl;
        // Both bad arguments and a failed start exit with status 2; help exits with 0.
        return 2;
    }

    // SIGINT and SIGTERM end the run through the event loop.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }

    ZelSimulator simulator(*options);
    if (QString startError = simulator.Start(); !startError.isEmpty()) {
        QTextStream(stderr) << startError << Qt::endl;
        return 2;
    }
    if (!options->quiet)
        QTextStream(stdout) << QStringLiteral("zelsim: %1 unit(s), display port %2 at %3, "
                                              "control port %4")
                                   .arg(options->count)
                                   .arg(options->DisplayPort())
                                   .arg(options->to)
                                   .arg(options->ControlPort())
                            << Qt::endl;
    if (options->Replaying() && !options->quiet)
        QTextStream(stdout) << QStringLiteral("zelsim: replaying %1 at %2")
                                   .arg(options->replayFile,
                                        options->replaySpeed > 0
                                            ? QStringLiteral("%1x").arg(options->replaySpeed)
                                            : QStringLiteral("full speed"))
                            << (options->replayLoop ? " in a loop" : "") << Qt::endl;
    if (options->ftp && !options->quiet)
        for (int i = 0; i < simulator.UnitCount(); ++i)
            QTextStream(stdout) << QStringLiteral("zelsim: FTP server of %1 on port %2")
                                       .arg(simulator.Unit(i).Address().toString())
                                       .arg(simulator.FtpPort(i))
                                << QStringLiteral(", upgrade area %1").arg(simulator.UpgradeArea(i))
                                << Qt::endl;
    // "power-cycle" or "power-cycle N" on standard input cycles the power of
    // every unit or of unit N.
    QByteArray input;
    // Run in the background of a terminal, a read fails instead of stopping us.
    std::signal(SIGTTIN, SIG_IGN);
    auto* commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // F_GETFD fails when standard input is closed, and the notifier is then left disabled.
    commands->setEnabled(::fcntl(STDIN_FILENO, F_GETFD) != -1);
    QObject::connect(commands, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands->setEnabled(false); // end of input: nothing more to take
            return;
        }
        input.append(buffer, got);
        // Each complete line is handled and then removed with its newline; a partial line stays in
        // `input` until a later read completes it.
        for (qsizetype end; (end = input.indexOf('\n')) >= 0; input.remove(0, end + 1)) {
            const QStringList words =
                QString::fromLatin1(input.left(end)).simplified().split(' ', Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            // One word gives unit 0, meaning every unit; two words give the parsed number; three
            // or more leave ok false.
            bool ok = words.size() == 1;
            const int unit = words.size() == 2 ? words[1].toInt(&ok) : 0;
            if (words[0] != QLatin1String("power-cycle") || !ok || unit < 0 ||
                unit > simulator.UnitCount()) {
                QTextStream(stderr) << "zelsim: commands: power-cycle [UNIT]" << Qt::endl;
                continue;
            }
            // Unit N maps to index N - 1, so "power-cycle 2" cycles index 1, and a bare
            // "power-cycle" passes -1 for every unit.
            simulator.PowerCycle(unit - 1);
        }
    });
    // The duration is in seconds, so 2.5 gives a 2500 ms timer.
    if (options->duration > 0)
        QTimer::singleShot(static_cast<int>(options->duration * 1000), &app,
                           &QCoreApplication::quit);
    return app.exec();
}
