#pragma once

#include <array>
#include <cstdint>

// What the wizard programs hear of ZEL on its display port: they look only at
// the start mark and the sender.

// A datagram that can be ZEL's: longer than 4 bytes, starting "$GRP" or "$MSG".
bool IsZelDatagram(const unsigned char* data, int size);

// The systems heard so far, up to 32, in the order they were first heard.
class ZelSenders
{
public:
    static constexpr int kMaxZels = 32;

    // True when the sender is new and there was room for it.
    bool Add(std::uint32_t source);
    int Count() const { return _count; }
    void Clear() { _count = 0; }

private:
    std::array<std::uint32_t, kMaxZels> _addresses{};
    int _count = 0;
};
