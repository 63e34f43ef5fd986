/*
 * Drives the configuration tool. The constructor builds the editor and the helper windows, then
 * posts step 0. RunStep dispatches the posted steps: step 0 shows the welcome, step 1 gets the
 * address and reads run hours, software, the current configuration, the options and the start mode
 * over FTP, and step 2 fills the editor from the chosen model's block. Update then assembles the
 * selection and writes it. The entries that were read are shared state that step 2 and Update
 * depend on, so step 1 must run first. In unattended runs nothing is asked, and every refusal or
 * failure ends the tool through EndTool with an exit code.
 */
#include "form_main.h"

#include "config_edit.h"
#include "config_texts.h"
#include "form_config_ftp.h"
#include "form_connect.h"
#include "form_models.h"
#include "form_success.h"
#include "form_welcome.h"
#include "message_box.h"
#include "message_numbers.h"
#include "version.h"
#include "wizard/form_geometry.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>

using namespace ConfigTexts;
using config_tool_messages::WM_WIZARD_STEP;
using FormGeometry::Place;
using FormGeometry::Text;
using Parser::GetField;
using Parser::ValueOf;

namespace {

// The ConfigTexts arrays are Latin-1, so every text shown from them passes through here.
QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The hourglass while ZEL is read; gone again on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Restore(); }
    // Restore can be called twice, once early and again from the destructor, but _active makes
    // sure each setOverrideCursor is matched by exactly one restoreOverrideCursor.
    void Restore()
    {
        if (_active)
            QApplication::restoreOverrideCursor();
        _active = false;
    }

private:
    bool _active = true;
};

QComboBox* DropDownList(QWidget* parent, const char* name, int x, int y)
{
    auto* box = Place(new QComboBox(parent), name, x, y, 246, 24);
    // A box that cannot be edited lets the operator choose only listed items, so each choice is an
    // item that step 2 put there.
    box->setEditable(false);
    return box;
}

// The items of a box as text.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The code of the selected item, or "0" when none is selected.
QString SelectedCode(const QComboBox* box)
{
    // An index of -1, which means an empty box or no selection, gives the code "0". Otherwise
    // CodeOf takes the code from the shown text, which after step 2 may carry a name from $NAMES.
    return box->currentIndex() >= 0 ? ConfigEdit::CodeOf(box->currentText()) : QStringLiteral("0");
}

} // namespace

TFormMain::TFormMain(const ToolCommandLine& commandLine, FtpSettings settings, QWidget* parent)
    : TWizardWindow(WM_WIZARD_STEP, QStringLiteral("ZelConfig"), commandLine.unattended, parent),
      _commandLine(commandLine)
{
    BuildControls();
    // The other windows, in the order the tool has always made them.
    _formWelcome = std::make_unique<TFormWelcome>(this);
    _formConnect = std::make_unique<TFormConnect>(this);
    _formSuccess = std::make_unique<TFormSuccess>(this);
    _formModels = std::make_unique<TFormModels>(this);
    _formConfigFtp = std::make_unique<TFormConfigFtp>(std::move(settings), this);
    if (_commandLine.unattended) {
        // Nobody is there to answer a box: failures go to the error output.
        _formConfigFtp->SetWarningSink([this](QWidget*, const QString& text) { Warn(text); });
        _formConfigFtp->Ftp().SetUnattended(true);
    }
    // FormCreate ends by posting step 0, so the wizard starts from the event loop rather than
    // inside the constructor.
    FormCreate();
}

TFormMain::~TFormMain()
{
    // The transfer window (and its worker) goes before the controls it reports to.
    _formConfigFtp.reset();
}

void TFormMain::BuildControls()
{
    setObjectName(QStringLiteral("FormMain"));
    setMinimumSize(550, 455);
    setMaximumSize(1000, 640);
    resize(560, 470);

    _groupModel = Place(new QGroupBox(Latin(kGroupModel), this), "GroupBoxModel", 8, 8, 544, 58);
    _productLabel = Text(_groupModel, "Product", "", 16, 28, 60);
    _modelLabel = Text(_groupModel, "Model", "", 86, 28, 300);
    QFont bold = _productLabel->font();
    bold.setBold(true);
    _productLabel->setFont(bold);
    _modelLabel->setFont(bold);
    _buttonModel =
        Place(new QPushButton(Latin(kButtonModel), _groupModel), "ButtonModel", 424, 22, 108, 26);

    auto* imuGps =
        Place(new QGroupBox(Latin(kGroupImuGps), this), "GroupBoxImuGps", 8, 72, 270, 170);
    Text(imuGps, "LabelImu", kLabelImu, 12, 22, 180);
    _comboBoxImu = DropDownList(imuGps, "ComboBoxImu", 12, 40);
    Text(imuGps, "LabelGps1", kLabelGps1, 12, 70, 180);
    _comboBoxGps1 = DropDownList(imuGps, "ComboBoxGps1", 12, 88);
    Text(imuGps, "LabelGps2", kLabelGps2, 12, 118, 180);
    _comboBoxGps2 = DropDownList(imuGps, "ComboBoxGps2", 12, 136);
    // ReadConfiguration still fills this label while it stays hidden.
    _hours = Text(imuGps, "Hours", "", 196, 22, 62);
    _hours->hide();

    auto* sensors =
        Place(new QGroupBox(Latin(kGroupSensors), this), "GroupBoxSensors", 284, 72, 268, 170);
    _labelDmi = Text(sensors, "LabelDmi", kLabelDmi, 12, 22, 180);
    _comboBoxDmi = DropDownList(sensors, "ComboBoxDmi", 12, 40);
    _labelDmi2 = Text(sensors, "LabelDmi2", kLabelDmi2, 12, 70, 180);
    _comboBoxDmi2 = DropDownList(sensors, "ComboBoxDmi2", 12, 88);
    _labelGimbal = Text(sensors, "LabelGimbal", kLabelGimbal, 12, 118, 180);
    _comboBoxGimbal = DropDownList(sensors, "ComboBoxGimbal", 12, 136);

    auto* mode =
        Place(new QGroupBox(Latin(kGroupSystemMode), this), "GroupBoxSystemMode", 8, 248, 270, 72);
    Text(mode, "LabelStartupMode", kLabelStartupMode, 12, 22, 180);
    _comboBoxStartupMode = DropDownList(mode, "ComboBoxStartupMode", 12, 40);
    // The item indexes equal the StartupMode values, so a mode byte read from the device can be
    // used directly as an index.
    _comboBoxStartupMode->addItems(
        {Latin(kModeImmediate), Latin(kModeControlled), Latin(kModeUnknown)});

    auto* options =
        Place(new QGroupBox(Latin(kGroupOptions), this), "GroupBoxOptions", 284, 248, 268, 172);
    _listBoxOptions = Place(new QListWidget(options), "ListBoxOptions", 12, 22, 244, 138);

    _progressBar1 = Place(new QProgressBar(this), "ProgressBar1", 8, 334, 270, 18);
    // Progress takes its percentages on this 0 to 100 scale.
    _progressBar1->setRange(0, 100);
    _progressBar1->hide();

    _buttonOk = Place(new QPushButton(Latin(kButtonUpdate), this), "ButtonOk", 380, 432, 80, 28);
    _buttonCancel =
        Place(new QPushButton(Latin(kButtonExit), this), "ButtonCancel", 472, 432, 80, 28);
    // As the default button, Update also runs when Enter is pressed.
    _buttonOk->setDefault(true);

    connect(_buttonModel, &QPushButton::clicked, this, &TFormMain::ButtonModelClick);
    connect(_buttonOk, &QPushButton::clicked, this, &TFormMain::ButtonOkClick);
    connect(_buttonCancel, &QPushButton::clicked, this, &TFormMain::ButtonCancelClick);
    // Only the operator's choices ask; the tool's own selections do not.
    connect(_comboBoxStartupMode, &QComboBox::activated, this,
            &TFormMain::ComboBoxStartupModeChange);
}

void TFormMain::FormCreate()
{
    _productLabel->clear();
    _modelLabel->setText(Latin(kNoModel));
    PlaceModel();
    // The box shows N/A until a start mode has actually been read.
    _comboBoxStartupMode->setCurrentIndex(kStartUnknown);
    setWindowTitle(Latin(kMainCaption) + Latin(kProductVersion));
    // primaryScreen can be null when no screen is available; the window then keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    PostStep(0);
}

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
    // An unknown step warns and restarts the wizard from the welcome.
    default:
        Warn(Latin(kSequenceError));
        PostStep(0);
        break;
    }
}

void TFormMain::Step0()
{
    if (_commandLine.unattended) {
        PostStep(1);
        return;
    }
    // Rejecting the welcome, with Cancel or by closing it, ends the tool with kExitOk.
    if (RunModal(*_formWelcome) == QDialog::Accepted)
        PostStep(1);
    else
        EndTool(kExitOk);
}

void TFormMain::Step1()
{
    // The command-line address is used only in unattended runs; an interactive run takes the
    // address from the connect window.
    QString address = _commandLine.address;
    if (!_commandLine.unattended) {
        if (RunModal(*_formConnect) != QDialog::Accepted) {
            EndTool(kExitOk);
            return;
        }
        address = _formConnect->Address();
    }
    // On failure ReadConfiguration has already posted step 1 again or ended the tool, so no step
    // is posted here.
    if (ReadConfiguration(address))
        PostStep(2);
}

bool TFormMain::ReadConfiguration(const QString& address)
{
    ConfigFtp& ftp = _formConfigFtp->Ftp();
    _progressBar1->show();
    Progress(5);
    // DMI2 stays hidden until step 2 finds a nonzero $DMI2 in the model block.
    _labelDmi2->hide();
    _comboBoxDmi2->hide();
    // Made after the bar is shown; its destructor puts the normal cursor back on each return path.
    WaitCursor cursor;

    if (!ftp.ConnectTo(address)) {
        _progressBar1->hide();
        // The cursor is restored before the warning box, so the box is not answered under an
        // hourglass.
        cursor.Restore();
        if (_commandLine.unattended) {
            EndTool(kExitUnreachable, QStringLiteral("cannot reach ZEL at %1 by FTP").arg(address));
        } else {
            Warn(Latin(kCannotConnect));
            PostStep(1);
        }
        return false;
    }

    // What an earlier reading found does not count for this one.
    _modeRead = kModeNotRead;
    _comboBoxStartupMode->setCurrentIndex(kStartUnknown);

    Progress(20);
    _hours->setText(QString::number(ftp.ReadRunHours()));
    Progress(40);
    ftp.ReadSoftware(_product, _version);
    Progress(60);
    Progress(80);
    // A false result makes Unusable refuse unattended runs, so the receivers and options already
    // on the device are not dropped without a word.
    _currentConfigRead = ftp.ReadCurrentConfig(_currentConfig);
    _productLabel->setText(_product);
    // The model is the $MODEL field of the $CURRENT entry; when it is empty, step 2 falls back to
    // the first model listed.
    _modelLabel->setText(
        GetField(ValueOf(_currentConfig, QStringLiteral("$CURRENT")), QStringLiteral("$MODEL")));
    PlaceModel();
    Progress(95);
    _configOptionsRead = ftp.ReadConfigOptions(_configOptions);
    // Each $MODEL block of the options becomes one entry of _models, keyed by its name. Step 2,
    // Unusable and the model window all look models up there.
    Parser::SplitBlocks(_models, ValueOf(_configOptions, QStringLiteral("$MODEL")),
                        QStringLiteral("$MODEL"));

    // For product code KZ the mode is not read, so _modeRead stays kModeNotRead (255) and the box
    // shows N/A.
    if (_product != QStringLiteral("KZ")) {
        const unsigned char mode = ftp.ReadStartMode();
        // Only 0 or 1 is taken; any other byte leaves the box at N/A and the mode counted as not
        // read.
        if (mode == kStartImmediate || mode == kStartControlled) {
            _comboBoxStartupMode->setCurrentIndex(mode);
            _modeRead = mode;
        }
    }
    Progress(100);
    _progressBar1->hide();
    return true;
}

void TFormMain::Progress(int percent)
{
    // Reading blocks the event loop: the bar is painted at once.
    _progressBar1->setValue(percent);
    _progressBar1->repaint();
}

void TFormMain::PlaceModel()
{
    _productLabel->adjustSize();
    // The model label goes 10 pixels right of the product label's fitted width; for example, a
    // product label at x 16 that is 20 wide puts the model at x 46.
    _modelLabel->move(_productLabel->x() + _productLabel->width() + 10, _modelLabel->y());
    _modelLabel->adjustSize();
}

QString TFormMain::ModelBlock() const
{
    // The model label holds the single record of the chosen model: step 2 and Update both build
    // from the block that this lookup returns.
    return ValueOf(_models, _modelLabel->text());
}

void TFormMain::Step2()
{
    // When the current configuration named no model, the first model read is taken.
    if (_modelLabel->text().isEmpty() && !_models.isEmpty()) {
        _modelLabel->setText(_models.first().name);
        PlaceModel();
    }
    const QString block = ModelBlock();

    int exitCode = kExitOk;
    // Unusable sets exitCode; it is used only when the returned text is not empty.
    const QString unusable = Unusable(exitCode);
    if (!unusable.isEmpty()) {
        if (_commandLine.unattended) {
            EndTool(exitCode, unusable);
            return;
        }
        // The operator may still choose another model, or leave.
        Warn(unusable);
    }

    // Both GPS boxes share the $GPS names while each has its own list and current value.
    struct Box {
        QComboBox* box;
        const char* key;     // its list in the model block and its value in $CURRENT
        const char* nameKey; // its names in $NAMES
        int current = -1;
    };
    Box boxes[] = {
        {_comboBoxImu, "$IMU", "$IMU"},      {_comboBoxGps1, "$PRI_GPS", "$GPS"},
        {_comboBoxGps2, "$SEC_GPS", "$GPS"}, {_comboBoxDmi, "$DMI", "$DMI"},
        {_comboBoxDmi2, "$DMI2", "$DMI2"},   {_comboBoxGimbal, "$GIMBAL", "$GIMBAL"},
    };
    for (Box& b : boxes) {
        b.box->clear();
        // At this point the items are raw codes from the model block's comma list.
        b.box->addItems(ConfigEdit::CommaList(block, Latin(b.key)));
    }
    const QString dmi2 = GetField(block, QStringLiteral("$DMI2"));
    // A missing or "0" $DMI2 hides the DMI2 box and label.
    const bool dmi2Shown = !(dmi2.isEmpty() || dmi2 == QStringLiteral("0"));
    _labelDmi2->setVisible(dmi2Shown);
    _comboBoxDmi2->setVisible(dmi2Shown);

    if (_commandLine.unattended) {
        const struct {
            const GivenCode& code;
            const char* key;
            int exitCode;
            const char* what;
        } checks[] = {
            {_commandLine.imu, "$IMU", kExitImuNotAllowed, "IMU"},
            {_commandLine.gps1, "$PRI_GPS", kExitGps1NotAllowed, "primary GNSS receiver"},
            {_commandLine.gps2, "$SEC_GPS", kExitGps2NotAllowed, "secondary GNSS receiver"},
        };
        // The IMU is checked first, then the primary and secondary receivers; the first code the
        // model does not allow ends the run with that check's exit code.
        for (const auto& check : checks) {
            if (check.code.given &&
                !ConfigEdit::CodeAllowed(block, Latin(check.key), check.code.code)) {
                EndTool(check.exitCode,
                        QStringLiteral("the %1 code \"%2\" is not allowed for model %3")
                            .arg(Latin(check.what), ConfigEdit::Printable(check.code.code),
                                 _modelLabel->text()));
                return;
            }
        }
    }

    const QString names = ValueOf(_configOptions, QStringLiteral("$NAMES"));
    const QString current = ValueOf(_currentConfig, QStringLiteral("$CURRENT"));
    for (Box& b : boxes) {
        QStringList items = Items(b.box);
        // The current code is looked up before ApplyNames renames the items, since named items no
        // longer equal the codes; a code the model does not list gives -1, which means no
        // selection.
        b.current = static_cast<int>(items.indexOf(GetField(current, Latin(b.key))));
        Parser::ApplyNames(items, names, Latin(b.nameKey));
        for (int i = 0; i < b.box->count(); ++i)
            b.box->setItemText(i, items[i]);
        b.box->setCurrentIndex(b.current);
    }

    _listBoxOptions->clear();
    QStringList options = ConfigEdit::ModelOptions(block);
    Parser::ApplyNames(options, names, QStringLiteral("$OPTIONS"));
    const QStringList installedList =
        ConfigEdit::InstalledOptions(ValueOf(_currentConfig, QStringLiteral("$OPTIONS")));
    const QSet<QString> installed(installedList.cbegin(), installedList.cend());
    for (const QString& option : std::as_const(options)) {
        auto* item = new QListWidgetItem(option, _listBoxOptions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const QString number = Parser::LeadingNumber(option);
        // An option is ticked only when its leading number is among the installed options; an
        // option without a leading number is never ticked.
        item->setCheckState(!number.isEmpty() && installed.contains(number) ? Qt::Checked
                                                                            : Qt::Unchecked);
    }

    if (_comboBoxDmi->count() < 2) {
        // With one DMI choice the only item is selected, and with none there is no selection; two
        // or more enable the box and its label.
        _comboBoxDmi->setCurrentIndex(_comboBoxDmi->count() > 0 ? 0 : -1);
    } else {
        _comboBoxDmi->setEnabled(true);
        _labelDmi->setEnabled(true);
    }
    if (_comboBoxDmi2->count() < 2) {
        // The single DMI2 item is preselected only while the box is shown.
        _comboBoxDmi2->setCurrentIndex(dmi2Shown && _comboBoxDmi2->count() > 0 ? 0 : -1);
    } else {
        _comboBoxDmi2->setEnabled(true);
        _labelDmi2->setEnabled(true);
    }
    // The gimbal box can be changed only when there are at least two choices; otherwise it is
    // locked on its first item, if it has one.
    const bool gimbalChoice = _comboBoxGimbal->count() >= 2;
    _comboBoxGimbal->setEnabled(gimbalChoice);
    _labelGimbal->setEnabled(gimbalChoice);
    if (!gimbalChoice)
        _comboBoxGimbal->setCurrentIndex(_comboBoxGimbal->count() > 0 ? 0 : -1);

    // An unattended run writes at once; an interactive run signals that the editor is filled and
    // waits for the Update button.
    if (_commandLine.unattended)
        Update();
    else
        emit editorFilled();
}

QString TFormMain::Unusable(int& exitCode) const
{
    // Every refusal reports kExitImuNotAllowed, except a missing current configuration; kExitOk is
    // set only when the data can be used.
    exitCode = kExitImuNotAllowed;
    if (_commandLine.unattended && !_currentConfigRead) {
        // Its receivers and options would be lost without a word.
        exitCode = kExitNoCurrentConfig;
        return Latin(kNothingWritten);
    }
    if (_models.isEmpty()) {
        if (_configOptionsRead)
            return Latin(kOptionsWithoutModel);
        // The operator has seen why already.
        return _commandLine.unattended ? Latin(kOptionsNotRead) : QString();
    }
    const QString model = _modelLabel->text();
    if (!ConfigEdit::SafeToWrite(model) || model.isEmpty())
        return Latin(kModelNameRefused).arg(ConfigEdit::Printable(model));
    // The model must be one of the names read from the options, because its block drives every
    // box.
    if (!Parser::NamesOf(_models).contains(model))
        return Latin(kOptionsWithoutCurrentModel).arg(model);
    exitCode = kExitOk;
    return QString();
}

void TFormMain::ButtonModelClick()
{
    // A model not in the list leaves no row selected in the model window.
    _formModels->SetModels(Parser::NamesOf(_models), _modelLabel->text());
    if (RunModal(*_formModels) != QDialog::Accepted)
        return;
    _modelLabel->setText(_formModels->Selected());
    PlaceModel();
    // Re-running step 2 refills every box and the option list from the new model's block, so
    // choices made for the previous model are dropped.
    PostStep(2);
}

void TFormMain::ComboBoxStartupModeChange(int index)
{
    // For example, a mode read as N/A (255) or Controlled never triggers the question; only
    // Immediate followed by a Controlled pick does.
    if (_modeRead != kStartImmediate || index != kStartControlled)
        return;
    MessageBoxRequest request;
    request.owner = this;
    request.text = Latin(kControlledWarning);
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::OkCancel;
    if (ShowMessageBox(request) != kIdOk)
        _comboBoxStartupMode->setCurrentIndex(kStartImmediate);
}

void TFormMain::ButtonOkClick()
{
    Update();
}

void TFormMain::ButtonCancelClick()
{
    EndTool(kExitOk);
}

void TFormMain::Update()
{
    ConfigFtp& ftp = _formConfigFtp->Ftp();
    ftp.ClearSecondUpload();
    // What stops the update: a box for the operator, the end of an unattended run.
    const auto refuse = [this](const QString& text) {
        // Every refusal in Update ends an unattended run with kExitImuNotAllowed.
        if (_commandLine.unattended)
            EndTool(kExitImuNotAllowed, text);
        else
            Warn(text);
    };

    ConfigEdit::NewConfiguration configuration;
    configuration.model = _modelLabel->text();
    // What ZEL sent goes back into its file only as plain text: a NUL or a
    // "$" would make ZEL read something else than what was chosen.
    if (!ConfigEdit::SafeToWrite(configuration.model) || configuration.model.isEmpty()) {
        refuse(Latin(kModelNameRefused).arg(ConfigEdit::Printable(configuration.model)));
        return;
    }
    // The IMU comes from the command line in unattended runs, otherwise from the box; without
    // either, the update is refused.
    if (_commandLine.unattended && _commandLine.imu.given) {
        configuration.imu = _commandLine.imu.code;
    } else if (_comboBoxImu->currentIndex() >= 0) {
        configuration.imu = ConfigEdit::CodeOf(_comboBoxImu->currentText());
    } else if (_commandLine.unattended) {
        // A configuration without an IMU is no configuration.
        refuse(QStringLiteral("no IMU for model %1: give one with -iT").arg(configuration.model));
        return;
    } else {
        Warn(Latin(kSelectImu));
        return;
    }

    const bool given1 = _commandLine.unattended && _commandLine.gps1.given;
    const bool given2 = _commandLine.unattended && _commandLine.gps2.given;
    // A receiver given on the command line wins in unattended runs; otherwise the box's code is
    // used, or "0" when nothing is selected.
    configuration.gps1 = given1 ? _commandLine.gps1.code : SelectedCode(_comboBoxGps1);
    configuration.gps2 = given2 ? _commandLine.gps2.code : SelectedCode(_comboBoxGps2);
    // Unattended runs do not set the DMI, DMI2 or gimbal fields.
    if (!_commandLine.unattended) {
        configuration.withSensors = true;
        configuration.dmi = SelectedCode(_comboBoxDmi);
        // DMI2 is included whenever its box has items or a selection, even when the box is hidden.
        configuration.withDmi2 = _comboBoxDmi2->currentIndex() >= 0 || _comboBoxDmi2->count() > 0;
        configuration.dmi2 = SelectedCode(_comboBoxDmi2);
        configuration.gimbal = SelectedCode(_comboBoxGimbal);
    }
    QStringList checked;
    for (int i = 0; i < _listBoxOptions->count(); ++i)
        if (_listBoxOptions->item(i)->checkState() == Qt::Checked)
            checked.append(_listBoxOptions->item(i)->text());
    // The checked texts carry the names that ApplyNames gave them, and OptionLines matches them
    // against the model block.
    configuration.optionLines = ConfigEdit::OptionLines(ModelBlock(), checked);
    for (const QString& line : std::as_const(configuration.optionLines)) {
        // Each line is checked before any start mode or configuration is written, so a refused
        // line leaves the device untouched.
        if (!ConfigEdit::SafeToWrite(line, true)) {
            refuse(Latin(kOptionLineRefused).arg(ConfigEdit::Printable(line.trimmed())));
            return;
        }
    }

    // Asked for only once the update goes ahead.
    const int mode = _comboBoxStartupMode->currentIndex();
    // A mode is sent only when it differs from the one read. For example, read 0 with the box at 0
    // sends nothing, and read 255 with the box at Controlled sends "1". N/A (2) is never sent.
    if (mode != _modeRead) {
        if (mode == kStartImmediate)
            ftp.PrepareStartMode({QStringLiteral("0")});
        else if (mode == kStartControlled)
            ftp.PrepareStartMode({QStringLiteral("1")});
    }

    const int result = ftp.WriteSelectedConfig(ConfigEdit::SelectedConfigLines(configuration));
    if (result == FtpTransfer::kResultOk) {
        if (!_commandLine.unattended)
            RunModal(*_formSuccess);
        EndTool(kExitOk);
        return;
    }
    if (_commandLine.unattended) {
        EndTool(kExitUnreachable, QStringLiteral("the new configuration could not be written"));
        return;
    }
    MessageBoxRequest request;
    request.owner = this;
    request.text = Latin(kWriteFailed);
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::YesNo;
    // Yes returns to step 1, which reconnects and reads everything again before the editor is
    // refilled.
    if (ShowMessageBox(request) == kIdYes)
        PostStep(1);
    else
        EndTool(kExitOk);
}
