/*
 * Tests how the simulated unit judges its upgrade area, rewrites its version file and carries an
 * FTP upload through a power cycle. Area cases write files into a fresh temporary folder and read
 * back InspectUpgradeArea's verdict. UpgradeSim builds a one-unit simulator with FTP and a UDP
 * listener on the display port. Its clock moves only through Step, which notes each power phase in
 * which the display port sent. The parameterised test uploads a package, renames the committed
 * parts to their "ok" names, then steps through Off, SelfTest and Running or Hung. In each phase
 * it checks which ports answer and which version the files and Group 99 report.
 */
#include "ftp_client.h"
#include "record_access.h"
#include "sim_fixture.h"
#include "upgrade_area.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using Power = SimUnit::Power;
using State = UpgradePackage::State;

// A file as it lies in the upgrade area.
struct AreaFile {
    // Both fields are C strings, so a file's content ends at its first zero byte when it becomes a
    // QByteArray.
    const char* name;
    const char* content;
};

// ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test goes
// on and fails later on the missing file.
void WriteFile(const QString& path, const QByteArray& content)
{
    // The file closes when it goes out of scope, so the bytes are on disk before the caller
    // inspects the folder.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// What the unit makes of its upgrade area.
TEST(UpgradeArea, JudgesThePackage)
{
    // The expected version is compared only for Complete cases; the others carry "" just to fill
    // the field.
    struct Case {
        const char* name;
        std::vector<AreaFile> files;
        State state;
        const char* version;
    };
    // The expected versions read the five digits after the two-letter product as three major
    // digits without leading zeros and two minor ones: LV01234 gives 12.34 and LV00413 gives 4.13.
    // A QM name is OtherProduct only because the inspection is asked for "LV".
    const Case cases[] = {
        {"complete",
         {{"LV01234ok", "LV01234 identification"},
          {"COREok", "\x7f"
                     "ELF"}},
         State::Complete,
         "12.34"},
        {"upper-case ok, a leading zero dropped",
         {{"LV00413OK", "lv00413"}},
         State::Complete,
         "4.13"},
        {"a part without its ok name",
         {{"LV00413ok", "LV00413"}, {"CORE", "part"}},
         State::Incomplete,
         ""},
        {"the identification file without its ok name",
         {{"LV00413", "LV00413"}, {"COREok", "x"}},
         State::Incomplete,
         ""},
        {"a stale identification file beside the new one",
         {{"LV00412ok", "LV00412"}, {"LV00413ok", "LV00413"}},
         State::Mixed,
         ""},
        {"another product", {{"QM00413ok", "QM00413"}}, State::OtherProduct, ""},
        {"a part that begins with its own name",
         {{"LV00413ok", "LV00413"}, {"PARTok", "part"}},
         State::Complete,
         "4.13"},
        {"a name without a version", {{"LV0413Aok", "LV0413A"}}, State::Incomplete, ""},
        {"a content shorter than the name", {{"LV00413ok", "LV0"}}, State::Incomplete, ""},
        {"only the unit's start mode", {{"sys_mode.txt", "1\r\n"}}, State::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty folder, so no file from one case can change the verdict on
        // the next.
        QTemporaryDir area;
        for (const AreaFile& file : c.files)
            WriteFile(area.filePath(file.name), file.content);
        const UpgradePackage package = InspectUpgradeArea(area.path(), "LV");
        // Describe is printed on failure to show how the package was read.
        EXPECT_EQ(package.state, c.state) << package.Describe().toStdString();
        if (c.state == State::Complete) {
            EXPECT_EQ(package.version, c.version);
        }
    }
}

TEST(UpgradeArea, NewVersionKeepsTheRestOfTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("software_ver.txt");
    // The comment line also contains the word SOFTWARE, and the lines end in CRLF with uneven
    // spacing; the expected text below keeps all of that.
    WriteFile(path, "# SOFTWARE of this unit\r\nPRODUCT   LV\r\nSOFTWARE  4.12\r\nHOURS 3\r\n");
    // An empty returned string means the write succeeded. "14.13" is longer than "4.12", so the
    // file grows while its other lines stay byte for byte.
    ASSERT_EQ(WriteSoftwareVersion(path, "14.13"), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              "# SOFTWARE of this unit\r\nPRODUCT   LV\r\nSOFTWARE  14.13\r\nHOURS 3\r\n");
    // Reading the identity back shows that the reader parses what the writer left.
    const SoftwareIdentity identity = ReadSoftwareIdentity(path);
    EXPECT_EQ(identity.product, "LV");
    EXPECT_EQ(identity.version, "14.13");
}

// One unit with FTP, its clock driven by the test, and a listener on its
// display port.
struct UpgradeSim {
    // These options override whatever the caller passed. FTP port 0 leaves the choice to the
    // simulator, so the real port is read later through FtpPort(0). Groups 1 and 99 go to the
    // display port so Group99Version has something to read.
    explicit UpgradeSim(SimOptions options)
    {
        options.quiet = true;
        options.fast = true;
        options.ftp = true;
        options.ftpPort = 0;
        options.portOffset = FreePortOffset();
        options.displayGroups = {1, 99};
        // The listener is bound before the simulator starts, so no display datagram sent at start
        // is lost.
        listener.bind(QHostAddress::LocalHost, static_cast<quint16>(options.DisplayPort()));
        controlPort = options.ControlPort();
        simulator = std::make_unique<ZelSimulator>(options);
        const QString error = simulator->Start(false);
        // Any start error aborts the whole test run, because the tests cannot go on without a
        // running unit.
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
    }

    SimUnit& Unit() { return simulator->Unit(0); }

    // One step of the unit's clock; records whether the display port sent.
    void Step()
    {
        // The unit's sent-datagram counter, compared after the step, tells whether this 0.1 s step
        // sent anything. The phase recorded is the one after the step, so a send at a phase change
        // counts for the new phase.
        const quint64 before = Unit().DatagramsSent();
        simulator->Advance(0.1);
        QCoreApplication::processEvents();
        if (Unit().DatagramsSent() != before)
            sentIn.insert(Unit().PowerState());
    }

    // Steps until the condition holds, at most `seconds` of the unit's time.
    bool RunUntil(const std::function<bool()>& condition, double seconds)
    {
        // The condition is checked before each step, so one that already holds costs no time. Each
        // step is 0.1 s, so 10 seconds allow about 100 steps, with a last check after them.
        for (double t = 0; t < seconds; t += 0.1) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    FtpResult Login(FtpClient& client)
    {
        // Binary mode keeps the uploaded and downloaded bytes unchanged.
        client.SetTransferMode(FtpClient::Mode::Binary);
        client.SetConnectTimeout(5);
        return client.Connect(Unit().Address().toString().toStdString(),
                              static_cast<unsigned short>(simulator->FtpPort(0)), "upgrade",
                              "Vorlimpa");
    }

    // Whether the FTP server greets and logs in; waits for it to follow the
    // unit's power.
    bool FtpAnswers(bool expected)
    {
        // Each attempt uses a new client, so a half-open session from a refused try cannot affect
        // the next. With expected false, this waits until a login fails.
        return WaitUntil(
            [&] {
                FtpClient client;
                return Login(client).Ok() == expected;
            },
            20000);
    }

    // Whether the control port takes a controller (none is connected before).
    bool ControlAnswers()
    {
        // The check assumes no controller is connected beforehand; otherwise `taken` could not be
        // told from an earlier connection.
        EXPECT_FALSE(Unit().ControllerConnected());
        QTcpSocket socket;
        socket.connectToHost(Unit().Address(), static_cast<quint16>(controlPort));
        // This ends either when the unit registers the controller or when the socket falls back to
        // unconnected because the connection was refused.
        WaitUntil([&] {
            return Unit().ControllerConnected() ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        });
        const bool taken = Unit().ControllerConnected();
        // After the abort, the helper waits for the unit to drop the controller, so the next call
        // starts with none connected again.
        socket.abort();
        WaitUntil([&] { return !Unit().ControllerConnected(); });
        return taken;
    }

    std::string Download(const char* remote)
    {
        FtpClient client;
        QTemporaryDir folder;
        const std::string local = folder.filePath("file").toStdString();
        // A failed login or transfer gives a text that no version can equal, so the comparison
        // fails visibly.
        if (!Login(client).Ok() || !client.Download(remote, local).Ok())
            return "(not read)";
        std::ifstream in(local);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string VersionFile(const char* name)
    {
        const std::string text = Download((std::string("/hxt/Config/") + name).c_str());
        // The version is the first whitespace-separated word after the 8 letters of SOFTWARE:
        // "SOFTWARE  4.13\r\n" gives "4.13". Without that word the whole text is returned, so a
        // failure shows what was read.
        const size_t at = text.find("SOFTWARE");
        if (at == std::string::npos)
            return text;
        std::istringstream rest(text.substr(at + 8));
        std::string version;
        rest >> version;
        return version;
    }

    // The version text of the next Group 99 sent.
    std::string Group99Version()
    {
        // Datagrams already waiting are discarded, so the version comes from a Group 99 sent after
        // this call.
        while (listener.hasPendingDatagrams())
            listener.readDatagram(nullptr, 0);
        std::vector<QByteArray> datagrams;
        // Each poll advances the unit's clock by one step, because the unit sends only when its
        // clock moves.
        WaitUntil([&] {
            Step();
            while (listener.hasPendingDatagrams()) {
                QByteArray bytes(static_cast<qsizetype>(listener.pendingDatagramSize()), '\0');
                listener.readDatagram(bytes.data(), bytes.size());
                datagrams.push_back(bytes);
            }
            // All collected datagrams are scanned on every poll, so a record split across reads is
            // still found.
            for (const auto& record : ScanRecords(datagrams))
                if (record.isGroup && record.number == 99)
                    return true;
            return false;
        });
        std::string text;
        // If several Group 99 records came, the last one's text is kept. If none came before the
        // timeout, the result is empty.
        for (const auto& record : ScanRecords(datagrams))
            if (record.isGroup && record.number == 99)
                text = Field(*DecodeRecord(record), "System Version and Options")->GetString();
        return text;
    }

    std::unique_ptr<ZelSimulator> simulator;
    QUdpSocket listener;
    int controlPort = 0;
    std::set<Power> sentIn; // phases in which the display port sent
};

// A package as the loader leaves it: uploaded under the upper-cased name
// without extension, then renamed to that name + "ok" (or not).
struct Upload {
    const char* remote;
    const char* content;
    // Committed files are renamed only after every file is uploaded.
    bool committed;
};

struct UpgradeCase {
    const char* name;
    std::vector<Upload> package;
    std::function<void(SimOptions&)> faults;
    // This is the version expected in both version files and in Group 99 once the unit runs again.
    const char* version; // what the unit runs in the end
    bool autoPowerCycle; // the package starts the power cycle by itself
    bool unpacks;        // the display port sends while the unit unpacks
};

// This lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& os, const UpgradeCase& c)
{
    return os << c.name;
}

class SimUpgrade : public testing::TestWithParam<UpgradeCase>
{
};

// Both parts are committed and the identification name carries version 4.13, so the unit should
// take this package without help.
const std::vector<Upload> kComplete = {
    {"CORE",
     "\x7f"
     "ELF core",
     true},
    {"LV00413", "LV00413 ZEL upgrade", true},
};

// From the upload to the unit running again: every port silent while it is
// off and through its self-test, the display port sending while it unpacks,
// then the version it runs on every port that reports it.
TEST_P(SimUpgrade, PowerCycleRunsThePackagesVersionOrKeepsTheOld)
{
    const UpgradeCase& c = GetParam();
    SimOptions options;
    // This lets the unit start a power cycle on its own once the package is complete.
    options.autoPowerCycle = 1;
    // The fault fields are set on this local copy too, so the branches below read the same faults
    // the simulator got.
    if (c.faults)
        c.faults(options);
    UpgradeSim sim(options);
    EXPECT_EQ(sim.Unit().SoftwareVersion(), "4.12");

    {
        FtpClient client;
        ASSERT_TRUE(sim.Login(client).Ok());
        QTemporaryDir local;
        // All uploads finish before any rename, so the unit never sees an "ok" name while a part
        // is still missing.
        for (const Upload& file : c.package) {
            const QString path = local.filePath(file.remote);
            WriteFile(path, file.content);
            ASSERT_TRUE(client.Upload(path.toStdString(), file.remote).Ok()) << file.remote;
        }
        for (const Upload& file : c.package)
            if (file.committed) {
                ASSERT_TRUE(client.Rename(file.remote, std::string(file.remote) + "ok").Ok());
            }
    }
    // The files landed in the folder the FTP user logs into.
    EXPECT_EQ(QDir(sim.simulator->UpgradeArea(0)).entryList(QDir::Files).size(),
              static_cast<qsizetype>(c.package.size()));

    // With a complete package the unit must switch itself off within 10 s of its own time.
    if (c.autoPowerCycle) {
        ASSERT_TRUE(sim.RunUntil([&] { return sim.Unit().PowerState() == Power::Off; }, 10));
    } else {
        // No complete package: no power cycle until the operator's.
        EXPECT_FALSE(sim.RunUntil([&] { return sim.Unit().PowerState() != Power::Running; }, 5));
        sim.simulator->PowerCycle();
    }
    // Sends from before the cycle are dropped, so sentIn holds only the phases of this cycle.
    sim.sentIn.clear();

    // Off: nothing answers.
    EXPECT_TRUE(sim.FtpAnswers(false));
    EXPECT_FALSE(sim.ControlAnswers());
    ASSERT_TRUE(sim.RunUntil([&] { return sim.Unit().PowerState() == Power::SelfTest; }, 30));
    EXPECT_FALSE(sim.ControlAnswers());

    // A hang keeps the unit in Hung with every port silent for the rest of its time.
    if (options.unpackHangs) {
        // The unit never comes back.
        EXPECT_FALSE(sim.RunUntil([&] { return sim.Unit().PowerState() == Power::Running; }, 120));
        EXPECT_EQ(sim.Unit().PowerState(), Power::Hung);
        EXPECT_EQ(sim.sentIn, std::set<Power>{});
        EXPECT_FALSE(sim.ControlAnswers());
        EXPECT_TRUE(sim.FtpAnswers(false));
        return;
    }

    ASSERT_TRUE(sim.RunUntil([&] { return sim.Unit().PowerState() == Power::Running; }, 60));
    // Running is removed because the display port sends normally once the unit runs; only the
    // earlier phases are compared.
    sim.sentIn.erase(Power::Running);
    std::set<Power> expected;
    if (options.talkDuringSelfTest)
        expected.insert(Power::SelfTest);
    if (c.unpacks)
        expected.insert(Power::Unpacking);
    EXPECT_EQ(sim.sentIn, expected);

    EXPECT_TRUE(sim.ControlAnswers());
    // With ftpLate the control port answers first; FTP is given its delay plus 5 s of unit time to
    // come up.
    if (options.ftpLate > 0) {
        // The display and control ports are back, FTP not yet.
        EXPECT_TRUE(sim.FtpAnswers(false));
        ASSERT_TRUE(sim.RunUntil([&] { return sim.Unit().FtpServing(); }, options.ftpLate + 5));
    }
    EXPECT_TRUE(sim.FtpAnswers(true));
    EXPECT_EQ(sim.VersionFile("software_ver.txt"), c.version);
    EXPECT_EQ(sim.VersionFile("software_id.txt"), c.version);
    const std::string versionText = sim.Group99Version();
    // rfind at position 0 is a prefix test: "ZEL SIM 4.13 " must start the text. The trailing
    // space keeps "4.130" from matching.
    EXPECT_EQ(versionText.rfind(std::string("ZEL SIM ") + c.version + " ", 0), 0u) << versionText;
    // An unpacked package, taken or refused, is gone.
    if (c.unpacks) {
        EXPECT_TRUE(QDir(sim.simulator->UpgradeArea(0)).entryList(QDir::Files).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimUpgrade,
    testing::Values(UpgradeCase{"complete", kComplete, nullptr, "4.13", true, true},
                    UpgradeCase{"missing ok",
                                {{"CORE", "core", false}, {"LV00413", "LV00413", true}},
                                nullptr,
                                "4.12",
                                false,
                                true},
                    UpgradeCase{"other product",
                                {{"CORE", "core", true}, {"QM00413", "QM00413", true}},
                                nullptr,
                                "4.12",
                                false,
                                true},
                    UpgradeCase{"unpack fails", kComplete,
                                [](SimOptions& o) { o.unpackFails = true; }, "4.12", true, true},
                    UpgradeCase{"unpack hangs", kComplete,
                                [](SimOptions& o) { o.unpackHangs = true; }, "4.12", true, false},
                    UpgradeCase{"ftp late", kComplete, [](SimOptions& o) { o.ftpLate = 5; }, "4.13",
                                true, true},
                    UpgradeCase{"talk during self-test", kComplete,
                                [](SimOptions& o) { o.talkDuringSelfTest = true; }, "4.13", true,
                                true}),
    [](const testing::TestParamInfo<UpgradeCase>& param) {
        // gtest parameter names allow only letters, digits and underscores, so "talk during
        // self-test" becomes "talk_during_self_test".
        std::string name = param.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Without a package a power cycle is off, self-test, running: nothing unpacks.
TEST(SimUpgradePower, WithoutAPackageTheUnitStartsWithItsVersion)
{
    // Default options with an empty upgrade area: the cycle has no Unpacking phase and the version
    // stays 4.12.
    UpgradeSim sim({});
    sim.simulator->PowerCycle();
    ASSERT_TRUE(sim.RunUntil([&] { return sim.Unit().PowerState() == Power::Running; }, 60));
    sim.sentIn.erase(Power::Running);
    EXPECT_EQ(sim.sentIn, std::set<Power>{});
    EXPECT_EQ(sim.Unit().SoftwareVersion(), "4.12");
    EXPECT_TRUE(sim.FtpAnswers(true));
}

} // namespace
