/*
 * Tests the text helpers of zel_util and status_groups: time texts, time and distance bases,
 * latitude and longitude texts and parsing, Group10 status texts and colours, and
 * Post_status_events. The ZelUtil fixture sets the default locale to C so numbers use fixed
 * separators, and restores the system locale after each test. The Group10 fixture writes a Status
 * into its one CGroup10 and returns it; a colour check reads the group left by the With call
 * before it, so each colour check follows its text check.
 */
#include "status_groups.h"
#include "string_table.h"
#include "test_support.h"
#include "zel_util.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ZelUtil : public testing::Test
{
protected:
    // Time texts use the default locale's decimal point, so fixing it at C keeps the expected
    // strings exact.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

const QString kDegree = QString(QChar(0xB0));

struct TimeCase {
    double seconds;
    bool wrap;
    bool micro;
    const char* text;
};

TEST_F(ZelUtil, TimeTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Hours are right-aligned in four places. 45296.5 s is 12 h 34 min 56.5 s; with wrap, 90000 s
    // loses a day of 86400 s and shows 1:00:00, without it 25:00:00; 35999999 s is 9999 h 59 min
    // 59 s. kTimePeriod and 1000 times it show as zero with or without wrap.
    const TimeCase cases[] = {
        {0, false, false, "   0:00:00"},
        {45296.5, true, true, "  12:34:56.500000"},
        {kTimePeriod, false, false, "   0:00:00"},
        {kTimePeriod + 61, false, false, "   0:01:01"},
        {1000 * kTimePeriod, false, false, "   0:00:00"}, // the last time that is not overflow
        {3.7e10, false, false, "Overflow"},
        {nan, false, true, "Overflow"},
        {-1, false, false, "N/A"},
        {-1, true, true, "N/A"},
        {90000, true, false, "   1:00:00"},
        {90000, false, false, "  25:00:00"},
        {59.5, false, false, "   0:01:00"}, // rounded to the second
        {59.4999, false, true, "   0:00:59.499900"},
        {0.0000004, false, true, "   0:00:00.000000"},
        {35999999.0, false, false, "9999:59:59"},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(Time_text(c.seconds, c.wrap, c.micro).toStdString(), c.text)
            << c.seconds << " wrap " << c.wrap << " micro " << c.micro;
}

TEST_F(ZelUtil, TimeTextUsesTheLocaleSeparators)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Time_text(45296.5, true, true), QString("  12:34:56,500000"));
}

TEST_F(ZelUtil, TimeAndDistanceBases)
{
    EXPECT_EQ(Time_type_text(0), " ZEL");
    EXPECT_EQ(Time_type_text(1), " GPS");
    EXPECT_EQ(Time_type_text(2), " UTC");
    EXPECT_EQ(Time_type_text(3), " User");
    // Bases outside the table fall back: time 7 reads ZEL, distance 0 reads ?.
    EXPECT_EQ(Time_type_text(7), " ZEL");
    EXPECT_EQ(Distance_type_text(1), " ZEL");
    EXPECT_EQ(Distance_type_text(2), " DMI");
    EXPECT_EQ(Distance_type_text(0), " ?");
}

TEST_F(ZelUtil, AngleTexts)
{
    // The second argument is the number of decimals in the seconds; degrees are padded to three
    // places, and longitude 370 reads as 10 degrees East.
    EXPECT_EQ(Latitude_text(45.5, 4), " 45" + kDegree + "30'00.0000\" N");
    EXPECT_EQ(Latitude_text(-0.5, 4), "  0" + kDegree + "30'00.0000\" S");
    EXPECT_EQ(Longitude_text(370, 2), " 10" + kDegree + "00'00.00\" E");
    EXPECT_EQ(Longitude_text(-179.5, 1), "179" + kDegree + "30'00.0\" W");
    // 59°59'59.99964" rounds up through seconds, minutes and degrees.
    EXPECT_EQ(Latitude_text(59.9999999, 2), " 60" + kDegree + "00'00.00\" N");
    EXPECT_EQ(Latitude_text(std::numeric_limits<double>::quiet_NaN(), 2), "N/A");
}

struct ParseCase {
    bool latitude;
    const char* text;
    int degrees;
    int minutes;
    double seconds;
};

TEST_F(ZelUtil, ParseAngles)
{
    // A latitude text is two degree digits, two minute digits, two second digits, four fraction
    // digits and a hemisphere letter; a longitude has three degree digits. Short texts are padded
    // on the left, a short fraction on the right, and a southern or western letter, lowercase too,
    // negates all three parts.
    const ParseCase cases[] = {
        {true, "4530151234N", 45, 30, 15.1234},
        {true, "4530151234s", -45, -30, -15.1234},
        {true, "530000000N", 5, 30, 0},       // padded on the left
        {true, "45301512  N", 45, 30, 15.12}, // short fraction padded on the right
        {true, "xx30150000N", 0, 30, 15},     // not a number reads as 0
        {false, "17930151234E", 179, 30, 15.1234},
        {false, "01000000000W", -10, 0, 0},
        {false, "", 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        // Outputs start at 99 so each case shows all three are written, the empty text included.
        int d = 99;
        int m = 99;
        double s = 99;
        if (c.latitude)
            Parse_latitude(c.text, d, m, s);
        else
            Parse_longitude(c.text, d, m, s);
        EXPECT_EQ(d, c.degrees) << c.text;
        EXPECT_EQ(m, c.minutes) << c.text;
        EXPECT_NEAR(s, c.seconds, 1e-9) << c.text;
    }
}

// Group 10 with the given status bits.
struct Status {
    std::uint32_t a = 0, b = 0, c = 0, f1 = 0;
    std::uint16_t f2 = 0, f5 = 0;
    std::uint32_t x = 0;
};

constexpr std::uint32_t Bit(int n)
{
    return std::uint32_t{1} << n;
}

class Group10 : public ZelUtil
{
protected:
    CGroup10 group;

    const CGroup10& With(const Status& s)
    {
        group.General_status_A.Set(s.a);
        group.General_status_B.Set(s.b);
        group.General_status_C.Set(s.c);
        group.FDIR_level_1_status.Set(s.f1);
        group.FDIR_level_2_status.Set(s.f2);
        group.FDIR_level_5_status.Set(s.f5);
        group.Extension_status.Set(s.x);
        return group;
    }
};

TEST_F(Group10, NavigationTextTakesTheFirstTestThatHolds)
{
    // Cases run in priority order; each sets its own bits with bits that would pass a later test,
    // so the result shows which test comes first: bits 1, 0 and 7 read Levelling Failed although
    // bits 0 and 22 read Levelling Active.
    const struct {
        std::uint32_t a;
        const char* text;
    } cases[] = {
        {Bit(1) | Bit(0) | Bit(7), "Levelling Failed"},
        {Bit(0) | Bit(22), "Levelling Active"},
        {Bit(22) | Bit(23), "Free Inertial"},
        {Bit(23) | Bit(6), "GNSS Only"},
        {Bit(6) | Bit(7), "Nav: Degraded"},
        {Bit(7) | Bit(3), "Nav: Full"},
        {Bit(3) | Bit(4), "Nav: Aligned"},
        {Bit(4), "S/D Initialised"},
        {0, "Navigate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Navigation_text(With({.a = c.a})).toStdString(), c.text) << std::hex << c.a;
}

TEST_F(Group10, ImuLoggingAndDmiTextsWithTheirColours)
{
    // An FDIR level 2 bit with a level 5 bit reads Failure in red; level 5 bit 5, or level 1 bit
    // 2, alone reads Warning.
    EXPECT_EQ(Imu_status_text(With({.f2 = Bit(0), .f5 = Bit(3)})), "Failure");
    EXPECT_EQ(Imu_status_colour(group), QColor(Qt::red));
    EXPECT_EQ(Imu_status_text(With({.f5 = Bit(5)})), "Warning");
    EXPECT_EQ(Imu_status_colour(group), QColor(Qt::black));
    EXPECT_EQ(Imu_status_text(With({.f1 = Bit(2)})), "Warning");
    EXPECT_EQ(Imu_status_text(With({.f5 = Bit(6)})), "OK");

    // As above, each case also sets bits of lower-priority texts; only Device Full and Write Error
    // are red.
    const struct {
        std::uint32_t a;
        const char* text;
        bool red;
    } media[] = {
        {Bit(15) | Bit(12) | Bit(13), "Logging Media: Device Full", true},
        {Bit(12) | Bit(13) | Bit(14), "Logging Media: Write Error", true},
        {Bit(13) | Bit(14), "Logging Media: Writing", false},
        {Bit(13), "Logging Media: Invalid", false},
        {Bit(14), "Logging Media: Buffering", false},
        {0, "Logging Media: Idle", false},
    };
    for (const auto& c : media) {
        EXPECT_EQ(Logging_media_text(With({.a = c.a})).toStdString(), c.text);
        EXPECT_EQ(Logging_media_colour(group), c.red ? QColor(Qt::red) : QColor(Qt::black))
            << c.text;
    }

    // With FDIR level 1 bit 28 in all three, A bit 3 reads Offline and A bit 7 with C bit 4 reads
    // ZUPD, both red; without them it reads Ok in black.
    EXPECT_EQ(Dmi_status_text(With({.a = Bit(3), .f1 = Bit(28)})), "Offline");
    EXPECT_EQ(Dmi_status_colour(group), QColor(Qt::red));
    EXPECT_EQ(Dmi_status_text(With({.a = Bit(7), .c = Bit(4), .f1 = Bit(28)})), "ZUPD");
    EXPECT_EQ(Dmi_status_colour(group), QColor(Qt::red));
    EXPECT_EQ(Dmi_status_text(With({.f1 = Bit(28)})), "Ok");
    EXPECT_EQ(Dmi_status_colour(group), QColor(Qt::black));
}

TEST_F(Group10, NavStatusText)
{
    // Ordered by priority: cases with B bit 25 come first, then those with B bit 13, then texts
    // from C alone; with none of these, A bit 23 reads Data Gap and an empty status reads DR.
    const struct {
        Status status;
        const char* text;
    } cases[] = {
        {{.b = Bit(25) | Bit(30), .f1 = Bit(25)}, "Aux. Data Gap"},
        {{.b = Bit(25) | Bit(30) | Bit(26)}, "Aux. NL RTK"},
        {{.b = Bit(25), .x = Bit(7)}, "Aux. Omnistar PPP"},
        {{.b = Bit(25)}, "Aux. C/A"},
        {{.b = Bit(13) | Bit(18), .c = Bit(10)}, "DR"},
        {{.b = Bit(13) | Bit(22)}, "Pri. Fixed"},
        {{.b = Bit(13), .x = Bit(12) | Bit(2)}, "Pri. Omnistar G2"},
        {{.b = Bit(13), .x = Bit(13)}, "Pri. Varnell RTX"},
        {{.a = Bit(23), .b = Bit(13)}, "Data Gap"},
        {{.b = Bit(13)}, "DR"},
        {{.c = Bit(17)}, "FIXED RTK"},
        {{.c = Bit(13) | Bit(14)}, "RTCM DGPS"},
        {{.a = Bit(23)}, "Data Gap"},
        {{}, "DR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Nav_status_text(With(c.status)).toStdString(), c.text);
}

TEST_F(Group10, DahsCalibrationCompleteShowsForFiveUpdates)
{
    // Dahs_status_text keeps a count between calls: after a CAL in Progress record, five records
    // with the complete bits read CAL Complete and the sixth reads Online.
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(4)})), "CAL in Progress"); // counter back to 0
    const Status done{.b = Bit(5) | Bit(8) | Bit(9) | Bit(10)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Dahs_status_text(With(done)), "CAL Complete") << i;
    EXPECT_EQ(Dahs_status_text(With(done)), "Online");

    EXPECT_EQ(Dahs_status_text(With({.b = Bit(11) | Bit(12)})), "CAL Suspended");
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(12) | Bit(4)})), "Forced CAL");
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(7) | Bit(6)})), "CAL Requested");
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(6)})), "CAL Failed");
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(8)})), "Not Ready");
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(10)})), "Ready Offline");
    EXPECT_EQ(Dahs_status_text(With({.b = Bit(10) | Bit(8)})), "Ready Online");
}

// The test checks that every post carries this code unchanged.
constexpr unsigned kMessage = 0x87D3;

TEST(PostStatusEvents, PostsOneMessagePerChangedEntryInTableOrder)
{
    // Each entry is a bit mask, the id posted when a changed bit is now set, and the id posted
    // when it is now clear, 0 meaning none. The all-zero entry ends the table, so the bit 4 entry
    // is never read.
    const StatusEvent table[] = {
        {Bit(0), 100, 101},          {Bit(1), 200, 0},                     // nothing for clearing
        {Bit(2) | Bit(3), 300, 301}, {0, 0, 0},        {Bit(4), 400, 401}, // behind the end
    };
    MessageRecorder window;
    // Clears the recorder, posts, delivers the queued messages with DrainEvents and returns their
    // wParams in order; every post must carry lParam 0.
    auto posted = [&](std::uint32_t newWord, std::uint32_t oldWord) {
        window.entries.clear();
        Post_status_events(&window, kMessage, newWord, oldWord, table);
        DrainEvents();
        std::vector<WParam> ids;
        for (const auto& e : window.entries) {
            EXPECT_EQ(e.message, kMessage);
            EXPECT_EQ(e.lParam, 0);
            ids.push_back(e.wParam);
        }
        return ids;
    };
    EXPECT_EQ(posted(Bit(1) | Bit(0), 0), (std::vector<WParam>{100, 200}));
    EXPECT_EQ(posted(0, Bit(1) | Bit(0)), (std::vector<WParam>{101}));
    EXPECT_EQ(posted(Bit(1) | Bit(4), Bit(1)), (std::vector<WParam>{}));
    // A multi-bit entry: "set" when a changed bit is now set.
    EXPECT_EQ(posted(Bit(2), Bit(3)), (std::vector<WParam>{300}));
    EXPECT_EQ(posted(Bit(3), Bit(2) | Bit(3)), (std::vector<WParam>{301}));
}

TEST(PostStatusEventsDeathTest, NullWindowOrTableStopsTheProgram)
{
    const StatusEvent table[] = {{Bit(0), 1, 2}, {0, 0, 0}};
    MessageRecorder window;
    // EXPECT_DEATH requires the process to end with zel_util in its error output.
    EXPECT_DEATH(Post_status_events(nullptr, kMessage, 1, 0, table), "zel_util");
    EXPECT_DEATH(Post_status_events(&window, kMessage, 1, 0, nullptr), "zel_util");
}

} // namespace
