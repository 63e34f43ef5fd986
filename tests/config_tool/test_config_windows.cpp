// The tool's windows, driven as an operator would: modal windows answered
// through the tool's modal runner, message boxes through the responder,
// against the simulated unit's FTP server.
#include "config_tool/command_line.h"
#include "config_tool/config_texts.h"
#include "config_tool/form_connect.h"
#include "config_tool/form_main.h"
#include "config_tool/ftp_texts.h"
#include "ftp_client.h"
#include "message_box.h"
#include "simulator.h"
#include "test_support.h"
#include "version.h"
#include "zel_ftp_server.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using namespace ConfigTexts;

namespace {

const QString kNewConfig = QStringLiteral("/hxt/Config/selected_config.txt.new");
const QString kStartMode = QStringLiteral("/home/upgrade/sys_mode.txt");

using Answer = std::function<int(QDialog&)>;

// Looks up the button by object name among the dialog's children; if no such button exists,
// nothing is clicked and the dialog keeps its current result.
void Click(QDialog& dialog, const char* button)
{
    auto* widget = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton);
}

// An answer that opens the window and presses one of its buttons.
Answer Press(const char* button)
{
    // The button name is captured as a raw pointer, so it must outlive the queued answer; every
    // call in this file passes a string literal.
    return [button](QDialog& dialog) {
        // open() shows the window without blocking, so the click can be delivered at once; the
        // result read after the click is what the modal runner hands back to the tool in place of
        // exec().
        dialog.open();
        Click(dialog, button);
        return dialog.result();
    };
}

// The selection of the ZEL: the address typed, then Next.
Answer TypeAddress(const QString& address)
{
    return [address](QDialog& dialog) {
        dialog.open();
        // setEditText puts the address in the editable field without choosing a list item; the
        // discovery test shows that typed text wins over the list.
        dialog.findChild<QComboBox*>("ZelSelection")->setEditText(address);
        Click(dialog, "ButtonNext");
        return dialog.result();
    };
}

// The selection of the ZEL: the first system heard, then Next.
Answer FirstHeard(QString* heard)
{
    return [heard](QDialog& dialog) {
        dialog.open();
        // The cast assumes this answer is queued for the selection window, which is the only
        // window with ZelCount and Address.
        auto& form = static_cast<TFormConnect&>(dialog);
        // Polls for up to 30000 ms until discovery has heard at least one system; the outcome is
        // not checked here, and the caller compares the address it got.
        WaitUntil([&] { return form.ZelCount() > 0; }, 30000);
        *heard = form.Address();
        Click(dialog, "ButtonNext");
        return dialog.result();
    };
}

// A file of the unit's own tree, as its FTP server serves it.
QByteArray TreeFile(const char* name)
{
    // The path is the directory of the server script, plus tree/hxt/Config/ and the name; an
    // unreadable file gives an empty array, the same value the "empty options" row uses on
    // purpose.
    QFile file(QFileInfo(QStringLiteral(ZEL_FTP_SERVER_SCRIPT)).absolutePath() +
               QStringLiteral("/tree/hxt/Config/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// Snapshots a combo box's item texts in index order, so a whole list can be compared in one
// QCOMPARE.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// One entry per list row, true only for Qt::Checked; a partially checked row counts as false.
QList<bool> Checks(const QListWidget* list)
{
    QList<bool> checks;
    for (int i = 0; i < list->count(); ++i)
        checks.append(list->item(i)->checkState() == Qt::Checked);
    return checks;
}

// Fetches a remote file through a separate FTP client into a temporary folder and returns its
// bytes; a failed connect or download gives an empty array, and the folder and its file are
// deleted on return.
QByteArray Download(unsigned short port, const QString& remote)
{
    QTemporaryDir folder;
    FtpClient client;
    if (!client.Connect("127.0.0.1", port, "upgrade", "Vorlimpa").Ok())
        return {};
    const std::string local = folder.filePath("file").toStdString();
    if (!client.Download(remote.toStdString(), local).Ok())
        return {};
    std::ifstream in(local, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return QByteArray::fromStdString(bytes.str());
}

} // namespace

// Each test slot gets a fresh FTP server, temporary folder and message-box responder from init();
// cleanup() tears them down and checks that the tool left no temporary files.
class TestConfigWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZelFtpServer> _server;
    // TMPDIR points here while the tool runs, so cleanup() can tell whether the tool left
    // temporary files behind.
    std::unique_ptr<QTemporaryDir> _temp;
    std::unique_ptr<ScopedMessageBoxResponder> _boxes;
    std::unique_ptr<TFormMain> _tool;
    std::unique_ptr<QSignalSpy> _filled;
    // Consumed first in, first out by the modal runner, one answer per modal window the tool
    // opens.
    std::deque<Answer> _answers;
    QStringList _modals; // "objectName: caption" of each modal window, in order

    // TMPDIR is unset while the server starts so its own files never land in _temp, which must be
    // empty at cleanup; it is then set to _temp for the tool. A second call replaces the running
    // server.
    void StartServer(const QStringList& options = {})
    {
        qunsetenv("TMPDIR");
        _server = std::make_unique<ZelFtpServer>(options);
        QVERIFY2(_server->Started(), qPrintable(_server->Errors()));
        qputenv("TMPDIR", QFile::encodeName(_temp->path()));
    }

    // The modal runner stands in for exec(): it logs the window before looking at the queue, so
    // windows left unanswered still appear in _modals.
    void StartTool(unsigned short port)
    {
        FtpSettings settings;
        settings.port = port;
        _tool = std::make_unique<TFormMain>(ToolCommandLine{}, settings);
        _tool->SetModalRunner([this](QDialog& dialog) {
            _modals.append(dialog.objectName() + ": " + dialog.windowTitle());
            if (_answers.empty())
                return static_cast<int>(QDialog::Rejected);
            Answer answer = std::move(_answers.front());
            _answers.pop_front();
            return answer(dialog);
        });
        // Counts editorFilled emissions: OpenEditor waits for the first, and a model change waits
        // for the second.
        _filled = std::make_unique<QSignalSpy>(_tool.get(), &TFormMain::editorFilled);
        _tool->show();
    }

    // Welcome and selection answered; returns when the editor is filled.
    bool OpenEditor()
    {
        // Queues Next for the welcome window and the loopback address for the selection window,
        // then waits up to 60000 ms; false on timeout, so callers wrap it in QVERIFY.
        StartTool(_server->Port());
        _answers.push_back(Press("ButtonNext"));
        _answers.push_back(TypeAddress("127.0.0.1"));
        return WaitUntil([this] { return _filled->count() > 0; }, 60000);
    }

    // Searches the main window's children by object name; gives null when none matches.
    template <typename T> T* Find(const char* name)
    {
        return _tool->findChild<T*>(QString::fromLatin1(name));
    }

    // Update, with Exit in the success window; true once the tool ended.
    bool UpdateAndExit()
    {
        // Exit is queued before OK is clicked because the success window opens during the update
        // that the click starts.
        _answers.push_back(Press("ButtonExit"));
        QTest::mouseClick(Find<QPushButton>("ButtonOk"), Qt::LeftButton);
        return WaitUntil([this] { return _tool->Ended(); }, 60000);
    }

    // Texts of every message box requested so far, in the order they were asked.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& box : _boxes->boxes())
            texts.append(box.text);
        return texts;
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    }

    // _temp is created before StartServer, because StartServer points TMPDIR at it.
    void init()
    {
        _temp = std::make_unique<QTemporaryDir>();
        _boxes = std::make_unique<ScopedMessageBoxResponder>();
        _answers.clear();
        _modals.clear();
        StartServer();
    }

    // The spy goes before the tool it watches, and the tool is destroyed before the emptiness
    // check so that files it removes on destruction are not counted. A failed check returns early;
    // the next init() replaces the remaining members.
    void cleanup()
    {
        _filled.reset();
        _tool.reset();
        QVERIFY2(QDir(_temp->path()).isEmpty(), "temporary files left behind");
        qunsetenv("TMPDIR");
        _server.reset();
        _boxes.reset();
    }

    // Nothing listens on the unused port, so the connect fails: one warning box, the selection
    // window opens again, and Cancel there ends the tool with kExitOk and the progress bar hidden.
    void connectFailureAsksForTheAddressAgain()
    {
        UnusedPort refused;
        StartTool(refused.Port());
        _answers.push_back(Press("ButtonNext"));
        _answers.push_back(TypeAddress("127.0.0.1"));
        _answers.push_back(Press("ButtonCancel"));
        QVERIFY(WaitUntil([this] { return _tool->Ended(); }, 60000));

        QCOMPARE(_modals, (QStringList{"FormWelcome: Welcome", "FormConnect: Select ZEL",
                                       "FormConnect: Select ZEL"}));
        QCOMPARE(_boxes->boxes().size(), size_t(1));
        const MessageBoxRequest& box = _boxes->boxes().front();
        QCOMPARE(box.text, QString::fromLatin1(kCannotConnect));
        QCOMPARE(box.caption, QStringLiteral("ZEL Config"));
        QCOMPARE(box.icon, BoxIcon::Warning);
        QVERIFY(Find<QProgressBar>("ProgressBar1")->isHidden());
        QCOMPARE(_tool->ExitCode(), int(kExitOk));
    }

    // Cancel on the welcome window ends the tool before any connection, leaving the main window
    // hidden.
    void welcomeCancelEndsTheTool()
    {
        StartTool(_server->Port());
        _answers.push_back(Press("ButtonCancel"));
        QVERIFY(WaitUntil([this] { return _tool->Ended(); }, 60000));
        QCOMPARE(_modals, QStringList{"FormWelcome: Welcome"});
        QVERIFY(!_tool->isVisible());
    }

    // The expected values come from the file tree the test server serves; the Model label must sit
    // 10 pixels to the right of the Product label's right edge, and Hours is filled but stays
    // hidden.
    void editorShowsTheUnitsConfigurationAndUpdateWritesIt()
    {
        QVERIFY(OpenEditor());
        QVERIFY(_boxes->boxes().empty());
        QCOMPARE(_tool->windowTitle(), QStringLiteral("ZEL Config ") + kProductVersion);
        QCOMPARE(Find<QLabel>("Product")->text(), QStringLiteral("LV"));
        QCOMPARE(Find<QLabel>("Model")->text(), QStringLiteral("ZEL-220"));
        QCOMPARE(Find<QLabel>("Model")->x(),
                 Find<QLabel>("Product")->x() + Find<QLabel>("Product")->width() + 10);
        QCOMPARE(Find<QLabel>("Hours")->text(), QStringLiteral("1234.5"));
        QVERIFY(Find<QLabel>("Hours")->isHidden());

        auto* imu = Find<QComboBox>("ComboBoxImu");
        QCOMPARE(Items(imu), (QStringList{"12   Fibre-optic IMU FG-12", "15   Ring-laser IMU RL-15",
                                          "17   Ring-laser IMU RL-17"}));
        QCOMPARE(imu->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>("ComboBoxGps1")->currentText(),
                 QStringLiteral("3    Dual-frequency receiver DF-3"));
        QCOMPARE(Items(Find<QComboBox>("ComboBoxGps2")),
                 (QStringList{"0    None", "3    Dual-frequency receiver DF-3",
                              "5    Triple-frequency receiver TF-5"}));
        QCOMPARE(Find<QComboBox>("ComboBoxGps2")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>("ComboBoxDmi")->currentText(),
                 QStringLiteral("1    Wheel DMI, single channel"));
        // "$DMI2 0": no second DMI on this model.
        QVERIFY(Find<QComboBox>("ComboBoxDmi2")->isHidden());
        QVERIFY(Find<QLabel>("LabelDmi2")->isHidden());
        QCOMPARE(Find<QComboBox>("ComboBoxDmi2")->currentIndex(), -1);
        // One gimbal only: nothing to choose.
        QVERIFY(!Find<QComboBox>("ComboBoxGimbal")->isEnabled());
        QVERIFY(!Find<QLabel>("LabelGimbal")->isEnabled());
        QCOMPARE(Find<QComboBox>("ComboBoxGimbal")->currentText(), QStringLiteral("0    None"));
        QCOMPARE(Find<QComboBox>("ComboBoxStartupMode")->currentText(),
                 QString::fromLatin1(kModeImmediate));
        auto* options = Find<QListWidget>("ListBoxOptions");
        QCOMPARE(options->count(), 3);
        QCOMPARE(options->item(1)->text(), QStringLiteral("2    Heave"));
        QCOMPARE(Checks(options), (QList<bool>{true, false, true}));

        // The operator's changes.
        imu->setCurrentIndex(2);
        Find<QComboBox>("ComboBoxGps2")->setCurrentIndex(2);
        options->item(1)->setCheckState(Qt::Checked);
        options->item(2)->setCheckState(Qt::Unchecked);
        QVERIFY(UpdateAndExit());

        QCOMPARE(_modals.last(), QStringLiteral("FormSuccess: Success"));
        QCOMPARE(_tool->ExitCode(), int(kExitOk));
        QVERIFY(_boxes->boxes().empty());
        QCOMPARE(_server->Read(kNewConfig), QByteArray("$CURRENT   0\n"
                                                       "$MODEL   ZEL-220\n"
                                                       "   $IMU   17\n"
                                                       "   $PRI_GPS   3\n"
                                                       "   $SEC_GPS   5\n"
                                                       "   $DMI   1\n"
                                                       "   $DMI2   0\n"
                                                       "   $GIMBAL   0\n"
                                                       "\n"
                                                       "$OPTIONS   3\n"
                                                       "   1, 0  RTK_ENABLE    1\n"
                                                       "   2, 0  HEAVE_ENABLE  1\n"
                                                       "   2, 0  HEAVE_PERIOD  18\n"));
        // The startup mode was not changed.
        QVERIFY(_server->Names("/home/upgrade").isEmpty());
    }

    // The answer to the controlled-mode question decides the outcome: Cancel leaves Immediate and
    // writes no mode file, OK selects Controlled and writes "1\n".
    void startupMode_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("Cancel keeps Immediate") << int(kIdCancel) << kModeImmediate << QByteArray();
        QTest::newRow("OK takes Controlled") << int(kIdOk) << kModeControlled << QByteArray("1\n");
    }

    void startupMode()
    {
        QFETCH(int, answer);
        QFETCH(QString, mode);
        QFETCH(QByteArray, written);
        QVERIFY(OpenEditor());
        auto* box = Find<QComboBox>("ComboBoxStartupMode");
        _boxes->QueueAnswer(answer);
        // Key_Down moves the combo box to its next item, and that change asks the question the
        // queued answer replies to.
        QTest::keyClick(box, Qt::Key_Down);

        QCOMPARE(_boxes->boxes().size(), size_t(1));
        const MessageBoxRequest& asked = _boxes->boxes().front();
        QCOMPARE(asked.text, QString::fromLatin1(kControlledWarning));
        QCOMPARE(asked.caption, QStringLiteral("ZEL Config"));
        QCOMPARE(asked.buttons, BoxButtons::OkCancel);
        QCOMPARE(asked.icon, BoxIcon::Question);
        QCOMPARE(box->currentText(), mode);

        QVERIFY(UpdateAndExit());
        // Still one box: Update asks nothing more about the startup mode.
        QCOMPARE(_boxes->boxes().size(), size_t(1));
        QCOMPARE(_server->Exists(kStartMode), !written.isEmpty());
        if (!written.isEmpty())
            QCOMPARE(_server->Read(kStartMode), written);
        QVERIFY(_server->Exists(kNewConfig));
    }

    // In each expected file the $OPTIONS figure equals the number of option lines after it: 2 for
    // ZEL-420 and 1 for ZEL-110.
    void changingTheModelRefillsTheEditor_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("dmi2Shown");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("second DMI") << "ZEL-420" << true
                                    << QByteArray("$CURRENT   0\n"
                                                  "$MODEL   ZEL-420\n"
                                                  "   $IMU   15\n"
                                                  "   $PRI_GPS   3\n"
                                                  "   $SEC_GPS   0\n"
                                                  "   $DMI   1\n"
                                                  "   $DMI2   0\n"
                                                  "   $GIMBAL   0\n"
                                                  "\n"
                                                  "$OPTIONS   2\n"
                                                  "   1, 0  RTK_ENABLE    1\n"
                                                  "   4, 0  SBAS_ENABLE   1\n");
        // An empty DMI2 list: no row and no line.
        QTest::newRow("no DMI2 list") << "ZEL-110" << false
                                      << QByteArray("$CURRENT   0\n"
                                                    "$MODEL   ZEL-110\n"
                                                    "   $IMU   12\n"
                                                    "   $PRI_GPS   3\n"
                                                    "   $SEC_GPS   0\n"
                                                    "   $DMI   0\n"
                                                    "   $GIMBAL   0\n"
                                                    "\n"
                                                    "$OPTIONS   1\n"
                                                    "   1, 0  RTK_ENABLE    1\n");
    }

    // The answer captures listed and model by reference; this is sound only because the wait below
    // lasts until the models window has been answered and the editor refilled.
    void changingTheModelRefillsTheEditor()
    {
        QFETCH(QString, model);
        QFETCH(bool, dmi2Shown);
        QFETCH(QByteArray, written);
        QVERIFY(OpenEditor());
        QStringList listed;
        _answers.push_back([&](QDialog& dialog) {
            dialog.open();
            auto* list = dialog.findChild<QListWidget*>("ListBoxModels");
            for (int i = 0; i < list->count(); ++i)
                listed.append(list->item(i)->text() + (list->item(i)->isSelected() ? "*" : ""));
            // front() assumes the model appears in the list; every data row names one that does.
            list->setCurrentItem(list->findItems(model, Qt::MatchExactly).front());
            Click(dialog, "ButtonOk");
            return dialog.result();
        });
        QTest::mouseClick(Find<QPushButton>("ButtonModel"), Qt::LeftButton);
        // A count of 2 means the editor was filled again after the model change.
        QVERIFY(WaitUntil([this] { return _filled->count() == 2; }, 60000));

        QCOMPARE(listed, (QStringList{"ZEL-220*", "ZEL-420", "ZEL-110"}));
        QCOMPARE(_modals.last(), QStringLiteral("FormModels: Select Model"));
        QCOMPARE(Find<QLabel>("Model")->text(), model);
        QCOMPARE(Find<QComboBox>("ComboBoxDmi2")->isHidden(), !dmi2Shown);
        QCOMPARE(Find<QComboBox>("ComboBoxGimbal")->isEnabled(), dmi2Shown);
        // The unit's IMU 12 is no choice of ZEL-420: the operator picks one.
        if (Find<QComboBox>("ComboBoxImu")->currentIndex() < 0)
            Find<QComboBox>("ComboBoxImu")->setCurrentIndex(0);
        QVERIFY(UpdateAndExit());
        QCOMPARE(_server->Read(kNewConfig), written);
    }

    // Two read failures give two warnings, in read order. The startup mode falls back to Unknown,
    // the Model label still comes from the current configuration, and without model data the IMU
    // and option lists stay empty.
    void readFailuresShowTheirTextsAndLeaveDefaults()
    {
        _server->Remove("/hxt/Config/config_options.txt");
        _server->Remove("/hxt/Config/sys_mode.txt");
        QVERIFY(OpenEditor());
        QCOMPARE(BoxTexts(),
                 (QStringList{FtpTexts::kConfigOptionsFailure, FtpTexts::kStartModeFailure}));
        for (const MessageBoxRequest& box : _boxes->boxes()) {
            QCOMPARE(box.caption, QStringLiteral("ZEL Config"));
            QCOMPARE(box.icon, BoxIcon::Warning);
        }
        QCOMPARE(Find<QComboBox>("ComboBoxStartupMode")->currentText(),
                 QString::fromLatin1(kModeUnknown));
        QCOMPARE(Find<QLabel>("Model")->text(), QStringLiteral("ZEL-220"));
        QVERIFY(_tool->ModelNames().isEmpty());
        QCOMPARE(Find<QComboBox>("ComboBoxImu")->count(), 0);
        QCOMPARE(Find<QListWidget>("ListBoxOptions")->count(), 0);
    }

    void updateWithoutImuStops()
    {
        QVERIFY(OpenEditor());
        // Index -1 clears the IMU choice, so Update stops with kSelectImu, writes nothing and
        // keeps the tool open until Cancel.
        Find<QComboBox>("ComboBoxImu")->setCurrentIndex(-1);
        QTest::mouseClick(Find<QPushButton>("ButtonOk"), Qt::LeftButton);
        QCOMPARE(BoxTexts(), QStringList{QString::fromLatin1(kSelectImu)});
        QVERIFY(!_tool->Ended());
        QVERIFY(!_server->Exists(kNewConfig));
        QTest::mouseClick(Find<QPushButton>("ButtonCancel"), Qt::LeftButton);
        QVERIFY(_tool->Ended());
    }

    // What ZEL sent cannot serve as a configuration: the operator is told
    // why, once on reading and again on Update when it would be written back.
    void unusableFilesAreNamed_data()
    {
        const QByteArray options = TreeFile("config_options.txt");
        const QByteArray selected = TreeFile("selected_config.txt");
        // The explicit length 17 keeps the trailing NUL: "$MODEL   ZEL-220" has 16 characters, and
        // a plain char pointer would stop before the NUL byte.
        const QByteArray nulModel("$MODEL   ZEL-220\0", 17);
        // The refusal names the model with its NUL spelled as the escape \x00.
        const QString refusedName = Latin1(kModelNameRefused).arg("ZEL-220\\x00");
        const QString refusedLine =
            Latin1(kOptionLineRefused).arg("1, 0  RTK_ENABLE    1 $PREVIOUS");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QByteArray>("selected");
        QTest::addColumn<QStringList>("onReading");
        QTest::addColumn<QStringList>("onUpdate");
        QTest::addColumn<bool>("written");
        QTest::newRow("empty options")
            << QByteArray() << selected << QStringList{kOptionsWithoutModel}
            << QStringList{kSelectImu} << false;
        QTest::newRow("model not listed")
            << options << QByteArray("$CURRENT 0\r\n$MODEL ZEL-999\r\n")
            << QStringList{Latin1(kOptionsWithoutCurrentModel).arg("ZEL-999")}
            << QStringList{kSelectImu} << false;
        QTest::newRow("NUL in the model name")
            << QByteArray(options).replace("$MODEL   ZEL-220", nulModel)
            << QByteArray(selected).replace("$MODEL   ZEL-220", nulModel)
            << QStringList{refusedName} << QStringList{refusedName} << false;
        // This row's refusal appears only on Update, when the line would be written back; reading
        // shows no box.
        QTest::newRow("\"$\" in an option line")
            << QByteArray(options).replace("1, RTK_ENABLE    1", "1, RTK_ENABLE    1 $PREVIOUS")
            << selected << QStringList{} << QStringList{refusedLine} << false;
        // Interactive, the default configuration is offered: the first model,
        // nothing selected.
        QTest::newRow("empty current configuration")
            << options << QByteArray() << QStringList{FtpTexts::kCurrentConfigFailure}
            << QStringList{kSelectImu} << false;
    }

    void unusableFilesAreNamed()
    {
        QFETCH(QByteArray, options);
        QFETCH(QByteArray, selected);
        QFETCH(QStringList, onReading);
        QFETCH(QStringList, onUpdate);
        QFETCH(bool, written);
        // Both files are replaced on the server before the tool connects, so the editor reads the
        // row's bytes.
        _server->Write("/hxt/Config/config_options.txt", options);
        _server->Write("/hxt/Config/selected_config.txt", selected);
        QVERIFY(OpenEditor());
        QCOMPARE(BoxTexts(), onReading);

        _answers.push_back(Press("ButtonExit"));
        QTest::mouseClick(Find<QPushButton>("ButtonOk"), Qt::LeftButton);
        // Waits until the tool ends or Update adds a box beyond those shown on reading, whichever
        // comes first.
        QVERIFY(WaitUntil([&] { return _tool->Ended() || BoxTexts().size() > onReading.size(); },
                          60000));
        QCOMPARE(BoxTexts(), onReading + onUpdate);
        QCOMPARE(_server->Exists(kNewConfig), written);
        // If nothing was written, the tool is still open, and Cancel is what ends it.
        if (!written) {
            QVERIFY(!_tool->Ended());
            QTest::mouseClick(Find<QPushButton>("ButtonCancel"), Qt::LeftButton);
        }
        QVERIFY(_tool->Ended());
    }

    void failedWriteOffersToTryAgain()
    {
        // Starts a second server with an upload cut, replacing the one init() started.
        StartServer({"--cut-upload-after", "20"});
        QVERIFY(OpenEditor());
        // The first queued answer goes to the upload failure box, the second to the try-again
        // question.
        _boxes->QueueAnswer(kIdOk);  // the transfer's failure
        _boxes->QueueAnswer(kIdYes); // try again
        _answers.push_back(Press("ButtonCancel"));
        QTest::mouseClick(Find<QPushButton>("ButtonOk"), Qt::LeftButton);
        QVERIFY(WaitUntil([this] { return _tool->Ended(); }, 60000));

        const QStringList texts = BoxTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.front().startsWith("FTP Failure, upload: "), qPrintable(texts.front()));
        QCOMPARE(texts.back(), QString::fromLatin1(kWriteFailed));
        QCOMPARE(_boxes->boxes().back().buttons, BoxButtons::YesNo);
        // Yes went back to the selection of the ZEL.
        QCOMPARE(_modals.last(), QStringLiteral("FormConnect: Select ZEL"));
        // Welcome, selection, and the selection again after Yes: three windows in all; Cancel on
        // the last one ends the tool.
        QCOMPARE(_modals.size(), 3);
        QVERIFY(!_server->Exists(kNewConfig));
    }

    void discoveryListsSystemsHeardOnTheDisplayPort()
    {
        const int offset = FreePortOffset();
        QVERIFY(offset >= 0);
        qputenv("ZEL_PORT_OFFSET", QByteArray::number(offset));
        // The listener's port is 5600 plus the free offset passed through ZEL_PORT_OFFSET; for
        // example, offset 4 gives port 5604.
        const auto port = static_cast<quint16>(5600 + offset);
        TFormConnect form;
        form.open();
        QVERIFY(form.Listening());
        // One at a time: the listener's small buffer holds only a few.
        int sent = 0;
        // Each datagram comes from its own loopback address, and the helper waits until the form
        // has read it before the next is sent.
        const auto send = [&](const char* from, const QByteArray& bytes) {
            QUdpSocket socket;
            QVERIFY(socket.bind(QHostAddress(QString::fromLatin1(from)), 0));
            QCOMPARE(socket.writeDatagram(bytes, QHostAddress::LocalHost, port), bytes.size());
            ++sent;
            QVERIFY(WaitUntil([&] { return form.DatagramsRead() == sent; }));
        };
        send("127.0.0.2", "$GRP\x01\x00");
        send("127.0.0.3", "$MSG\x14\x00");
        send("127.0.0.4", "$GRP");         // no longer than the mark
        send("127.0.0.5", "HELLO WORLD");  // not a record
        send("127.0.0.2", "$GRP\x02\x00"); // listed already
        send("127.0.0.6", "$GRP\x01\x00");
        auto* list = form.findChild<QComboBox*>("ZelSelection");
        QCOMPARE(Items(list), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.6"}));
        // The first system heard is the default address.
        QCOMPARE(form.Address(), QStringLiteral("127.0.0.2"));

        // At most 32 systems.
        for (int host = 7; host <= 40; ++host)
            send(qPrintable(QStringLiteral("127.0.0.%1").arg(host)), "$GRP\x01\x00");
        // Three were listed before; hosts 7 to 35 add 29 more to reach 32, and hosts 36 to 40 are
        // dropped, so index 31 holds 127.0.0.35.
        QCOMPARE(form.ZelCount(), 32);
        QCOMPARE(list->count(), 32);
        QCOMPARE(list->itemText(31), QStringLiteral("127.0.0.35"));

        // A typed address wins over the list; Enter acts as Next.
        list->setEditText("127.0.0.9");
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.Address(), QStringLiteral("127.0.0.9"));
        // Accepting the window stops the listener.
        QVERIFY(!form.Listening());
        qunsetenv("ZEL_PORT_OFFSET");
    }

    // The whole interactive flow against the simulator: found on its display
    // port, read and written through its FTP server.
    void interactiveRunAgainstTheSimulator()
    {
        // ftpPort is set to 0, and the port actually served is read back with FtpPort(0); Start
        // reports success with an empty string.
        SimOptions options;
        options.quiet = true;
        options.ftp = true;
        options.ftpPort = 0;
        options.portOffset = FreePortOffset();
        QVERIFY(options.portOffset >= 0);
        qputenv("ZEL_PORT_OFFSET", QByteArray::number(options.portOffset));
        ZelSimulator simulator(options);
        QCOMPARE(simulator.Start(), QString());
        const auto port = static_cast<unsigned short>(simulator.FtpPort(0));

        QString heard;
        StartTool(port);
        _answers.push_back(Press("ButtonNext"));
        _answers.push_back(FirstHeard(&heard));
        QVERIFY(WaitUntil([this] { return _filled->count() > 0; }, 60000));
        // The simulator is heard from the loopback address, and FirstHeard takes that as the
        // address.
        QCOMPARE(heard, QStringLiteral("127.0.0.1"));
        QCOMPARE(Find<QLabel>("Model")->text(), QStringLiteral("ZEL-220"));
        Find<QComboBox>("ComboBoxImu")->setCurrentIndex(1);
        Find<QComboBox>("ComboBoxDmi")->setCurrentIndex(0);
        QVERIFY(UpdateAndExit());
        QVERIFY(_boxes->boxes().empty());
        // The written file is read back through a separate FTP connection; the prefix shows IMU
        // index 1 written as 15, and DMI index 0 is written as $DMI 0.
        const QByteArray written = Download(port, kNewConfig);
        QVERIFY(written.startsWith("$CURRENT   0\n$MODEL   ZEL-220\n   $IMU   15\n"));
        QVERIFY(written.contains("\n   $DMI   0\n"));
        qunsetenv("ZEL_PORT_OFFSET");
    }
};

QTEST_MAIN(TestConfigWindows)
#include "test_config_windows.moc"
