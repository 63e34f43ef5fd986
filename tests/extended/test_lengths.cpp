/*
 * Checks the extended-group catalogue against a table of expected lengths and resize hooks. It
 * makes sure each group number appears once, in table order, with a title. Each group is built
 * twice. Once it owns its bytes and must pass the receive-side record check as built. Once it is a
 * view over an external buffer and must start at its empty length. For variable groups, the owned
 * copy is filled to capacity and its bytes are copied into the view, which reaches the full length
 * only after Apply_counts.
 */
#include "catalogue.h"
#include "extended_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One row per catalogue group, kept in catalogue order, since the order test compares rows by
// index.
struct Length_case {
    unsigned short number;
    int empty; // the length as built, and of a fixed group
    int full;  // at full capacity (0 for a fixed group)
    // Resizes a variable group to its full capacity. It is left null for fixed groups, whose full
    // length stays 0.
    void (*fill)(CIcd_base&);
};

// Lengths as declared for the catalogue; byte counts are 8 less.
const Length_case kLengths[] = {
    {20000, 292, 0, nullptr},
    {20003, 56, 1080, [](CIcd_base& r) { static_cast<CGroup20003&>(r).Set_counts(18, 28); }},
    {20004, 48, 496, [](CIcd_base& r) { static_cast<CGroup20004&>(r).Set_counts(28); }},
    {20005, 48, 0, nullptr},
    {20006, 304, 0, nullptr},
    {20007, 224, 0, nullptr},
    {20008, 264, 0, nullptr},
    {20009, 228, 0, nullptr},
    {20010, 200, 0, nullptr},
    {20011, 84, 0, nullptr},
    {20012, 172, 0, nullptr},
    {20013, 172, 0, nullptr},
    {20014, 92, 0, nullptr},
    {20015, 140, 0, nullptr},
    {20016, 128, 0, nullptr},
    {20017, 252, 0, nullptr},
    {20018, 68, 0, nullptr},
    {20019, 100, 0, nullptr},
    {20020, 96, 0, nullptr},
    {20021, 220, 0, nullptr},
    {20022, 120, 0, nullptr},
    {20023, 120, 0, nullptr},
    {20025, 68, 0, nullptr},
    {20026, 76, 0, nullptr},
    {20027, 52, 0, nullptr},
    {20028, 224, 0, nullptr},
    {20029, 228, 0, nullptr},
    {20030, 220, 0, nullptr},
    {20031, 64, 1824, [](CIcd_base& r) { static_cast<CGroup20031&>(r).Set_counts(110); }},
    {20032, 80, 1376, [](CIcd_base& r) { static_cast<CGroup20032&>(r).Set_counts(81); }},
    {20033, 60, 1356, [](CIcd_base& r) { static_cast<CGroup20033&>(r).Set_counts(81); }},
    {20035, 212, 0, nullptr},
    {20036, 156, 0, nullptr},
    {20041, 64, 1824, [](CIcd_base& r) { static_cast<CGroup20041&>(r).Set_counts(110); }},
    {20043, 60, 1356, [](CIcd_base& r) { static_cast<CGroup20043&>(r).Set_counts(81); }},
    {20044, 76, 0, nullptr},
    {20045, 96, 0, nullptr},
    {20046, 220, 0, nullptr},
    {20047, 76, 0, nullptr},
};

// Stamps the checksum and runs the receive-side check over the record's bytes.
int Check(CIcd_base& record)
{
    record.Set_checksum();
    // The check runs on a separate id object over the record's own bytes, the same path a received
    // buffer takes.
    CIcd_id id(record.Get_data_pointer(), record.Get_size());
    const int result = id.Check_record(record.Get_size());
    EXPECT_EQ(id.Get_id(), record.GetNumber());
    return result;
}

void ExpectLength(const CIcd_base& record, int length, const std::string& what)
{
    EXPECT_EQ(record.Get_size(), length) << what;
    EXPECT_EQ(record.Header().Byte_count.Get(), length - 8) << what;
    // The two-byte end mark must end exactly at the declared length, so no bytes trail after the
    // footer.
    EXPECT_EQ(record.Footer().End_mark.Get_data_pointer() + 2, record.Get_data_pointer() + length)
        << what;
}

} // namespace

TEST(ExtendedGroups, CatalogueHoldsEachGroupOnceInOrder)
{
    const auto catalogue = ExtendedGroupCatalogue();
    ASSERT_EQ(catalogue.size(), std::size(kLengths));
    for (size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_TRUE(catalogue[i].isGroup);
        EXPECT_EQ(catalogue[i].number, kLengths[i].number);
        EXPECT_NE(std::string(catalogue[i].title), "");
        // Lookup must return the catalogue's own element, not a copy. That also shows each number
        // appears only once.
        EXPECT_EQ(FindCatalogueEntry(true, kLengths[i].number), &catalogue[i]);
    }
    EXPECT_STREQ(FindCatalogueEntry(true, 20000)->title, "Diagnostic");
    EXPECT_STREQ(FindCatalogueEntry(true, 20041)->title, "KAR Kalman Filter Error State and RMS");
    // 20024 has no row, so lookup of a missing number returns null.
    EXPECT_EQ(FindCatalogueEntry(true, 20024), nullptr);
}

TEST(ExtendedGroups, LengthsEmptyAndAtFullCapacity)
{
    for (const Length_case& c : kLengths) {
        const std::string what = "group " + std::to_string(c.number);
        const CatalogueEntry* entry = FindCatalogueEntry(true, c.number);
        ASSERT_NE(entry, nullptr) << what;

        // Built with its own buffer: the declared defaults make a valid record.
        auto built = entry->make(nullptr, 0);
        EXPECT_EQ(std::string(built->Get_name()), "Group " + std::to_string(c.number));
        EXPECT_EQ(built->GetNumber(), c.number);
        ExpectLength(*built, c.empty, what);
        EXPECT_EQ(Check(*built), kValidGroup) << what;

        // A view over a buffer of exactly the largest length starts empty
        // (nothing registered shows a stale layout).
        std::vector<unsigned char> buffer(c.fill ? c.full : c.empty);
        auto view = entry->make(buffer.data(), static_cast<unsigned short>(buffer.size()));
        EXPECT_EQ(view->Get_size(), c.empty) << what << " view";
        if (!c.fill)
            continue;

        c.fill(*built);
        ExpectLength(*built, c.full, what + " full");
        EXPECT_EQ(Check(*built), kValidGroup) << what << " full";

        // Received at full capacity, the view takes the layout from the counts.
        std::copy_n(built->Get_data_pointer(), c.full, buffer.begin());
        // Copying the bytes alone does not change the view's layout.
        EXPECT_EQ(view->Get_size(), c.empty) << what << " view before the counts";
        view->Apply_counts();
        EXPECT_EQ(view->Get_size(), c.full) << what << " view";
        CIcd_id id(buffer.data(), static_cast<unsigned short>(buffer.size()));
        // The check runs over the whole buffer, which is exactly the full length, so the received
        // record fills it with nothing left over.
        EXPECT_EQ(id.Check_record(c.full), kValidGroup) << what << " view";
    }
}
