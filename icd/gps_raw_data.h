#pragma once

#include "icd_base.h"

// Raw GNSS receiver data (groups 23 and 24): a run of raw bytes whose length
// is "Variable Data Byte Count". A new object has no raw bytes.
class CGps_raw_data : public CGroup_base
{
public:
    CGps_raw_data(const char* name, unsigned short number, unsigned char* buffer,
                  unsigned short allocatedSize, unsigned short maxRawBytes);

    // Builds a group with rawChar raw bytes: count, layout, byte count, footer.
    void Set_counts(unsigned rawChar);
    // Lays the group out by its received length (clamped to the maximum) and
    // returns the length used.
    int Apply_counts() override;
    // Applies the counts, then copies the raw bytes if they fit: returns their
    // number, or 0 (nothing copied) when the capacity is too small.
    unsigned Copy_raw_data(unsigned char* destination, unsigned capacity);

    unsigned short GetMaxDataBytes() const { return _maxDataBytes; }

    TScalar<unsigned short> GPS_receiver_type{&Group_data, "GPS Receiver Type"};
    TScalar<unsigned long> Reserved_field{&Group_data, "Reserved Field"};
    TScalar<unsigned short> Variable_data_byte_count{&Group_data, "Variable Data Byte Count"};
    CComposite_byte_array Raw_data;

private:
    unsigned short _maxDataBytes;
};

class CGroup23 : public CGps_raw_data
{
public:
    static constexpr unsigned short kNumber = 23;
    explicit CGroup23(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGps_raw_data("Group 23", kNumber, buffer, size, 1024)
    {
    }
};

class CGroup24 : public CGps_raw_data
{
public:
    static constexpr unsigned short kNumber = 24;
    explicit CGroup24(unsigned char* buffer = nullptr, unsigned short size = 0)
        : CGps_raw_data("Group 24", kNumber, buffer, size, 1024)
    {
    }
};
