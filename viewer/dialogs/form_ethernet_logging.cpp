/*
 * Logging-control dialogs that choose which groups ZEL sends on its data ports, at what rate, and
 * that can record those ports to a file. `TFormLoggingControl` holds the shared part: a check list
 * built from `_list`, a rate box rebuilt for the IMU type, preset and clear buttons, and file
 * controls that start and stop a `TFormDiskLogging` recorder. The `_filling` flag is raised around
 * every programmatic change, so only user edits reach `SelectionEdited`. `TFormEthernetLogging`
 * serves two real-time ports through tabs, each with its own saved state, message and recorder,
 * swapped by `SaveTab` and `LoadTab`. `TFormEthernetLogging2` serves the logging port with one
 * recorder and asks about missing required groups before sending.
 */
#include "form_ethernet_logging.h"

#include "data_port_groups.h"
#include "dialog_parts.h"
#include "file_dialog.h"
#include "form_disk_logging.h"
#include "main_window_services.h"
#include "message_box.h"
#include "message_numbers.h"
#include "radio_group.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "viewer_context.h"
#include "window_catalogue.h"
#include "zel_ports.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

namespace {

QString ErrorTitle()
{
    return ApplicationTitle(QStringLiteral(" Error"));
}

// Uses the warning icon under the error caption.
void Warn(QWidget* owner, const QString& text)
{
    ShowMessageBox(
        {.owner = owner, .caption = ErrorTitle(), .text = text, .icon = BoxIcon::Warning});
}

std::vector<unsigned short> GroupsIn(const CData_port_groups& message)
{
    std::vector<unsigned short> groups;
    // The reported count is clamped to `MAXIMUM_GROUPS`, so an oversized count never reads past
    // the group array; a count of 0 gives an empty list.
    const int used = std::min<int>(message.Number_of_groups_for_data.Get(),
                                   static_cast<int>(CData_port_groups::MAXIMUM_GROUPS));
    for (int i = 0; i < used; ++i)
        groups.push_back(message.Data_port_groups.Get_item(i).Get());
    return groups;
}

// Apply before ZEL reported the selection: the list would only hold what the
// dialog was left with, perhaps from another ZEL.
void WarnNotReported(QWidget* owner)
{
    ShowMessageBox({.owner = owner,
                    .caption = ApplicationTitle(QStringLiteral(" Warning")),
                    .text = QStringLiteral("ZEL has not reported these settings yet.\n"
                                           "Nothing was sent; try again when they show."),
                    .icon = BoxIcon::Warning});
}

} // namespace

// ---------------------------------------------------------------- shared part

TFormLoggingControl::TFormLoggingControl(ViewerContext& context, QWidget* owner, const char* name,
                                         bool withGimbal)
    : TFormZelSettings(context, owner), _list(withGimbal, context.options.systemMode)
{
    // Builds the widgets shared by both dialogs.
    NameWindow(*this, name);
    SetDesignClientSize(600, 420);

    groupSelect = new QListWidget(this);
    groupSelect->setObjectName(QStringLiteral("groupSelect"));
    groupSelect->setGeometry(12, 40, 300, 330);
    // Rows follow `_list` order, so row index equals list index for `ChecksOf`, `GroupsOf` and
    // `IndexOf`.
    for (const std::string& text : _list.Texts()) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), groupSelect);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // `itemChanged` also fires for programmatic `setCheckState` calls; `groupSelectClickCheck`
    // ignores those through `_filling`.
    connect(groupSelect, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { groupSelectClickCheck(item); });

    MakeLabel(this, tr("Group 1 Output Rate"), QRect(324, 40, 140, 22));
    outputRate = new QComboBox(this);
    outputRate->setObjectName(QStringLiteral("outputRate"));
    outputRate->setGeometry(464, 40, 120, 24);
    // `activated` fires only on a user choice; the `_filling` test is an extra guard.
    connect(outputRate, &QComboBox::activated, this, [this] {
        if (!_filling)
            SelectionEdited();
    });

    ButtonPosProc = new QPushButton(tr("Kavrel"), this);
    ButtonPosProc->setObjectName(QStringLiteral("ButtonPosProc"));
    ButtonPosProc->setGeometry(324, 76, 120, 26);
    connect(ButtonPosProc, &QPushButton::clicked, this, [this] { ButtonPosProcClick(); });
    ButtonDeselect = new QPushButton(tr("Deselect All"), this);
    ButtonDeselect->setObjectName(QStringLiteral("ButtonDeselect"));
    ButtonDeselect->setGeometry(464, 76, 120, 26);
    connect(ButtonDeselect, &QPushButton::clicked, this, [this] { ButtonDeselectClick(); });

    LogFileBox = new QGroupBox(tr("Log File"), this);
    LogFileBox->setObjectName(QStringLiteral("LogFileBox"));
    LogFileBox->setGeometry(324, 114, 260, 180);
    filename = new QLineEdit(QStringLiteral("Default"), LogFileBox);
    filename->setObjectName(QStringLiteral("filename"));
    filename->setGeometry(10, 22, 240, 24);
    openModeControl = new TRadioGroup(QString(), {tr("Append"), tr("Overwrite")}, LogFileBox);
    openModeControl->setObjectName(QStringLiteral("openModeControl"));
    openModeControl->setGeometry(10, 52, 130, 64);
    openModeControl->SetItemIndex(0);
    buttonBrowse = new QPushButton(tr("Browse"), LogFileBox);
    buttonBrowse->setObjectName(QStringLiteral("buttonBrowse"));
    buttonBrowse->setGeometry(150, 70, 100, 26);
    connect(buttonBrowse, &QPushButton::clicked, this, [this] { buttonBrowseClick(); });

    startLogging = new QPushButton(tr("Start Logging"), this);
    startLogging->setObjectName(QStringLiteral("startLogging"));
    startLogging->setGeometry(324, 304, 120, 26);
    stopLogging = new QPushButton(tr("Stop Logging"), this);
    stopLogging->setObjectName(QStringLiteral("stopLogging"));
    stopLogging->setGeometry(464, 304, 120, 26);
    stopLogging->setEnabled(false);
}

bool TFormLoggingControl::event(QEvent* e)
{
    // A window message handled by `DeliverWindowMessage` never reaches the base class event
    // handler.
    return DeliverWindowMessage(this, e) || TFormZelSettings::event(e);
}

bool TFormLoggingControl::HandleWindowMessage(unsigned message, WParam, LParam)
{
    // A closed log triggers `RecorderClosed`; a log error is consumed with no action; any other
    // message is left unhandled.
    if (message == WM_LOG_CLOSED) {
        RecorderClosed();
        return true;
    }
    return message == WM_LOG_ERROR;
}

void TFormLoggingControl::FormShow()
{
    TFormZelSettings::FormShow();
    // The IMU type may have changed while the window was hidden, so the rate choices are rebuilt
    // on every show.
    RebuildRates();
}

std::vector<bool> TFormLoggingControl::Checks() const
{
    // Holds one entry per row, in row order.
    std::vector<bool> checks(static_cast<size_t>(groupSelect->count()));
    for (int i = 0; i < groupSelect->count(); ++i)
        checks[static_cast<size_t>(i)] = groupSelect->item(i)->checkState() == Qt::Checked;
    return checks;
}

// Rows beyond the end of `checks` are unticked, so passing {} clears every row. The previous
// `_filling` value is restored rather than reset, so a nested call keeps its caller's guard.
void TFormLoggingControl::SetChecks(const std::vector<bool>& checks)
{
    const bool filling = _filling;
    _filling = true;
    for (int i = 0; i < groupSelect->count(); ++i) {
        const bool on = static_cast<size_t>(i) < checks.size() && checks[static_cast<size_t>(i)];
        groupSelect->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    _filling = filling;
}

int TFormLoggingControl::SelectedRate() const
{
    // The rate is parsed back from the shown text, so an appended unlisted rate reads back
    // correctly.
    return RateOfText(outputRate->currentText().toStdString());
}

void TFormLoggingControl::RebuildRates()
{
    const int imuType = Options().imuType;
    // `_ratesImuType` caches the type the box was built for; a negative value means it was never
    // built, which `SelectRate` tests.
    if (imuType == _ratesImuType)
        return;
    // The rate shown is kept across the rebuild (the first item only when
    // nothing was chosen yet).
    const int kept = outputRate->count() > 0 ? SelectedRate() : 0;
    _ratesImuType = imuType;
    const bool filling = _filling;
    _filling = true;
    outputRate->clear();
    for (const int hertz : LoggingRates(imuType))
        outputRate->addItem(QString::fromStdString(RateText(hertz)));
    _filling = filling;
    SelectRate(kept);
}

void TFormLoggingControl::SelectRate(int hertz)
{
    // Builds the rate list on first use, so the list is never empty here.
    if (_ratesImuType < 0)
        RebuildRates();
    const bool filling = _filling;
    _filling = true;
    // An item added for an earlier unlisted rate goes again.
    const auto offered = LoggingRates(_ratesImuType);
    // Example: three rates are offered and a fourth was appended earlier; that fourth item is
    // removed first, so at most one extra item ever exists.
    while (outputRate->count() > static_cast<int>(offered.size()))
        outputRate->removeItem(outputRate->count() - 1);
    // A rate of 0 or less selects the first offered rate.
    if (hertz <= 0) {
        outputRate->setCurrentIndex(0);
    } else {
        const QString text = QString::fromStdString(RateText(hertz));
        int index = outputRate->findText(text);
        // A rate ZEL reported that the list does not offer is added as the last item and selected.
        if (index < 0) {
            outputRate->addItem(text);
            index = outputRate->count() - 1;
        }
        outputRate->setCurrentIndex(index);
    }
    _filling = filling;
}

std::vector<bool> TFormLoggingControl::ChecksOf(const CData_port_groups& message) const
{
    return _list.ChecksOf(GroupsIn(message));
}

void TFormLoggingControl::BuildMessage(CData_port_groups& message, const CData_port_groups* echo,
                                       const std::vector<unsigned short>& groups, int rate)
{
    // When the echo is missing or stale, the message keeps its defaults, and only the groups and
    // rate are filled in.
    if (echo && JustReceived(echo))
        Copy_record(message, *echo);
    // Groups past `MAXIMUM_GROUPS` are dropped, and the count is set before the items are written.
    const size_t count = std::min<size_t>(groups.size(), CData_port_groups::MAXIMUM_GROUPS);
    message.Set_counts(static_cast<unsigned>(count));
    for (size_t i = 0; i < count; ++i)
        message.Data_port_groups.Get_item(static_cast<int>(i)).Set(groups[i]);
    message.Data_port_output_rate.Set(static_cast<unsigned short>(rate));
}

void TFormLoggingControl::groupSelectClickCheck(QListWidgetItem* item)
{
    if (_filling)
        return;
    const int index = groupSelect->row(item);
    // Handles the all-diagnostics row: when diagnostic items exist and its tick has really
    // changed, the other checks follow it. `SetChecks` raises `_filling`, so the resulting
    // `itemChanged` signals return early instead of recursing.
    if (index == _list.AllDiagnosticsIndex() && _list.HasDiagnosticItems()) {
        const bool checked = item->checkState() == Qt::Checked;
        if (checked != _allDiagnostics) {
            std::vector<bool> checks = Checks();
            _list.FollowAllDiagnostics(checks);
            SetChecks(checks);
        }
        // `_allDiagnostics` stores the row's last state, which lets the change test above tell a
        // real toggle from a repeated signal.
        _allDiagnostics = checked;
    } else if (index == _list.AllDiagnosticsIndex()) {
        _allDiagnostics = item->checkState() == Qt::Checked;
    }
    SelectionEdited();
}

void TFormLoggingControl::ButtonPosProcClick()
{
    // Selects the preset rate for the IMU type along with the preset groups; the all-diagnostics
    // state is cleared.
    SelectRate(KavrelPresetRate(Options().imuType));
    SetChecks(_list.PresetChecks());
    _allDiagnostics = false;
    SelectionEdited();
}

void TFormLoggingControl::ButtonDeselectClick()
{
    // Passing {} unticks every row.
    SetChecks({});
    _allDiagnostics = false;
    SelectionEdited();
}

void TFormLoggingControl::buttonBrowseClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = this;
    request.caption = tr("Log Data To");
    request.directory = Options().dataDir;
    request.filter = QStringLiteral("All files (*)");
    // Appending to an existing recording is the common case.
    request.confirmOverwrite = false;
    const QString path = RunFileDialog(request);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // Refuses a path whose folder does not exist or an existing file that cannot be written; the
    // file itself is not created here.
    if (!info.absoluteDir().exists() || (info.exists() && !info.isWritable())) {
        Warn(this, QStringLiteral("Can not open Log file!\nCheck file name and path."));
        return;
    }
    // The chosen folder is remembered in the options as the starting folder for the next browse.
    Options().dataDir = info.absolutePath();
    filename->setText(info.absoluteFilePath());
}

bool TFormLoggingControl::StartRecorder(TFormDiskLogging& recorder, unsigned short port,
                                        bool datagrams)
{
    // A name that is only blanks is refused before the recorder is touched.
    if (filename->text().trimmed().isEmpty()) {
        Warn(this, QStringLiteral("Log file not valid!\nCheck file name and path."));
        return false;
    }
    std::uint32_t address = 0;
    // The ZEL address comes from the main window only when it implements `ISelectedZel`; otherwise
    // it stays 0.
    if (const auto* selection = dynamic_cast<const ISelectedZel*>(Context().mainWindow))
        address = selection->SelectedZelAddress();
    recorder.SetDataPort(port);
    recorder.SetDatagramMode(datagrams);
    recorder.SetNotifications(this);
    // Radio index 0, Append, asks the recorder to append; index 1 overwrites.
    switch (recorder.StartRecording(filename->text().trimmed(), address,
                                    openModeControl->ItemIndex() == 0)) {
    case TFormDiskLogging::StartResult::Started:
        // The full name the recorder writes to.
        filename->setText(recorder.FilePath());
        return true;
    case TFormDiskLogging::StartResult::InUse:
        Warn(this, QStringLiteral("Log file is being recorded by another recorder!\n"
                                  "Choose another file name."));
        return false;
    case TFormDiskLogging::StartResult::CannotOpen:
        break;
    }
    // `CannotOpen`, and any result the switch does not return on, ends in this warning.
    Warn(this, QStringLiteral("Can not open Log file!\nCheck file name and path."));
    return false;
}

// While recording, the file controls and Start are disabled and only Stop is enabled; `LoadTab`
// drives this from each tab's saved `stopEnabled`.
void TFormLoggingControl::ShowRecording(bool recording)
{
    filename->setEnabled(!recording);
    openModeControl->setEnabled(!recording);
    buttonBrowse->setEnabled(!recording);
    startLogging->setEnabled(!recording);
    stopLogging->setEnabled(recording);
}

// ---------------------------------------------------------------- real-time output

TFormEthernetLogging::TFormEthernetLogging(ViewerContext& context, QWidget* owner)
    : TFormLoggingControl(context, owner, kFormEthernetLogging, false)
{
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->addTab(tr("Real Time 1"));
    TabControl1->addTab(tr("Real Time 2"));
    TabControl1->setGeometry(12, 8, 300, 28);
    TabControl1->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
    // `SaveTab` runs first because `_shownTab` still names the tab being left; `LoadTab` then
    // updates it to the new tab.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) {
        SaveTab(_shownTab);
        LoadTab(index);
    });

    for (RealTimeConfig& tab : _tabs)
        tab.checks.assign(static_cast<size_t>(List().Count()), false);
    const unsigned short ports[kTabs] = {kZelDataPort1, kZelDataPort2};
    const char* const captions[kTabs] = {"ZEL Ethernet Logging Status - Real Time 1",
                                         "ZEL Ethernet Logging Status - Real Time 2"};
    for (int i = 0; i < kTabs; ++i) {
        // Each tab gets its own recorder window, parented to this dialog and fixed to its tab's
        // data port.
        _recorders[static_cast<size_t>(i)] = new TFormDiskLogging(context, this);
        _recorders[static_cast<size_t>(i)]->SetDataPort(ports[i]);
        _recorders[static_cast<size_t>(i)]->setWindowTitle(QLatin1String(captions[i]));
    }
    connect(startLogging, &QPushButton::clicked, this, [this] { StartLoggingClick(); });
    connect(stopLogging, &QPushButton::clicked, this, [this] { StopLoggingClick(); });

    CMessage52* first = nullptr;
    CMessage62* second = nullptr;
    // Index 0 holds Message 52 for Real Time 1 and index 1 holds Message 62 for Real Time 2; both
    // are kept through the shared `CData_port_groups` base.
    _messages[0] = Get_or_register<CMessage52>(Messages(), first);
    _messages[1] = Get_or_register<CMessage62>(Messages(), second);
    // Group 99 is watched only to detect datagram mode in `GroupReceived`.
    Get_or_register<CGroup99>(Groups(), _group99);

    // Recording is for System mode; otherwise the dialog only chooses
    // groups and rates.
    const bool system = Options().systemMode;
    for (QWidget* control :
         {static_cast<QWidget*>(LogFileBox), static_cast<QWidget*>(startLogging),
          static_cast<QWidget*>(stopLogging), static_cast<QWidget*>(ButtonPosProc),
          static_cast<QWidget*>(ButtonDeselect)})
        control->setVisible(system);
    // Shows tab 0's empty state and sets `_shownTab` to 0.
    LoadTab(0);
}

// The recorders are windows of the window list too: each closes its own
// file and socket when destroyed.
TFormEthernetLogging::~TFormEthernetLogging() = default;

int TFormEthernetLogging::CurrentTab() const
{
    return TabControl1->currentIndex();
}

void TFormEthernetLogging::SelectTab(int index)
{
    TabControl1->setCurrentIndex(index);
}

// Captures every control into the tab's saved state; `stopEnabled` records whether this tab is
// recording.
void TFormEthernetLogging::SaveTab(int tab)
{
    RealTimeConfig& state = _tabs[static_cast<size_t>(tab)];
    state.checks = Checks();
    state.allDiagnostics = _allDiagnostics;
    state.rate = SelectedRate();
    state.openMode = openModeControl->ItemIndex();
    state.fileName = filename->text();
    state.fileControlsEnabled = filename->isEnabled();
    state.stopEnabled = stopLogging->isEnabled();
}

void TFormEthernetLogging::LoadTab(int tab)
{
    const RealTimeConfig& state = _tabs[static_cast<size_t>(tab)];
    // `_shownTab` is set first, so any `SelectionEdited` raised while loading marks the right tab.
    _shownTab = tab;
    SetChecks(state.checks);
    _allDiagnostics = state.allDiagnostics;
    SelectRate(state.rate);
    openModeControl->SetItemIndex(state.openMode);
    filename->setText(state.fileName);
    ShowRecording(state.stopEnabled);
}

void TFormEthernetLogging::SelectionEdited()
{
    // Only the shown tab is marked as edited.
    _tabs[static_cast<size_t>(_shownTab)].edited = true;
}

void TFormEthernetLogging::SettingsReceived()
{
    // The shown tab is saved first, so a tab that ZEL did not report keeps the user's unsent
    // edits.
    SaveTab(_shownTab);
    for (int i = 0; i < kTabs; ++i) {
        const CData_port_groups* message = _messages[i];
        if (!JustReceived(message))
            continue;
        RealTimeConfig& state = _tabs[static_cast<size_t>(i)];
        // A reported tab is overwritten even when it was edited; `allDiagnostics` takes the tick
        // of the last row.
        state.checks = ChecksOf(*message);
        state.allDiagnostics = state.checks.back();
        state.rate = message->Data_port_output_rate.Get();
        state.edited = false;
    }
    LoadTab(_shownTab);
}

int TFormEthernetLogging::GroupReceived(int)
{
    // Datagram mode is on when group 99's version-and-options text contains "UDP"; recorders
    // started later use it. The method always returns 0.
    if (JustReceived(_group99))
        _datagramMode =
            _group99->System_version_and_options.GetString().find("UDP") != std::string::npos;
    return 0;
}

bool TFormEthernetLogging::ResetData(int argument)
{
    // When the base class refuses the reset, nothing here changes.
    if (!TFormLoggingControl::ResetData(argument))
        return false;
    for (RealTimeConfig& tab : _tabs)
        tab.edited = false;
    return true;
}

bool TFormEthernetLogging::ApplySettings()
{
    // Saves the shown tab first, so its latest ticks and rate are the ones sent.
    SaveTab(_shownTab);
    // Each tab is sent as a copy of ZEL's echo with the tab's groups and
    // rate; a tab whose message this ZEL has not reported is not sent, so
    // that applying one tab never clears the other on ZEL.
    bool sent = false;
    for (int i = 0; i < kTabs; ++i) {
        RealTimeConfig& state = _tabs[static_cast<size_t>(i)];
        if (!JustReceived(_messages[i]))
            continue;
        const std::vector<unsigned short> groups = List().GroupsOf(state.checks);
        // A tab with no rate chosen yet (0) sends the first rate offered for the IMU type.
        const int rate = state.rate > 0 ? state.rate : LoggingRates(Options().imuType).front();
        // Each message type is built separately; `BuildMessage` fills both through their shared
        // base.
        if (i == 0) {
            CMessage52 message;
            BuildMessage(message, _messages[i], groups, rate);
            Send(message);
        } else {
            CMessage62 message;
            BuildMessage(message, _messages[i], groups, rate);
            Send(message);
        }
        state.edited = false;
        sent = true;
    }
    // The warning appears only when neither tab could be sent; returns true if at least one tab
    // went out.
    if (!sent)
        WarnNotReported(this);
    return sent;
}

void TFormEthernetLogging::FormShow()
{
    TFormLoggingControl::FormShow();
    SaveTab(_shownTab);
    // Recorders may have stopped while the dialog was hidden, so each tab's recording state is
    // read back from its recorder before the shown tab is loaded.
    for (int i = 0; i < kTabs; ++i) {
        RealTimeConfig& state = _tabs[static_cast<size_t>(i)];
        state.stopEnabled = _recorders[static_cast<size_t>(i)]->IsRecording();
        state.fileControlsEnabled = !state.stopEnabled;
    }
    LoadTab(_shownTab);
}

void TFormEthernetLogging::StartLoggingClick()
{
    // Settings are applied first when connected, but recording starts whatever `ApplySettings`
    // returns.
    if (IsConnected())
        ApplySettings();
    const int tab = _shownTab;
    const unsigned short port = tab == 0 ? kZelDataPort1 : kZelDataPort2;
    if (!StartRecorder(*_recorders[static_cast<size_t>(tab)], port, _datagramMode))
        return;
    ShowRecording(true);
    // Saves the shown tab so its new recording state survives a tab switch.
    SaveTab(tab);
    buttonCancel->setFocus(Qt::OtherFocusReason);
}

void TFormEthernetLogging::StopLoggingClick()
{
    // Stops only the shown tab's recorder; the other tab keeps recording.
    _recorders[static_cast<size_t>(_shownTab)]->StopRecording();
    ShowRecording(false);
    SaveTab(_shownTab);
}

void TFormEthernetLogging::RecorderClosed()
{
    // Every tab whose recorder is no longer recording returns to idle,
    // whatever ended it.
    SaveTab(_shownTab);
    for (int i = 0; i < kTabs; ++i) {
        TFormDiskLogging* recorder = _recorders[static_cast<size_t>(i)];
        // A tab whose recorder is still recording keeps its state.
        if (recorder->IsRecording())
            continue;
        RealTimeConfig& state = _tabs[static_cast<size_t>(i)];
        state.stopEnabled = false;
        state.fileControlsEnabled = true;
        recorder->ResetStoppedByUser();
    }
    LoadTab(_shownTab);
    buttonCancel->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- logging port

TFormEthernetLogging2::TFormEthernetLogging2(ViewerContext& context, QWidget* owner)
    : TFormLoggingControl(context, owner, kFormEthernetLogging2, true)
{
    // The single recorder is fixed to the logging port, and the list here includes the gimbal
    // group.
    _recorder = new TFormDiskLogging(context, this);
    _recorder->SetDataPort(kZelLoggingPort);
    connect(startLogging, &QPushButton::clicked, this, [this] { StartLoggingClick(); });
    connect(stopLogging, &QPushButton::clicked, this, [this] { StopLoggingClick(); });
    CMessage61* message = nullptr;
    _message = Get_or_register<CMessage61>(Messages(), message);
    // Builds the rate list and selects its first rate before any echo arrives.
    SelectRate(0);
}

TFormEthernetLogging2::~TFormEthernetLogging2() = default;

void TFormEthernetLogging2::SettingsReceived()
{
    if (!JustReceived(_message))
        return;
    // The controls are set straight from the echo; this dialog keeps no edited flag.
    const std::vector<bool> checks = ChecksOf(*_message);
    SetChecks(checks);
    _allDiagnostics = checks.back();
    SelectRate(_message->Data_port_output_rate.Get());
}

bool TFormEthernetLogging2::ApplySettings()
{
    if (!JustReceived(_message)) {
        WarnNotReported(this);
        return false;
    }
    std::vector<bool> checks = Checks();
    // When required groups are unticked, the user is asked: Yes ticks them in both the sent
    // selection and the list; No sends the selection without them.
    const std::vector<unsigned short> missing = MissingRequiredGroups(List(), checks);
    if (!missing.empty()) {
        const int answer =
            ShowMessageBox({.owner = this,
                            .caption = QLatin1String(kConfirmActionTitle),
                            .text = QString::fromStdString(ConfirmActionText(missing)),
                            .icon = BoxIcon::Question,
                            .buttons = BoxButtons::YesNo});
        if (answer == kIdYes) {
            for (const unsigned short number : missing)
                checks[static_cast<size_t>(List().IndexOf(number))] = true;
            SetChecks(checks);
        }
    }
    CMessage61 message;
    // Sent as a copy of the echo, with the list's groups and the rate shown in the box.
    BuildMessage(message, _message, List().GroupsOf(checks), SelectedRate());
    Send(message);
    return true;
}

void TFormEthernetLogging2::FormShow()
{
    TFormLoggingControl::FormShow();
    // Shows the recorder's real state, since it may have stopped while the dialog was hidden.
    ShowRecording(_recorder->IsRecording());
}

void TFormEthernetLogging2::StartLoggingClick()
{
    // Settings are applied first when connected; the recorder always starts in stream mode, never
    // in datagram mode.
    if (IsConnected())
        ApplySettings();
    if (!StartRecorder(*_recorder, kZelLoggingPort, false))
        return;
    ShowRecording(true);
    buttonCancel->setFocus(Qt::OtherFocusReason);
}

void TFormEthernetLogging2::StopLoggingClick()
{
    _recorder->StopRecording();
    ShowRecording(false);
}

void TFormEthernetLogging2::RecorderClosed()
{
    // Buttons follow the recorder's actual state, whatever ended the recording.
    ShowRecording(_recorder->IsRecording());
    _recorder->ResetStoppedByUser();
    buttonCancel->setFocus(Qt::OtherFocusReason);
}
