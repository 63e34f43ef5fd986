/*
 * Holds a variable-length run of raw bytes inside a record. It starts at its maximum length and is
 * resized within that bound through Set_number_used. Binding places it at the given position and
 * passes the position on past its used bytes, and reads copy out exactly the used bytes.
 */
#pragma once

#include "item.h"

#include <cstring>
#include <string>

// A run of raw bytes of variable length (record pads, raw receiver data).
class CComposite_byte_array : public CItem
{
public:
    CComposite_byte_array(CComposite_item* parent, const char* name, unsigned short maxLength,
                          unsigned char filler)
        : CItem(parent, name, maxLength), _maxLength(maxLength), _filler(filler)
    {
    }

    // Asserts that the count fits the maximum; items after it move only when the record is bound
    // again.
    void Set_number_used(unsigned short numberUsed)
    {
        ZEL_ASSERT(_maxLength >= numberUsed);
        SetSize(numberUsed);
    }
    unsigned short Get_number_used() const { return Get_size(); }
    unsigned short GetMaxLength() const { return _maxLength; }

    void Set_default() override { std::memset(_position, _filler, Get_size()); }
    // Returns 0 without copying anything when capacity is smaller than the used size; there is no
    // partial copy.
    unsigned Copy_data(unsigned char* destination, unsigned capacity) const
    {
        if (capacity < Get_size())
            return 0;
        std::memcpy(destination, _position, Get_size());
        return Get_size();
    }

    unsigned char* Bind(unsigned char* position) override
    {
        _position = position;
        return position + Get_size();
    }
    unsigned char* Get_data_pointer() const override { return _position; }
    EValue_kind ValueKind() const override { return EValue_kind::Bytes; }
    std::string GetString() const override
    {
        return std::string(reinterpret_cast<const char*>(_position), Get_size());
    }

private:
    unsigned char* _position = nullptr;
    unsigned short _maxLength;
    unsigned char _filler;
};
