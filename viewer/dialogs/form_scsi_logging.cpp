/*
 * Runs the logging window. It has a checkable list of groups from LoggingGroupList, an output-rate
 * list that depends on the IMU type, an auto-log box, a file name and start/stop buttons, all sent
 * in one Message 53. SettingsReceived loads the received Message 53 into these controls.
 * GroupReceived updates the media status from groups 10 and 8, and the IMU item's caption from
 * group 4. Apply refuses until Message 53 has come, checks the name, offers to add missing
 * required groups, and overwrites the edited fields on a copy of the received message. Start and
 * Stop force the logging control, and _busy keeps group 10 from resetting the buttons for a while
 * afterwards.
 */
#include "form_scsi_logging.h"

#include "dialog_parts.h"
#include "message53.h"
#include "message_box.h"
#include "navigation_groups.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "viewer_context.h"
#include "window_catalogue.h"
#include "zel_util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kFileNameEditLength = 64;
constexpr int kStatusPrefixLength = 15; // "Logging Media: "

// Gives "N/A" for an unavailable field, otherwise the integer as an unsigned decimal.
QString Unsigned(const CItem& field)
{
    return field.IsNotAvailable() ? QStringLiteral("N/A")
                                  : QString::number(static_cast<qulonglong>(field.GetInteger()));
}

} // namespace

TFormScsiLogging::TFormScsiLogging(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner),
      _list(std::make_unique<LoggingGroupList>(true, context.options.systemMode))
{
    NameWindow(*this, kFormScsiLogging);
    SetDesignClientSize(600, 430);

    groupSelect = new QListWidget(this);
    groupSelect->setObjectName(QStringLiteral("groupSelect"));
    groupSelect->setGeometry(12, 10, 300, 370);
    for (const std::string& text : _list->Texts()) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), groupSelect);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // itemChanged also fires when SetChecks sets states or a caption changes, which is why
    // GroupClicked returns while _filling is set and compares against the remembered state.
    connect(groupSelect, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { GroupClicked(groupSelect->row(item)); });

    MakeLabel(this, tr("Group 1 Output Rate"), QRect(326, 12, 140, 22));
    outputRate = new QComboBox(this);
    outputRate->setObjectName(QStringLiteral("outputRate"));
    outputRate->setGeometry(470, 10, 118, 24);

    autoLog = new QCheckBox(tr("Auto Log"), this);
    autoLog->setObjectName(QStringLiteral("autoLog"));
    autoLog->setGeometry(326, 44, 120, 22);

    MakeLabel(this, tr("Filename"), QRect(326, 76, 70, 22));
    filename = new QLineEdit(QStringLiteral("Default"), this);
    filename->setObjectName(QStringLiteral("filename"));
    filename->setMaxLength(kFileNameEditLength);
    filename->setGeometry(400, 74, 188, 24);

    auto* media = new QGroupBox(tr("Media Status"), this);
    media->setObjectName(QStringLiteral("GroupBoxMedia"));
    media->setGeometry(326, 108, 262, 136);
    const char* const captions[] = {"KBytes Logged", "KBytes Remaining", "Time Remaining",
                                    "Status"};
    const char* const names[] = {"bytesLogged", "bytesRemaining", "timeRemaining", "LoggingStatus"};
    const char* const initial[] = {"", "", "00:00:00", "Idle"};
    QLabel* values[4] = {};
    for (int i = 0; i < 4; ++i) {
        MakeLabel(media, tr(captions[i]), QRect(10, 22 + 28 * i, 120, 22));
        values[i] = MakeLabel(media, QString::fromLatin1(initial[i]),
                              QRect(134, 22 + 28 * i, 118, 22), names[i]);
    }
    bytesLogged = values[0];
    bytesRemaining = values[1];
    timeRemaining = values[2];
    LoggingStatus = values[3];

    auto button = [this](const QString& text, const char* name, const QRect& geometry) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        return b;
    };
    startLogging = button(tr("Start Logging"), "startLogging", QRect(326, 254, 124, 28));
    stopLogging = button(tr("Stop Logging"), "stopLogging", QRect(464, 254, 124, 28));
    ButtonPosProc = button(tr("Kavrel"), "ButtonPosProc", QRect(326, 292, 124, 28));
    ButtonDeselect = button(tr("Deselect All"), "ButtonDeselect", QRect(464, 292, 124, 28));
    // Stop stays disabled until a report shows logging running.
    stopLogging->setEnabled(false);
    connect(startLogging, &QPushButton::clicked, this, [this] { StartStopClick(Pressed::Start); });
    connect(stopLogging, &QPushButton::clicked, this, [this] { StartStopClick(Pressed::Stop); });
    // The preset sets the rate and checks, and resets the remembered all-diagnostics state.
    connect(ButtonPosProc, &QPushButton::clicked, this, [this] {
        SelectRate(KavrelPresetRate(Options().imuType));
        SetChecks(_list->PresetChecks());
        _allDiagnostics = false;
    });
    connect(ButtonDeselect, &QPushButton::clicked, this, [this] {
        SetChecks(std::vector<bool>(static_cast<size_t>(_list->Count()), false));
        _allDiagnostics = false;
    });

    Get_or_register<CMessage53>(Messages(), _message);
    Get_or_register<CGroup4>(Groups(), _group4);
    Get_or_register<CGroup8>(Groups(), _group8);
    Get_or_register<CGroup_fdir>(Groups(), _group10);
    FillRates();
}

TFormScsiLogging::~TFormScsiLogging() = default;

std::vector<bool> TFormScsiLogging::Checks() const
{
    // Holds one bool per row in list order, the order that _list's methods take and return.
    std::vector<bool> checks;
    for (int i = 0; i < groupSelect->count(); ++i)
        checks.push_back(groupSelect->item(i)->checkState() == Qt::Checked);
    return checks;
}

void TFormScsiLogging::SetChecks(const std::vector<bool>& checks)
{
    _filling = true;
    // Rows beyond checks.size() keep their state, and extra entries are ignored. _filling makes
    // GroupClicked ignore the itemChanged signals this causes.
    for (int i = 0; i < groupSelect->count() && i < static_cast<int>(checks.size()); ++i)
        groupSelect->item(i)->setCheckState(checks[static_cast<size_t>(i)] ? Qt::Checked
                                                                           : Qt::Unchecked);
    _filling = false;
}

void TFormScsiLogging::GroupClicked(int row)
{
    // In System mode the last item checks and unchecks every diagnostic item.
    if (_filling || row != _list->AllDiagnosticsIndex() || !_list->HasDiagnosticItems())
        return;
    std::vector<bool> checks = Checks();
    const bool all = checks[static_cast<size_t>(row)];
    // A signal that leaves this item's check as remembered, such as a caption change, does
    // nothing.
    if (all == _allDiagnostics)
        return;
    // FollowAllDiagnostics edits the checks, and they are shown without triggering this method
    // again.
    _list->FollowAllDiagnostics(checks);
    SetChecks(checks);
    _allDiagnostics = all;
}

void TFormScsiLogging::FillRates()
{
    // Records the IMU type the list was built for, so that FormShow can rebuild the list when the
    // type changes.
    _ratesImuType = Options().imuType;
    outputRate->clear();
    for (int hertz : LoggingRates(_ratesImuType))
        outputRate->addItem(QString::fromStdString(RateText(hertz)));
    outputRate->setCurrentIndex(0);
}

void TFormScsiLogging::SelectRate(int hertz)
{
    const int index = outputRate->findText(QString::fromStdString(RateText(hertz)));
    // A rate that is not in the list gives findText -1, which selects the first item.
    outputRate->setCurrentIndex(std::max(index, 0));
}

QString TFormScsiLogging::ImuItemText(unsigned code) const
{
    // Maps the group 4 data-rate code to a caption. Other codes, such as the 255 that ResetData
    // sets, show the bare caption.
    QString text = QStringLiteral("    4 IMU Data");
    switch (code) {
    case 0:
        return text + QStringLiteral(" (50 Hz)");
    case 1:
        return text + QStringLiteral(" (100 Hz)");
    case 2:
        return text + QStringLiteral(" (200 Hz)");
    case 3:
        return text + QStringLiteral(" (400 Hz)");
    case 7:
        return text + QStringLiteral(" (300 Hz)");
    default:
        return text;
    }
}

void TFormScsiLogging::SetRunning(bool running)
{
    stopLogging->setEnabled(running);
    startLogging->setEnabled(!running);
}

void TFormScsiLogging::FormShow()
{
    TFormZelSettings::FormShow();
    // Clears any countdown left from an earlier showing, so group 10 drives the buttons again.
    _busy = 0;
    // While Close is disabled, both logging buttons are disabled too.
    if (!buttonClose->isEnabled()) {
        startLogging->setEnabled(false);
        stopLogging->setEnabled(false);
    }
    if (Options().imuType != _ratesImuType) {
        // The current rate is read before FillRates resets the selection to item 0.
        const int kept = RateOfText(outputRate->currentText().toStdString());
        FillRates();
        // The rate ZEL reported stays selected when the new list has it.
        if (JustReceived(_message))
            SelectRate(_message->Logging_port_output_rate.Get());
        else
            SelectRate(kept);
    }
}

void TFormScsiLogging::SettingsReceived()
{
    if (!JustReceived(_message))
        return;
    std::vector<unsigned short> groups;
    // Only the used entries of the group array are read.
    const int used = _message->Logging_port_groups.Get_number_used();
    for (int i = 0; i < used; ++i)
        groups.push_back(_message->Logging_port_groups.Get_item(i).Get());
    const std::vector<bool> checks = _list->ChecksOf(groups);
    SetChecks(checks);
    // Remembered so that GroupClicked's comparison starts from ZEL's state.
    _allDiagnostics = checks[static_cast<size_t>(_list->AllDiagnosticsIndex())];
    SelectRate(_message->Logging_port_output_rate.Get());
    autoLog->setChecked(_message->AutoLog_select.Get() == 1);
    if (IsConnected()) {
        SetRunning(_message->Disk_logging_control.Get() == 1);
    } else {
        startLogging->setEnabled(false);
        stopLogging->setEnabled(false);
    }
    filename->setText(
        QString::fromLatin1(_message->File_name_base.GetString().c_str()).left(kFileNameLength));
}

int TFormScsiLogging::GroupReceived(int argument)
{
    TFormZelSettings::GroupReceived(argument);
    if (JustReceived(_group10)) {
        LoggingStatus->setText(Logging_media_text(*_group10).mid(kStatusPrefixLength));
        // Bit 14 of General_status_A sets the buttons unless Close is disabled or a countdown is
        // running. Each group 10 report lowers _busy by one, so after Start or Stop the buttons
        // stay as set for kBusyUpdates reports.
        if (buttonClose->isEnabled() && _busy <= 0)
            SetRunning((_group10->General_status_A.Get() >> 14) & 1u);
        if (_busy > 0)
            --_busy;
    } else if (JustReceived(_group8)) {
        bytesRemaining->setText(Unsigned(_group8->Disk_kbytes_remaining));
        bytesLogged->setText(Unsigned(_group8->Disk_kbytes_logged));
        timeRemaining->setText(
            _group8->Disk_time_remaining.IsNotAvailable()
                ? QString()
                : Time_text(_group8->Disk_time_remaining.GetReal(), false, false));
    } else if (JustReceived(_group4)) {
        const unsigned code = static_cast<unsigned>(_group4->Data_rate.Get());
        // The caption is rewritten only when the code changes.
        if (code != _dataRate) {
            _dataRate = code;
            if (const int index = _list->IndexOf(4); index >= 0)
                groupSelect->item(index)->setText(ImuItemText(code));
        }
    }
    return 0;
}

bool TFormScsiLogging::ResetData(int argument)
{
    if (!TFormZelSettings::ResetData(argument))
        return false;
    // 255 differs from every named code, so the next group 4 report rewrites the caption.
    _dataRate = 255;
    if (const int index = _list->IndexOf(4); index >= 0)
        groupSelect->item(index)->setText(ImuItemText(255));
    return true;
}

QString TFormScsiLogging::FileNameProblem(const QString& name)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (name.isEmpty())
        return tr("The file name is empty.");
    if (name.size() > kFileNameLength)
        return tr("The file name has %1 characters; ZEL takes at most %2.")
            .arg(name.size())
            .arg(kFileNameLength);
    // Dots are allowed, but ".." is not: "log.v2" passes and "a..b" is refused.
    if (!safe.match(name).hasMatch() || name.contains(QStringLiteral("..")))
        return tr("The file name may hold only letters, digits, '_', '-' and '.', "
                  "and no \"..\".");
    return {};
}

bool TFormScsiLogging::ApplySettings()
{
    return Apply(Pressed::OkOrApply);
}

bool TFormScsiLogging::Apply(Pressed pressed)
{
    // Sent before ZEL told its own settings, the defaults would replace them.
    if (!JustReceived(_message)) {
        ShowMessageBox({.owner = this,
                        .caption = ApplicationTitle(QStringLiteral(" Warning")),
                        .text = QStringLiteral("ZEL has not reported these settings yet.\n"
                                               "Nothing was sent; try again when they show."),
                        .icon = BoxIcon::Warning});
        return false;
    }
    const QString name = filename->text();
    if (const QString problem = FileNameProblem(name); !problem.isEmpty()) {
        ShowMessageBox({.owner = this,
                        .caption = ApplicationTitle(QStringLiteral(" Warning")),
                        .text = tr("Log file name not valid!\n%1\nNothing was sent.").arg(problem),
                        .icon = BoxIcon::Warning});
        return false;
    }
    std::vector<bool> checks = Checks();
    // Yes checks the missing groups and shows them before sending. No sends without them.
    if (const auto missing = MissingRequiredGroups(*_list, checks); !missing.empty()) {
        const int answer =
            ShowMessageBox({.owner = this,
                            .caption = QString::fromLatin1(kConfirmActionTitle),
                            .text = QString::fromStdString(ConfirmActionText(missing)),
                            .icon = BoxIcon::Question,
                            .buttons = BoxButtons::YesNo});
        if (answer == kIdYes) {
            for (unsigned short number : missing)
                if (const int index = _list->IndexOf(number); index >= 0)
                    checks[static_cast<size_t>(index)] = true;
            SetChecks(checks);
        }
    }
    std::vector<unsigned short> groups = _list->GroupsOf(checks);
    // Groups past MAXIMUM_GROUPS are dropped from the end.
    groups.resize(std::min<size_t>(groups.size(), CMessage53::MAXIMUM_GROUPS));

    CMessage53 message;
    // Starting from a copy of the received message lets the fields this window does not edit go
    // back as ZEL sent them.
    Copy_record(message, *_message);
    message.Apply_counts();
    message.Set_counts(static_cast<unsigned>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i)
        message.Logging_port_groups.Get_item(static_cast<int>(i)).Set(groups[i]);
    message.Logging_port_output_rate.Set(
        static_cast<unsigned short>(RateOfText(outputRate->currentText().toStdString())));
    message.AutoLog_select.Set(autoLog->isChecked() ? 1 : 0);
    int control = stopLogging->isEnabled() ? 1 : 0; // Ok and Apply keep ZEL as it is
    if (pressed == Pressed::Start)
        control = 1;
    else if (pressed == Pressed::Stop)
        control = 0;
    message.Disk_logging_control.Set(static_cast<unsigned char>(control));
    // FileNameProblem has limited the name to ASCII letters, digits, '_', '-' and '.', so the
    // Latin-1 conversion keeps every character.
    message.File_name_base.Set_text(name.toLatin1().constData());
    Send(message);
    return true;
}

void TFormScsiLogging::StartStopClick(Pressed pressed)
{
    // The countdown starts before sending. When Apply refuses, it goes back to 0 so that group 10
    // drives the buttons at once.
    _busy = kBusyUpdates;
    if (!Apply(pressed)) {
        _busy = 0;
        return;
    }
    // The buttons flip at once instead of waiting for group 10 to report the new state.
    SetRunning(pressed == Pressed::Start);
}
