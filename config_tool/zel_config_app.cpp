/*
 * Starts ZelConfig: parses argv into a tool command line, answers help with the usage on stdout
 * and a faulty command line with its error and the usage on stderr, then runs the main window
 * through RunWizardProgram. With --screenshot the modal windows are answered on their own and the
 * filled editor is saved as a picture; a failed save makes the exit code 1. Unattended runs never
 * show the main window.
 */
#include "zel_config_app.h"

#include "command_line.h"
#include "config_texts.h"
#include "form_connect.h"
#include "form_main.h"
#include "form_welcome.h"
#include "wizard/ftp_settings.h"
#include "wizard/unattended_runner.h"

#include <QCoreApplication>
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
            // Waits up to 30 s for a first ZEL, waking at least every 100 ms to check again.
            QDeadlineTimer deadline(30000);
            while (connect->ZelCount() == 0 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            if (connect->ZelCount() == 0) {
                std::fprintf(stderr, "ZelConfig: no ZEL heard on the display port\n");
                dialog.reject();
            } else {
                dialog.accept();
            }
            // open() starts no nested loop, so the accept or reject just made decides the dialog
            // and result() returns it.
            return dialog.result();
        }
        if (qobject_cast<TFormWelcome*>(&dialog)) {
            dialog.open();
            dialog.accept();
            return dialog.result();
        }
        // Every other dialog runs modally as usual.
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
    // argv[0], the program itself, is skipped.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ToolCommandLine commandLine = ParseToolCommandLine(arguments);
    if (commandLine.help) {
        std::fputs(qPrintable(ToolUsage()), stdout);
        return kExitOk;
    }
    if (commandLine.error != kExitOk) {
        std::fprintf(stderr, "ZelConfig: %s\n%s", qPrintable(commandLine.errorText),
                     qPrintable(ToolUsage()));
        return commandLine.error;
    }

    WizardProgram program;
    program.applicationName = QStringLiteral("ZelConfig");
    program.title = QString::fromLatin1(ConfigTexts::kApplicationTitle);
    program.unattended = commandLine.unattended;
    bool saved = false;
    const int exitCode = RunWizardProgram(argc, argv, program, [&] {
        auto main = std::make_unique<TFormMain>(commandLine, LoadFtpSettings());
        if (!commandLine.screenshot.isEmpty())
            WalkForScreenshot(*main, commandLine.screenshot, saved);
        if (!commandLine.unattended)
            main->show();
        return std::unique_ptr<TWizardWindow>(std::move(main));
    });
    // A requested picture that was not saved gives 1, whatever the wizard returned.
    return commandLine.screenshot.isEmpty() || saved ? exitCode : 1;
}
