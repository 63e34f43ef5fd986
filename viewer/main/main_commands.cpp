// The main window's commands to ZEL, its configuration files and the rules
// that enable its menu items when a menu opens.
#include "about_box.h"
#include "file_dialog.h"
#include "form_main.h"
#include "form_save_settings.h"
#include "main_window_services.h"
#include "message_box.h"
#include "message_log_sink.h"
#include "messages.h"
#include "nvm_file.h"
#include "socket_control.h"
#include "string_table.h"
#include "viewer_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryFile>
#include <QToolButton>

#include <filesystem>
#include <system_error>

namespace {

// Each command to ZEL builds one numbered message, sets its control field and passes it to
// _control->SendCommand. The commands that reset or stop something first need a Yes from Confirm.
// Mode and restart commands also set state that the rest of the window reads: _acknowledgeSkip,
// kStateWaiting through SetState, or _shutdownRequested. The configuration items open a file
// dialog in Options().dataDir, store the chosen folder back there, and pass paths through
// LocalPath before the NVM reader or writer gets them. The three handlers at the end recompute
// enabled and checked states from IsConnected and the save progress window.
constexpr char kSaveFilter[] = "ZEL Config files (*.nvm);;All files (*.*)";
// Both spellings of the extension, as a case-blind file system shows them.
constexpr char kLoadFilter[] = "ZEL Config files (*.nvm *.NVM);;All files (*.*)";

// Converts to native separators, then to the file system's 8-bit encoding with QFile::encodeName.
// This gives std::filesystem and the NVM functions the same bytes that Qt would use for that path.
std::string LocalPath(const QString& path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

} // namespace

// ---------------------------------------------------------------- commands to ZEL

bool TFormMain::Confirm(unsigned stringId)
{
    // Returns true only when the answer is Yes in a topmost Yes/No box. The box text is
    // string-table entry stringId. Any other result from ShowMessageBox gives false.
    MessageBoxRequest request;
    request.owner = this;
    request.caption = _title;
    request.text = LoadStr(stringId);
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::YesNo;
    request.topmost = true;
    return ShowMessageBox(request) == kIdYes;
}

void TFormMain::StandbyClick()
{
    // Unlike Confirm, this box has fixed text and OK/Cancel buttons, so only kIdOk goes on to send
    // the mode.
    MessageBoxRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Confirm Action");
    request.text = QStringLiteral("Transition to Standby Mode - Are you sure? \nBe aware that ZEL "
                                  "will reset all navigation states.");
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::OkCancel;
    if (ShowMessageBox(request) != kIdOk)
        return; // the next mode report puts the buttons right
    // Message 50 is sent with only Navigation_mode set, here to 1. NavigateClick sends the same
    // message with 2.
    CMessage50 mode;
    mode.Navigation_mode.Set(1);
    _control->SendCommand(mode);
    // The acknowledgement and the echo that follow still carry the old mode.
    if (_control->IsConnected())
        _acknowledgeSkip = 2;
}

void TFormMain::NavigateClick()
{
    CMessage50 mode;
    mode.Navigation_mode.Set(2);
    _control->SendCommand(mode);
    // Same rule as StandbyClick: the skip count of 2 is set only while connected.
    if (_control->IsConnected())
        _acknowledgeSkip = 2;
}

// Shared by the four calibration items, which differ only in Calibration_control: Start 1, Stop 0,
// Suspend 2, Force 3. SendCommand's result is returned unchanged.
int TFormMain::SendCalibration(unsigned char control)
{
    CMessage58 calibration;
    calibration.Calibration_control.Set(control);
    return _control->SendCommand(calibration);
}

void TFormMain::CalibrationStart1Click()
{
    SendCalibration(1);
}

void TFormMain::CalibrationStop1Click()
{
    SendCalibration(0);
}

void TFormMain::CalibrationForce1Click()
{
    SendCalibration(3);
}

void TFormMain::CalibrationSuspend1Click()
{
    SendCalibration(2);
}

int TFormMain::SendSaveControl(unsigned char control)
{
    // Message 54's Control value selects the action: Save Settings sends 1, User Settings 2,
    // Factory Default 3.
    CMessage54 save;
    save.Control.Set(control);
    return _control->SendCommand(save);
}

void TFormMain::SaveSettings1Click()
{
    // While disconnected nothing is sent, so the progress window never opens without a command
    // having gone out.
    if (!_control->IsConnected())
        return;
    SendSaveControl(1);
    // SaveSettingsWindow may return null; the command is then sent with no progress window. While
    // the window is visible, Settings1Click keeps Save and Restore disabled.
    if (TFormSaveSettings* progress = SaveSettingsWindow()) {
        progress->show();
        progress->raise();
    }
}

void TFormMain::UserSettings1Click()
{
    SendSaveControl(2);
}

void TFormMain::FactoryDefault1Click()
{
    SendSaveControl(3);
}

void TFormMain::ConfigureGNSS1Click()
{
    CMessage91 gnss;
    gnss.Control.Set(0);
    _control->SendCommand(gnss);
}

void TFormMain::ResetGNSS1Click()
{
    // Configure sends message 91 with Control 0 at once. Reset sends Control 1 only after
    // confirmation with string 12026.
    if (!Confirm(12026))
        return;
    CMessage91 gnss;
    gnss.Control.Set(1);
    _control->SendCommand(gnss);
}

// Common path for Reset DAHS (100), Reset (101) and Shutdown (102). Only a positive SendCommand
// result changes the state. Zero or negative is just passed back, so Shutdown1Click then leaves
// _shutdownRequested unset.
int TFormMain::SendControl90(unsigned short control)
{
    CMessage90 command;
    command.Control.Set(control);
    const int sent = _control->SendCommand(command);
    // ZEL restarts or stops: its data pauses until it is back.
    if (sent > 0)
        SetState(kStateWaiting);
    return sent;
}

void TFormMain::ResetDAHS1Click()
{
    if (Confirm(12018))
        SendControl90(100);
}

void TFormMain::Reset1Click()
{
    if (Confirm(12019))
        SendControl90(101);
}

void TFormMain::Shutdown1Click()
{
    if (!Confirm(12020))
        return;
    // The summary window holds the IMU status once ZEL was told to shut down.
    if (SendControl90(102) > 0)
        _shutdownRequested = true;
}

void TFormMain::HandleBase(int base)
{
    // Finds the output port window by its catalogue name. If WindowOf returns nothing, or the
    // window does not implement IBaseModemHandler, the cast gives null and the base is not
    // handled.
    auto* ports = dynamic_cast<IBaseModemHandler*>(WindowOf(QString::fromLatin1(kFormOutputPort)));
    if (ports)
        ports->HandleBase(base, BasePort(base));
}

// ---------------------------------------------------------------- the main window's own

void TFormMain::SaveMessageLog1Click()
{
    // MessageLog may be null; the item then does nothing.
    if (IMessageLog* log = MessageLog())
        log->Save_message_log();
}

void TFormMain::Exit1Click()
{
    close();
}

void TFormMain::Connect1Click()
{
    // SetConnectDown runs before ConnectAction(true). Tools1Click later copies ToolButtonConnect's
    // checked state back onto this item.
    SetConnectDown();
    ConnectAction(true);
}

void TFormMain::Monitor1Click()
{
    SetMonitorDown();
    MonitorAction(true);
}

void TFormMain::About1Click()
{
    TAboutBox about(this);
    about.exec();
}

// ---------------------------------------------------------------- configuration files

void TFormMain::SaveZelConfig1Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = this;
    request.directory = Options().dataDir;
    request.filter = QLatin1String(kSaveFilter);
    request.defaultSuffix = QStringLiteral("zel");
    request.confirmOverwrite = true;
    const QString path = RunFileDialog(request);
    // An empty path ends the command before dataDir or any file changes.
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // The next save or load dialog starts in the folder of the chosen file.
    Options().dataDir = chosen.absolutePath();

    // Written beside the chosen file and moved over it only when complete,
    // so a failed save leaves an earlier file as it was.
    QTemporaryFile scratch(chosen.absolutePath() + QStringLiteral("/.zel_config_XXXXXX"));
    // open() creates the unique scratch name from the XXXXXX template. The file is closed at once
    // so that SaveNvmFile can write it by path.
    bool saved = scratch.open();
    if (saved) {
        scratch.close();
        saved = SaveNvmFile(Messages(), LocalPath(scratch.fileName()));
    }
    if (saved) {
        std::error_code error;
        // The scratch file is in the target's folder, so rename replaces the target in place. The
        // error_code form makes a failure fall through to the message box instead of throwing.
        std::filesystem::rename(std::filesystem::path(LocalPath(scratch.fileName())),
                                std::filesystem::path(LocalPath(chosen.absoluteFilePath())), error);
        saved = !error;
        if (saved) {
            // Auto-removal is turned off only after a successful rename. On every failure path the
            // QTemporaryFile destructor deletes the scratch file. The permissions are widened
            // because a QTemporaryFile is created readable and writable by its owner only.
            scratch.setAutoRemove(false);
            QFile::setPermissions(chosen.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ReadGroup |
                                                                 QFile::ReadOther);
        }
    }
    // A failure to open, write or rename gives the same box, which names the chosen file and not
    // the scratch file.
    if (saved)
        return;
    MessageBoxRequest box;
    box.owner = this;
    box.caption = _title + QStringLiteral(" Error");
    box.text = tr("Cannot write %1.").arg(QDir::toNativeSeparators(chosen.absoluteFilePath()));
    box.icon = BoxIcon::Error;
    ShowMessageBox(box);
}

void TFormMain::LoadZelConfig1Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = this;
    request.directory = Options().dataDir;
    request.filter = QLatin1String(kLoadFilter);
    request.existingOnly = true;
    const QString path = RunFileDialog(request);
    if (path.isEmpty())
        return;
    Options().dataDir = QFileInfo(path).absolutePath();

    // LoadNvmFile gets a sender built on the control port. Each text passed to the callback is
    // shown at once in its own warning box.
    ControlPortSender sender(*_control);
    const Nvm_load_report report =
        LoadNvmFile(LocalPath(path), sender, [this](const std::string& text) {
            MessageBoxRequest box;
            box.owner = this;
            box.caption = _title;
            box.text = QString::fromStdString(text);
            box.icon = BoxIcon::Warning;
            ShowMessageBox(box);
        });
    // Only a file that could not be opened gives the error box. A file that opened counts as done
    // here, even if warnings were shown.
    if (report.opened)
        return;
    MessageBoxRequest box;
    box.owner = this;
    box.caption = _title + QStringLiteral(" Error");
    box.text = tr("Cannot read %1.").arg(QDir::toNativeSeparators(path));
    box.icon = BoxIcon::Error;
    ShowMessageBox(box);
}

// ---------------------------------------------------------------- menu state

void TFormMain::File1Click()
{
    // Loading needs the control port, so it is enabled only while connected. Saving writes
    // Messages() and stays enabled.
    LoadZelConfig1->setEnabled(_control->IsConnected());
}

void TFormMain::Settings1Click()
{
    const bool connected = _control->IsConnected();
    Standby1->setEnabled(connected);
    Navigate1->setEnabled(connected);
    DahsCalibrationControl1->menuAction()->setEnabled(connected);
    // A null window counts as not saving. While the progress window is visible, Save and Restore
    // stay disabled so that a second save cannot start.
    const TFormSaveSettings* progress = SaveSettingsWindow();
    const bool saving = progress && progress->isVisible();
    SaveSettings1->setEnabled(connected && !saving);
    RestoreSettings1->menuAction()->setEnabled(connected && !saving);
}

void TFormMain::Tools1Click()
{
    // The tool buttons can be toggled without the menu, so their checked state is copied here each
    // time the menu opens.
    Connect1->setChecked(ToolButtonConnect->isChecked());
    Monitor1->setChecked(ToolButtonMonitor->isChecked());
    const bool connected = _control->IsConnected();
    // All five commands to ZEL are enabled only while connected.
    for (QAction* item : {ResetDAHS1, Reset1, Shutdown1, ConfigureGNSS1, ResetGNSS1})
        item->setEnabled(connected);
}
