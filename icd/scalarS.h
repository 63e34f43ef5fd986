/*
 * Maps host scalar types onto fixed-width little-endian wire fields and binds them to positions in
 * a record buffer. TWire picks each type's wire width and its not-available pattern. Load and
 * Store move bytes through memcpy and swap them only on a big-endian host. FromWire and ToWire
 * convert values, bit-casting floating types. TScalar reads and writes its value at the position
 * Bind set, so Bind must come before any access. The char* specialisation holds fixed-length,
 * zero-padded text.
 */
#pragma once

#include "item.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

// Wire representation of each scalar instantiation: the width is that of the
// wire type, whatever the host's width of T (unsigned long is 8 bytes here).
template <class T> struct TWire;
template <> struct TWire<unsigned char> {
    using W = std::uint8_t;
    static constexpr W na = 0xFF;
};
template <> struct TWire<unsigned short> {
    using W = std::uint16_t;
    static constexpr W na = 0xFFFF;
};
// Signed types use their largest positive value as not-available rather than all ones.
template <> struct TWire<short> {
    using W = std::int16_t;
    static constexpr W na = 0x7FFF;
};
// The wire width is 4 bytes, so Set truncates host values wider than 32 bits modulo 2^32.
template <> struct TWire<unsigned long> {
    using W = std::uint32_t;
    static constexpr W na = 0xFFFFFFFFu;
};
template <> struct TWire<long> {
    using W = std::int32_t;
    static constexpr W na = 0x7FFFFFFF;
};
// Float travels as its 32-bit pattern. All ones is a NaN bit pattern.
template <> struct TWire<float> {
    using W = std::uint32_t;
    static constexpr W na = 0xFFFFFFFFu;
};
template <> struct TWire<double> {
    using W = std::uint64_t;
    static constexpr W na = ~std::uint64_t{0};
};

namespace icd_detail {

// Working in the unsigned type keeps right shifts from spreading the sign bit. For 0x1234, the
// first pass gives r = 0x34 and the second gives 0x3412.
template <class W> inline W ByteSwap(W v)
{
    if constexpr (sizeof(W) == 1) {
        return v;
    } else {
        auto u = static_cast<std::make_unsigned_t<W>>(v);
        std::make_unsigned_t<W> r = 0;
        for (unsigned i = 0; i < sizeof(W); ++i) {
            r = static_cast<decltype(r)>((r << 8) | (u & 0xFF));
            u = static_cast<decltype(u)>(u >> 8);
        }
        return static_cast<W>(r);
    }
}

// Wire bytes are little-endian; loads and stores convert on a big-endian host.
template <class W> inline W Load(const unsigned char* p)
{
    W v;
    // memcpy copies without assuming p is aligned for W.
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = ByteSwap(v);
    return v;
}

template <class W> inline void Store(unsigned char* p, W v)
{
    if constexpr (std::endian::native == std::endian::big)
        v = ByteSwap(v);
    std::memcpy(p, &v, sizeof v);
}

template <class T> inline T FromWire(typename TWire<T>::W w)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::bit_cast<T>(w);
    else
        return static_cast<T>(w);
}

template <class T> inline typename TWire<T>::W ToWire(T v)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::bit_cast<typename TWire<T>::W>(v);
    else
        return static_cast<typename TWire<T>::W>(v);
}

} // namespace icd_detail

// One number at its bound place. Built with (parent, name) it defaults to the
// type's not-available value.
template <class T> class TScalar : public CItem
{
public:
    using W = typename TWire<T>::W;

    // The default is the wire not-available pattern converted to T. For float and double this is a
    // NaN.
    TScalar(CComposite_item* parent = nullptr, const char* name = "")
        : CItem(parent, name, sizeof(W)), _default(icd_detail::FromWire<T>(TWire<T>::na))
    {
    }
    TScalar(CComposite_item* parent, const char* name, T defaultValue)
        : CItem(parent, name, sizeof(W)), _default(defaultValue)
    {
    }

    T Get() const { return icd_detail::FromWire<T>(GetWire()); }
    void Set(T value) { icd_detail::Store<W>(_position, icd_detail::ToWire<T>(value)); }
    W GetWire() const { return icd_detail::Load<W>(_position); }
    T GetDefaultValue() const { return _default; }
    void Set_default_value(T value) { _default = value; }

    void Set_default() override { Set(_default); }
    // Returns the byte after the field, so a composite can bind consecutive items in a chain.
    unsigned char* Bind(unsigned char* position) override
    {
        _position = position;
        return position + sizeof(W);
    }
    unsigned char* Get_data_pointer() const override { return _position; }
    // Compiles to nothing on a little-endian host. One-byte fields never need swapping.
    void Convert_own_byte_order() override
    {
        // The stored bytes are read as host order and written back swapped.
        if constexpr (std::endian::native == std::endian::big && sizeof(W) > 1) {
            W v;
            std::memcpy(&v, _position, sizeof v);
            v = icd_detail::ByteSwap(v);
            std::memcpy(_position, &v, sizeof v);
        }
    }

    EValue_kind ValueKind() const override
    {
        if constexpr (std::is_floating_point_v<T>)
            return EValue_kind::Real;
        else if constexpr (std::is_signed_v<T>)
            return EValue_kind::Signed;
        else
            return EValue_kind::Unsigned;
    }
    bool IsNotAvailable() const override
    {
        const W w = GetWire();
        // Float: any value whose exponent bits are all set counts, so infinities and all NaNs do.
        // Double: only the exponent together with the top mantissa bit counts, so infinities do
        // not.
        if constexpr (std::is_same_v<T, float>)
            return (w & 0x7F800000u) == 0x7F800000u;
        else if constexpr (std::is_same_v<T, double>)
            return ((w >> 32) & 0x7FF80000u) == 0x7FF80000u;
        else
            return w == TWire<T>::na;
    }
    long long GetInteger() const override { return static_cast<long long>(Get()); }
    double GetReal() const override { return static_cast<double>(Get()); }
    void SetInteger(long long value) override { Set(static_cast<T>(value)); }
    void SetReal(double value) override { Set(static_cast<T>(value)); }

protected:
    unsigned char* _position = nullptr;
    T _default;
};

// A fixed-length character field: N bytes of text, zero-padded, not
// necessarily zero-terminated.
template <> class TScalar<char*> : public CItem
{
public:
    // The stored default is always N bytes: the text cut to N, then zeros.
    TScalar(CComposite_item* parent, const char* name, unsigned short length,
            const char* defaultText = nullptr)
        : CItem(parent, name, length), _default(length, '\0')
    {
        if (defaultText)
            std::memcpy(_default.data(), defaultText, strnlen(defaultText, length));
    }

    // Copies at most min(capacity, N) characters; terminates when N < capacity.
    void Get_text(char* buffer, unsigned capacity) const
    {
        // N = 8, capacity 16, text "ABC": 3 bytes are copied, 5 zeroed, and buffer[8] is set to 0.
        // When capacity is no more than N, no terminator is added beyond the copied bytes.
        const unsigned n = std::min<unsigned>(capacity, Get_size());
        const char* text = reinterpret_cast<const char*>(_position);
        const size_t length = strnlen(text, n);
        std::memcpy(buffer, text, length);
        std::memset(buffer + length, 0, n - length);
        if (Get_size() < capacity)
            buffer[Get_size()] = '\0';
    }
    void Set_text(const char* text)
    {
        // Null or empty text zero-fills the whole field. Longer text is cut to N bytes.
        const size_t length = text ? strnlen(text, Get_size()) : 0;
        if (length)
            std::memcpy(_position, text, length);
        std::memset(_position + length, 0, Get_size() - length);
    }
    // The text up to the first zero byte (or all N bytes).
    std::string GetString() const override
    {
        const char* p = reinterpret_cast<const char*>(_position);
        return std::string(p, strnlen(p, Get_size()));
    }
    const std::string& GetDefaultText() const { return _default; }

    // Copies all N bytes, padding included.
    void Set_default() override { std::memcpy(_position, _default.data(), Get_size()); }
    unsigned char* Bind(unsigned char* position) override
    {
        _position = position;
        return position + Get_size();
    }
    unsigned char* Get_data_pointer() const override { return _position; }
    EValue_kind ValueKind() const override { return EValue_kind::Text; }

private:
    unsigned char* _position = nullptr;
    std::string _default; // N bytes, zero-filled after the text
};
