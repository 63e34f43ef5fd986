// zeldump's exports and comparison: the track as KML and GPX (checked with
// xmllint against schemas of the formats), CSV with units, and --diff.
#include "messages.h"
#include "navigation_groups.h"
#include "zeldump_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// NaN stands for an absent value: a point without position, altitude or time in the tests below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Image(CIcd_base& record)
{
    // The checksum comes first, so the returned bytes carry a valid checksum; the record keeps it
    // too.
    record.Set_checksum();
    return std::string(reinterpret_cast<const char*>(record.Get_data_pointer()), record.Get_size());
}

std::string Group1(double time, int timeType, double latitude, double longitude,
                   double altitude = 12.5)
{
    // Only time, its type, position, speed, course and heading are set; the fixed speed 3.25,
    // track 271.5 and heading 270.125 reappear in each GPX point's extensions.
    CGroup1 group;
    group.Time_1.Set(time);
    group.Time_1_type.Set(static_cast<unsigned char>(timeType));
    group.Position.Latitude.Set(latitude);
    group.Position.Longitude.Set(longitude);
    group.Position.Altitude.Set(altitude);
    group.Speed.Set(3.25f);
    group.Track_angle.Set(271.5f);
    group.Attitude.Heading.Set(270.125);
    return Image(group);
}

// Checks a document against one of the schemas beside this test; the
// checker's complaint, empty when it is valid.
std::string SchemaErrors(const std::string& document, const char* schema)
{
    // Every call writes the same file, replacing the previous document.
    const std::string path = Write("track_export.xml", document);
    // Well-formedness is checked first, so a broken document reports that error rather than a
    // schema complaint; the schemas are read from ZELDUMP_SCHEMAS.
    const Program_run wellFormed = RunCommand("xmllint --noout " + path, "xmllint");
    if (wellFormed.status != 0)
        return wellFormed.err;
    const Program_run valid = RunCommand(
        "xmllint --noout --schema " + std::string(ZELDUMP_SCHEMAS) + "/" + schema + " " + path,
        "xmllint");
    // Empty on success, otherwise the checker's standard error.
    return valid.status == 0 ? std::string() : valid.err;
}

// Every value of an attribute or element, in document order.
std::vector<std::string> Values(const std::string& document, const std::string& before,
                                const std::string& after)
{
    // Scanning resumes right after `before`, not after `after`, and a missing `after` runs the
    // value to the end; on "H\nA\nB\n" with "\n" for both it yields "A", "B" and "", which is why
    // the CSV test expects three rows.
    std::vector<std::string> values;
    for (size_t at = document.find(before); at != std::string::npos;
         at = document.find(before, at)) {
        at += before.size();
        const size_t end = document.find(after, at);
        values.push_back(document.substr(at, end - at));
    }
    return values;
}

} // namespace

TEST(ZeldumpTrack, KmlAndGpxAreValidDocumentsOfTheirFormats)
{
    // A log as recorded: other groups, garbage, a point without position,
    // one without altitude, one on the date line.
    CGroup2 metrics;
    // The log: two junk bytes, the point at t=100, a Group 2, a bare "$GRP", the point without
    // position (t=101), one without altitude (t=102), then two points on either side of longitude
    // 180; four points are expected, so the point without position is dropped.
    const std::string log = "xx" + Group1(100, 1, 45.5, -73.25) + Image(metrics) + "$GRP" +
                            Group1(101, 1, kNaN, kNaN) + Group1(102, 1, 45.51, -73.24, kNaN) +
                            Group1(103, 1, -33.5, 180) + Group1(104, 1, -33.6, 179.5);
    const std::string file = Write("track.log", log);
    // A log with no Group 1 must still give a valid, empty track.
    const std::string none = Write("track_none.log", Image(metrics));
    // Time type 2 is paired with --date below, the UTC time-of-day case.
    const std::string single = Write("track_single.log", Group1(100, 2, 10, 20));
    struct Case {
        std::string arguments;
        const char* schema;
        size_t points;
    };
    const Case cases[] = {
        {"--format kml " + file, "kml_track.xsd", 4},
        {"--format kml --week 2345 " + file, "kml_track.xsd", 4},
        {"--format kml " + none, "kml_track.xsd", 0},
        {"--format kml --date 2026-12-13 " + single, "kml_track.xsd", 1},
        {"--format gpx " + file, "gpx_track.xsd", 4},
        {"--format gpx --week 2345 " + file, "gpx_track.xsd", 4},
        {"--format gpx " + none, "gpx_track.xsd", 0},
        {"--format gpx --date 2026-12-13 " + single, "gpx_track.xsd", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Program_run run = Zeldump(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(SchemaErrors(run.out, c.schema), "") << run.out;
        // Points are counted only for GPX, where each point is one trkpt element.
        if (std::string(c.schema) == "gpx_track.xsd") {
            EXPECT_EQ(Values(run.out, "<trkpt ", ">").size(), c.points);
        }
    }
}

TEST(ZeldumpTrack, PointsCarryPositionTimeSpeedAndHeading)
{
    // The second point lies at longitude 180 and has no altitude.
    const std::string file = Write("track_two.log", Group1(208810.5, 1, 45.5, -73.25) +
                                                        Group1(208811, 1, 45.51, 180, kNaN));
    const Program_run gpx = Zeldump("--format gpx --week 2345 " + file);
    EXPECT_EQ(gpx.status, 0);
    // 2345 weeks after the GPS epoch of 1980-01-06 is Sunday 2024-12-15; 208810.5 s is 2 days
    // 10:00:10.5, and the expected stamp is that minus 18 s, 09:59:52.5 on the 17th. Longitude 180
    // is written as -180, and the point without altitude has no ele element.
    EXPECT_EQ(
        gpx.out,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"zeldump\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:zel=\"urn:zel:track:1\">\n<trk>\n<name>ZEL track</name>\n<trkseg>\n"
        "<trkpt lat=\"45.500000000\" lon=\"-73.250000000\"><ele>12.500</ele>"
        "<time>2024-12-17T09:59:52.500Z</time><extensions><zel:speed>3.250</zel:speed>"
        "<zel:course>271.500</zel:course><zel:heading>270.125</zel:heading></extensions>"
        "</trkpt>\n"
        "<trkpt lat=\"45.510000000\" lon=\"-180.000000000\">"
        "<time>2024-12-17T09:59:53.000Z</time><extensions><zel:speed>3.250</zel:speed>"
        "<zel:course>271.500</zel:course><zel:heading>270.125</zel:heading></extensions>"
        "</trkpt>\n"
        "</trkseg>\n</trk>\n</gpx>\n");
    // KML tuples are longitude first.
    const Program_run kml = Zeldump("--format kml --week 2345 " + file);
    EXPECT_EQ(kml.status, 0);
    // KML puts the whole track in one LineString, with only the first point's time as its
    // TimeStamp; the point without altitude becomes a two-value tuple.
    EXPECT_EQ(kml.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                       "<name>ZEL track</name>\n<Placemark>\n<name>Track</name>\n"
                       "<TimeStamp><when>2024-12-17T09:59:52.500Z</when></TimeStamp>\n"
                       "<LineString>\n<altitudeMode>absolute</altitudeMode>\n<coordinates>\n"
                       "-73.250000000,45.500000000,12.500\n-180.000000000,45.510000000\n"
                       "</coordinates>\n</LineString>\n</Placemark>\n</Document>\n</kml>\n");
}

TEST(ZeldumpTrack, EveryFromAndToSelectThePoints)
{
    std::string log;
    // Ten points at latitudes 0 to 9 with times 100 to 109, using time type 0 because selection
    // needs no calendar.
    for (int i = 0; i < 10; ++i)
        log += Group1(100 + i, 0, i, 1);
    log += Group1(kNaN, 0, 50, 1); // no time: kept only without bounds
    const std::string file = Write("track_select.log", log);
    struct Case {
        std::string options;
        std::vector<std::string> latitudes;
    };
    auto lat = [](int i) { return std::to_string(i) + ".000000000"; };
    // --every counts from the first kept point, so of 11 points it keeps indices 0, 4 and 8.
    // Bounds are inclusive (--to 100 keeps 100, and 102.5 to 106 keeps 103 to 106) and apply
    // before --every, so from 102 the points kept are 102, 105 and 108. The untimed point drops
    // out whenever a bound is given.
    const Case cases[] = {
        {"",
         {lat(0), lat(1), lat(2), lat(3), lat(4), lat(5), lat(6), lat(7), lat(8), lat(9), lat(50)}},
        {"--every 4", {lat(0), lat(4), lat(8)}},
        {"--from 102.5 --to 106", {lat(3), lat(4), lat(5), lat(6)}},
        {"--from=102 --every=3", {lat(2), lat(5), lat(8)}},
        {"--to 100", {lat(0)}},
        {"--from 200", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Program_run run = Zeldump("--format gpx " + c.options + " " + file);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(Values(run.out, "<trkpt lat=\"", "\""), c.latitudes);
    }
}

TEST(ZeldumpTrack, CalendarTimesComeFromTheWeekOrTheDateAndFollowTheirWraps)
{
    struct Case {
        const char* name;
        int timeType;
        std::vector<double> times;
        std::string options;
        std::vector<std::string> expected;
    };
    // 604799.5 s into week 2345 is 2024-12-21T23:59:59.5 GPS, or 23:59:41.5 UTC after the 18 s.
    // The next time, 0.5, is smaller, so it falls in week 2346 at 0.5 s past midnight GPS,
    // 23:59:42.5 UTC, still on the 21st. UTC time of day takes no offset and rolls over into the
    // 14th. A time whose kind lacks its reference, or has no calendar, gives points without time
    // elements.
    const Case cases[] = {
        {"GPS time of week, across the week's end",
         1,
         {604799.5, 0.5},
         "--week 2345",
         {"2024-12-21T23:59:41.500Z", "2024-12-21T23:59:42.500Z"}},
        {"UTC time of day, across midnight",
         2,
         {86399.5, 0.25},
         "--date 2026-12-13",
         {"2026-12-13T23:59:59.500Z", "2026-12-14T00:00:00.250Z"}},
        {"GPS time without a week", 1, {1000}, "--date 2026-12-13", {}},
        {"UTC time without a date", 2, {1000}, "--week 2345", {}},
        {"ZEL time has no calendar", 0, {1000}, "--week 2345 --date 2026-12-13", {}},
        {"user time has no calendar", 3, {1000}, "--week 2345 --date 2026-12-13", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        for (double time : c.times)
            log += Group1(time, c.timeType, 1, 2);
        const Program_run run =
            Zeldump("--format gpx " + c.options + " " + Write("track_times.log", log));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(Values(run.out, "<time>", "</time>"), c.expected);
    }
}

TEST(ZeldumpCsv, UnitsNameTheUnitOfEachFieldInTheHeader)
{
    const std::string file =
        Write("units.log", Group1(100, 1, 45.5, -73.25) + Group1(101, 1, 45.6, -73.2));
    const Program_run run = Zeldump("--format csv --id 1 --units " + file);
    EXPECT_EQ(run.status, 0);
    const std::string header = run.out.substr(0, run.out.find('\n'));
    // Each unit follows its path in parentheses; counts, types and Solution Status have none.
    EXPECT_EQ(header,
              "Time 1 (s),Time 2 (s),Distance Tag (m),Time Types,Time 1 Type,Time 2 Type,"
              "Distance Type,Position/Latitude Component (deg),Position/Longitude Component (deg),"
              "Position/Altitude Component (m),Velocity/North Component (m/s),"
              "Velocity/East Component (m/s),Velocity/Down Component (m/s),"
              "Attitude/Roll Component (deg),Attitude/Pitch Component (deg),"
              "Attitude/Heading Component (deg),Wander Angle (deg),Track Angle (deg),Speed (m/s),"
              "Angular Rate/Longitudinal Component (deg/s),"
              "Angular Rate/Transverse Component (deg/s),Angular Rate/Down Component (deg/s),"
              "Angular Accel/Longitudinal Component (m/s^2),"
              "Angular Accel/Transverse Component (m/s^2),Angular Accel/Down Component (m/s^2),"
              "Solution Status");
    // Searching from the first newline skips the header line.
    const std::vector<std::string> rows = Values(run.out, "\n", "\n");
    ASSERT_EQ(rows.size(), 3u); // two rows and the empty text after the last newline
    EXPECT_EQ(rows[0].substr(0, 4), "100,");
    EXPECT_EQ(rows[1].substr(0, 4), "101,");
    // Without --units the header is the bare paths, as before.
    const Program_run plain = Zeldump("--format csv --id 1 " + file);
    EXPECT_EQ(plain.out.substr(0, plain.out.find(',')), "Time 1");
}

namespace {

// A configuration file as the viewer saves one: settings messages, one never
// received (ICD Id 0xFFFF) and the acknowledgement.
struct Settings {
    CMessage20 installation;
    CMessage24 accuracy;
    CMessage51 display;
    CMessage0 acknowledgement;
    CMessage21 unreceived;

    Settings()
    {
        // Each setting gets one nonzero value for the diffs to change; Message 51's count is set
        // to 2 before its two groups are filled.
        installation.Ref_to_IMU_lever_arm.X.Set(0.25f);
        accuracy.User_position_accuracy.Set(2.5f);
        display.Set_counts(2);
        display.Display_port_groups.Get_item(0).Set(1);
        display.Display_port_groups.Get_item(1).Set(10);
        unreceived.Icd_header.Icd_id.Set(0xFFFF);
    }
    std::string File()
    {
        // The acknowledgement comes first and the unreceived Message 21 last.
        return Image(acknowledgement) + Image(installation) + Image(accuracy) + Image(display) +
               Image(unreceived);
    }
};

} // namespace

TEST(ZeldumpDiff, NamesExactlyTheChangedFieldsWithBothValues)
{
    Settings settings;
    const std::string original = Write("settings_a.nvm", settings.File());
    // A file compared with itself gives exit 0 and no output on either stream.
    const Program_run same = Zeldump("--diff " + original + " " + original);
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(same.err, "");

    settings.installation.Time_2_type.Set(2);
    settings.installation.Transaction_number.Set(9); // the envelope is not a setting
    settings.accuracy.User_position_accuracy.Set(0.75f);
    const std::string changed = Write("settings_b.nvm", settings.File());
    // One line per changed leaf, "Message N: path: old -> new", and exit 1 for differences; the
    // acknowledgement and the unreceived Message 21 give no line.
    const Program_run run = Zeldump("--diff " + original + " " + changed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Message 20: Time 2 Type: 0 -> 2\n"
                       "Message 24: User Position Accuracy: 2.5 -> 0.75\n");
    EXPECT_EQ(run.err, "");
}

TEST(ZeldumpDiff, ALogCountsItsLastSettingsAndMissingMessagesAreDifferences)
{
    Settings settings;
    const std::string file = Write("settings.nvm", settings.File());
    // A log: groups between, an older Message 51 of three groups, the
    // current one at the end, no Message 24.
    CMessage51 older;
    older.Set_counts(3); // groups 1, 2, 3 of a new message
    // Of the log's two Message 51s the last one counts, and it matches A's, as does Message 20;
    // Message 21, carried in A with ICD Id 0xFFFF, gives no "only in A" line, so only Message 24
    // is reported.
    const std::string log =
        Write("settings_log.log", Group1(1, 1, 2, 3) + Image(older) + Image(settings.installation) +
                                      "garbage" + Group1(2, 1, 2, 3) + Image(settings.display));
    const Program_run run = Zeldump("--diff " + file + " " + log);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Message 24: only in A\n");

    const Program_run counts =
        Zeldump("--diff " + log + " " +
                Write("settings_older.log", Image(older) + Image(settings.installation)));
    EXPECT_EQ(counts.status, 1);
    EXPECT_EQ(counts.out, "Message 51: Number of Groups for Display: 2 -> 3\n"
                          "Message 51: Display Port Groups/Display Port Groups 1: 10 -> 2\n"
                          "Message 51: Display Port Groups/Display Port Groups 2: (none) -> 3\n");
}

TEST(ZeldumpDiff, UnreadableFilesAndFilesWithoutSettingsExitWith2)
{
    Settings settings;
    const std::string good = Write("settings_good.nvm", settings.File());
    const std::string groups = Write("settings_groups.log", Group1(1, 1, 2, 3));
    const std::string empty = Write("settings_empty.nvm", "");
    const std::string missing = testing::TempDir() + "no_such_settings.nvm";
    const std::string dir = testing::TempDir();
    struct Case {
        std::string arguments;
        std::string error;
    };
    // A missing file is refused on whichever side it stands; a file of groups only and an empty
    // file share one message, and a directory has its own.
    const Case cases[] = {
        {good + " " + missing,
         "zeldump: cannot open '" + missing + "': No such file or directory\n"},
        {missing + " " + good,
         "zeldump: cannot open '" + missing + "': No such file or directory\n"},
        {good + " " + groups, "zeldump: '" + groups + "' holds no settings message\n"},
        {empty + " " + good, "zeldump: '" + empty + "' holds no settings message\n"},
        {dir + " " + good, "zeldump: '" + dir + "' is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Program_run run = Zeldump("--diff " + c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error);
    }
}
