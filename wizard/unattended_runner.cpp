/*
 * Builds the Qt application for a wizard program, creates its main window and runs the event loop
 * until the window emits toolEnded, returning that code. On Linux, an unattended run with no
 * display set uses the offscreen platform.
 */
#include "wizard/unattended_runner.h"

#include "wizard/wizard_window.h"

#include <QApplication>

int RunWizardProgram(int argc, char** argv, const WizardProgram& program,
                     const std::function<std::unique_ptr<TWizardWindow>()>& start)
{
    (void)argc;
#ifdef Q_OS_LINUX
    if (program.unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    // Static because QApplication keeps a reference to it; the count 1 passes only argv[0] to Qt.
    static int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(program.applicationName);
    QApplication::setOrganizationName(QStringLiteral("Ostrevik"));
    QApplication::setApplicationDisplayName(program.title);
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<TWizardWindow> main = start();
    QObject::connect(main.get(), &TWizardWindow::toolEnded, &application,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    const int exitCode = QApplication::exec();
    main.reset();
    return exitCode;
}
