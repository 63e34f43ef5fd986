#pragma once

#include "find_header.h"
#include "icd_base.h"
#include "simple_listS.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>

// Common part of the two registries: the receive buffer, its record
// identifier, and the list of registered records (owned).
template <class Record> class TRecord_registry : public CFind_header
{
public:
    static constexpr unsigned short kCapacity = 2048;
    static constexpr int kMaxRecords = 128;

    struct Node {
        Record* record = nullptr;
        unsigned short number = 0;
    };

    TRecord_registry() : _buffer(new unsigned char[kCapacity]()), _id(_buffer.get(), kCapacity) {}
    ~TRecord_registry() override
    {
        for (const Node& node : _list)
            delete node.record;
    }
    TRecord_registry(const TRecord_registry&) = delete;
    TRecord_registry& operator=(const TRecord_registry&) = delete;

    void Register(Record* record, unsigned short number) { _list.Add(Node{record, number}); }
    Record* Find_record(unsigned short number) const
    {
        for (const Node& node : _list)
            if (node.number == number)
                return node.record;
        return nullptr;
    }
    int Check() { return _id.Check_record(kCapacity); }
    unsigned short Get_id() const { return _id.Get_id(); }
    unsigned short Get_capacity() const { return kCapacity; }
    unsigned char* GetBuffer() const { return _buffer.get(); }
    CIcd_id& GetIdentifier() { return _id; }
    const TA_simple_list<Node>& GetList() const { return _list; }

    // Reads the next record of this registry's kind into the receive buffer.
    bool Read(CByte_stream& stream, int wantedKind, const char* mark);

    // The record scanner's read of a record whose start mark is at `record`:
    // when the record lies whole in the `available` bytes from there and
    // fits the buffer, copies it as Read() would, sets `wordSum` to the word
    // sum of its bytes for CheckTaken() and returns its length; else 0, and
    // Read() is the one to take it.
    size_t TakeWhole(const unsigned char* record, size_t available, unsigned short& wordSum)
    {
        if (available < 8)
            return 0;
        const unsigned byteCount = icd_detail::Load<std::uint16_t>(record + 6);
        const unsigned length = 8u + byteCount;
        if (byteCount > kCapacity - 8u || length > available)
            return 0;
        unsigned char* buffer = _buffer.get();
        wordSum = IcdCopyWordSum(buffer, record, length);
        // The up to 3 bytes an odd byte count puts the end mark on.
        std::memset(buffer + length, 0, std::min(3u, kCapacity - length));
        return length;
    }
    // Check() of a record just taken whole, with the sum taken on the way.
    int CheckTaken(unsigned short wordSum) { return _id.Check_record(kCapacity, wordSum); }

private:
    std::unique_ptr<unsigned char[]> _buffer;
    CIcd_id _id;
    TA_simple_list<Node> _list{kMaxRecords};
};

// The group registry: every registered group is a view of the receive buffer.
class CGroup_buffer : public TRecord_registry<CGroup_base>
{
public:
    using groupListNode = Node;
};

// The message registry: every registered message owns its buffer; a received
// message is copied into the registered object of its number.
class CMessage_buffer : public TRecord_registry<CMessage_base>
{
public:
    using messageListNode = Node;

    // Marks every registered message as never received (ICD Id 0xFFFF).
    void Invalidate_all();
    // Writes each registered message's image in registration order.
    void Write_all(std::ostream& stream) const;
    // After Check() returned 1: copies the received message into the first
    // object registered under its number and applies its counts. Returns that
    // object, or null when nobody registered the number.
    CMessage_base* Deliver();
};

CByte_stream& operator>>(CByte_stream& stream, CGroup_buffer& registry);
CByte_stream& operator>>(CByte_stream& stream, CMessage_buffer& registry);

// The record object of class T (which fixes its number T::kNumber): the one
// already registered, or a new one registered now. A group is a view of the
// registry's receive buffer; a new message gets its own buffer with its ICD
// Id set to 0xFFFF (never received).
template <class T> T* Get_or_register(CGroup_buffer& registry, T*& out)
{
    if (T* found = dynamic_cast<T*>(registry.Find_record(T::kNumber)))
        return out = found;
    T* created = new T(registry.GetBuffer(), registry.Get_capacity());
    registry.Register(created, T::kNumber);
    return out = created;
}

template <class T> T* Get_or_register(CMessage_buffer& registry, T*& out)
{
    if (T* found = dynamic_cast<T*>(registry.Find_record(T::kNumber)))
        return out = found;
    T* created = new T(nullptr, 0);
    created->Icd_header.Icd_id.Set(0xFFFF);
    registry.Register(created, T::kNumber);
    return out = created;
}

template <class T, class Registry> T* Get_or_register(Registry& registry)
{
    T* out = nullptr;
    return Get_or_register<T>(registry, out);
}
