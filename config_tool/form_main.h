#pragma once

#include "command_line.h"
#include "parser.h"
#include "wizard/ftp_settings.h"
#include "wizard/wizard_window.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TFormConfigFtp;
class TFormConnect;
class TFormModels;
class TFormSuccess;
class TFormWelcome;

// The configuration tool: its main window with the editor, and the wizard
// that leads to it (welcome, selection of the ZEL, reading by FTP), then
// Update, which writes the new configuration. The steps arrive as
// WM_WIZARD_STEP messages. With a command line the same steps run without
// asking anything and the tool ends with an exit code.
class TFormMain : public TWizardWindow
{
    Q_OBJECT

public:
    enum StartupMode { kStartImmediate = 0, kStartControlled = 1, kStartUnknown = 2 };
    static constexpr unsigned char kModeNotRead = 255;

    TFormMain(const ToolCommandLine& commandLine, FtpSettings settings, QWidget* parent = nullptr);
    ~TFormMain() override;

    TFormWelcome& FormWelcome() { return *_formWelcome; }
    TFormConnect& FormConnect() { return *_formConnect; }
    TFormSuccess& FormSuccess() { return *_formSuccess; }
    TFormModels& FormModels() { return *_formModels; }
    TFormConfigFtp& FormConfigFtp() { return *_formConfigFtp; }

    const QString& ProductCode() const { return _product; }
    double FirmwareVersion() const { return _version; }
    unsigned char ModeRead() const { return _modeRead; }
    QStringList ModelNames() const { return Parser::NamesOf(_models); }

signals:
    // Step 2 has filled the editor (interactive runs).
    void editorFilled();

protected:
    void RunStep(int step) override;

private:
    void BuildControls();
    void FormCreate();
    void Step0();
    void Step1();
    void Step2();
    bool ReadConfiguration(const QString& address);
    void FillEditor();
    void Update();

    void ButtonModelClick();
    void ButtonOkClick();
    void ButtonCancelClick();
    void ComboBoxStartupModeChange(int index);

    // Why what ZEL sent cannot serve as the base of a new configuration, with
    // the exit code of an unattended run; an empty text when it can.
    QString Unusable(int& exitCode) const;
    QString ModelBlock() const;
    void PlaceModel();
    void Progress(int percent);

    ToolCommandLine _commandLine;

    // What was read from ZEL.
    Parser::Entries _currentConfig; // $CURRENT, $PREVIOUS, $OPTIONS
    Parser::Entries _configOptions; // $MODEL, $CORE_PROCS, $NAMES
    Parser::Entries _models;        // model name = model block
    QString _product;
    double _version = 0;
    unsigned char _modeRead = kModeNotRead;
    bool _currentConfigRead = false;
    bool _configOptionsRead = false;

    // Controls.
    QGroupBox* _groupModel = nullptr;
    QLabel* _productLabel = nullptr;
    QLabel* _modelLabel = nullptr;
    QPushButton* _buttonModel = nullptr;
    QComboBox* _comboBoxImu = nullptr;
    QComboBox* _comboBoxGps1 = nullptr;
    QComboBox* _comboBoxGps2 = nullptr;
    QLabel* _hours = nullptr;
    QComboBox* _comboBoxDmi = nullptr;
    QComboBox* _comboBoxDmi2 = nullptr;
    QComboBox* _comboBoxGimbal = nullptr;
    QLabel* _labelDmi = nullptr;
    QLabel* _labelDmi2 = nullptr;
    QLabel* _labelGimbal = nullptr;
    QComboBox* _comboBoxStartupMode = nullptr;
    QListWidget* _listBoxOptions = nullptr;
    QPushButton* _buttonOk = nullptr;
    QPushButton* _buttonCancel = nullptr;
    QProgressBar* _progressBar1 = nullptr;

    // The tool's other windows, made at start and kept until the end.
    std::unique_ptr<TFormWelcome> _formWelcome;
    std::unique_ptr<TFormConnect> _formConnect;
    std::unique_ptr<TFormSuccess> _formSuccess;
    std::unique_ptr<TFormModels> _formModels;
    std::unique_ptr<TFormConfigFtp> _formConfigFtp;
};
