// zeldump on records of the real catalogue, through the program itself.
#include "catalogue.h"
#include "item_path.h"
#include "messages_setup.h"
#include "navigation_groups.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Sets the checksum before copying, so the returned bytes carry a valid checksum and the record
// itself keeps it; the copy is Get_size bytes taken from the record's data pointer.
std::string Image(CIcd_base& record)
{
    record.Set_checksum();
    return std::string(reinterpret_cast<const char*>(record.Get_data_pointer()), record.Get_size());
}

std::string Group1()
{
    // Fields never set here keep their defaults: kGroup1 expects null for the three Angular Rate
    // components, 0 for Time 2 Type and 255 for Solution Status.
    CGroup1 group;
    group.Time_1.Set(1000.5);
    group.Time_2.Set(982.5);
    group.Distance_tag.Set(12.75);
    group.Time_1_type.Set(1);
    group.Distance_type.Set(2);
    group.Position.Latitude.Set(45.25);
    group.Position.Longitude.Set(-75.5);
    group.Position.Altitude.Set(100.125);
    group.Velocity.North.Set(1.5f);
    group.Velocity.East.Set(-0.25f);
    group.Velocity.Down.Set(0.1f);
    group.Attitude.Roll.Set(0.5);
    group.Attitude.Pitch.Set(-1.25);
    group.Attitude.Heading.Set(359.75);
    group.Wander_angle.Set(0);
    group.Track_angle.Set(12.5f);
    group.Speed.Set(3.25f);
    group.Angular_accel.Longitudinal.Set(0);
    // Stored as a float; the expected JSON shows it as 0.001 and the text dump as 0.001000.
    group.Angular_accel.Transverse.Set(1e-3f);
    group.Angular_accel.Down.Set(-2);
    return Image(group);
}

std::string Group3(unsigned satellites)
{
    CGroup3 group;
    // Counts come first, so the SV list holds `satellites` items before Get_item reaches index
    // satellites - 1; Group3Line expects the size to follow: 84 bytes plus 20 per satellite.
    group.Set_counts(satellites);
    group.Time_1.Set(7);
    group.GPS_mode.Set(4);
    for (unsigned i = 0; i < satellites; ++i) {
        CSv_record& sv = group.SV_record.Get_item(static_cast<int>(i));
        sv.SV_PRN_number.Set(static_cast<unsigned short>(i + 1));
        sv.SV_status.Set(0);
        // Azimuths stay whole numbers (0, 6, 12, ...) because Group3Line writes them with
        // std::to_string of an integer.
        sv.SV_azimuth.Set(6.0f * static_cast<float>(i));
        sv.SV_elevation.Set(45.5f);
        sv.SV_L1_signal_noise_ratio.Set(40.25f);
    }
    group.HDOP.Set(0.9f);
    group.VDOP.Set(1.4f);
    group.GPS_week_number.Set(2300);
    group.GPS_time_offset.Set(18);
    group.GPS_nav_message_latency.Set(0.25f);
    group.Geoidal_separation.Set(-32.5f);
    group.GPS_type.Set(7);
    group.GPS_status.Set(0);
    return Image(group);
}

std::string Message0()
{
    CMessage0 message;
    message.Transaction_number.Set(12);
    message.Message_ID_received.Set(20);
    message.Message_response_code.Set(3);
    message.New_parameter_status.Set(0);
    message.Parameter_error_name.Set_text("Gain\tX");
    return Image(message);
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Zeldump(const std::string& arguments, const std::string& input)
{
    // Each test runs in a process of its own, possibly beside the others.
    const std::string dir = testing::TempDir() + std::to_string(getpid()) + "_";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // input file before zeldump starts.
    std::ofstream(dir + "zeldump_catalogue_in", std::ios::binary) << input;
    // The arguments go through the shell unquoted, and standard output is redirected to a file; a
    // non-zero exit is recorded as a failure with the raw status, but the output is still read
    // back and returned for comparison.
    const std::string command = std::string(ZELDUMP_EXE) + " " + arguments + " " + dir +
                                "zeldump_catalogue_in >" + dir + "zeldump_catalogue_out";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
    return ReadFile(dir + "zeldump_catalogue_out");
}

// Expected JSON line for Group1() alone at offset 0, with every leaf in declaration order as a
// name/value pair.
const char* const kGroup1 =
    R"({"offset":0,"kind":"group","id":1,"bytes":140,"status":0,"fields":[)"
    R"(["Time 1",1000.5],["Time 2",982.5],["Distance Tag",12.75],["Time Types",1],)"
    R"(["Time 1 Type",1],["Time 2 Type",0],["Distance Type",2],)"
    R"(["Position/Latitude Component",45.25],["Position/Longitude Component",-75.5],)"
    R"(["Position/Altitude Component",100.125],["Velocity/North Component",1.5],)"
    R"(["Velocity/East Component",-0.25],["Velocity/Down Component",0.1],)"
    R"(["Attitude/Roll Component",0.5],["Attitude/Pitch Component",-1.25],)"
    R"(["Attitude/Heading Component",359.75],["Wander Angle",0],["Track Angle",12.5],)"
    R"(["Speed",3.25],["Angular Rate/Longitudinal Component",null],)"
    R"(["Angular Rate/Transverse Component",null],["Angular Rate/Down Component",null],)"
    R"(["Angular Accel/Longitudinal Component",0],["Angular Accel/Transverse Component",0.001],)"
    R"(["Angular Accel/Down Component",-2],["Solution Status",255]]})"
    "\n";

std::string Group3Line(unsigned offset, unsigned satellites)
{
    // The byte count grows by 20 per satellite: 0 satellites give 84, 60 give 84 + 1200 = 1284,
    // which is why the message in the first test starts at 233 + 1284 = 1517.
    std::string line =
        R"({"offset":)" + std::to_string(offset) + R"(,"kind":"group","id":3,"bytes":)" +
        std::to_string(84 + 20 * satellites) +
        R"(,"status":0,"fields":[["Time 1",7],["Time 2",null],["Distance Tag",null],)"
        R"(["Time Types",2],["Time 1 Type",2],["Time 2 Type",0],["Distance Type",1],)"
        R"(["GPS Mode",4],["Number of SV Visible",)" +
        std::to_string(satellites) + R"(],["Variable Section Byte Count",20],)";
    for (unsigned i = 0; i < satellites; ++i) {
        // Each satellite adds six leaves under a path indexed from 0, while its PRN is i + 1; L2
        // signal/noise is never set, so it shows null.
        const std::string sv = "\"SV Record/SV Record " + std::to_string(i) + "/";
        line += "[" + sv + "SV PRN Number\"," + std::to_string(i + 1) + "],[" + sv +
                "SV Status\",0],[" + sv + "SV Azimuth\"," + std::to_string(6 * i) + "],[" + sv +
                "SV Elevation\",45.5],[" + sv + "SV L1 Signal/Noise Ratio\",40.25],[" + sv +
                "SV L2 Signal/Noise Ratio\",null],";
    }
    line += R"(["HDOP",0.9],["VDOP",1.4],["DGPS Correction Latency",null],)"
            R"(["DGPS Reference Station ID",65535],["GPS Week Number",2300],)"
            R"(["GPS Time Offset",18],["GPS Nav Message Latency",0.25],)"
            R"(["Geoidal Separation",-32.5],["GPS Type",7],["GPS Status",0]]})"
            "\n";
    return line;
}

} // namespace

TEST(ZeldumpCatalogue, NavigationGroupsAndAMessageAsJsonLines)
{
    // Offsets as traced: Group 1 takes 140 bytes, the empty Group 3 takes 84 (to 224), and the
    // nine garbage bytes produce no line (to 233); the full Group 3 then ends at 1517.
    std::string input = Group1();       // 0
    input += Group3(0);                 // 140: 84 bytes
    input += "\x01\x02garbage";         // 224
    // Group3Line(233, 60) below fixes this group at exactly 60 satellites, so the expectation
    // relies on CGps_data::MAX_SV being 60.
    input += Group3(CGps_data::MAX_SV); // 233: 1284 bytes
    input += Message0();                // 1517
    const std::string expected =
        kGroup1 + Group3Line(140, 0) + Group3Line(233, 60) +
        R"({"offset":1517,"kind":"message","id":0,"bytes":52,"status":1,"fields":[)"
        R"(["Transaction Number",12],["Message ID Received",20],["Message Response Code",3],)"
        R"(["New Parameter Status",0],["Parameter Error Name","Gain\u0009X"]]})"
        "\n";
    EXPECT_EQ(Zeldump("--format jsonl", input), expected);
}

TEST(ZeldumpCatalogue, TextAndCsvOfARealGroup)
{
    std::string input = Group3(2);
    // The table has a column for each of the 60 satellites; a group with 2
    // leaves the other 58 empty. Group 1 is not part of it.
    std::string row = "7,,,2,2,0,1,4,2,20,1,0,0,45.5,40.25,,2,0,6,45.5,40.25,,";
    // Each absent satellite leaves six empty cells, so the 58 missing satellites add 348 commas
    // between the second satellite and HDOP.
    row += std::string(58 * 6, ',');
    row += "0.9,1.4,,65535,2300,18,0.25,-32.5,7,0\n";
    // Group 1 is appended so that --id 3 has something to leave out; the CSV must hold only the
    // header and one Group 3 row.
    const std::string csv = Zeldump("--format csv --id 3", input + Group1());
    const size_t header = csv.find('\n');
    ASSERT_NE(header, std::string::npos);
    const std::string first = "Time 1,Time 2,Distance Tag,Time Types,Time 1 Type,Time 2 Type,"
                              "Distance Type,GPS Mode,Number of SV Visible,Variable Section";
    EXPECT_EQ(csv.substr(0, first.size()), first);
    // The header has 7 time and type columns, 3 GPS columns, 6 per satellite for 60 satellites and
    // 10 trailing ones: 380 columns, hence 379 commas.
    EXPECT_EQ(std::count(csv.begin(), csv.begin() + header, ','), 7 + 3 + 60 * 6 + 10 - 1);
    EXPECT_NE(csv.find(",SV Record/SV Record 59/SV L2 Signal/Noise Ratio,HDOP,"),
              std::string::npos);
    EXPECT_EQ(csv.substr(header + 1), row);
    // With no --format the dump is text: one header line per record, each leaf indented two
    // spaces, doubles at six decimals, the Angular Rate leaves and Solution Status as N/A, and a
    // blank line after the record.
    const std::string text = Zeldump("--id 1", Group1() + input);
    EXPECT_EQ(text, R"(offset 0: group 1 "Group 1", 140 bytes, status 0 (valid group)
  Time 1 = 1000.500000
  Time 2 = 982.500000
  Distance Tag = 12.750000
  Time Types = 1
  Time 1 Type = 1
  Time 2 Type = 0
  Distance Type = 2
  Position/Latitude Component = 45.250000
  Position/Longitude Component = -75.500000
  Position/Altitude Component = 100.125000
  Velocity/North Component = 1.500000
  Velocity/East Component = -0.250000
  Velocity/Down Component = 0.100000
  Attitude/Roll Component = 0.500000
  Attitude/Pitch Component = -1.250000
  Attitude/Heading Component = 359.750000
  Wander Angle = 0.000000
  Track Angle = 12.500000
  Speed = 3.250000
  Angular Rate/Longitudinal Component = N/A
  Angular Rate/Transverse Component = N/A
  Angular Rate/Down Component = N/A
  Angular Accel/Longitudinal Component = 0.000000
  Angular Accel/Transverse Component = 0.001000
  Angular Accel/Down Component = -2.000000
  Solution Status = N/A

)");
}

TEST(ZeldumpCatalogue, EveryDeclaredRecordDecodesWithTheLeavesOfItsDeclaration)
{
    // Every record of the catalogue, default-built, in one stream: each one is
    // valid and shows exactly the leaves of its tree (header and footer left
    // out, data composite's name dropped), in tree order.
    std::string input;
    // One list of leaf names per record, in stream order, to compare with the lines zeldump
    // prints.
    std::vector<std::vector<std::string>> expected;
    for (auto table : {NavigationGroupCatalogue(), ExtendedGroupCatalogue(), MessageCatalogue()}) {
        for (const CatalogueEntry& entry : table) {
            auto record = entry.make(nullptr, 0);
            // The image is taken before Apply_counts, so the stream carries the bytes exactly as
            // make built them.
            input += Image(*record);
            // As a receiver sees it: laid out by the counts it carries.
            record->Apply_counts();
            std::vector<std::string> paths;
            VisitLeaves(*record, [&](const std::string& path, const CItem&) {
                // A return here skips just this leaf; the rest of the walk goes on.
                for (const char* frame : {"ICD Header/", "ICD Footer/"})
                    if (path.starts_with(frame))
                        return;
                std::string shown = path;
                for (const char* data : {"Group Data/", "Message Data/"})
                    if (shown.starts_with(data))
                        shown.erase(0, std::strlen(data));
                paths.push_back(shown);
            });
            expected.push_back(paths);
        }
    }
    // Without this, empty catalogues would pass trivially, because both lists would be empty and
    // equal.
    ASSERT_GT(expected.size(), 100u);

    // Empty arguments select the default text format, whose lines are parsed below.
    std::istringstream text(Zeldump("", input));
    std::vector<std::vector<std::string>> shown;
    std::string line;
    while (std::getline(text, line)) {
        // A header line opens a new record, and every one must be reported valid.
        if (line.starts_with("offset ")) {
            EXPECT_TRUE(line.ends_with("(valid group)") || line.ends_with("(valid message)"))
                << line;
            shown.emplace_back();
        } else if (line.starts_with("  ")) {
            ASSERT_FALSE(shown.empty());
            // The leaf name is the text between the two-space indent and " = ".
            shown.back().push_back(line.substr(2, line.find(" = ") - 2));
        }
    }
    // Equal counts also show that no record was lost, split or merged in the stream.
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], expected[i]) << "record " << i;
}
