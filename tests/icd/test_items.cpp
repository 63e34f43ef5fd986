/*
 * Unit tests for the item tree that describes record bytes. Each scalar, bit range, array or fixed
 * composite registers with its parent when it is built, and sizes add up in declaration order.
 * Bind then gives every item its address in one buffer, and only the array elements in use take
 * bytes. Set_default writes declared defaults or a not-available pattern, which Format_value
 * reports as "N/A". FindItem resolves slash-joined paths even through names that hold a slash.
 * Fatal assertions stop arrays that overflow, bit ranges that overlap and composites with more
 * than 128 children.
 */
#include "composite_bit_fieldS.h"
#include "composite_byte_arrayS.h"
#include "fixed_composites.h"
#include "format_value.h"
#include "item_arrayS.h"
#include "item_path.h"
#include "scalarS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A root composite bound over a zeroed buffer, for item tests.
struct Bound {
    // A 256-byte buffer is larger than any layout here, so Bind never runs short.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(256, 0);
    CComposite_item root{nullptr, "Root"};
    // Children must all be declared before Bind, because addresses are fixed from the sizes known
    // at that moment.
    void Bind() { root.Bind(bytes.data()); }
};

template <class W> void Put(unsigned char* p, W w)
{
    std::memcpy(p, &w, sizeof w);
}

} // namespace

TEST(Items, ScalarWidthsDefaultsAndNotAvailable)
{
    Bound b;
    TScalar<unsigned char> u8(&b.root, "u8");
    TScalar<unsigned short> u16(&b.root, "u16");
    TScalar<short> i16(&b.root, "i16");
    TScalar<unsigned long> u32(&b.root, "u32");
    TScalar<long> i32(&b.root, "i32");
    TScalar<float> f32(&b.root, "f32");
    TScalar<double> f64(&b.root, "f64");
    // The byte widths are fixed on the wire, so unsigned long and long take 4 bytes each, for a
    // total of 25.
    EXPECT_EQ(b.root.Get_size(), 1 + 2 + 2 + 4 + 4 + 4 + 8);
    b.Bind();
    b.root.Set_default();
    const unsigned char expected[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Set_default fills every scalar with its not-available pattern. The loop below checks that
    // each one is shown as "N/A".
    EXPECT_EQ(0, std::memcmp(b.bytes.data(), expected, sizeof expected));
    for (const CItem* item :
         std::initializer_list<const CItem*>{&u8, &u16, &i16, &u32, &i32, &f32, &f64})
        EXPECT_EQ(Format_value(*item, "%d"), "N/A") << item->Get_name();

    // Little-endian on the wire, whatever the host's width of the type.
    u32.Set(0x01020304u);
    // u32 sits at offset 5 after 1+2+2 bytes, so its lowest byte is at index 5 and its highest at
    // index 8.
    EXPECT_EQ(b.bytes[5], 0x04);
    EXPECT_EQ(b.bytes[8], 0x01);
    i32.Set(-2);
    EXPECT_EQ(i32.Get(), -2L);
    EXPECT_EQ(Format_value(i32, "%d"), "-2");
    u16.Set(65534);
    EXPECT_EQ(Format_value(u16, "%u"), "65534");
}

TEST(Items, FloatAndDoubleNotAvailableRules)
{
    Bound b;
    TScalar<float> f(&b.root, "f");
    TScalar<double> d(&b.root, "d");
    b.Bind();
    unsigned char* p = b.bytes.data();

    // The float sits at offset 0 and the double at offset 4, so the raw patterns are written there
    // directly.
    Put<std::uint32_t>(p, 0x7F800000u); // +infinity
    EXPECT_EQ(Format_value(f, "0.000"), "N/A");
    Put<std::uint32_t>(p, 0x3F800000u); // 1.0
    EXPECT_EQ(Format_value(f, "0.000"), "1.000");

    Put<std::uint64_t>(p + 4, 0x7FF0000000000000ull); // +infinity: not the N/A pattern
    EXPECT_NE(Format_value(d, "0.000"), "N/A");
    Put<std::uint64_t>(p + 4, 0x7FF8000000000000ull); // quiet NaN
    EXPECT_EQ(Format_value(d, "0.000"), "N/A");
    d.Set(-12.3456789);
    EXPECT_EQ(Format_value(d, "0.000000"), "-12.345679");
    EXPECT_EQ(Format_value(d, "0"), "-12");
}

TEST(Items, CharacterFieldsCutAndPad)
{
    Bound b;
    TScalar<char*> empty(&b.root, "empty", 32);
    TScalar<char*> longText(&b.root, "long", 32, "0123456789012345678901234567890123456789");
    b.Bind();
    // 0xAA over 65 bytes covers both 32-byte fields and one byte past them. That shows Set_default
    // writes exactly 64 bytes.
    std::memset(b.bytes.data(), 0xAA, 65);
    b.root.Set_default();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(b.bytes[i], 0) << i;
    EXPECT_EQ(0, std::memcmp(b.bytes.data() + 32, "01234567890123456789012345678901", 32));
    EXPECT_EQ(b.bytes[64], 0xAA); // no terminating zero past the field
    EXPECT_EQ(longText.GetString().size(), 32u);

    char out[40];
    std::memset(out, 'x', sizeof out);
    // The out buffer has room for 40 characters, but only the 32 in the field are copied, followed
    // by a terminator.
    longText.Get_text(out, sizeof out);
    EXPECT_STREQ(out, "01234567890123456789012345678901");
    empty.Set_text("abc");
    EXPECT_EQ(Format_value(empty, nullptr), "abc");
}

TEST(Items, BitRangesMergeDefaultsAndExtract)
{
    Bound b;
    TBit_field<unsigned char> field(&b.root, "Field", 0);
    TBit_range<unsigned char> low(&b.root, &field, "Low", 0, 3, 2);
    TBit_range<unsigned char> high(&b.root, &field, "High", 4, 7, 0);
    // The field's own default is 0, but the range defaults merge into it: Low's 2 in bits 0-3 and
    // High's 0 in bits 4-7 give 0x02.
    EXPECT_EQ(field.GetDefaultValue(), 0x02);
    EXPECT_EQ(b.root.Get_size(), 1); // ranges take no bytes
    b.Bind();
    b.root.Set_default();
    EXPECT_EQ(b.bytes[0], 0x02);
    field.Set(0xA5);
    EXPECT_EQ(low.Get(), 0x5);
    EXPECT_EQ(high.Get(), 0xA);
    // From 0xA5, setting bit 1 gives 0xA7 and clearing bit 0 gives 0xA6.
    field.Set_bit(1);
    EXPECT_TRUE(field.Get_bit(1));
    field.Clear_bit(0);
    EXPECT_EQ(field.Get(), 0xA6);
}

TEST(ItemsDeathTest, OverlappingBitRangesStop)
{
    Bound b;
    TBit_field<unsigned char> field(&b.root, "Field", 0);
    TBit_range<unsigned char> low(&b.root, &field, "Low", 0, 3, 0);
    // Bits 3-5 overlap bit 3, which Low already holds.
    EXPECT_DEATH(TBit_range<unsigned char>(&b.root, &field, "Again", 3, 5, 0),
                 "_theBitField->Check_bit_ptr\\(T\\(_theBitMask << _offset\\)\\)");
}

TEST(Items, ArraysNameElementsAndBindUsedOnly)
{
    Bound b;
    TItem_array<TScalar<short>> array(&b.root, "Cycle Slip Size", 28);
    TScalar<unsigned char> after(&b.root, "After");
    // 28 shorts give 56 bytes before binding, when every element counts.
    EXPECT_EQ(array.Get_size(), 56);
    EXPECT_STREQ(array.Get_item(0).Get_name(), "Cycle Slip Size 0");
    EXPECT_STREQ(array.Get_item(27).Get_name(), "Cycle Slip Size 27");

    array.Set_number_used(0);
    b.Bind();
    // With no elements in use the array takes no bytes, so After binds at the array's own address
    // and the root is 1 byte.
    EXPECT_EQ(array.Get_size(), 0);
    EXPECT_EQ(after.Get_data_pointer(), array.Get_data_pointer());
    EXPECT_EQ(b.root.Get_size(), 1);

    array.Set_number_used(3);
    b.Bind();
    // With 3 shorts in use, After moves to offset 6.
    EXPECT_EQ(after.Get_data_pointer() - b.bytes.data(), 6);
    EXPECT_EQ(FindItem(b.root, "Cycle Slip Size/Cycle Slip Size 2"), &array.Get_item(2));
    // Element 3 exists and is named, but it is beyond the count in use, so path lookup skips it.
    EXPECT_EQ(FindItem(b.root, "Cycle Slip Size/Cycle Slip Size 3"), nullptr); // unused
}

TEST(ItemsDeathTest, ArrayLimitsStop)
{
    Bound b;
    TItem_array<TScalar<short>> array(&b.root, "A", 4);
    EXPECT_DEATH(array.Set_number_used(5), "_numberOfItems >= numItems");
    array.Set_number_used(2);
    EXPECT_DEATH(array.Get_item(2), "index < _numberOfItemsUsed");
    CComposite_byte_array bytes(&b.root, "Raw", 3, 0);
    // The byte array holds at most 3, so 4 in use stops.
    EXPECT_DEATH(bytes.Set_number_used(4), "_maxLength >= numberUsed");
}

TEST(ItemsDeathTest, CompositeHoldsAtMost128Children)
{
    CComposite_item root(nullptr, "Root");
    std::vector<std::unique_ptr<TScalar<unsigned char>>> children;
    for (int i = 0; i < 128; ++i)
        children.push_back(std::make_unique<TScalar<unsigned char>>(&root, "c"));
    // 128 one-byte children fill the composite, and a 129th stops.
    EXPECT_EQ(root.Get_size(), 128);
    EXPECT_DEATH(TScalar<unsigned char>(&root, "one too many"), "maxItems > itemsInList");
}

TEST(Items, FixedCompositesAndPaths)
{
    Bound b;
    TLat_lon_alt<double> position(&b.root, "Position");
    TNed<float> velocity(&b.root, "Velocity");
    TXyz<float> lever(&b.root, "Lever", 1.0f, 2.0f, 3.0f);
    // Latitude, longitude and altitude as doubles take 24 bytes, and three float components take
    // 12.
    EXPECT_EQ(position.Get_size(), 24);
    EXPECT_EQ(velocity.Get_size(), 12);
    b.Bind();
    b.root.Set_default();
    EXPECT_FLOAT_EQ(lever.Y.Get(), 2.0f);
    EXPECT_EQ(FindItem(b.root, "Position/Longitude Component"), &position.Longitude);

    std::vector<std::string> paths;
    VisitLeaves(b.root, [&](const std::string& path, const CItem&) { paths.push_back(path); });
    // Leaves are visited in wire order, three per composite, so index 5 is the last component of
    // Velocity.
    ASSERT_EQ(paths.size(), 9u);
    EXPECT_EQ(paths[0], "Position/Latitude Component");
    EXPECT_EQ(paths[5], "Velocity/Down Component");
}

TEST(Items, PathsReachNamesThatHoldASlash)
{
    Bound b;
    CComposite_item port(&b.root, "COM2 Protocol");
    TScalar<unsigned char> baud(&port, "Baud Rate");
    TScalar<unsigned char> bits(&port, "Data/Stop Bits");
    CComposite_item data(&b.root, "Data");
    TScalar<unsigned char> stop(&data, "Stop");
    TScalar<unsigned char> ratio(&b.root, "Signal/Noise Ratio");
    b.Bind();
    // A path part may match a child name that itself holds a slash, so "Data/Stop Bits" is found
    // under the port.
    EXPECT_EQ(FindItem(b.root, "COM2 Protocol/Data/Stop Bits"), &bits);
    EXPECT_EQ(FindItem(b.root, "COM2 Protocol/Baud Rate"), &baud);
    EXPECT_EQ(FindItem(b.root, "Signal/Noise Ratio"), &ratio);
    EXPECT_EQ(FindItem(b.root, "Data/Stop"), &stop);
    // The port has no child named "Data" alone, so this path does not reach the top-level
    // composite of that name.
    EXPECT_EQ(FindItem(b.root, "COM2 Protocol/Data"), nullptr);
    // A path cannot go on below a scalar.
    EXPECT_EQ(FindItem(b.root, "COM2 Protocol/Baud Rate/X"), nullptr);
}

TEST(Items, RepeatedNamesAreFoundByOccurrenceInWireOrder)
{
    Bound b;
    TScalar<unsigned char> first(&b.root, "Data");
    CComposite_item inner(&b.root, "Inner");
    TScalar<unsigned char> nested(&inner, "Data");
    TScalar<unsigned char> second(&b.root, "Data");
    TScalar<unsigned char> innerSecond(&inner, "Count");
    b.Bind();
    EXPECT_EQ(FindItem(b.root, "Data"), &first);
    // The occurrence index counts matches for the whole path in wire order. The nested "Data" is
    // not a match for the top-level path.
    EXPECT_EQ(FindItem(b.root, "Data", 1), &second);
    EXPECT_EQ(FindItem(b.root, "Data", 2), nullptr);
    // A negative occurrence finds nothing.
    EXPECT_EQ(FindItem(b.root, "Data", -1), nullptr);
    EXPECT_EQ(FindItem(b.root, "Inner/Data"), &nested);
    EXPECT_EQ(FindItem(b.root, "Inner/Data", 1), nullptr);
}

TEST(Items, PrintListsCompositesIndented)
{
    CComposite_item root(nullptr, "Root");
    CComposite_item inner(&root, "Inner");
    TScalar<unsigned short> leaf(&inner, "Leaf");
    testing::internal::CaptureStdout();
    root.Print(0);
    // Each level is indented two more spaces and shows the item's size, and composites are marked
    // with "---".
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  2  Root ---\n    2  Inner ---\n      2  Leaf\n");
}
