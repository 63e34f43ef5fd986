#pragma once

#include "composite_bit_fieldS.h"
#include "composite_byte_arrayS.h"
#include "scalarS.h"

#include <cstdint>

// "Start Mark", "ICD Id", "Byte Count".
class CIcd_header : public CComposite_item
{
public:
    CIcd_header(CComposite_item* parent, const char* name, const char* mark, unsigned short number);

    TScalar<char*> Start_mark;
    TScalar<unsigned short> Icd_id;
    TScalar<unsigned short> Byte_count;
};

// "Pad" (0-3 zero bytes up to a multiple of 4), "Checksum", "End Mark".
class CIcd_footer : public CComposite_item
{
public:
    CIcd_footer(CComposite_item* parent, const char* name, const char* endMark);

    // Sizes the pad from the distance to the record's start, then binds.
    unsigned char* Bind(unsigned char* position) override;

    CComposite_byte_array Pad;
    TScalar<unsigned short> Checksum;
    TScalar<char*> End_mark;
};

// Root of every record: owns its buffer only when it allocated it.
class CIcd_base : public CComposite_item
{
public:
    CIcd_base(const char* name, unsigned char* buffer, unsigned short allocatedSize);
    ~CIcd_base() override;

    unsigned short Get_allocated_size() const { return _allocatedSize; }
    bool OwnsBuffer() const { return _ownsBuffer; }

    unsigned short Compute_checksum() const;
    void Set_checksum();

    // Variable-length records re-read their count fields after receipt and
    // return the (first) count; fixed records have nothing to apply.
    virtual int Apply_counts() { return 0; }

    CIcd_header& Header() { return *_header; }
    const CIcd_header& Header() const { return *_header; }
    CIcd_footer& Footer() { return *_footer; }
    const CIcd_footer& Footer() const { return *_footer; }
    // "Group Data" or "Message Data"; null for the record identifier.
    CComposite_item* Data() const { return _data; }

    unsigned short GetNumber() const { return _header->Icd_id.GetDefaultValue(); }
    bool IsGroup() const;

protected:
    void Finish();
    // Rebinds at the buffer start after a count change, writes the byte count
    // and the footer's defaults at the footer's new place.
    void RebindAfterCounts();
    void Rebind() { Bind(Get_data_pointer()); }

    CIcd_header* _header = nullptr;
    CIcd_footer* _footer = nullptr;
    CComposite_item* _data = nullptr;

private:
    unsigned short _allocatedSize;
    bool _ownsBuffer = false;
};

class CGroup_base : public CIcd_base
{
public:
    CGroup_base(const char* name, unsigned short number, unsigned char* buffer,
                unsigned short allocatedSize);

    CIcd_header Icd_header;
    TScalar<double> Time_1;
    TScalar<double> Time_2;
    TScalar<double> Distance_tag;
    TBit_field<unsigned char> Time_types;
    TBit_range<unsigned char> Time_1_type;
    TBit_range<unsigned char> Time_2_type;
    TScalar<unsigned char> Distance_type;
    CComposite_item Group_data;
    CIcd_footer Icd_footer;

    using CIcd_base::Finish;
};

class CMessage_base : public CIcd_base
{
public:
    CMessage_base(const char* name, unsigned short number, unsigned char* buffer,
                  unsigned short allocatedSize);

    CIcd_header Icd_header;
    TScalar<unsigned short> Transaction_number;
    CComposite_item Message_data;
    CIcd_footer Icd_footer;

    using CIcd_base::Finish;
};

// Whether a registered record object holds a record of its own number. A
// group object is a view of the group registry's receive buffer, so this is
// true exactly while the group just received is of its number; a message
// object keeps its own copy, so it is true once a message of its number has
// arrived (and until the registry marks it never received again). False for
// null.
bool JustReceived(const CIcd_base* record);

// Copies one bound record into another of the same class; returns the bytes copied.
int Copy_record(CIcd_base& dest, const CIcd_base& src);

// Result codes of a record check.
enum ECheck_result : int {
    kValidGroup = 0,
    kValidMessage = 1,
    kBadStartMark = -1,
    kGroupByteCount = -2,
    kMessageByteCount = -3,
    kGroupEndMark = -4,
    kMessageEndMark = -5,
    kGroupChecksum = -6,
    kMessageChecksum = -7,
};

// An envelope without data, used to identify and validate a buffer holding a
// record of any kind.
class CIcd_id : public CIcd_base
{
public:
    CIcd_id(unsigned char* buffer, unsigned short size);

    int Check_record(unsigned available);
    // The same check, given the word sum (IcdWordSum) of the record's bytes,
    // taken while they were copied into the buffer.
    int Check_record(unsigned available, unsigned short wordSum);
    unsigned short Get_id() const { return Icd_header.Icd_id.Get(); }
    unsigned short Get_byte_count() const { return _byteCount; }
    unsigned short GetKeptId() const { return _id; }
    void Set_checksum();

    CIcd_header Icd_header;
    TScalar<unsigned short> Transaction_number;
    CIcd_footer Icd_footer;

private:
    // The check, with the word sum of the record's `length` bytes from wordSum(length).
    template <class WordSum> int Check(unsigned available, WordSum wordSum);

    unsigned char* _buffer;
    unsigned short _id = 0;
    unsigned short _byteCount = 0;
};

// 16-bit two's complement of the little-endian word sum over `length` bytes;
// 0 when the length is not a multiple of 4.
unsigned short IcdChecksum(const unsigned char* data, unsigned length);
// Sum of the little-endian words (0 for an intact record).
unsigned short IcdWordSum(const unsigned char* data, unsigned length);
// Copies `length` bytes and returns their IcdWordSum, in one pass.
unsigned short IcdCopyWordSum(unsigned char* destination, const unsigned char* source,
                              unsigned length);
