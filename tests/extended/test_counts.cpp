/*
 * Checks how variable-length extended groups lay themselves out from their state and measurement
 * counts. Set_counts resizes a group that owns its bytes. Apply_counts instead reads the received
 * count fields in a view over a buffer, clamps them to capacity and resizes to match. Fields after
 * the arrays keep their values as the arrays grow and shrink, and the header byte count and
 * checksum follow each new length. Counts above the maximum are fatal through Set_counts but only
 * clamped when they arrive on the wire.
 */
#include "byte_stream.h"
#include "catalogue.h"
#include "extended_groups.h"
#include "item_path.h"
#include "record_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Byte distance of an item from the start of its record, so that layouts can be checked against
// fixed numbers.
int Offset(const CIcd_base& record, const CItem& item)
{
    return static_cast<int>(item.Get_data_pointer() - record.Get_data_pointer());
}

// A record counts as intact when the word sum over all its bytes, checksum included, comes to
// zero.
bool Intact(const CIcd_base& record)
{
    return IcdWordSum(record.Get_data_pointer(), record.Get_size()) == 0;
}

} // namespace

TEST(ExtendedCounts, Group20003LaysOutStatesAndMeasurementsApart)
{
    struct Case {
        int states, measurements;
        int measRes, measReject, pad, total;
    };
    // Each state adds 32 bytes before Meas_res and each measurement adds 16 before Meas_reject,
    // and 10 bytes follow Meas_reject. For 2 states and 3 measurements that gives 46+64=110, then
    // 110+48=158, then 158+10=168.
    const Case cases[] = {
        {0, 0, 46, 46, 2, 56},    {2, 3, 110, 158, 2, 168},     {18, 0, 622, 622, 2, 632},
        {0, 28, 46, 494, 2, 504}, {18, 28, 622, 1070, 2, 1080},
    };
    CGroup20003 group;
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.states) + " states, " + std::to_string(c.measurements) + " meas";
        // The same group is reused for every case, so each row also checks that shrinking after a
        // larger layout gives the same offsets as a fresh build.
        group.Set_counts(c.states, c.measurements);
        EXPECT_EQ(group.Number_of_states.Get(), c.states) << what;
        EXPECT_EQ(group.Number_of_measurements.Get(), c.measurements) << what;
        EXPECT_EQ(Offset(group, group.Rms_minus), 46 + 8 * c.states) << what;
        EXPECT_EQ(Offset(group, group.Meas_res), c.measRes) << what;
        EXPECT_EQ(Offset(group, group.Meas_reject), c.measReject) << what;
        EXPECT_EQ(group.Footer().Pad.Get_size(), c.pad) << what;
        EXPECT_EQ(group.Get_size(), c.total) << what;
        // The header byte count leaves out 8 bytes of the total length, so 56 becomes 48.
        EXPECT_EQ(group.Icd_header.Byte_count.Get(), c.total - 8) << what;
        // The checksum must be stamped again after every resize, because the length and the moved
        // bytes change the sum.
        group.Set_checksum();
        EXPECT_TRUE(Intact(group)) << what;
    }
}

TEST(ExtendedCounts, FieldsBehindTheArraysKeepTheirValuesWhenCountsChange)
{
    CGroup20003 group;
    // Declared default, not the bytes that lay there at full capacity.
    EXPECT_EQ(group.Meas_reject.Get(), 0u);
    // Update_time lies after both arrays, so it shows that the declared default lands where the
    // short layout puts it.
    EXPECT_TRUE(group.Update_time.IsNotAvailable());

    group.Update_time.Set(12.5);
    group.Set_counts(2, 3);
    group.X_minus.Get_item(1).Set(1.5);
    group.Meas_res.Get_item(2).Set(-2.0);
    group.Meas_reject.Set(0x80000001u);

    // Growing from 2 to 4 states moves every field behind X_minus. The values set above must
    // travel with them, and the new element 3 takes its default.
    group.Set_counts(4, 3);
    EXPECT_EQ(group.Update_time.Get(), 12.5);
    EXPECT_EQ(group.X_minus.Get_item(1).Get(), 1.5);
    EXPECT_TRUE(group.X_minus.Get_item(3).IsNotAvailable());
    EXPECT_EQ(group.Meas_res.Get_item(2).Get(), -2.0);
    EXPECT_EQ(group.Meas_reject.Get(), 0x80000001u);
    // With 4 states and 3 measurements this is 46+128+48=222, the same offset rule as the table
    // above.
    EXPECT_EQ(Offset(group, group.Meas_reject), 34 + 12 + 32 * 4 + 16 * 3);

    // After shrinking to 1 state and 0 measurements, element 0 shows a default, not the 1.5 once
    // held at index 1. The end mark must still close the record.
    group.Set_counts(1, 0);
    EXPECT_TRUE(group.X_minus.Get_item(0).IsNotAvailable());
    EXPECT_EQ(group.Meas_reject.Get(), 0x80000001u);
    EXPECT_EQ(0, std::memcmp(group.Footer().End_mark.Get_data_pointer(), "$#", 2));

    CGroup20032 measurements;
    measurements.Set_counts(5);
    measurements.Measurement_construct.Get_item(2).Set(7u);
    // Element 2 must survive growing from 5 to 81 measurements. Offset 1360 is 16 bytes short of
    // the full length of 1376.
    measurements.Set_counts(81);
    EXPECT_EQ(Offset(measurements, measurements.Measurement_construct), 1360);
    EXPECT_EQ(measurements.Measurement_construct.Get_item(2).Get(), 7u);
}

TEST(ExtendedCounts, Group20003ReportsBothReceivedCounts)
{
    CGroup20003 sent;
    sent.Set_counts(3, 5);
    sent.X_minus.Get_item(2).Set(4.25);
    sent.RMSmeas_res.Get_item(4).Set(0.5);
    sent.Meas_reject.Set(0x14u);
    sent.Set_checksum();

    // As registered: the view exists before anything arrives in its buffer.
    std::vector<unsigned char> buffer(2048);
    // The view is built over a still-empty buffer, and the bytes are copied in afterwards. Its
    // layout therefore stays empty until Apply_counts reads the counts.
    CGroup20003 received(buffer.data(), static_cast<unsigned short>(buffer.size()));
    std::copy_n(sent.Get_data_pointer(), sent.Get_size(), buffer.begin());

    int states = -1;
    int measurements = -1;
    // The two-argument form reports the counts it used through its references. Its return value,
    // 3, is the state count.
    EXPECT_EQ(received.Apply_counts(states, measurements), 3);
    EXPECT_EQ(states, 3);
    EXPECT_EQ(measurements, 5);
    EXPECT_EQ(received.Get_size(), sent.Get_size());
    EXPECT_EQ(received.X_minus.Get_item(2).Get(), 4.25);
    EXPECT_EQ(received.RMSmeas_res.Get_item(4).Get(), 0.5);
    EXPECT_EQ(received.Meas_reject.Get(), 0x14u);
    EXPECT_TRUE(Intact(received));

    // Through the base class, Apply_counts takes no arguments and still returns the first count.
    CIcd_base& generic = received;
    EXPECT_EQ(generic.Apply_counts(), 3);
}

// Counts above the capacity come from outside: they are clamped, never fatal.
TEST(ExtendedCounts, ReceivedCountsAboveCapacityAreClamped)
{
    struct Case {
        unsigned short number;
        std::vector<const char*> countFields;
        std::vector<int> capacities;
        int full;
    };
    const Case cases[] = {
        {20003, {"Number of States", "Number of Measurements"}, {18, 28}, 1080},
        {20004, {"Number of Measurements"}, {28}, 496},
        {20031, {"Number of States"}, {110}, 1824},
        {20032, {"Number of Measurements"}, {81}, 1376},
        {20033, {"Number of Measurements"}, {81}, 1356},
        {20041, {"Number of States"}, {110}, 1824},
        {20043, {"Number of Measurements"}, {81}, 1356},
    };
    for (const Case& c : cases) {
        // An excess of 0xFFFF is capped by std::min to the largest value the count field can hold,
        // so 18+0xFFFF becomes 0xFFFF.
        for (int excess : {1, 0xFFFF}) {
            const std::string what = std::to_string(c.number) + " +" + std::to_string(excess);
            std::vector<unsigned char> buffer(c.full);
            // The group comes from the catalogue as a view over a buffer exactly as long as the
            // full layout, so a clamped count must not read past it.
            auto group = FindCatalogueEntry(true, c.number)
                             ->make(buffer.data(), static_cast<unsigned short>(buffer.size()));
            for (size_t i = 0; i < c.countFields.size(); ++i) {
                CItem* count = FindItem(*group, std::string("Group Data/") + c.countFields[i]);
                ASSERT_NE(count, nullptr) << what;
                count->SetInteger(std::min(c.capacities[i] + excess, 0xFFFF));
            }
            // The returned count is clamped to the first capacity, and the size reaches the full
            // length but never more.
            EXPECT_EQ(group->Apply_counts(), c.capacities[0]) << what;
            EXPECT_EQ(group->Get_size(), c.full) << what;
        }
    }

    std::vector<unsigned char> buffer(1080);
    CGroup20003 group(buffer.data(), static_cast<unsigned short>(buffer.size()));
    group.Number_of_states.Set(2);
    group.Number_of_measurements.Set(500);
    int states = 0;
    int measurements = 0;
    // Only the count over its capacity is clamped: 2 states pass through and 500 measurements
    // become 28.
    group.Apply_counts(states, measurements);
    EXPECT_EQ(states, 2);
    EXPECT_EQ(measurements, 28);
    // Clamping changes only the layout, and the received field keeps the value it arrived with.
    EXPECT_EQ(group.Number_of_measurements.Get(), 500); // left as received
}

TEST(ExtendedCountsDeathTest, SetCountsAboveTheMaximumIsFatal)
{
    // The matched texts are the conditions of the failing assertions, one past each group's
    // capacity.
    EXPECT_DEATH(CGroup20003().Set_counts(19, 0), "nStates <= MAX_STATES");
    EXPECT_DEATH(CGroup20003().Set_counts(0, 29), "nMeasurements <= MAX_MEASUREMENTS");
    EXPECT_DEATH(CGroup20004().Set_counts(29), "nMeasurements <= MAX_MEASUREMENTS");
    EXPECT_DEATH(CGroup20031().Set_counts(111), "nStates <= MAX_STATES");
    EXPECT_DEATH(CGroup20041().Set_counts(111), "nStates <= MAX_STATES");
    EXPECT_DEATH(CGroup20032().Set_counts(82), "nMeasurements <= MAX_MEASUREMENTS");
    EXPECT_DEATH(CGroup20033().Set_counts(82), "nMeasurements <= MAX_MEASUREMENTS");
    EXPECT_DEATH(CGroup20043().Set_counts(82), "nMeasurements <= MAX_MEASUREMENTS");
}

// The largest group fits the registry's receive buffer and is read whole.
TEST(ExtendedCounts, RegisteredStateGroupStartsEmptyAndReadsAFullGroup)
{
    CGroup_buffer registry;
    // The registered group is a view over the registry's receive buffer and starts at its empty
    // length of 64 bytes with no states in use.
    CGroup20031* group = Get_or_register<CGroup20031>(registry);
    EXPECT_EQ(group->Get_size(), 64);
    EXPECT_EQ(group->X_minus.Get_number_used(), 0);

    CGroup20031 sent;
    sent.Set_counts(110);
    sent.State_selection_index.Get_item(3).Set(0xF0000000u);
    sent.Rms_minus.Get_item(109).Set(7.0);
    sent.Set_checksum();
    // Two stray bytes come before the group, so Find must scan forward to the header rather than
    // expect it at the start of the stream.
    std::vector<unsigned char> stream_bytes = {'x', 'y'};
    stream_bytes.insert(stream_bytes.end(), sent.Get_data_pointer(),
                        sent.Get_data_pointer() + sent.Get_size());
    CByte_stream stream(stream_bytes.data(), stream_bytes.size());
    ASSERT_EQ(registry.Find(stream), CFind_header::kGroup);
    stream >> registry;
    ASSERT_EQ(registry.Check(), kValidGroup);
    EXPECT_EQ(registry.Get_id(), CGroup20031::kNumber);

    // The registered view does not change size when the bytes arrive. It takes the 110-state
    // layout, 1824 bytes, only when Apply_counts is called.
    EXPECT_EQ(group->Apply_counts(), 110);
    EXPECT_EQ(group->Get_size(), 1824);
    EXPECT_EQ(Offset(*group, group->Rms_minus), 940);
    EXPECT_EQ(group->Rms_minus.Get_item(109).Get(), 7.0);
    EXPECT_EQ(group->State_selection_index.Get_item(3).Get(), 0xF0000000u);
}
