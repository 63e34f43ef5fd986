#pragma once

#include "loader/command_line.h"
#include "loader/package.h"
#include "wizard/ftp_settings.h"
#include "wizard/wizard_window.h"

#include <memory>

class CA_socket;
class QLabel;
class TFormFtp;

namespace loader {

class TFormConnect;
class TFormNoChange;
class TFormPowerCheck;
class TFormPowerCycle;
class TFormSuccess;
class TFormSystemLed;
class TFormUnpack;
class TFormUnpackTimeout;
class TFormWelcome;

// The loader: its main window (a banner on white, maximised) and the flow
// of steps 0 to 6 that arrive as WM_WIZARD_STEP (2024): welcome and package,
// connect and read the installed version, upload, power cycle and unpack
// monitor, verify, retry, aborted. One display-port socket (the monitor)
// serves the selection of the ZEL and then the unpack monitor. With any
// argument the run is unattended up to the end of the upload and ends with
// an exit code (LoaderExitCode).
class TFormMain : public TWizardWindow
{
    Q_OBJECT

public:
    // The package folder and the settings file (product names).
    TFormMain(const LoaderCommandLine& commandLine, FtpSettings settings,
              const QString& packageFolder, const QString& settingsFile, QWidget* parent = nullptr);
    ~TFormMain() override;

    TFormConnect& FormConnect() { return *_formConnect; }
    TFormFtp& FormFtp() { return *_formFtp; }
    TFormNoChange& FormNoChange() { return *_formNoChange; }
    TFormPowerCheck& FormPowerCheck() { return *_formPowerCheck; }
    TFormPowerCycle& FormPowerCycle() { return *_formPowerCycle; }
    TFormSuccess& FormSuccess() { return *_formSuccess; }
    TFormSystemLed& FormSystemLed() { return *_formSystemLed; }
    TFormUnpack& FormUnpack() { return *_formUnpack; }
    TFormUnpackTimeout& FormUnpackTimeout() { return *_formUnpackTimeout; }
    TFormWelcome& FormWelcome() { return *_formWelcome; }

    const LoaderPackage& Package() const { return _package; }
    const QString& InstalledVersion() const { return _installedVersion; }
    const QString& NewVersion() const { return _newVersion; }
    bool MonitorBound() const { return _monitorBound; }
    // How long the new version is read again after the restart (ms).
    void SetVerifyPatience(int milliseconds) { _verifyPatience = milliseconds; }

protected:
    void RunStep(int step) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateMonitor();
    void Route(QObject* window);
    void Step0();
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void Step6();
    // Reads "software_ver.txt" into the version; false when it was not read.
    bool ReadVersion(QString& version);
    void Plain(const QString& text);
    void ShowFtpWarning(QWidget* owner, const QString& text);

    LoaderCommandLine _commandLine;
    QString _packageFolder;
    QString _settingsFile;
    LoaderPackage _package;
    QString _address;
    QString _installedVersion;
    QString _newVersion;
    std::unique_ptr<CA_socket> _monitor;
    bool _monitorBound = false;
    bool _monitorReported = false;
    bool _quietFtp = false;
    int _verifyPatience = 180000;
    QLabel* _banner = nullptr;

    std::unique_ptr<TFormConnect> _formConnect;
    std::unique_ptr<TFormFtp> _formFtp;
    std::unique_ptr<TFormNoChange> _formNoChange;
    std::unique_ptr<TFormPowerCheck> _formPowerCheck;
    std::unique_ptr<TFormPowerCycle> _formPowerCycle;
    std::unique_ptr<TFormSuccess> _formSuccess;
    std::unique_ptr<TFormSystemLed> _formSystemLed;
    std::unique_ptr<TFormUnpack> _formUnpack;
    std::unique_ptr<TFormUnpackTimeout> _formUnpackTimeout;
    std::unique_ptr<TFormWelcome> _formWelcome;
};

} // namespace loader
