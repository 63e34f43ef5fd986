/*
 * Parses the command line and prints usage for help. Otherwise it hands RunWizardProgram a factory
 * that builds the main window from the FTP settings, the package folder and the settings file. The
 * window is shown maximised, shown minimised when unattended, or not shown when pictures are asked
 * for; in that case each window is saved as a PNG and the event loop is told to quit. A failed
 * picture takes precedence over the wizard's exit code.
 */
#include "loader/loader_app.h"

#include "loader/command_line.h"
#include "loader/form_main.h"
#include "loader/form_notices.h"
#include "loader/form_unpack.h"
#include "loader/loader_texts.h"
#include "wizard/form_ftp.h"
#include "wizard/unattended_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>

#include <cstdio>

namespace {

// --screenshot DIR: a picture of each window of the flow, and the end.
int SavePictures(loader::TFormMain& main, const QString& folder)
{
    // Sample versions, so the success picture shows both rows filled.
    main.FormSuccess().SetVersions(QStringLiteral("4.12"), QStringLiteral("4.20"));
    const struct {
        QWidget* window;
        const char* name;
    } windows[] = {
        {&main.FormWelcome(), "welcome"},        {&main.FormFtp(), "transfer"},
        {&main.FormPowerCycle(), "power-cycle"}, {&main.FormUnpack(), "unpack"},
        {&main.FormSuccess(), "success"},
    };
    int failed = 0;
    // The folder is created first, because saving into a missing folder fails.
    QDir().mkpath(folder);
    for (const auto& w : windows) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(w.name) + ".png");
        if (!w.window->grab().save(file)) {
            std::fprintf(stderr, "loader: cannot save the picture %s\n", qPrintable(file));
            ++failed;
        }
    }
    // One failed window is enough for exit code 1, and every window is still tried.
    return failed == 0 ? 0 : 1;
}

} // namespace

int RunLoader(int argc, char** argv)
{
    QStringList arguments;
    // Starts at 1 to skip argv[0], the program path.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LoaderCommandLine commandLine = ParseLoaderCommandLine(arguments);
    if (commandLine.help) {
        std::fputs(qPrintable(LoaderUsage()), stdout);
        return kLoaderOk;
    }

    WizardProgram program;
    program.applicationName = QStringLiteral("loader");
    program.title = QString::fromLatin1(LoaderTexts::kApplicationTitle);
    // Taking pictures also counts as an unattended run.
    program.unattended = commandLine.unattended || !commandLine.screenshotDir.isEmpty();
    int pictures = 0;
    const int exitCode = RunWizardProgram(argc, argv, program, [&] {
        // The package lies beside the program unless told otherwise; the
        // product names are in the program's settings file beside it.
        const QString programFolder = QCoreApplication::applicationDirPath();
        // For a program file named loader.exe this gives loader.ini in the same folder, because
        // completeBaseName drops only the last suffix.
        const QString settingsFile =
            QDir(programFolder)
                .filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                          QStringLiteral(".ini"));
        auto main = std::make_unique<loader::TFormMain>(
            commandLine, LoadFtpSettings(QStringLiteral("loader")),
            commandLine.packageDir.isEmpty() ? programFolder : commandLine.packageDir,
            settingsFile);
        if (!commandLine.screenshotDir.isEmpty()) {
            pictures = SavePictures(*main, commandLine.screenshotDir);
            // Queued, so the quit runs once the wizard's event loop is running rather than before
            // it starts.
            QMetaObject::invokeMethod(
                main.get(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        } else if (commandLine.unattended) {
            main->showMinimized();
        } else {
            main->showMaximized();
        }
        return std::unique_ptr<TWizardWindow>(std::move(main));
    });
    // Any picture failure returns 1, whatever the wizard returned.
    return pictures != 0 ? pictures : exitCode;
}
