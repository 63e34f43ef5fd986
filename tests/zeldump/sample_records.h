/*
 * Declares three record layouts for the decoder's tests and a lookup that maps a kind and number
 * to a factory for each. Every field member gets a pointer to its base's data item and is
 * constructed before the constructor body runs, so the Finish call in each body comes after all
 * fields exist. CSample_variable sizes its entry array and byte run from count fields, either from
 * values given to Set_counts or, through Apply_counts, from counts already in the buffer.
 * SampleLookup scans its table by kind and number and returns null for any pair it does not hold.
 */
#pragma once

// Small records declared for the decoder's tests only, with a catalogue of
// their own: a fixed group with every kind of leaf, a message, and a
// variable-length group with a count-governed array and a raw byte run.

#include "catalogue.h"
#include "fixed_composites.h"
#include "item_arrayS.h"

#include <algorithm>

class CSample_group : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 40;
    CSample_group(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 40", kNumber, buffer, size)
    {
        Finish();
    }
    TLat_lon_alt<double> Position{&Group_data, "Position"};
    TScalar<float> Speed{&Group_data, "Speed"};
    TScalar<short> Offset{&Group_data, "Heading Offset"};
    TScalar<unsigned long> Pulse{&Group_data, "Pulse Number"};
    TBit_field<unsigned char> Mode_bits{&Group_data, "Mode Bits", 0};
    // Mode and Source are views on bits 0 to 3 and 4 to 7 of Mode_bits. With Mode 3 and Source 10
    // the byte is 10*16+3 = 163, the Mode Bits value the tests expect.
    TBit_range<unsigned char> Mode{&Group_data, &Mode_bits, "Mode", 0, 3, 0};
    TBit_range<unsigned char> Source{&Group_data, &Mode_bits, "Source", 4, 7, 0};
    // Six bytes of character storage. The field name itself contains quotes, so the output formats
    // must escape names as well as values.
    TScalar<char*> Name{&Group_data, "Name \"Q\"", 6};
};

class CSample_message : public CMessage_base
{
public:
    static constexpr unsigned short kNumber = 41;
    CSample_message(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CMessage_base("Message 41", kNumber, buffer, size)
    {
        Finish();
    }
    // The last arguments serve as initial values: a message built without setting these fields
    // decodes as Choice 1, Gain 0.25 and Label ab.
    TScalar<unsigned char> Choice{&Message_data, "Choice", 1};
    TScalar<double> Gain{&Message_data, "Gain", 0.25};
    TScalar<char*> Label{&Message_data, "Label", 4, "ab"};
};

class CSample_entry : public CComposite_item
{
public:
    CSample_entry(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }
    TScalar<unsigned short> Prn{this, "PRN"};
    TScalar<float> Level{this, "Level"};
};

class CSample_variable : public CGroup_base
{
public:
    static constexpr unsigned short kNumber = 42;
    static constexpr int kMaxEntries = 3;
    static constexpr int kMaxRaw = 5;
    CSample_variable(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGroup_base("Group 42", kNumber, buffer, size)
    {
        Finish();
        // Every record starts in the empty layout, which the tests see as 48 bytes.
        Set_counts(0, 0);
    }
    void Set_counts(int entries, int raw)
    {
        // Number_of_entries and Entry are sized and Rebind runs before Raw_length is written,
        // because Raw_length follows the entries and its place depends on how many entries are
        // used.
        ZEL_ASSERT(entries <= kMaxEntries);
        ZEL_ASSERT(raw <= kMaxRaw);
        Number_of_entries.Set(static_cast<unsigned char>(entries));
        Entry.Set_number_used(entries);
        Rebind();
        Raw_length.Set(static_cast<unsigned short>(raw));
        Raw_data.Set_number_used(static_cast<unsigned short>(raw));
        RebindAfterCounts();
    }
    int Apply_counts() override
    {
        // A wire count above capacity is clamped, so a count byte of 200 uses 3 entries while the
        // decoded Number of Entries still shows 200. Raw_length is read only after the first
        // Rebind, because its position moves with the entry count.
        const int entries = std::min<int>(Number_of_entries.Get(), kMaxEntries);
        Entry.Set_number_used(entries);
        Rebind();
        Raw_data.Set_number_used(
            static_cast<unsigned short>(std::min<int>(Raw_length.Get(), kMaxRaw)));
        Rebind();
        return entries;
    }
    TScalar<unsigned char> Number_of_entries{&Group_data, "Number of Entries", 0};
    TItem_array<CSample_entry> Entry{&Group_data, "Entry", kMaxEntries};
    TScalar<unsigned short> Raw_length{&Group_data, "Raw Length", 0};
    CComposite_byte_array Raw_data{&Group_data, "Raw Data", kMaxRaw, 0};
    TScalar<float> Hdop{&Group_data, "HDOP"};
};

inline const CatalogueEntry* SampleLookup(bool isGroup, unsigned short number)
{
    // Kind and number are matched together, so a group and a message may share a number.
    static const CatalogueEntry table[] = {
        {true, 40, "Group 40", &MakeRecord<CSample_group>},
        {false, 41, "Message 41", &MakeRecord<CSample_message>},
        {true, 42, "Group 42", &MakeRecord<CSample_variable>},
    };
    for (const CatalogueEntry& entry : table)
        if (entry.isGroup == isGroup && entry.number == number)
            return &entry;
    return nullptr;
}
