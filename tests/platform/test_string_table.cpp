/*
 * Checks the fixed table of numbered texts behind LoadStr and FindStr. Its ids must rise strictly,
 * and every socket error text must start with its own code in brackets. A sample of texts must
 * match exactly, line breaks included, and ids missing from the table must give an empty text and
 * a null pointer.
 */
#include "string_table.h"

#include <gtest/gtest.h>

TEST(StringTable, IsSortedAndEverySocketErrorTextNamesItsCode)
{
    const auto table = StringTable();
    ASSERT_FALSE(table.empty());
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].id, table[i].id);
    for (const StringEntry& entry : table) {
        // Only ids 10001 to 11099 are checked. 10000 itself reads "[0] No Error" and so is left
        // out, and 11100 is a plain title.
        if (entry.id > 10000 && entry.id < 11100) {
            const std::string prefix = "[" + std::to_string(entry.id) + "] ";
            EXPECT_EQ(std::string(entry.text).rfind(prefix, 0), 0u) << entry.id;
        }
    }
}

TEST(StringTable, TextsAreExactWithLineBreaks)
{
    struct Case {
        unsigned id;
        const char* text;
    };
    const Case cases[] = {
        {10000, "[0] No Error"},
        {10039, "[10039] Destination address required\nConnection Aborted"},
        {10049, "[10049] Can't assign requested address\nConnection Aborted"},
        {10061, "[10061] Connection refused"},
        {11003, "[11003] Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
        {11100, "ZEL Communications Error"},
        {11101, "ZEL Ethernet Logging Error"},
        {12400, "Yes"},
        {12401, "No"},
        {12402, "ZEL has rejected the last command message.\n\nSelect Command Reply from the View "
                "menu\nfor additional information."},
        {12403, "N/A"},
        {12407, "Message Parameter Error"},
        {12415, "Password Incorrect"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadStr(c.id).toStdString(), c.text) << c.id;
}

TEST(StringTable, UnknownIdentifiersGiveAnEmptyText)
{
    // The ids sit in gaps next to used ones, such as 10001 after 10000 and 12416 after 12415, as
    // well as below and above the whole table.
    for (unsigned id : {0u, 9999u, 10001u, 11005u, 12416u, 13500u}) {
        EXPECT_TRUE(LoadStr(id).isEmpty()) << id;
        EXPECT_EQ(FindStr(id), nullptr) << id;
    }
}
