/*
 * Tests the Parser helpers that read ZEL text files: comment stripping, line splitting and
 * joining, key lookup, comma-list membership, number parsing, section and block splitting, and
 * naming of numbered items. Most cases are tables run in loops that print the failing input. A
 * random-text test checks the invariants each function must hold on any input. The last test reads
 * the simulated unit's config_options.txt through the chain the tool uses: SplitLines,
 * StripComments, JoinLines, ResolveSections, SplitBlocks, then GetField, FieldContains and
 * ApplyNames on the pieces.
 */
#include "config_tool/parser.h"
#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace Parser;

namespace {

QString Text(const char* text)
{
    // Latin-1 maps each byte to the code point of the same value, so inputs such as "\xff" stay
    // one character.
    return QString::fromLatin1(text);
}

TEST(ParserStripComments, HashThenStarEndTheLine)
{
    struct Case {
        const char* line;
        const char* stripped;
    };
    // Whichever of # and * comes first cuts the rest of the line: "A*B#C" gives "A". Blanks before
    // the cut stay, as in "HOURS 1234.5 ".
    const Case cases[] = {
        {"HOURS 1234.5 # total", "HOURS 1234.5 "},
        {"A*B#C", "A"},
        {"x#y*z", "x"},
        {"# whole line", ""},
        {"no comment", "no comment"},
        {"***", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        QStringList lines{Text(c.line)};
        StripComments(lines);
        EXPECT_EQ(lines.front(), Text(c.stripped)) << c.line;
    }
}

TEST(ParserLines, SplitAtAnyLineEndAndJoinWithCrLf)
{
    // CR LF, a bare LF and a lone CR all end a line.
    EXPECT_EQ(SplitLines(Text("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // A final line end adds no empty entry, while an empty line between two others is kept.
    EXPECT_EQ(SplitLines(Text("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
    // JoinLines ends every line, the last included, with CR LF.
    EXPECT_EQ(JoinLines({"a", "", "b"}), Text("a\r\n\r\nb\r\n"));
}

TEST(ParserGetField, RestOfTheLineAfterTheFirstKey)
{
    const QString software = Text("PRODUCT  QM\r\nSOFTWARE 3.4\r\n");
    struct Case {
        QString text;
        const char* key;
        const char* value;
    };
    // The value is the trimmed rest of the line after the first occurrence of the key. A missing
    // key or an empty key gives an empty value, and with "$IMU" twice the first one, 12, wins.
    const Case cases[] = {
        {software, "PRODUCT", "QM"},
        {software, "SOFTWARE", "3.4"},
        {software, "HOURS", ""},
        {software, "", ""},
        {Text("KEY  last line  "), "KEY", "last line"},
        {Text("KEY\r\nNEXT 1"), "KEY", ""},
        {Text("A 1\nB 2\n"), "A", "1"},
        // A bare LF ends the value even where CR LF follows later.
        {Text("A 1\nB 2\r\n"), "A", "1"},
        {Text("$IMU 12\r\n$IMU 15\r\n"), "$IMU", "12"},
        {Text("X\t7\t\r\n"), "X", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(c.text, Text(c.key)), Text(c.value)) << c.key;
}

TEST(ParserFieldContains, WholeCommaItemsOnly)
{
    const QString line = Text("$IMU 12, 15 ,17\r\n$GPS 3\r\n");
    struct Case {
        const char* key;
        const char* word;
        bool contained;
    };
    // Each comma item and the word are compared after trimming, so " 15" matches "15". The word
    // must equal a whole item: "1" is not in "12", and "12, 15" is not one item.
    const Case cases[] = {
        {"$IMU", " 15", true}, {"$IMU", "12", true}, {"$IMU", "17 ", true},
        {"$IMU", "1", false},  {"$IMU", "5", false}, {"$IMU", "12, 15", false},
        {"$IMU", "", false},   {"$GPS", "3", true},  {"$DMI", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldContains(line, Text(c.key), Text(c.word)), c.contained)
            << c.key << " '" << c.word << "'";
    // An empty item in the list is no code.
    EXPECT_FALSE(FieldContains(Text("$IMU 12,,15"), Text("$IMU"), Text("")));
}

TEST(ParserParseNumber, DigitsAndOnePoint)
{
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks, then digits and at most one point are read, and reading stops at anything
    // else. So "1.2.3" gives 1.2, "12 34" gives 12, and "-5" gives 0 because a minus sign is not
    // accepted.
    const Case cases[] = {
        {"3.41b", 3.41},    {"", 0.0},    {"1.2.3", 1.2},  {"  7 ", 7.0},
        {"1234.5", 1234.5}, {".5", 0.5},  {".", 0.0},      {"5.", 5.0},
        {"-5", 0.0},        {"abc", 0.0}, {"12 34", 12.0}, {"007", 7.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseNumber(Text(c.text)), c.value) << c.text;
    // A run of digits far beyond a double's range still gives a number.
    EXPECT_FALSE(std::isnan(ParseNumber(QString(5000, u'9'))));
}

TEST(ParserResolveSections, EachSectionEndsAtTheNextOtherName)
{
    const QString text =
        Text("$CURRENT 0\r\n$MODEL A\r\n$OPTIONS 1\r\n   1, 0 X\r\n$PREVIOUS 0\r\n$MODEL B\r\n");
    // Each section runs from its name to the next line that begins with another listed name.
    // $CURRENT ends at $OPTIONS because $MODEL is not listed.
    Entries list = MakeEntries({"$CURRENT", "$PREVIOUS", "$OPTIONS"});
    ResolveSections(text, list);
    EXPECT_EQ(ValueOf(list, "$CURRENT"), Text("$CURRENT 0\r\n$MODEL A\r\n"));
    EXPECT_EQ(ValueOf(list, "$OPTIONS"), Text("$OPTIONS 1\r\n   1, 0 X\r\n"));
    EXPECT_EQ(ValueOf(list, "$PREVIOUS"), Text("$PREVIOUS 0\r\n$MODEL B\r\n"));

    // A missing name stays empty and ends nothing; a name met only before a
    // section does not end it, one met again after it does.
    list = MakeEntries({"$MODEL", "$CORE_PROCS", "$NAMES"});
    // Tracing this text: $NAMES takes only its first occurrence and ends at "$MODEL A". $MODEL
    // runs through "$MODEL B" and ends at the second $NAMES line. $CORE_PROCS never appears, so it
    // gets a null string.
    ResolveSections(Text("$NAMES early\r\n$MODEL A\r\n$MODEL B\r\n$NAMES\r\n1 x\r\n"), list);
    EXPECT_EQ(ValueOf(list, "$MODEL"), Text("$MODEL A\r\n$MODEL B\r\n"));
    EXPECT_EQ(ValueOf(list, "$CORE_PROCS"), QString());
    EXPECT_EQ(ValueOf(list, "$NAMES"), Text("$NAMES early\r\n"));

    // Values left from an earlier text do not survive.
    ResolveSections(QString(), list);
    for (const Entry& entry : list)
        EXPECT_TRUE(entry.value.isEmpty()) << entry.name.toStdString();
}

TEST(ParserSplitBlocks, OneEntryPerMarkerNamedByItsField)
{
    Entries list{{"stale", "entry"}};
    // The stale entry is dropped and "head" before the first marker is discarded. Each name is the
    // marker's field trimmed, so "$MODEL  B " is named "B", while the value keeps the line as
    // written.
    SplitBlocks(list, Text("head\r\n$MODEL A=1\r\n x\r\n$MODEL  B \r\n y\r\n"), Text("$MODEL"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, Text("A=1"));
    EXPECT_EQ(list[0].value, Text("$MODEL A=1\r\n x\r\n"));
    EXPECT_EQ(list[1].name, Text("B"));
    EXPECT_EQ(list[1].value, Text("$MODEL  B \r\n y\r\n"));
    EXPECT_EQ(ValueOf(list, "A=1"), list[0].value);

    // Text without the marker, or an empty marker, leaves the list empty.
    SplitBlocks(list, Text("no marker"), Text("$MODEL"));
    EXPECT_TRUE(list.isEmpty());
    SplitBlocks(list, Text("anything"), QString());
    EXPECT_TRUE(list.isEmpty());
}

TEST(ParserApplyNames, NumberedItemsTakeTheirLineFromTheKeysBlock)
{
    const QString names = Text("$NAMES\r\n$IMU\r\n12   Fibre IMU\r\n015  Laser IMU\r\n"
                               "$GPS\r\n3    Receiver\r\n  5  Indented receiver\r\n");
    QStringList imu{"12", "15", "3", "99", "None", ""};
    // An item takes the first line in the key's block whose leading number equals it, ignoring
    // leading zeros, so "15" becomes "015  Laser IMU". "99", "None" and "" have no line and stay
    // as they are.
    ApplyNames(imu, names, Text("$IMU"));
    // 3 is a GPS number: the IMU block ends at the "$GPS" line.
    EXPECT_EQ(imu, (QStringList{"12   Fibre IMU", "015  Laser IMU", "3", "99", "None", ""}));

    QStringList gps{"3", "5"};
    ApplyNames(gps, names, Text("$GPS"));
    // The indented receiver line matches, and its leading blanks are dropped from the result.
    EXPECT_EQ(gps, (QStringList{"3    Receiver", "5  Indented receiver"}));

    QStringList untouched{"12"};
    // When there is no block for the key, every item stays unchanged.
    ApplyNames(untouched, names, Text("$GIMBAL"));
    EXPECT_EQ(untouched, QStringList{"12"});
}

// A key counts only as the first word of a line: a server that puts keys
// inside a value (a model named "ZEL-220 $IMU 99") must not have them read
// as its lists, nor may "$DMI" be taken from a "$DMI2" line.
TEST(ParserKeys, OnlyTheFirstWordOfALineIsAKey)
{
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // The key may follow leading blanks or a lone CR, and a tab may separate it from its value.
    // "$DMI2", "$IMUX" and a key that is not the first word do not match. A key with nothing after
    // it gives "", and a key given with a leading space never matches.
    const Case cases[] = {
        {"$MODEL   ZEL-220 $IMU 99\r\n   $IMU   12, 15\r\n", "$IMU", "12, 15"},
        {"$MODEL   ZEL-220 $IMU 99\r\n", "$IMU", ""},
        {"   $DMI2   1\r\n   $DMI   0, 1\r\n", "$DMI", "0, 1"},
        {"$IMUX 3\r\n", "$IMU", ""},
        {"NOTE PRODUCT QM\r\nPRODUCT  LV\r\n", "PRODUCT", "LV"},
        {" \t$IMU\t12\n", "$IMU", "12"},
        {"x\r$IMU 5", "$IMU", "5"},
        {"$IMU", "$IMU", ""},
        {"$IMU 1\r\n", " $IMU", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(Text(c.text), Text(c.key)), Text(c.value)) << c.key << " in " << c.text;

    EXPECT_FALSE(FieldContains(Text("$MODEL ZEL-220 $IMU 99\r\n   $IMU 12, 15\r\n"), Text("$IMU"),
                               Text("99")));

    // A model line naming another model or a section ends no block.
    Entries models;
    // "$MODEL B" in the middle of a line does not start a block, so the first block is named "A
    // $MODEL B".
    SplitBlocks(models, Text("$MODEL A $MODEL B\r\n $IMU 1\r\n$MODEL C\r\n"), Text("$MODEL"));
    EXPECT_EQ(NamesOf(models), (QStringList{"A $MODEL B", "C"}));
    Entries sections = MakeEntries({"$MODEL", "$NAMES"});
    // "$NAMES" at the end of the model line does not end the $MODEL section; only the later line
    // that starts with it does.
    ResolveSections(Text("$MODEL X $NAMES\r\n $IMU 1\r\n$NAMES\r\n$IMU\r\n1 One\r\n"), sections);
    EXPECT_EQ(ValueOf(sections, "$MODEL"), Text("$MODEL X $NAMES\r\n $IMU 1\r\n"));
    EXPECT_EQ(ValueOf(sections, "$NAMES"), Text("$NAMES\r\n$IMU\r\n1 One\r\n"));

    // Names: the "$DMI" block, not the "$DMI2" block before it.
    QStringList dmi{"1"};
    ApplyNames(dmi, Text("$NAMES\r\n$DMI2\r\n1 Second\r\n$DMI\r\n1 First\r\n"), Text("$DMI"));
    EXPECT_EQ(dmi, QStringList{"1 First"});
    QStringList imu{"1"};
    // The text is not stripped first, so "# $IMU here" is skipped because "$IMU" is not its first
    // word.
    ApplyNames(imu, Text("# $IMU here\r\n1 Wrong\r\n$IMU\r\n1 Right\r\n"), Text("$IMU"));
    EXPECT_EQ(imu, QStringList{"1 Right"});
}

// A names list as large as an options file may be: every item gets the first
// line of its number, whatever the order of the lines.
TEST(ParserApplyNames, LargeListsAndManyNames)
{
    std::mt19937 random(12);
    const int count = 46000;
    std::vector<int> numbers(count);
    // The numbers are 1, 8, 15, and so on up to 321994, all different, so every emplace below adds
    // an entry. They are shuffled so the lines appear in no particular order.
    for (int i = 0; i < count; ++i)
        numbers[i] = i * 7 + 1;
    std::shuffle(numbers.begin(), numbers.end(), random);

    QString text = Text("$NAMES\r\n$GPS\r\n1 Not an IMU\r\n$IMU\r\n");
    std::map<QString, QString> expected;
    for (int i = 0; i < count; ++i) {
        // Every tenth number is written with a leading zero and named twice.
        const QString number = QString::number(numbers[i]);
        // When i % 10 is 0 the line is written as "0" plus the number, and a second line with the
        // same number follows. The expected name is the first line, zero included.
        const QString line = (i % 10 ? QString() : Text("0")) + number + Text("  IMU ") + number;
        text += line + Text("\r\n");
        if (i % 10 == 0)
            text += number + Text("  second name\r\n");
        expected.emplace(number, line);
    }
    // 9 is among the items but is not of the form 7k+1, so it stays "9" only if the $IMU block
    // ends at the $DMI line.
    text += Text("$DMI\r\n9  Past the end\r\n");
    ASSERT_GT(text.size(), 900 * 1024);
    ASSERT_LE(text.size(), 1024 * 1024);

    QStringList items;
    // The items are 0, 3, 6, and so on. A number matches every 21, starting at 15 (7·2+1), so
    // about a third of the IMU list gets looked up.
    for (int i = 0; i <= count * 7 + 1; i += 3)
        items.append(QString::number(i));
    items << Text("None") << QString();
    QStringList named = items;
    ApplyNames(named, text, Text("$IMU"));
    ASSERT_EQ(named.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto found = expected.find(items[i]);
        EXPECT_EQ(named[i], found == expected.end() ? items[i] : found->second)
            << items[i].toStdString();
    }
}

TEST(ParserLeadingNumber, DigitsAfterBlanksWithoutLeadingZeros)
{
    // Leading blanks are skipped and leading zeros dropped, but a lone "0" stays "0". A text that
    // does not start with a digit gives an empty string.
    EXPECT_EQ(LeadingNumber(Text("   12, x")), Text("12"));
    EXPECT_EQ(LeadingNumber(Text("007")), Text("7"));
    EXPECT_EQ(LeadingNumber(Text("0")), Text("0"));
    EXPECT_EQ(LeadingNumber(Text("x1")), QString());
    EXPECT_EQ(LeadingNumber(QString()), QString());
}

// Text from ZEL can be anything: every function must stay inside it and keep
// its promises.
TEST(ParserHostileInput, RandomTextsKeepTheInvariants)
{
    // The alphabet mixes key letters, separators, line ends and one byte above 0x7F. The
    // distribution stops at sizeof - 2 so the terminating NUL is never drawn.
    const char alphabet[] = "$#*,.= \t\r\n0123456789KEYMODL\xff";
    // A fixed seed makes any failing round reproduce.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> letter(0, sizeof(alphabet) - 2);
    // Lengths from 0 to 300 include the empty text.
    std::uniform_int_distribution<int> length(0, 300);
    const QStringList keys{"$MODEL", "KEY", "$", "0", ","};
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int size = length(random);
        for (int i = 0; i < size; ++i)
            text += QChar::fromLatin1(alphabet[letter(random)]);
        for (const QString& key : keys) {
            // Whatever the text, a GetField value never holds a line end and is already trimmed.
            const QString value = GetField(text, key);
            EXPECT_FALSE(value.contains(u'\r') || value.contains(u'\n'));
            EXPECT_EQ(value, value.trimmed());
            // The result is not checked; the call only has to complete on any text.
            FieldContains(text, key, text.left(3));

            Entries blocks;
            SplitBlocks(blocks, text, key);
            QString joined;
            for (const Entry& entry : blocks) {
                EXPECT_TRUE(entry.value.startsWith(key));
                joined += entry.value;
            }
            // Joined in order, the blocks must give back the text exactly from the first key
            // onward, and nothing when the key is absent.
            const qsizetype first = FindKey(text, key);
            EXPECT_EQ(joined, first < 0 ? QString() : text.mid(first));
        }
        Entries sections = MakeEntries({"$MODEL", "KEY", "$"});
        ResolveSections(text, sections);
        for (const Entry& entry : sections)
            EXPECT_TRUE(entry.value.isEmpty() ||
                        (entry.value.startsWith(entry.name) && text.contains(entry.value)));

        QStringList lines = SplitLines(text);
        StripComments(lines);
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(u'#') || line.contains(u'*'));
        QStringList items{text.left(4), "1", "12"};
        ApplyNames(items, text, Text("KEY"));
        const double number = ParseNumber(text);
        // ParseNumber never gives a negative value or NaN, even for random text.
        EXPECT_TRUE(number >= 0.0 && !std::isnan(number));
    }
}

// The simulated unit's own files read as the tool reads them.
TEST(ParserSimulatedUnit, ConfigurationOptionsHoldThreeModels)
{
    // ZEL_FTP_TREE names the simulated unit's file tree; its bytes are decoded as Latin-1 below.
    QFile file(QStringLiteral(ZEL_FTP_TREE "/hxt/Config/config_options.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = SplitLines(QString::fromLatin1(file.readAll()));
    StripComments(lines);
    Entries sections = MakeEntries({"$MODEL", "$CORE_PROCS", "$NAMES"});
    // Sections are resolved on the stripped lines joined with CR LF, so each value ends in CR LF.
    ResolveSections(JoinLines(lines), sections);

    Entries models;
    SplitBlocks(models, ValueOf(sections, "$MODEL"), Text("$MODEL"));
    ASSERT_EQ(NamesOf(models), (QStringList{"ZEL-220", "ZEL-420", "ZEL-110"}));
    EXPECT_TRUE(FieldContains(models[0].value, Text("$IMU"), Text("12")));
    EXPECT_FALSE(FieldContains(models[0].value, Text("$IMU"), Text("21")));
    EXPECT_EQ(GetField(models[0].value, Text("$DMI2")), Text("0"));
    EXPECT_EQ(GetField(models[1].value, Text("$DMI")), Text("0, 1, 2"));
    // The third model has no $DMI2 line, so the value is empty.
    EXPECT_EQ(GetField(models[2].value, Text("$DMI2")), QString());
    // $CORE_PROCS must stop before the $NAMES section that follows it.
    EXPECT_FALSE(ValueOf(sections, "$CORE_PROCS").contains(Text("$NAMES")));

    // Splitting at commas and trimming gives bare codes, the form ApplyNames matches.
    QStringList imu = GetField(models[1].value, Text("$IMU")).split(u',');
    for (QString& item : imu)
        item = item.trimmed();
    ApplyNames(imu, ValueOf(sections, "$NAMES"), Text("$IMU"));
    EXPECT_EQ(imu, (QStringList{"15   Ring-laser IMU RL-15", "17   Ring-laser IMU RL-17",
                                "21   MEMS IMU MS-21"}));
    QStringList dmi2{"0", "1", "2"};
    ApplyNames(dmi2, ValueOf(sections, "$NAMES"), Text("$DMI2"));
    EXPECT_EQ(dmi2, (QStringList{"0    None", "1    Wheel DMI, single channel",
                                 "2    Wheel DMI, quadrature"}));
}

} // namespace
