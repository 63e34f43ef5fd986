#include "zel_config_app.h"

#include "command_line.h"
#include "config_texts.h"
#include "form_connect.h"
#include "form_main.h"
#include "form_welcome.h"
#include "ftp_settings.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <cstdio>

namespace {

// --screenshot: the welcome and selection windows are answered with their
// default buttons (the first ZEL heard on the display port), the filled
// editor is saved as a picture and the tool ends.
void WalkForScreenshot(TFormMain& main, const QString& file, bool& saved)
{
    main.SetModalRunner([](QDialog& dialog) {
        if (auto* connect = qobject_cast<TFormConnect*>(&dialog)) {
            dialog.open();
            QDeadlineTimer deadline(30000);
            while (connect->ZelCount() == 0 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            if (connect->ZelCount() == 0) {
                std::fprintf(stderr, "ZelConfig: no ZEL heard on the display port\n");
                dialog.reject();
            } else {
                dialog.accept();
            }
            return dialog.result();
        }
        if (qobject_cast<TFormWelcome*>(&dialog)) {
            dialog.open();
            dialog.accept();
            return dialog.result();
        }
        return dialog.exec();
    });
    QObject::connect(&main, &TFormMain::editorFilled, &main, [&main, file, &saved] {
        saved = main.grab().save(file);
        if (!saved)
            std::fprintf(stderr, "ZelConfig: cannot save the picture %s\n", qPrintable(file));
        main.close();
    });
}

} // namespace

int RunZelConfig(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ToolCommandLine commandLine = ParseToolCommandLine(arguments);
    if (commandLine.error != kExitOk) {
        std::fprintf(stderr, "ZelConfig: %s\n%s", qPrintable(commandLine.errorText),
                     qPrintable(ToolUsage()));
        return commandLine.error;
    }

#ifdef Q_OS_LINUX
    // An unattended run shows nothing that needs a screen; it also runs
    // where there is none (a service, a remote shell).
    if (commandLine.unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    // The toolkit sees none of the tool's arguments: they are all ours.
    static int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("ZelConfig"));
    QApplication::setOrganizationName(QStringLiteral("Ostrevik"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ConfigTexts::kApplicationTitle));
    // The tool ends when its flow says so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    TFormMain main(commandLine, LoadFtpSettings());
    QObject::connect(&main, &TFormMain::toolEnded, &application,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    bool saved = false;
    if (!commandLine.screenshot.isEmpty())
        WalkForScreenshot(main, commandLine.screenshot, saved);
    if (!commandLine.unattended)
        main.show();
    const int exitCode = QApplication::exec();
    return commandLine.screenshot.isEmpty() || saved ? exitCode : 1;
}
