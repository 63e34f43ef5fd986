#include "record_buffers.h"

#include <algorithm>
#include <cstring>

template <class Record>
bool TRecord_registry<Record>::Read(CByte_stream& stream, int wantedKind, const char* mark)
{
    unsigned char* buffer = _buffer.get();
    if (stream.Read(buffer, 8) < 8 || !stream.Good())
        return false;
    if (std::memcmp(buffer, mark, 4) != 0) {
        // Start the search one byte after the previous start.
        stream.Back(7);
        if (Find(stream) != wantedKind)
            return false;
        if (stream.Read(buffer, 8) < 8 || !stream.Good())
            return false;
    }
    const unsigned byteCount = icd_detail::Load<std::uint16_t>(buffer + 6);
    if (byteCount > kCapacity - 8u) {
        // Never overrun the buffer: the check then fails on the end mark.
        icd_detail::Store<std::uint16_t>(buffer + 6, 0);
        std::memset(buffer + 8, 0, kCapacity - 8);
        return true;
    }
    const size_t got = stream.Read(buffer + 8, byteCount);
    if (got < byteCount)
        std::memset(buffer + 8, 0, byteCount);
    // A byte count that is not a multiple of 4 puts the end mark up to 3
    // bytes past the record: they must not be the previous record's.
    const size_t end = 8u + byteCount;
    std::memset(buffer + end, 0, std::min<size_t>(3, kCapacity - end));
    return true;
}

template class TRecord_registry<CGroup_base>;
template class TRecord_registry<CMessage_base>;

CByte_stream& operator>>(CByte_stream& stream, CGroup_buffer& registry)
{
    registry.Read(stream, CFind_header::kGroup, "$GRP");
    return stream;
}

CByte_stream& operator>>(CByte_stream& stream, CMessage_buffer& registry)
{
    registry.Read(stream, CFind_header::kMessage, "$MSG");
    return stream;
}

void CMessage_buffer::Invalidate_all()
{
    for (const Node& node : GetList())
        node.record->Icd_header.Icd_id.Set(0xFFFF);
}

void CMessage_buffer::Write_all(std::ostream& stream) const
{
    for (const Node& node : GetList()) {
        if (!stream.good())
            break;
        stream.write(reinterpret_cast<const char*>(node.record->Get_data_pointer()),
                     node.record->Get_size());
    }
}

CMessage_base* CMessage_buffer::Deliver()
{
    CMessage_base* message = Find_record(Get_id());
    if (!message)
        return nullptr;
    // Copy the whole received record (a variable-length message may be longer
    // than its object's current layout), never more than the object holds.
    const unsigned received = GetIdentifier().Get_byte_count() + 8u;
    const unsigned size = std::min<unsigned>(received, message->Get_allocated_size());
    std::memcpy(message->Get_data_pointer(), GetBuffer(), size);
    message->Apply_counts();
    return message;
}
