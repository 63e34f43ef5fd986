// The simulated ZEL as a strict peer: field checks, lengths against counts,
// the login fault, a settings file to start from and the log of what it
// received.
#include "message34.h"
#include "sim_fixture.h"

#include "catalogue.h"
#include "record_access.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Accepted cases have code 1 and an empty errorName; refused ones have code 4 and the name of the
// field that was refused.
struct FieldCase {
    int message;
    const char* path;
    double value;
    int code;
    const char* errorName; // "" when accepted
};

// 32 and 34 are laid out by the test itself.
std::unique_ptr<CMessage_base> Ports(int count, int mask)
{
    // The count is set first and the message is laid out for that many port entries; the mask is
    // put into the message as laid out.
    auto m = MakeMessage(34);
    Put(*m, "Number of Ports", count);
    Relayout(*m);
    Put(*m, "Port Mask", mask);
    return m;
}

} // namespace

TEST(SimValidation, EachFieldOutsideItsRuleIsRefusedByName)
{
    SimFixture sim;
    Controller controller(sim);
    // The cases pair values on both sides of a rule: Host Part2 255 is refused but 0 is accepted,
    // and bit rate 900 is refused but 2400 is accepted.
    const FieldCase cases[] = {
        {24, "User Attitude Accuracy", 1.25, 1, ""},
        {24, "User Attitude Accuracy", 25, 4, "User Attitude Accuracy"},
        {24, "User Position Accuracy", 0.001, 4, "User Position Accuracy"},
        {24, "User Velocity Accuracy", std::nan(""), 4, "User Velocity Accuracy"},
        {21, "Heading Calibration Threshold", 95, 4, "Heading Calibration Threshold"},
        {21, "Baseline Vector/Z Component", -20000, 4, "Baseline Vector/Z Component"},
        {32, "IP Address: Host Part2", 255, 4, "IP Address: Host Part2"},
        {32, "IP Address: Host Part2", 0, 1, ""},
        {32, "IP Address: Network Part1", 0, 4, "IP Address: Network Part1"},
        {33, "Event 4 Trigger", 2, 4, "Event 4 Trigger"},
        {33, "Event 6 Guard Time", 10001, 4, "Event 6 Guard Time"},
        {33, "PPS Out Pulse Width", 0, 4, "PPS Out Pulse Width"},
        {65, "gear Select", 4, 4, "gear Select"},
        {65, "load Status", 1, 1, ""},
        {66, "Distance Interval", 0.5, 4, "Distance Interval"},
        {66, "Out Channel Id", 4, 4, "Out Channel Id"},
        {37, "Input Data Type Port1", 4, 4, "Input Data Type Port1"},
        {38, "Input Data Type Port1", 5, 1, ""},
        {41, "Satellite Bit Rate", 900, 4, "Satellite Bit Rate"},
        {41, "Satellite Bit Rate", 2400, 1, ""},
        {41, "Satellite Frequency", 1500e6, 4, "Satellite Frequency"},
    };
    // Each send gets its own transaction number, starting at 101.
    int transaction = 100;
    for (const FieldCase& c : cases) {
        // The unit's setting bytes are copied before the send so a refused message can be shown to
        // leave them untouched.
        const QByteArray before(
            reinterpret_cast<const char*>(sim.unit->Setting(c.message)->Get_data_pointer()),
            sim.unit->Setting(c.message)->Get_size());
        auto message = MakeMessage(c.message);
        // Starting from the unit's current setting means only the one field differs, so a refusal
        // can come only from that field.
        Copy_record(*message, *sim.unit->Setting(c.message)); // as echoed
        Put(*message, c.path, c.value);
        const auto ack = controller.Send(*message, ++transaction);
        // The trace is added after the send but still labels every expectation below it for this
        // case.
        SCOPED_TRACE(std::to_string(c.message) + " " + c.path + " = " + std::to_string(c.value));
        EXPECT_EQ(ack.code, c.code);
        EXPECT_EQ(ack.errorName, c.errorName);
        const QByteArray after(
            reinterpret_cast<const char*>(sim.unit->Setting(c.message)->Get_data_pointer()),
            sim.unit->Setting(c.message)->Get_size());
        // An accepted value is compared as a float, so a field stored at single precision still
        // matches, for example 1.25.
        if (c.code != 1)
            EXPECT_EQ(after, before) << "a refused message changes nothing";
        else
            EXPECT_DOUBLE_EQ(
                static_cast<float>(Field(*sim.unit->Setting(c.message), c.path)->GetReal()),
                static_cast<float>(c.value));
    }

    // Message 34: the count within the ports, one mask bit per port.
    EXPECT_EQ(controller.Send(*Ports(2, 0b0110), 200).code, 1);
    // Three mask bits for a count of 2 are refused, and the error names the mask rather than the
    // count.
    const auto wrongMask = controller.Send(*Ports(2, 0b0111), 201);
    EXPECT_EQ(wrongMask.code, 4);
    EXPECT_EQ(wrongMask.errorName, "Port Mask");
    // Inputs: none twice; the receivers' codes only on their own ports.
    struct PortsCase {
        int input1, input2, mask, code;
    };
    const PortsCase inputs[] = {
        {4, 4, 0b0110, 4},                    // base 1 on COM1 and COM2
        {4, 5, 0b0110, 1}, {7, 0, 0b0110, 4}, // GNSS 1 on COM1
        {0, 7, 0b1010, 1},                    // GNSS 1 on COM3
        {0, 8, 0b1010, 4},                    // GNSS 2 on COM3
    };
    // The port cases use transactions from 211 up, apart from those sent above.
    int number = 210;
    for (const PortsCase& c : inputs) {
        auto ports = Ports(2, c.mask);
        // The typed cast gives access to the port list laid out by Ports: item 0 is the first
        // port, item 1 the second.
        auto& laid = dynamic_cast<CMessage34&>(*ports);
        laid.Port_parameters.Get_item(0).Input_selection.Set(static_cast<unsigned short>(c.input1));
        laid.Port_parameters.Get_item(1).Input_selection.Set(static_cast<unsigned short>(c.input2));
        const auto ack = controller.Send(*ports, ++number);
        EXPECT_EQ(ack.code, c.code) << c.input1 << " " << c.input2 << " mask " << c.mask;
        // Refused input combinations name the port list as a whole, not the input field.
        if (c.code == 4) {
            EXPECT_EQ(ack.errorName, "Port Parameters");
        }
    }
    auto tooMany = MakeMessage(34);
    // The count is set without a relayout, so the message is refused by its count alone.
    Put(*tooMany, "Number of Ports", 11); // more than the message holds
    const auto countAck = controller.Send(*tooMany, 202);
    EXPECT_EQ(countAck.code, 4);
    EXPECT_EQ(countAck.errorName, "Number of Ports");
}

TEST(SimValidation, LengthAgainstTheCountsAnsweredLongOrShort)
{
    SimFixture sim;
    Controller controller(sim);
    // A new Message 35 holds all ten elements while its count is 0: sent
    // without setting the count it goes out at full length.
    auto full = MakeMessage(35);
    Put(*full, "Update Rate", 5);
    const auto longAck = controller.Send(*full, 1);
    // Code 2 still takes the values: Update Rate 5 is applied.
    EXPECT_EQ(longAck.code, 2) << "accepted, but too long";
    EXPECT_EQ(Get(*sim.unit->Setting(35), "Update Rate"), 5);
    // The unit stores the setting laid out by its own counts: Byte_count is the size minus 8. For
    // the 20-byte image below, that is 12.
    EXPECT_EQ(sim.unit->Setting(35)->Icd_header.Byte_count.Get(),
              sim.unit->Setting(35)->Get_size() - 8)
        << "kept as its counts lay it out";

    auto laidOut = MakeMessage(35);
    // After the relayout the length matches the count, so the same message is acknowledged with 1.
    Relayout(*laidOut);
    EXPECT_EQ(controller.Send(*laidOut, 2).code, 1);

    // Message 32 without its mask part: the mask the unit holds stays.
    Put(*sim.unit->Setting(32), "IP Addr: Host Mask Part1", 7);
    auto shortAddress = MakeMessage(32);
    Put(*shortAddress, "IP Address: Host Part2", 42);
    QByteArray image = controller.Image(*shortAddress, 3);
    // The envelope and the four address bytes, pad, checksum, end mark:
    // 20 bytes, byte count 12.
    std::vector<unsigned char> bytes(image.begin(), image.begin() + 14);
    bytes[6] = 12;
    bytes[7] = 0;
    // The added bytes are zero, so bytes 16 and 17 are still zero when the checksum is computed
    // over all 20 bytes. Bytes 18 and 19 get the full image's last two bytes.
    bytes.resize(20, 0);
    std::memcpy(&bytes[18], image.constData() + image.size() - 2, 2);
    const unsigned short checksum = IcdChecksum(bytes.data(), 20);
    // The checksum is stored low byte first in bytes 16 and 17.
    bytes[16] = static_cast<unsigned char>(checksum & 0xFF);
    bytes[17] = static_cast<unsigned char>(checksum >> 8);
    controller.SendRaw(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size())));
    // SendRaw does not wait for an answer, so the acknowledgement is read separately.
    const auto shortAck = controller.ReadAcks(1);
    ASSERT_EQ(shortAck.size(), 1u);
    EXPECT_EQ(shortAck[0].code, 3) << "accepted, but too short";
    EXPECT_EQ(Get(*sim.unit->Setting(32), "IP Address: Host Part2"), 42);
    // The mask part was absent from the short message, so the preset 7 must survive.
    EXPECT_EQ(Get(*sim.unit->Setting(32), "IP Addr: Host Mask Part1"), 7);
}

TEST(SimValidation, LoginFaultRefusesOnlyTheProtectedMessages)
{
    SimOptions options;
    options.loginFault = true;
    SimFixture sim(options);
    Controller controller(sim);
    int transaction = 0;
    // With the login fault these messages are refused with code 11 even though they copy the
    // unit's own settings.
    for (int number : {21, 24, 32}) {
        auto message = MakeMessage(number);
        Copy_record(*message, *sim.unit->Setting(number));
        const auto ack = controller.Send(*message, ++transaction);
        EXPECT_EQ(ack.code, 11) << number;
    }
    auto events = MakeMessage(33);
    // Message 33 is accepted even when built fresh, so the fault applies only to the protected
    // numbers.
    EXPECT_EQ(controller.Send(*events, ++transaction).code, 1);
}

TEST(SimValidation, StartsFromASettingsFileAndLogsWhatItReceives)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A configuration file: records of settings messages, one after another.
    auto accuracy = MakeMessage(24);
    Put(*accuracy, "User Heading Accuracy", 0.25);
    accuracy->Set_checksum();
    auto events = MakeMessage(33);
    Put(*events, "Event 2 Guard Time", 300);
    events->Set_checksum();
    const QString nvm = dir.filePath("saved.nvm");
    {
        QFile file(nvm);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The records follow leading bytes that are not a record, so the unit has to find them
        // after unrelated data.
        file.write("noise");
        for (CMessage_base* m : {accuracy.get(), events.get()})
            file.write(reinterpret_cast<const char*>(m->Get_data_pointer()), m->Get_size());
    }
    SimOptions options;
    options.settingsFile = nvm;
    options.logReceivedFile = dir.filePath("received.jsonl");
    SimFixture sim(options);
    EXPECT_FLOAT_EQ(
        static_cast<float>(Field(*sim.unit->Setting(24), "User Heading Accuracy")->GetReal()),
        0.25f);
    EXPECT_EQ(Get(*sim.unit->Setting(33), "Event 2 Guard Time"), 300);
    // Message 66 is not in the file, so it keeps the value 2.
    EXPECT_EQ(Get(*sim.unit->Setting(66), "Out Channel Id"), 2) << "not in the file: factory";

    Controller controller(sim);
    auto sent = MakeMessage(66);
    Copy_record(*sent, *sim.unit->Setting(66));
    Put(*sent, "Out Channel Id", 3);
    // One accepted and one refused message are sent; the log must hold both.
    ASSERT_EQ(controller.Send(*sent, 9).code, 1);
    auto bad = MakeMessage(24);
    Put(*bad, "User Attitude Accuracy", 25);
    ASSERT_EQ(controller.Send(*bad, 10).code, 4);

    QFile log(options.logReceivedFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds one JSON object per line; trimming drops the final newline so no empty line is
    // counted.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << "one line per message, refused ones too";
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first["kind"].toString(), "message");
    EXPECT_EQ(first["id"].toInt(), 66);
    // Offsets count bytes received so far, so the first message is at 0 and the second at the
    // first one's size.
    EXPECT_EQ(first["offset"].toInt(), 0);
    bool channelSeen = false;
    // Fields are [name, value] pairs, matched by the end of the name; if several match, the last
    // one decides.
    for (const QJsonValue& field : first["fields"].toArray())
        if (field.toArray()[0].toString().endsWith("Out Channel Id"))
            channelSeen = field.toArray()[1].toInt() == 3;
    EXPECT_TRUE(channelSeen) << lines[0].toStdString();
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second["id"].toInt(), 24);
    EXPECT_EQ(second["offset"].toInt(), static_cast<int>(sent->Get_size()));

    // A file that cannot be read stops the start with one line.
    SimOptions missing;
    missing.settingsFile = dir.filePath("absent.nvm");
    // A unit is built directly, without the fixture, so that Start's error text can be read
    // instead of the start being stopped.
    SimUnit unit(missing, 0);
    EXPECT_TRUE(unit.Start().startsWith("zelsim: cannot read settings file"));
}

TEST(SimValidation, OptionsOfTheStrictPeer)
{
    QString error;
    bool help = false;
    const auto options = ParseSimArguments(
        {"--fault", "login", "--settings", "a.nvm", "--log-received", "r.jsonl"}, &error, &help);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_TRUE(options->loginFault);
    EXPECT_EQ(options->settingsFile, "a.nvm");
    EXPECT_EQ(options->logReceivedFile, "r.jsonl");
    // A --settings with no value and a --fault value carrying "=1" are both rejected.
    EXPECT_FALSE(ParseSimArguments({"--settings"}, &error, &help));
    EXPECT_FALSE(ParseSimArguments({"--fault", "login=1"}, &error, &help));
}
