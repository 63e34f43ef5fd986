#include "simulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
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
    const auto options = ParseSimArguments(app.arguments().mid(1), &error, &help);
    if (help) {
        QTextStream(stdout) << SimUsage();
        return 0;
    }
    if (!options) {
        QTextStream(stderr) << error << Qt::endl;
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
    if (options->ftp && !options->quiet)
        for (int i = 0; i < simulator.UnitCount(); ++i)
            QTextStream(stdout) << QStringLiteral("zelsim: FTP server of %1 on port %2")
                                       .arg(simulator.Unit(i).Address().toString())
                                       .arg(simulator.FtpPort(i))
                                << Qt::endl;
    if (options->duration > 0)
        QTimer::singleShot(static_cast<int>(options->duration * 1000), &app,
                           &QCoreApplication::quit);
    return app.exec();
}
