/*
 * Lets a scalar be accessed bit by bit and split into named ranges. A TBit_field records which
 * bits ranges have claimed. Each TBit_range, built after its field, asserts that its bits are
 * free, claims them and merges its default into the field's default. It then reads and writes
 * through the field without occupying bytes. Single bits go straight to the wire value, while
 * ranges use the field's Get and Set.
 */
#pragma once

#include "scalarS.h"

// A scalar whose bits carry separate meanings; bit ranges claim bits of it.
template <class T> class TBit_field : public TScalar<T>
{
public:
    TBit_field(CComposite_item* parent = nullptr, const char* name = "", T defaultValue = 0)
        : TScalar<T>(parent, name, defaultValue)
    {
    }

    static constexpr int Bit_count()
    {
        return static_cast<int>(sizeof(typename TScalar<T>::W) * 8);
    }

    bool Get_bit(int n) const { return (this->GetWire() >> n) & 1u; }
    void Set_bit(int n) { Set_bit(n, true); }
    void Clear_bit(int n) { Set_bit(n, false); }
    // Rewrites the wire value with bit n changed and stores it to the field's bytes; n must be
    // below Bit_count().
    void Set_bit(int n, bool on)
    {
        auto w = this->GetWire();
        const auto mask = static_cast<decltype(w)>(decltype(w){1} << n);
        w = on ? static_cast<decltype(w)>(w | mask) : static_cast<decltype(w)>(w & ~mask);
        icd_detail::Store(this->_position, w);
    }
    bool Check_bit_ptr(T mask) const { return (_claimed & mask) == 0; }
    void ClaimBits(T mask) { _claimed = static_cast<T>(_claimed | mask); }

    // A bit field is never shown as not available: all ones is a valid pattern.
    bool IsNotAvailable() const override { return false; }

private:
    T _claimed = 0;
};

// A named run of adjacent bits inside a bit field; it occupies no bytes.
template <class T> class TBit_range : public CItem
{
public:
    // E.g. bits 2 to 4: mask 0b111, claimed bits 0b11100; a field default of 0xFF with range
    // default 1 becomes (1<<2)|(0xFF&~0x1C) = 0xE7.
    TBit_range(CComposite_item* parent, TBit_field<T>* bitField, const char* name, int firstBit,
               int lastBit, T defaultValue = 0)
        : CItem(parent, name, 0), _theBitField(bitField), _offset(firstBit),
          _theBitMask(static_cast<T>((1u << (lastBit - firstBit + 1)) - 1)), _default(defaultValue)
    {
        ZEL_ASSERT_TEXT(_theBitField->Check_bit_ptr(T(_theBitMask << _offset)),
                        "_theBitField->Check_bit_ptr(T(_theBitMask << _offset))");
        _theBitField->ClaimBits(T(_theBitMask << _offset));
        const T old = _theBitField->GetDefaultValue();
        _theBitField->Set_default_value(
            T((T(_default) << _offset) | (old & T(~(_theBitMask << _offset)))));
        _position = _theBitField->Get_data_pointer();
    }

    T Get() const { return T((_theBitField->Get() >> _offset) & _theBitMask); }
    void Set(T value)
    {
        const T others = T(_theBitField->Get() & T(~(_theBitMask << _offset)));
        // Keeps the field's other bits and drops value bits above the range: bits 2 to 4 of 0xFF
        // after Set(0) give 0xE3.
        _theBitField->Set(T(others | T((value & _theBitMask) << _offset)));
    }
    int GetOffset() const { return _offset; }
    T GetMask() const { return _theBitMask; }

    // Hands the position on unchanged, so the next item lies as if the range were absent.
    unsigned char* Bind(unsigned char* position) override
    {
        _position = _theBitField->Get_data_pointer();
        return position;
    }
    unsigned char* Get_data_pointer() const override { return _position; }

    EValue_kind ValueKind() const override { return EValue_kind::Unsigned; }
    long long GetInteger() const override { return Get(); }
    void SetInteger(long long value) override { Set(static_cast<T>(value)); }

private:
    TBit_field<T>* _theBitField;
    int _offset;
    T _theBitMask;
    T _default;
    unsigned char* _position = nullptr;
};
