// Records whose length follows a count: layouts at other counts, received
// counts above capacity, and the operations that carry logic.

#include "catalogue.h"
#include "item_path.h"
#include "messages.h"
#include "navigation_groups.h"
#include "record_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Set_counts_fn = std::function<void(CIcd_base&)>;

// Returns a callable that sets the counts on a record of class T; the reference dynamic_cast
// throws std::bad_cast when the record is not a T, so a case paired with the wrong class fails
// loudly instead of laying out some other record.
template <class T> Set_counts_fn Counts(unsigned n)
{
    return [n](CIcd_base& record) { dynamic_cast<T&>(record).Set_counts(n); };
}

// With no buffer, the catalogue entry's factory builds a record over its own storage; with a
// buffer and size, it builds a view over those bytes, as the receive cases do with the shared
// buffer.
std::unique_ptr<CIcd_base> Make(bool isGroup, unsigned short number,
                                unsigned char* buffer = nullptr, unsigned short size = 0)
{
    const CatalogueEntry* entry = FindCatalogueEntry(isGroup, number);
    EXPECT_NE(entry, nullptr) << number;
    return entry->make(buffer, size);
}

// Gives the distance in bytes from the first header byte to the item's data, so a field behind an
// array moves by a whole array element per count.
long Offset(const CIcd_base& record, const CItem& item)
{
    return static_cast<long>(item.Get_data_pointer() - record.Get_data_pointer());
}

// Copies only the laid-out Get_size() bytes, not the allocation, so two images compare equal only
// when both the layout and the contents match.
std::vector<unsigned char> Image(const CIcd_base& record)
{
    return {record.Get_data_pointer(), record.Get_data_pointer() + record.Get_size()};
}

} // namespace

// A record built at a count has the stated length; the same bytes received
// into a view and laid out by Apply_counts() put the field behind the array
// at the same place.
TEST(VariableRecords, LayoutAtOtherCountsSurvivesReceipt)
{
    // Each case checks the same record twice: once as built by Set_counts, and once as a view over
    // a copy of its bytes laid out by Apply_counts.
    struct Case {
        const char* what;
        bool isGroup;
        unsigned short number;
        Set_counts_fn setCounts;
        // The value Apply_counts must return for the received bytes, which is the value the built
        // record was given.
        int count;
        // Full length including header and footer; group 3 grows 20 bytes per satellite, so 84 at
        // no satellites, 84 + 12 * 20 = 324 at 12 and 84 + 60 * 20 = 1284 at 60, and its HDOP
        // moves from 38 to 278.
        unsigned total;
        const char* probe; // a field behind the array
        long probeOffset;
        // With the flag off, the probe keeps whatever the built record holds there, such as raw
        // data or a reserved field, and the memcmp checks that those bytes instead.
        bool mark; // write a marker into the probe before sending
    };
    const Case cases[] = {
        {"group 3, no satellites", true, 3, Counts<CGps_data>(0), 0, 84, "Group Data/HDOP", 38,
         true},
        {"group 3, 12 satellites", true, 3, Counts<CGps_data>(12), 12, 324, "Group Data/HDOP", 278,
         true},
        {"group 11, full", true, 11, Counts<CGps_data>(60), 60, 1284, "Group Data/GPS Status", 1274,
         true},
        {"group 12, 1 satellite", true, 12, Counts<CGps_aux_data>(1), 1, 100,
         "Group Data/NMEA Messages Received", 92, true},
        {"group 13, no satellites", true, 13, Counts<CGps_aux_data>(0), 0, 80,
         "Group Data/Aux in Use", 74, true},
        {"group 23, 5 raw bytes", true, 23, Counts<CGps_raw_data>(5), 5, 52, "Group Data/Raw Data",
         42, false},
        {"group 24, full", true, 24, Counts<CGps_raw_data>(1024), 1024, 1072, "Group Data/Raw Data",
         42, false},
        {"message 34, 1 port", false, 34, Counts<CMessage34>(1), 1, 28, "Message Data/Port Mask",
         20, true},
        {"message 34, full", false, 34, Counts<CMessage34>(10), 10, 100, "Message Data/Port Mask",
         92, true},
        {"message 35, 3 ports", false, 35, Counts<CMessage35>(3), 3, 44,
         "Message Data/Assigned NMEA ports/Assigned NMEA ports 2/Update Rate Selection", 38, true},
        {"message 35, no ports", false, 35, Counts<CMessage35>(0), 0, 28,
         "Message Data/Number of NMEA ports", 20, false},
        {"message 36, 3 ports", false, 36, Counts<CMessage36>(3), 3, 40,
         "Message Data/Assigned binary output ports/Assigned binary output ports 2/Output "
         "Selection",
         31, true},
        {"message 51, no groups", false, 51, Counts<CMessage51>(0), 0, 20,
         "Message Data/Reserved Field", 12, false},
        {"message 51, full", false, 51, Counts<CMessage51>(120), 120, 260,
         "Message Data/Reserved Field", 252, false},
        {"message 52, no groups", false, 52, Counts<CData_port_groups>(0), 0, 20,
         "Message Data/Data Port Output Rate", 12, true},
        {"message 52, 3 groups", false, 52, Counts<CData_port_groups>(3), 3, 24,
         "Message Data/Data Port Output Rate", 18, true},
        {"message 53, 2 groups", false, 53, Counts<CMessage53>(2), 2, 88,
         "Message Data/File Name Base", 20, false},
        {"message 53, full", false, 53, Counts<CMessage53>(120), 120, 324,
         "Message Data/Disk Logging Control", 255, true},
        {"message 61, 3 groups", false, 61, Counts<CData_port_groups>(3), 3, 24,
         "Message Data/Data Port Output Rate", 18, true},
        {"message 62, full", false, 62, Counts<CData_port_groups>(120), 120, 260,
         "Message Data/Data Port Output Rate", 252, true},
    };
    // One 2048-byte buffer is reused for every case; it is refilled with 0xEE before each copy so
    // the bytes behind the record are never zeros that could pass for a laid-out field.
    std::vector<unsigned char> shared(2048);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto built = Make(c.isGroup, c.number);
        c.setCounts(*built);
        EXPECT_EQ(built->Get_size(), c.total);
        // Byte_count leaves out 8 bytes of the record, so the 324-byte group carries 316.
        EXPECT_EQ(built->Header().Byte_count.Get(), c.total - 8);
        EXPECT_EQ(built->Footer().End_mark.GetString(), "$#");
        CItem* probe = FindItem(*built, c.probe);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(Offset(*built, *probe), c.probeOffset);
        if (c.mark)
            probe->SetInteger(77);
        // The checksum is taken after the marker is written, because Check_record on the received
        // copy must see a sum that matches every byte.
        built->Set_checksum();

        // Received: the bytes land in a shared buffer seen through a view.
        std::fill(shared.begin(), shared.end(), 0xEE);
        std::memcpy(shared.data(), built->Get_data_pointer(), built->Get_size());
        CIcd_id id(shared.data(), 2048);
        EXPECT_EQ(id.Check_record(2048), c.isGroup ? kValidGroup : kValidMessage);
        // The view starts in its default layout; Apply_counts reads the count from the received
        // bytes, lays the items out again and returns the count it used.
        auto view = Make(c.isGroup, c.number, shared.data(), 2048);
        EXPECT_EQ(view->Apply_counts(), c.count);
        EXPECT_EQ(view->Get_size(), c.total);
        CItem* seen = FindItem(*view, c.probe);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(Offset(*view, *seen), c.probeOffset);
        // The probe must hold the same bytes in both, which shows the view found the field at the
        // place the sender wrote it.
        EXPECT_EQ(
            0, std::memcmp(seen->Get_data_pointer(), probe->Get_data_pointer(), probe->Get_size()));
    }
}

// Counts from the wire above an array's capacity are clamped to it.
TEST(VariableRecords, ReceivedCountsAboveCapacityAreClamped)
{
    struct Case {
        bool isGroup;
        unsigned short number;
        // The path of the count field, which is written directly into the record's bytes rather
        // than through Set_counts.
        const char* countPath;
        long long count;
        // The count the layout uses after clamping; total is the length at that count, for example
        // 11 ports clamp to 10 and give 100 bytes, as in the full message 34 case above.
        int used;
        unsigned total;
    };
    const Case cases[] = {
        {true, 3, "Group Data/Number of SV Visible", 255, 60, 1284},
        {true, 11, "Group Data/Number of SV Visible", 61, 60, 1284},
        {true, 12, "Group Data/Number of SV Visible", 200, 60, 1280},
        {true, 13, "Group Data/Number of SV Visible", 255, 60, 1280},
        {true, 23, "Group Data/Variable Data Byte Count", 65535, 1024, 1072},
        {true, 24, "Group Data/Variable Data Byte Count", 1025, 1024, 1072},
        {false, 34, "Message Data/Number of Ports", 11, 10, 100},
        {false, 35, "Message Data/Number of NMEA ports", 255, 10, 88},
        {false, 36, "Message Data/Number of Binary output ports", 11, 10, 84},
        {false, 51, "Message Data/Number of Groups for Display", 65535, 120, 260},
        {false, 52, "Message Data/Number of Groups for Data", 121, 120, 260},
        {false, 53, "Message Data/Number of Logging Groups", 500, 120, 324},
        {false, 61, "Message Data/Number of Groups for Data", 65535, 120, 260},
        {false, 62, "Message Data/Number of Groups for Data", 121, 120, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number));
        auto record = Make(c.isGroup, c.number);
        CItem* count = FindItem(*record, c.countPath);
        ASSERT_NE(count, nullptr);
        // Writing the count item stands in for received bytes; Set_counts with these values would
        // stop the program, as the death test below shows.
        count->SetInteger(c.count);
        EXPECT_EQ(record->Apply_counts(), c.used);
        EXPECT_EQ(record->Get_size(), c.total);
        // Clamping keeps the laid-out length inside the storage the record owns, whatever count
        // arrived.
        EXPECT_LE(record->Get_size(), record->Get_allocated_size());
        EXPECT_EQ(count->GetInteger(), c.count); // the received bytes are not rewritten
    }
}

// The receive paths apply counts from outside input: an over-count in a
// received group or message never stops the program nor reads past a buffer.
TEST(VariableRecords, OverCountsThroughTheRegistries)
{
    // A group 3 laid out for 12 satellites but claiming 250 visible, and a message 34 laid out for
    // 2 ports but claiming 0xFFFF, both with checksums that match.
    CGroup3 sent;
    sent.Set_counts(12);
    sent.HDOP.Set(1.5f);
    sent.Number_of_SV_visible.Set(250);
    sent.Set_checksum();
    CMessage34 ports;
    ports.Set_counts(2);
    ports.Number_of_ports.Set(0xFFFF);
    ports.Set_checksum();

    // Both records go into one stream, the group first, so the group buffer takes its bytes and
    // the message buffer continues behind them.
    std::vector<unsigned char> stream = Image(sent);
    const std::vector<unsigned char> message = Image(ports);
    stream.insert(stream.end(), message.begin(), message.end());
    CByte_stream in(stream.data(), stream.size());

    CGroup_buffer groups;
    // The group class is registered before the stream is read, so the buffer has a record of that
    // number to lay the received bytes into.
    CGroup3* group = Get_or_register<CGroup3>(groups);
    ASSERT_EQ(groups.Find(in), CFind_header::kGroup);
    in >> groups;
    ASSERT_EQ(groups.Check(), kValidGroup);
    EXPECT_EQ(group->Apply_counts(), 60);
    // The claimed 250 is clamped to 60 satellites, so HDOP sits 60 * 20 bytes behind its place at
    // no satellites.
    EXPECT_EQ(Offset(*group, group->HDOP), 38 + 1200);

    CMessage_buffer messages;
    CMessage34* registered = Get_or_register<CMessage34>(messages);
    ASSERT_EQ(messages.Find(in), CFind_header::kMessage);
    in >> messages;
    ASSERT_EQ(messages.Check(), kValidMessage);
    EXPECT_EQ(messages.Deliver(), registered);
    // The claimed 0xFFFF ports are clamped to the capacity of 10.
    EXPECT_EQ(registered->Port_parameters.Get_number_used(), 10);
}

TEST(VariableRecordsDeathTest, SetCountsAboveTheMaximumStops)
{
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    // Each count is one above its maximum: 11 ports against 10, 121 groups against 120, 1025 raw
    // bytes against 1024 and 61 satellites against 60; the text is matched as a regular expression
    // against the dying process's output.
    const Case cases[] = {
        {[] { CMessage34().Set_counts(11); }, "numPorts <= MAX_PORTS"},
        {[] { CMessage35().Set_counts(11); }, "numPorts <= MAX_PORTS"},
        {[] { CMessage36().Set_counts(11); }, "numPorts <= MAX_PORTS"},
        {[] { CMessage51().Set_counts(121); }, "numGroups <= MAXIMUM_GROUPS"},
        {[] { CMessage52().Set_counts(121); }, "numGroups <= MAXIMUM_GROUPS"},
        {[] { CMessage53().Set_counts(121); }, "numGroups <= MAXIMUM_GROUPS"},
        {[] { CMessage62().Set_counts(121); }, "numGroups <= MAXIMUM_GROUPS"},
        {[] { CGroup23().Set_counts(1025); }, "rawChar <= _maxDataBytes"},
        {[] { CGroup3().Set_counts(61); }, "numSv <= MAX_SV"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.call(), c.text);
}

TEST(VariableRecords, Message34SetCountsWithTheSameCountChangesOnlyTheCountField)
{
    CMessage34 message;
    message.Set_counts(3);
    message.Port_parameters.Get_item(1).Protocol.Baud_rate.Set(7);
    message.Port_parameters.Get_item(2).Output_selection.Set(0x1234);
    message.Port_mask.Set(0x0005);
    message.Set_checksum();
    // This image is taken after the checksum, so the later comparison covers ports, mask, count
    // and checksum together.
    const std::vector<unsigned char> before = Image(message);

    message.Number_of_ports.Set(9); // a stale count, layout unchanged
    // The same count again rewrites only the count field from 9 back to 3, so the whole image,
    // checksum included, matches the earlier one.
    message.Set_counts(3);
    EXPECT_EQ(Image(message), before);

    // A different count lays out again and resets ports and mask.
    message.Set_counts(2);
    // Each port takes 8 bytes: 10 + 2 + 2 * 8 + 2 + 2 + 4 = 36, matching 28 at one port and 100 at
    // ten in the layout cases.
    EXPECT_EQ(message.Get_size(), 10u + 2 + 16 + 2 + 2 + 4);
    // The baud rate set to 7 before is back to 2, so a new layout writes the port defaults again.
    EXPECT_EQ(message.Port_parameters.Get_item(1).Protocol.Baud_rate.Get(), 2);
    EXPECT_EQ(message.Port_mask.Get(), 0);
    EXPECT_EQ(message.Header().Byte_count.Get(), message.Get_size() - 8);
}

TEST(VariableRecords, Message51ReservedFieldIsZeroAfterCountsAndReceipt)
{
    CMessage51 message;
    const unsigned char* p = message.Get_data_pointer();
    // The default message carries four groups: 20 bytes at no groups plus 2 bytes per group gives
    // 28.
    EXPECT_EQ(message.Get_size(), 28);
    const unsigned char data[] = {4, 0, 1, 0, 2, 0, 3, 0, 10, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(p + 10, data, sizeof data));

    message.Set_counts(2);
    message.Reserved_field.Set(0xBEEF);
    EXPECT_EQ(message.Apply_counts(), 2);
    // Apply_counts zeroes the reserved field even when the count is unchanged, so the 0xBEEF
    // written just before is gone.
    EXPECT_EQ(message.Reserved_field.Get(), 0);

    // Received with another count: the field at its new place is zeroed.
    message.Number_of_groups_for_display.Set(5);
    // With 5 groups the reserved field sits at 10 + 2 + 5 * 2 = 22; junk is written there to show
    // it is zeroed at its new place, not its old one.
    unsigned char* reserved = message.Get_data_pointer() + 10 + 2 + 10;
    reserved[0] = 0x11;
    reserved[1] = 0x22;
    EXPECT_EQ(message.Apply_counts(), 5);
    EXPECT_EQ(Offset(message, message.Reserved_field), 22);
    EXPECT_EQ(message.Reserved_field.Get(), 0);
}

TEST(VariableRecords, Message53KeepsItsSettingsAcrossCountsWithAValidChecksum)
{
    CMessage53 message;
    message.Logging_port_output_rate.Set(50);
    message.AutoLog_select.Set(1);
    message.Disk_logging_control.Set(2);
    message.File_name_base.Set_text("survey_line_12");
    message.Reserved_field.Set_text("");
    for (unsigned count : {5u, 120u, 1u}) {
        SCOPED_TRACE(count);
        message.Set_counts(count);
        EXPECT_EQ(message.Logging_port_output_rate.Get(), 50);
        EXPECT_EQ(message.AutoLog_select.Get(), 1);
        EXPECT_EQ(message.Disk_logging_control.Get(), 2);
        EXPECT_EQ(message.File_name_base.GetString(), "survey_line_12");
        EXPECT_EQ(message.Reserved_field.GetString(), "");
        // A word sum of zero over the whole record means every Set_counts left the checksum
        // consistent with the moved fields.
        EXPECT_EQ(IcdWordSum(message.Get_data_pointer(), message.Get_size()), 0);
        // An odd count adds 2 bytes so the length stays even: 5 gives 96, 120 gives 324 and 1
        // gives 88, the same as 2 in the layout cases.
        EXPECT_EQ(message.Get_size(), 10u + 2 + 2 * count + 68 + (count % 2 ? 2 : 0) + 4);
    }
}

TEST(VariableRecords, CopyRawDataAppliesTheCountAndRespectsTheCapacity)
{
    CGroup23 sent;
    sent.Set_counts(5);
    const unsigned char raw[] = {0x10, 0x20, 0x30, 0x40, 0x50};
    std::memcpy(sent.Raw_data.Get_data_pointer(), raw, sizeof raw);
    sent.Set_checksum();

    // The view is laid out with no raw bytes until the count is applied.
    std::vector<unsigned char> shared(2048, 0);
    std::memcpy(shared.data(), sent.Get_data_pointer(), sent.Get_size());
    // The view is laid out over the shared bytes without reading their count.
    CGroup23 view(shared.data(), 2048);
    EXPECT_EQ(view.Raw_data.Get_size(), 0);

    unsigned char out[8];
    std::memset(out, 0xCC, sizeof out);
    // With room for 4 of the 5 bytes, nothing is copied and 0 is returned, yet the count has
    // already been applied, as the next size check shows.
    EXPECT_EQ(view.Copy_raw_data(out, 4), 0u);
    EXPECT_EQ(out[0], 0xCC); // nothing copied
    EXPECT_EQ(view.Raw_data.Get_size(), 5);
    EXPECT_EQ(view.Copy_raw_data(out, 5), 5u);
    EXPECT_EQ(0, std::memcmp(out, raw, 5));
    EXPECT_EQ(out[5], 0xCC);

    // A received length above the maximum copies at most the maximum.
    view.Variable_data_byte_count.Set(4000);
    std::vector<unsigned char> big(1024);
    EXPECT_EQ(view.Copy_raw_data(big.data(), 1023), 0u);
    EXPECT_EQ(view.Copy_raw_data(big.data(), 1024), 1024u);
}

TEST(VariableRecords, Group10RequestFindsTheFaultViewRegisteredFirst)
{
    CGroup_buffer groups;
    CGroup_fdir* fdir = Get_or_register<CGroup_fdir>(groups);
    CGroup10* status = Get_or_register<CGroup10>(groups);
    // The buffer keeps one record per group number, so asking for group 10 after the fault view
    // hands back that same view.
    EXPECT_EQ(status, fdir);
    EXPECT_EQ(groups.GetList().Count(), 1);
    EXPECT_EQ(groups.Find_record(10), fdir);
    EXPECT_EQ(fdir->Get_size(), 68);
}
