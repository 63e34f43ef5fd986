// The integrated navigator status window: its grid headers, the file-open
// texts, the data words only from records that carry them, the values kept
// across a change of ZEL; and against a simulated ZEL.
#include "form_iin_status.h"
#include "navigation_groups.h"
#include "navigator_status_groups.h"
#include "navigator_window_fixture.h"
#include "window_catalogue.h"
#include "window_names.h"

#include <algorithm>
#include <limits>

namespace {

using IinStatusTest = WindowFixture;

// Every data word of a process group set to k + 0.5 + offset.
template <class Group> void Fill_words(Group& group, double offset)
{
    // The array holds const pointers, so each is cast back to writable before SetReal. Word k + 1
    // gets k + 0.5 + offset: with offset 0, Data_1 is 0.5 and Data_16 is 15.5; with offset 100,
    // Data_10 is 109.5.
    const CItem* words[] = {&group.Data_1,  &group.Data_2,  &group.Data_3,  &group.Data_4,
                            &group.Data_5,  &group.Data_6,  &group.Data_7,  &group.Data_8,
                            &group.Data_9,  &group.Data_10, &group.Data_11, &group.Data_12,
                            &group.Data_13, &group.Data_14, &group.Data_15, &group.Data_16};
    for (int k = 0; k < 16; ++k)
        const_cast<CItem*>(words[k])->SetReal(k + 0.5 + offset);
}

} // namespace

TEST_F(IinStatusTest, GridHeadersAreThereBeforeAnyRecord)
{
    auto* window = Create<TFormIinStatus>(kFormIinStatus);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Integrated Navigator Status");
    const QStringList tabs = {"IIN",        "Prefilter",       "IIN Update",
                              "KAR Update", "IIN Extrapolate", "KAR Extrapolate"};
    ASSERT_EQ(window->Tabs()->count(), tabs.size());
    for (int t = 0; t < tabs.size(); ++t)
        EXPECT_EQ(window->Tabs()->tabText(t), tabs[t]);
    const QStringList headers = {"IIN",        "Prefilter",  "IIN Update",
                                 "KAR Update", "IIN Extrap", "KAR Extrap"};
    // The grid has a header row above the sixteen data rows. It has a number column left of six
    // process columns, so process c sits in column c + 1 and data word r in row r.
    ASSERT_EQ(window->Data->rowCount(), 17);
    ASSERT_EQ(window->Data->columnCount(), 7);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Cell(window->Data, 0, c + 1), headers[c]);
    for (int r = 1; r <= 16; ++r) {
        EXPECT_EQ(Cell(window->Data, r, 0), QString::number(r));
        // Before any record arrives, the process cells are empty rather than "N/A".
        EXPECT_EQ(Cell(window->Data, r, 1), "");
    }
}

TEST_F(IinStatusTest, FileOpenTexts)
{
    auto* window = Create<TFormIinStatus>(kFormIinStatus);
    window->show();
    const struct {
        unsigned long value;
        const char* text;
    } cases[] = {{0, "Error"}, {1, "Ok"}, {2, "Error"}, {0xFFFFFFFFul, "N/A"}};
    for (const auto& c : cases) {
        CGroup20008 prefilter;
        prefilter.Fopen_error.Set(c.value);
        CGroup20029 karExtrapolation;
        karExtrapolation.Error_of_fopen.Set(c.value);
        Dispatch(prefilter);
        Dispatch(karExtrapolation);
        EXPECT_EQ(Text(window, "PfFileOpen"), c.text) << c.value;
        EXPECT_EQ(Text(window, "KexFileOpen"), c.text) << c.value;
    }
}

TEST_F(IinStatusTest, DataWordsOnlyFromRecordsThatCarryThem)
{
    auto* window = Create<TFormIinStatus>(kFormIinStatus);
    window->show();

    CGroup20007 update;
    update.No_of_iinupdate_runs.Set(5);
    Fill_words(update.Task, 0);
    Dispatch(update);
    EXPECT_EQ(Text(window, "UpRuns"), "5");
    // Column 0 holds the word numbers, so IIN Update is the third header and column 3. The values
    // are printed with six decimals.
    EXPECT_EQ(Cell(window->Data, 1, 3), "0.500000") << "IIN Update is column 3";
    EXPECT_EQ(Cell(window->Data, 16, 3), "15.500000");
    EXPECT_EQ(Cell(window->Data, 1, 4), "") << "KAR Update not received";

    // The KAR extrapolation process names its first ten words alike.
    CGroup20029 karExtrapolation;
    // The offset of 100 keeps these values apart from the IIN Update column. Word 1 shows 100.5
    // and words 10 and 11 show 109.5 and 110.5, in column 6.
    Fill_words(karExtrapolation, 100);
    Dispatch(karExtrapolation);
    EXPECT_EQ(Cell(window->Data, 1, 6), "100.500000");
    EXPECT_EQ(Cell(window->Data, 10, 6), "109.500000");
    EXPECT_EQ(Cell(window->Data, 11, 6), "110.500000");

    // A record shorter than 111 bytes (an older unit; byte counts come in
    // fours) updates the tab, not the grid.
    update.No_of_iinupdate_runs.Set(6);
    // The checksum is set first, so the bytes copied into the shortened image are those of a
    // finished record.
    update.Set_checksum();
    const unsigned char* data = update.Group_data.Get_data_pointer();
    const auto shorter = GroupImage(20007, std::vector<unsigned char>(data, data + 76));
    // The built image's byte count sits in bytes 6 and 7, low byte first. It reads 108, below 111,
    // so this record takes the short path: the runs label becomes 6 while rows 1 and 16 keep the
    // full record's values.
    ASSERT_EQ(shorter[6] | (shorter[7] << 8), 108);
    Dispatch(shorter);
    EXPECT_EQ(Text(window, "UpRuns"), "6");
    EXPECT_EQ(Cell(window->Data, 1, 3), "0.500000");
    EXPECT_EQ(Cell(window->Data, 16, 3), "15.500000");

    // Not available and not finite words show "N/A".
    update.Task.Data_2.Set_default();
    update.Task.Data_3.Set(std::numeric_limits<double>::infinity());
    Dispatch(update);
    EXPECT_EQ(Cell(window->Data, 2, 3), "N/A");
    EXPECT_EQ(Cell(window->Data, 3, 3), "N/A");

    // No ResetData: another ZEL's values replace these as they come.
    EXPECT_FALSE(window->ResetData(0));
    context.windows.PaintFrame();
    EXPECT_EQ(Text(window, "UpRuns"), "6");
    EXPECT_EQ(Cell(window->Data, 1, 3), "0.500000");
}

namespace {

using IinStatusSimTest = SimFixture;

} // namespace

TEST_F(IinStatusSimTest, AsksForItsSixGroupsAndFills)
{
    ASSERT_TRUE(Connect());
    auto* window = Open<TFormIinStatus>(kFormIinStatus);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Run polls its predicate until it holds. Each of the six group numbers must turn up in the
    // simulated unit's display groups, and a failure prints the group number.
    for (unsigned short group : {20006, 20007, 20008, 20009, 20028, 20029})
        EXPECT_TRUE(Run([&] { return unit->DisplayGroups().contains(group); })) << group;

    // Collects every label the window's layout names, then the 96 process cells (rows 1 to 16,
    // columns 1 to 6).
    const auto values = [&] {
        QStringList texts;
        for (const StatusBox& box : window->Layout().boxes)
            for (const StatusItem& item : box.items)
                texts << Text(window, item.field.control);
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 6; ++c)
                texts << Cell(window->Data, r, c);
        return texts;
    };
    // Holds only once no label or cell is empty or "N/A", so every box and every process column
    // has been filled from a record.
    const auto filled = [&] {
        const QStringList texts = values();
        return std::none_of(texts.begin(), texts.end(), [](const QString& text) {
            return text.isEmpty() || text == QLatin1String("N/A");
        });
    };
    EXPECT_TRUE(Run(filled));
    const QStringList before = values();
    // The snapshot is compared until any text differs, which shows that later records keep
    // replacing the values.
    EXPECT_TRUE(Run([&] { return values() != before; })) << "the values follow the records";
}
