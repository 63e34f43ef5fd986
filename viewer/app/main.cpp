// VY_ZELView: the viewer and controller of ZEL.
#include "version.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_automation.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

#include <memory>

int main(int argc, char* argv[])
{
    // Without quitting on the last window, the application ends only through the main window's
    // closed signal.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VY-ZELView"));
    QApplication::setApplicationDisplayName(QStringLiteral("VY-ZELView"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProductVersion));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Viewer and controller of ZEL. Listens to ZEL's display port (UDP 5600) "
                       "and takes control on its control port (TCP 5601). The environment "
                       "variable ZEL_PORT_OFFSET is added to every ZEL port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window to FILE (PNG) before quitting; "
                       "with --quit-after, taken at the end of that time."),
        QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(
        QStringLiteral("quit-after"),
        QStringLiteral("Close the viewer after SECONDS, without questions (as when the "
                       "desktop session ends)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption connectOption(
        QStringLiteral("connect"),
        QStringLiteral("Take control of the first ZEL heard (as the Connect button does)."));
    const QCommandLineOption listWindows(
        QStringLiteral("list-windows"),
        QStringLiteral("Print every window of the viewer, one a line: NAME, \"built\" or \"not "
                       "built\", CAPTION, separated by tabs; then quit."));
    parser.addOptions({screenshot, quitAfter, connectOption, listWindows});
    ViewerAutomation automation;
    automation.AddOptions(parser);
    // QCommandLineParser::process exits by itself for --help, --version or an unknown option.
    parser.process(app);
    // Bad automation options end with code 2, the same code as a bad --quit-after.
    if (!automation.ReadOptions(parser))
        return 2;

    double quitSeconds = 0;
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        // "0", "-1" and "abc" are rejected; "1.5" becomes a 1500 ms timer below.
        quitSeconds = parser.value(quitAfter).toDouble(&ok);
        if (!ok || quitSeconds <= 0) {
            QTextStream(stderr) << "VY_ZELView: --quit-after needs a number of seconds above 0\n";
            return 2;
        }
    }
    // Empty when the option is not set, which makes takeScreenshot skip the file.
    const QString screenshotFile = parser.value(screenshot);

    // The registries, options and window list live until every window is gone.
    auto context = std::make_unique<ViewerContext>();
    WindowRegistry registry;
    RegisterViewerWindows(registry);
    // Listing happens before any window is built and ends with code 0.
    if (parser.isSet(listWindows)) {
        QTextStream(stdout) << WindowListing(registry);
        return 0;
    }

    // Deleted by hand after the event loop; the poll timer below is its child and goes with it.
    auto* mainWindow = new TFormZelVy(*context, registry);
    mainWindow->CreateStartupWindows();
    QObject::connect(mainWindow, &TFormMain::closed, &app, &QCoreApplication::quit);
    mainWindow->show();

    if (parser.isSet(connectOption)) {
        // Once a ZEL has been heard and selected, take control once.
        auto* poll = new QTimer(mainWindow);
        // Polls every 200 ms until an address is known, then stops before connecting, so
        // ConnectAction runs once.
        QObject::connect(poll, &QTimer::timeout, mainWindow, [mainWindow, poll] {
            if (mainWindow->Addresses().isEmpty())
                return;
            poll->stop();
            mainWindow->ConnectAction(false);
        });
        poll->start(200);
    }

    // The pictures are taken once: at the end of --quit-after, when a script
    // ends the viewer, or else when the viewer has closed.
    bool picturesTaken = false;
    // picturesTaken is captured by reference and outlives the lambda's last call after the event
    // loop.
    const auto takeScreenshot = [mainWindow, screenshotFile, &automation, &picturesTaken] {
        if (picturesTaken)
            return;
        picturesTaken = true;
        automation.SavePictures(*mainWindow);
        if (screenshotFile.isEmpty())
            return;
        // QPixmap::save picks the format from the file's suffix.
        if (!mainWindow->grab().save(screenshotFile))
            QTextStream(stderr) << "VY_ZELView: cannot write " << screenshotFile << "\n";
    };
    QObject::connect(&automation, &ViewerAutomation::endRequested, mainWindow,
                     [mainWindow, takeScreenshot] {
                         takeScreenshot();
                         mainWindow->EndSession();
                     });
    automation.Start(*mainWindow);
    if (quitSeconds > 0) {
        // Seconds become whole milliseconds: 0.0005 s gives a 0 ms timer that fires on the loop's
        // next pass.
        QTimer::singleShot(static_cast<int>(quitSeconds * 1000), mainWindow,
                           [mainWindow, takeScreenshot] {
                               takeScreenshot();
                               mainWindow->EndSession();
                           });
    }

    const int result = app.exec();
    // Covers an exit by any other path; the flag stops a second picture.
    takeScreenshot();
    delete mainWindow;
    // Runs after the main window is deleted, so the remaining windows go before context.
    context->windows.DestroyAll();
    // The automation decides the final exit code from the event loop's result.
    return automation.ExitCode(result);
}
