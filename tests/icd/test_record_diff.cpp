/*
 * Tests that compare two sets of kept records and that collect settings from a raw byte stream.
 * Lines turns each comparison result into one string, so a whole expected list can be checked at
 * once. Image gives a record's bytes with a fresh checksum, used to build streams.
 */
#include "message51.h"
#include "messages.h"
#include "navigation_groups.h"
#include "record_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Image(CIcd_base& record)
{
    // The checksum is set first so that the image passes the record check when it is parsed back
    // out of a stream.
    record.Set_checksum();
    return std::string(reinterpret_cast<const char*>(record.Get_data_pointer()), record.Get_size());
}

// "record|path|first|second", with "-" for a side that lacks it.
std::vector<std::string> Lines(const std::vector<RecordDifference>& differences)
{
    std::vector<std::string> lines;
    for (const RecordDifference& d : differences)
        lines.push_back(d.record + "|" + d.path + "|" + (d.inFirst ? d.first : "-") + "|" +
                        (d.inSecond ? d.second : "-"));
    return lines;
}

} // namespace

TEST(RecordDiff, NamesExactlyTheChangedFieldsAndIgnoresTheEnvelope)
{
    CMessage20 base;
    base.Ref_to_IMU_lever_arm.X.Set(1.5f);
    RecordSet first;
    ASSERT_TRUE(first.Keep(base));
    // A set compared with itself yields no differences.
    EXPECT_TRUE(CompareRecordSets(first, first).empty());

    struct Case {
        const char* name;
        void (*change)(CMessage20&);
        std::vector<std::string> expected;
    };
    // Each expected line reads record, field path, first value, second value. An empty list means
    // the change lies only in the envelope.
    const Case cases[] = {
        {"transaction number and checksum",
         [](CMessage20& m) { m.Transaction_number.Set(77); },
         {}},
        // A range is named, not the bit field that holds it.
        {"bit range", [](CMessage20& m) { m.Time_1_type.Set(2); }, {"Message 20|Time 1 Type|1|2"}},
        // A float that "0.000" would show unchanged still shows its change.
        {"small real",
         [](CMessage20& m) { m.Ref_to_IMU_lever_arm.X.Set(1.5001f); },
         {"Message 20|Ref to IMU Lever Arm/X Component|1.5|1.5001"}},
        {"two fields",
         [](CMessage20& m) {
             // Multipath is set before the Z angle, yet the expected lines list the angle first.
             // The order comes from the comparison, not from the order of the changes.
             m.Multipath.Set(0);
             m.Vessel_to_ref_mounting_angle.Z.Set(-90.0f);
         },
         {"Message 20|Vessel to Ref Mounting Angle/Z Component|0|-90", "Message 20|Multipath|2|0"}},
    };
    // Every case starts from a record equal to base, so the only difference is the one its change
    // makes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessage20 changed;
        changed.Ref_to_IMU_lever_arm.X.Set(1.5f);
        c.change(changed);
        RecordSet second;
        ASSERT_TRUE(second.Keep(changed));
        EXPECT_EQ(Lines(CompareRecordSets(first, second)), c.expected);
    }
}

TEST(RecordDiff, RecordsInOneSetAndDifferentCountsAreDifferences)
{
    CMessage51 two;
    two.Set_counts(2);
    two.Display_port_groups.Get_item(0).Set(1);
    two.Display_port_groups.Get_item(1).Set(10);
    CMessage51 three;
    three.Set_counts(3);
    three.Display_port_groups.Get_item(0).Set(1);
    three.Display_port_groups.Get_item(1).Set(10);
    three.Display_port_groups.Get_item(2).Set(20000);
    CMessage21 heading;
    CMessage24 accuracy;

    RecordSet first;
    first.Keep(two);
    first.Keep(heading);
    RecordSet second;
    second.Keep(three);
    second.Keep(accuracy);
    // A record held by only one set gives a single line with an empty path, an empty value on the
    // side that holds it and "-" on the other. Message 51's count differs as 2 against 3, and its
    // third group exists only in the second set, where it is named "Display Port Groups 2".
    EXPECT_EQ(Lines(CompareRecordSets(first, second)),
              (std::vector<std::string>{
                  "Message 21|||-",
                  "Message 24||-|",
                  "Message 51|Number of Groups for Display|2|3",
                  "Message 51|Display Port Groups/Display Port Groups 2|-|20000",
              }));
}

TEST(RecordDiff, CollectSettingsKeepsTheLastSettingsMessageOfEachNumber)
{
    CMessage20 older;
    older.Multipath.Set(0);
    CMessage20 newer;
    newer.Multipath.Set(1);
    CMessage0 acknowledgement; // not a setting
    CMessage90 command;        // never sent from a file
    CGroup1 group;
    CMessage20 broken;
    broken.Multipath.Set(3);
    std::string brokenImage = Image(broken);
    // Flipping one bit of byte 12 keeps the mark and length intact but breaks the word sum, so
    // this Multipath of 3 must not be kept.
    brokenImage[12] ^= 0x40; // checksum no longer matches

    // Besides the two whole message 20 records, the stream holds stray text, a bare "$MSG" and
    // "$GR", a group, a message that is not a setting, a command, the corrupt copy and a 20-byte
    // cut message 20 at the end.
    const std::string stream = "junk$MSG" + Image(older) + Image(group) + Image(acknowledgement) +
                               "$GR" + Image(newer) + Image(command) + brokenImage +
                               Image(older).substr(0, 20);
    RecordSet set;
    CollectSettings(reinterpret_cast<const unsigned char*>(stream.data()), stream.size(), set);
    ASSERT_EQ(set.Count(), 1u);
    const auto* kept = dynamic_cast<const CMessage20*>(set.Find(false, 20));
    ASSERT_NE(kept, nullptr);
    // A value of 1 shows that the newer message, read later in the stream, replaced the older one.
    EXPECT_EQ(kept->Multipath.Get(), 1);
}
