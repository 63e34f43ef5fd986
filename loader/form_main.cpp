/*
 * Runs the loader's upload wizard as numbered steps, each posting the next: welcome and package
 * search, reaching ZEL, uploading, watching the unpack, then reading the version again to verify
 * it. One datagram socket bound to the display port is shared, and Route decides which window gets
 * its read events. The FTP window's transfer object serves every connection and download.
 * Unattended runs skip the questions, send their texts to Complain or EndTool and end with a
 * LoaderExitCode.
 */
#include "loader/form_main.h"

#include "ca_socket.h"
#include "loader/form_connect.h"
#include "loader/form_notices.h"
#include "loader/form_unpack.h"
#include "loader/loader_texts.h"
#include "loader/software_version.h"
#include "message_box.h"
#include "message_numbers.h"
#include "string_table.h"
#include "wizard/form_ftp.h"
#include "zel_ports.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QTemporaryFile>
#include <QTimer>

namespace loader {

using namespace LoaderTexts;
using loader_messages::WM_DISCOVERY_READ;
using loader_messages::WM_WIZARD_STEP;

namespace {

// String table ids passed to LoadStr: the failure text while the version file is read, and the
// version shown when it cannot be read.
constexpr unsigned kInstalledVersionRead = 24013;
constexpr unsigned kVersionUnknown = 24016;

// The hourglass while ZEL is reached; gone again on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QPixmap Banner()
{
    QPixmap banner(480, 96);
    banner.fill(QColor(0, 0, 128));
    QPainter painter(&banner);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(banner.rect(), Qt::AlignCenter, QString::fromLatin1(kApplicationTitle));
    return banner;
}

} // namespace

TFormMain::TFormMain(const LoaderCommandLine& commandLine, FtpSettings settings,
                     const QString& packageFolder, const QString& settingsFile, QWidget* parent)
    : TWizardWindow(WM_WIZARD_STEP, QStringLiteral("loader"), commandLine.unattended, parent),
      _commandLine(commandLine), _packageFolder(packageFolder), _settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(!Unattended());
    _banner = new QLabel(this);
    _banner->setObjectName(QStringLiteral("Image1"));
    _banner->setPixmap(Banner());
    _banner->adjustSize();

    // The other windows, in the order the loader has always made them.
    _formConnect = std::make_unique<TFormConnect>(this);
    _formFtp = std::make_unique<TFormFtp>(std::make_unique<FtpTransfer>(std::move(settings)), this);
    _formFtp->SetWarningSink(
        [this](QWidget* owner, const QString& text) { ShowFtpWarning(owner, text); });
    _formNoChange = std::make_unique<TFormNoChange>(this);
    _formPowerCheck = std::make_unique<TFormPowerCheck>(this);
    _formPowerCycle = std::make_unique<TFormPowerCycle>(this);
    _formSuccess = std::make_unique<TFormSuccess>(this);
    _formSystemLed = std::make_unique<TFormSystemLed>(this);
    // TFormUnpack receives the system LED and power check windows by reference, so both must exist
    // before it is made.
    _formUnpack = std::make_unique<TFormUnpack>(*_formSystemLed, *_formPowerCheck, this);
    _formUnpackTimeout = std::make_unique<TFormUnpackTimeout>(this);
    _formWelcome = std::make_unique<TFormWelcome>(this);
}

TFormMain::~TFormMain()
{
    // The transfer's worker reports to its window; it ends first.
    _formFtp.reset();
    if (_monitor) {
        // The socket is told to select no events for this window before it closes.
        _monitor->SelectEvents(this, 0, 0);
        _monitor->Close();
    }
}

void TFormMain::paintEvent(QPaintEvent* event)
{
    // Unattended, the main window paints nothing.
    if (!Unattended())
        TWizardWindow::paintEvent(event);
}

void TFormMain::showEvent(QShowEvent* event)
{
    TWizardWindow::showEvent(event);
    _banner->move((width() - _banner->width()) / 2, 0);
    // The monitor doubles as a first-show flag: a later show neither rebinds the socket nor
    // restarts at step 0.
    if (_monitor)
        return;
    CreateMonitor();
    PostStep(0);
}

void TFormMain::CreateMonitor()
{
    _monitor = std::make_unique<CA_socket>();
    // Create and Bind both report success as 0. If either fails, both listening windows get a null
    // socket and _monitorBound stays false.
    _monitorBound = _monitor->Create(kSockDgram) == 0;
    if (_monitorBound) {
        _monitor->SetAddress(0, ZelPort(kZelDisplayPort));
        _monitorBound = _monitor->Bind() == 0;
    }
    _formConnect->SetSocket(_monitorBound ? _monitor.get() : nullptr);
    _formUnpack->SetSocket(_monitorBound ? _monitor.get() : nullptr);
}

void TFormMain::Route(QObject* window)
{
    // One window at a time hears the monitor: selecting again replaces.
    if (_monitorBound)
        _monitor->SelectEvents(window, WM_DISCOVERY_READ, kFdRead);
}

// Each posted step number lands here; an unknown number beeps, shows string 24004 and starts again
// at step 0.
void TFormMain::RunStep(int step)
{
    switch (step) {
    case 0:
        Step0();
        break;
    case 1:
        Step1();
        break;
    case 2:
        Step2();
        break;
    case 3:
        Step3();
        break;
    case 4:
        Step4();
        break;
    case 5:
        Step5();
        break;
    case 6:
        Step6();
        break;
    default:
        WarningBeep();
        Plain(LoadStr(24004));
        PostStep(0);
        break;
    }
}

void TFormMain::Plain(const QString& text)
{
    // Unattended, the text goes to Complain instead of a box that nobody would answer.
    if (Unattended()) {
        Complain(text);
        return;
    }
    MessageBoxRequest request;
    request.owner = this;
    request.text = text;
    ShowMessageBox(request);
}

void TFormMain::ShowFtpWarning(QWidget* owner, const QString& text)
{
    // _quietFtp silences these warnings while Step4 retries connections that may fail for a while.
    if (_quietFtp)
        return;
    if (Unattended()) {
        Complain(text);
        return;
    }
    // An arrow cursor overrides any wait cursor while the box is up; a null or hidden owner falls
    // back to the main window.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    MessageBoxRequest request;
    request.owner = owner && owner->isVisible() ? owner : this;
    request.text = text;
    request.icon = BoxIcon::Warning;
    ShowMessageBox(request);
    QApplication::restoreOverrideCursor();
}

void TFormMain::Step0()
{
    // This is checked on every return to step 0, so the flag keeps the port warning to one
    // showing.
    if (!_monitorBound && !_monitorReported) {
        // Another program holds the port: said once, not left to a time-out.
        _monitorReported = true;
        Warn(QString::fromLatin1(kPortInUse).arg(ZelPort(kZelDisplayPort)));
    }
    // Declining the welcome ends the tool with kLoaderOk, not an error code.
    if (!Unattended() && RunModal(*_formWelcome) != QDialog::Accepted) {
        EndTool(kLoaderOk);
        return;
    }
    _package = FindPackage(_packageFolder, _settingsFile);
    if (!_package.Ok()) {
        // Unattended, no box waits for an answer: the text and the reason
        // go to the error output.
        if (Unattended()) {
            EndTool(kLoaderUnreachable, LoadStr(24000) + u' ' + _package.error);
        } else {
            Plain(LoadStr(24000) + QStringLiteral("\n\n") + _package.error);
            EndTool(kLoaderUnreachable);
        }
        return;
    }
    _formUnpack->SetKz(_package.IsKz());
    _formUnpackTimeout->SetKz(_package.IsKz());
    PostStep(1);
}

void TFormMain::Step1()
{
    Route(_formConnect.get());
    if (!Unattended() && RunModal(*_formConnect) != QDialog::Accepted) {
        EndTool(kLoaderOk);
        return;
    }
    // Unattended runs take the address only from the command line; an empty one ends with
    // kLoaderUnreachable before any FTP attempt.
    _address = Unattended() ? _commandLine.address : _formConnect->Address();
    if (Unattended() && _address.isEmpty()) {
        EndTool(kLoaderUnreachable, QStringLiteral("no ZEL address: give one as -p<address>"));
        return;
    }
    FtpTransfer& ftp = _formFtp->Nmftp1();
    bool connected = false;
    {
        WaitCursor cursor;
        connected = ftp.ConnectTo(_address);
    }
    if (!connected) {
        if (Unattended()) {
            EndTool(kLoaderUnreachable,
                    QStringLiteral("cannot reach ZEL at %1 by FTP").arg(_address));
        } else {
            // Attended, a failed connect warns and posts step 1 again, so the user can choose
            // another ZEL.
            Warn(LoadStr(24002));
            PostStep(1);
        }
        return;
    }
    // The result is ignored: an installed version that cannot be read stays the unknown-version
    // text, and step 4 compares against that.
    ReadVersion(_installedVersion);
    PostStep(2);
}

bool TFormMain::ReadVersion(QString& version)
{
    FtpTransfer& ftp = _formFtp->Nmftp1();
    // The failure text applies only while this download runs and is cleared before returning.
    ftp.SetFailureText(LoadStr(kInstalledVersionRead));
    version = LoadStr(kVersionUnknown);
    // A name of its own each time: two loaders never share one.
    const QString name = LoadStr(24007);
    // For a name "ver.txt" the template is "ver-XXXXXX.txt", first in the temporary folder and
    // otherwise in the current folder.
    const QString pattern =
        QFileInfo(name).completeBaseName() + QStringLiteral("-XXXXXX.") + QFileInfo(name).suffix();
    QTemporaryFile local(QDir::temp().filePath(pattern));
    if (!local.open()) {
        local.setFileTemplate(pattern); // the current folder
        local.open();
    }
    // Closed at once because only its unique name is needed; QTemporaryFile removes the file when
    // local goes out of scope.
    local.close();
    bool read = false;
    if (ftp.Download(LoadStr(24009) + LoadStr(24008), local.fileName(), 64 * 1024)) {
        QFile file(local.fileName());
        if (file.open(QIODevice::ReadOnly)) {
            // Only the first 260 bytes go to SoftwareVersionOf; true is returned only when the
            // download succeeded and the file opened.
            version = SoftwareVersionOf(file.read(260));
            read = true;
        }
    }
    ftp.SetFailureText(QString());
    return read;
}

void TFormMain::Step2()
{
    // From here on the unpack window hears the monitor, and SetTarget tells it whose datagrams to
    // recognise.
    Route(_formUnpack.get());
    // A host name resolves like an address: the target's datagrams are
    // recognised either way.
    _formUnpack->SetTarget(CA_socket::ResolveAddress(_address.toLatin1().constData()));

    QList<FtpTransfer::Upload> uploads;
    // files and remoteNames are paired by index, so the package must give both lists the same
    // length.
    for (qsizetype i = 0; i < _package.files.size(); ++i)
        uploads.append({_package.files[i], _package.remoteNames[i]});
    FtpTransfer::CommitPolicy policy;
    policy.kind = FtpTransfer::CommitPolicy::kRenameWhenAllUp;
    policy.suffix = QStringLiteral("ok");
    policy.mode = FtpClient::Mode::Binary;
    FtpTransfer& ftp = _formFtp->Nmftp1();
    ftp.SetHost(_address);
    ftp.SetUploads(uploads, policy);

    ftp.SetFailureText(LoadStr(24011));
    const int result = _formFtp->ShowModal();
    ftp.SetFailureText(QString());
    // Waits for the transfer's worker to finish before the result is acted on, even though the
    // modal window has already closed.
    ftp.WaitForWorker();

    // Unattended success ends here without the power cycle or verification. Attended, a cancel
    // goes to step 6 and any other failure to step 5.
    if (result == FtpTransfer::kResultOk) {
        if (Unattended())
            EndTool(kLoaderOk);
        else
            PostStep(3);
    } else if (Unattended()) {
        EndTool(kLoaderUploadFailed, result == FtpTransfer::kResultCancel
                                         ? QStringLiteral("the upload was cancelled")
                                         : QStringLiteral("the upload failed"));
    } else {
        PostStep(result == FtpTransfer::kResultCancel ? 6 : 5);
    }
}

void TFormMain::Step3()
{
    // The power cycle window's answer is ignored. Without a bound monitor the unpack cannot be
    // watched, so the tool warns and ends with kLoaderOk.
    RunModal(*_formPowerCycle);
    if (!_monitorBound) {
        Warn(QString::fromLatin1(kPortInUse).arg(ZelPort(kZelDisplayPort)));
        EndTool(kLoaderOk);
        return;
    }
    const int result = RunModal(*_formUnpack);
    if (result == QDialog::Accepted) {
        PostStep(4);
        return;
    }
    // Accepted moves on to verification and Rejected ends at once; any other result shows the
    // unpack time-out window first.
    if (result != QDialog::Rejected)
        RunModal(*_formUnpackTimeout);
    EndTool(kLoaderOk);
}

void TFormMain::Step4()
{
    FtpTransfer& ftp = _formFtp->Nmftp1();
    _newVersion = LoadStr(kVersionUnknown);
    // ZEL's FTP server may come up some time after its display port: the
    // version is read again for a while before the loader gives up.
    bool read = false;
    // Each try connects, reads the version and disconnects with FTP warnings silenced. Failed
    // tries repeat every 2000 ms until _verifyPatience has passed.
    QDeadlineTimer patience(_verifyPatience);
    for (;;) {
        {
            WaitCursor cursor;
            _quietFtp = true;
            if (ftp.ConnectTo(_address)) {
                read = ReadVersion(_newVersion);
                ftp.Disconnect();
            }
            _quietFtp = false;
        }
        if (read || patience.hasExpired())
            break;
        QEventLoop pause;
        QTimer::singleShot(2000, &pause, &QEventLoop::quit);
        pause.exec();
        // The pause runs a nested event loop in which the tool may have ended; if it has, nothing
        // more is done.
        if (Ended())
            return;
    }
    // An unverified upload still ends with kLoaderOk after the warning.
    if (!read) {
        Warn(QString::fromLatin1(kNotVerified));
        EndTool(kLoaderOk);
        return;
    }
    // Equal version texts choose the no-change window and different ones the success window. An
    // installed version that could not be read stays the unknown text, so it differs from a new
    // version that was read.
    TFormVersions& result = _installedVersion == _newVersion
                                ? static_cast<TFormVersions&>(*_formNoChange)
                                : static_cast<TFormVersions&>(*_formSuccess);
    result.SetVersions(_installedVersion, _newVersion);
    RunModal(result);
    EndTool(kLoaderOk);
}

void TFormMain::Step5()
{
    MessageBoxRequest request;
    request.owner = this;
    request.text = LoadStr(24003);
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::YesNo;
    // Yes uploads again from step 2; No, the default, ends with kLoaderOk.
    request.defaultButton = 2; // No
    if (ShowMessageBox(request) == kIdYes)
        PostStep(2);
    else
        EndTool(kLoaderOk);
}

void TFormMain::Step6()
{
    // A cancelled upload shows string 24006 and still ends with kLoaderOk.
    Plain(LoadStr(24006));
    EndTool(kLoaderOk);
}

} // namespace loader
