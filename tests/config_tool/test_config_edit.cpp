/*
 * Tests the tool's command-line parsing and the ConfigEdit text helpers without any network. Model
 * data comes from the unit file tree under ZEL_FTP_TREE, the same tree the simulated server
 * copies, parsed with the same Parser steps the tool uses. The tests cover code lists and options
 * per model, the end of installed options, building option lines from checked items, and the text
 * of a new selected configuration.
 */
#include "config_tool/command_line.h"
#include "config_tool/config_edit.h"
#include "config_tool/parser.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ConfigEdit;

namespace {

QString TreeFile(const char* name)
{
    // A missing file gives an empty string, so the expectations that follow fail instead of
    // crashing.
    QFile file(QStringLiteral(ZEL_FTP_TREE "/hxt/Config/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The model blocks of the unit's own options file, as the tool reads them.
Parser::Entries Models()
{
    // The order matters: comments are stripped from the split lines, the sections are resolved
    // over the joined text, and then the $MODEL value is split into one entry per model block.
    QStringList lines = Parser::SplitLines(TreeFile("config_options.txt"));
    Parser::StripComments(lines);
    Parser::Entries sections = Parser::MakeEntries({"$MODEL", "$CORE_PROCS", "$NAMES"});
    Parser::ResolveSections(Parser::JoinLines(lines), sections);
    Parser::Entries models;
    Parser::SplitBlocks(models, Parser::ValueOf(sections, "$MODEL"), "$MODEL");
    return models;
}

TEST(ToolCommandLine, SwitchesValuesAndErrors)
{
    struct Case {
        QStringList arguments;
        int error;
        bool unattended;
        QString address;
        QString imu; // "-" when not given
        QString gps1;
        QString gps2;
    };
    // Both '-' and '/' start a switch, and codes need the capital "T". So "-iT12" gives "12", but
    // "-i12" and "-mt5" are bad arguments. Without an address the result is kExitNoAddress, even
    // for a bare "-p".
    const Case cases[] = {
        {{}, kExitOk, false, "", "-", "-", "-"},
        {{"-p127.0.0.1", "-iT12"}, kExitOk, true, "127.0.0.1", "12", "-", "-"},
        {{"/p10.1.2.3", "/mT5", "/sT7"}, kExitOk, true, "10.1.2.3", "-", "5", "7"},
        // The value may come as the next argument.
        {{"-p", "127.0.0.2", "-i", "T17"}, kExitOk, true, "127.0.0.2", "17", "-", "-"},
        {{"-p127.0.0.1", "-i12"}, kExitBadArgument, true, "", "", "", ""},
        {{"-p127.0.0.1", "-mt5"}, kExitBadArgument, true, "", "", "", ""},
        {{"-p127.0.0.1", "-x1"}, kExitBadArgument, true, "", "", "", ""},
        {{"127.0.0.1"}, kExitBadArgument, true, "", "", "", ""},
        {{"-iT12"}, kExitNoAddress, true, "", "", "", ""},
        {{"-p"}, kExitNoAddress, true, "", "", "", ""},
        // Our own option does not make the run unattended.
        {{"--screenshot", "/tmp/x.png"}, kExitOk, false, "", "-", "-", "-"},
        {{"--screenshot"}, kExitBadArgument, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolCommandLine line = ParseToolCommandLine(c.arguments);
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.unattended, c.unattended);
        // Failing cases only check the error, the unattended flag and that some text is present.
        // Their other fields are blank fillers.
        if (c.error != kExitOk) {
            EXPECT_FALSE(line.errorText.isEmpty());
            continue;
        }
        EXPECT_EQ(line.address, c.address);
        // Mapping "not given" to "-" lets one string comparison check both whether a code was
        // given and its value.
        const auto code = [](const GivenCode& given) {
            return given.given ? given.code : QStringLiteral("-");
        };
        EXPECT_EQ(code(line.imu), c.imu);
        EXPECT_EQ(code(line.gps1), c.gps1);
        EXPECT_EQ(code(line.gps2), c.gps2);
    }
}

TEST(ConfigEdit, ListsOfAModel)
{
    const Parser::Entries models = Models();
    const QString zel220 = Parser::ValueOf(models, "ZEL-220");
    const QString zel110 = Parser::ValueOf(models, "ZEL-110");
    EXPECT_EQ(CommaList(zel220, "$IMU"), (QStringList{"12", "15", "17"}));
    EXPECT_EQ(CommaList(zel220, "$DMI2"), QStringList{"0"});
    // A model block without the key gives an empty list, not an error.
    EXPECT_TRUE(CommaList(zel110, "$DMI2").isEmpty());
    EXPECT_EQ(ModelOptions(zel220), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(ModelOptionLines(zel110), QStringList{"      1, RTK_ENABLE    1"});
    // A block without an $OPTIONS key has no options.
    EXPECT_TRUE(ModelOptions("$MODEL X\r\n   $IMU 1\r\n").isEmpty());
    // The option part starts at the "$OPTIONS" key, not at those letters in the model's name.
    EXPECT_EQ(
        ModelOptionLines("$MODEL X $OPTIONS\r\n 7, FAKE 1\r\n $OPTIONS\r\n 1, REAL 1\r\n 0\r\n"),
        QStringList{" 1, REAL 1"});

    // A code passes only if it is in the model's list and, as the next cases show, is a plain
    // number.
    EXPECT_TRUE(CodeAllowed(zel220, "$IMU", "15"));
    EXPECT_FALSE(CodeAllowed(zel220, "$IMU", "99"));
    // Only numbers: a comma list or a line break would pass the list check
    // and end up in the file.
    EXPECT_FALSE(CodeAllowed(zel220, "$IMU", "12,15"));
    EXPECT_FALSE(CodeAllowed(zel220, "$IMU", "12\r\n$DMI 1"));
    EXPECT_FALSE(CodeAllowed(zel220, "$IMU", ""));
}

TEST(ConfigEdit, InstalledOptionsEndAtLeadingZero)
{
    // The count after $OPTIONS does not limit the result: the second case says 2 but stops at the
    // "0" line after one entry, and the third stops at the blank line. Repeated numbers are kept,
    // as the two "4" entries show.
    EXPECT_EQ(InstalledOptions("$OPTIONS   3\r\n   1, 0  A 1\r\n   4, 0  B 1\r\n   4, 0  C 2\r\n"),
              (QStringList{"1", "4", "4"}));
    EXPECT_EQ(InstalledOptions("$OPTIONS 2\r\n 2, 0 A\r\n 0\r\n 6, 0 B\r\n"), QStringList{"2"});
    EXPECT_EQ(InstalledOptions("$OPTIONS 1\r\n 3, 0 A\r\n\r\n 6, 0 B\r\n"), QStringList{"3"});
    EXPECT_TRUE(InstalledOptions(QString()).isEmpty());
}

TEST(ConfigEdit, OptionLinesOfTheCheckedOptions)
{
    const QString block = "$MODEL M\r\n   $IMU 1\r\n   $OPTIONS\r\n"
                          "      1, A_ON    1\r\n"
                          "      1, A_LEVEL 3\r\n"
                          "      2, B_ON    1\r\n"
                          "\t2,\tB_TAB\r\n"
                          "      3, C_ON    1\r\n"
                          "      3, C_RATE  10\r\n"
                          "      5\r\n"
                          "      0\r\n"
                          "      6, AFTER_END 1\r\n";
    // Three checked options with two lines each give six lines; the
    // unchecked option and the lines after the end mark give none.
    const QStringList lines = OptionLines(block, {"1    Option A", "2  B", "3", "6"});
    EXPECT_EQ(lines, (QStringList{
                         "   1, 0  A_ON    1",
                         "   1, 0  A_LEVEL 3",
                         "   2, 0  B_ON    1",
                         "   2, 0 \tB_TAB",
                         "   3, 0  C_ON    1",
                         "   3, 0  C_RATE  10",
                     }));
    // A line without a blank gets the mark in front.
    EXPECT_EQ(OptionLines(block, {"5"}), QStringList{"    0 5"});

    // Five header lines come first, from $CURRENT to $SEC_GPS. Then come a blank line and
    // "$OPTIONS   6", which counts lines, not options, and then the lines themselves from index 7.
    NewConfiguration configuration;
    configuration.model = "M";
    configuration.imu = "1";
    configuration.gps1 = "3";
    configuration.gps2 = "0";
    configuration.optionLines = lines;
    const QStringList written = SelectedConfigLines(configuration);
    EXPECT_EQ(written.mid(5, 2), (QStringList{"", "$OPTIONS   6"}));
    EXPECT_EQ(written.mid(7), lines);
}

TEST(ConfigEdit, SelectedConfigLines)
{
    // Sensor lines appear only with withSensors, and $DMI2 only with withDmi2, placed between $DMI
    // and $GIMBAL. With no option lines the file ends in "$OPTIONS   0".
    NewConfiguration c;
    c.model = "ZEL-420";
    c.imu = "17";
    c.gps1 = "5";
    c.gps2 = "0";
    const QStringList head{"$CURRENT   0", "$MODEL   ZEL-420", "   $IMU   17", "   $PRI_GPS   5",
                           "   $SEC_GPS   0"};
    EXPECT_EQ(SelectedConfigLines(c), (head + QStringList{"", "$OPTIONS   0"}));

    c.withSensors = true;
    c.dmi = "2";
    c.gimbal = "1";
    EXPECT_EQ(SelectedConfigLines(c),
              (head + QStringList{"   $DMI   2", "   $GIMBAL   1", "", "$OPTIONS   0"}));
    c.withDmi2 = true;
    c.dmi2 = "0";
    EXPECT_EQ(SelectedConfigLines(c), (head + QStringList{"   $DMI   2", "   $DMI2   0",
                                                          "   $GIMBAL   1", "", "$OPTIONS   0"}));
}

TEST(ConfigEdit, CodeOfAnItem)
{
    EXPECT_EQ(CodeOf("12   Fibre-optic IMU FG-12"), "12");
    EXPECT_EQ(CodeOf("7"), "7");
    // An item without a leading number maps to "0".
    EXPECT_EQ(CodeOf("Unnamed"), "0");
}

} // namespace
