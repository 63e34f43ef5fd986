/*
 * Walks a byte range record by record. The finder locates each start mark, then the registry of
 * that kind copies the record into its receive buffer. A record lying whole in the bytes takes the
 * fast path: TakeWhole followed by CheckTaken. Any other record goes through the registry's stream
 * read and Check. The scan ends by setting the tail, which is the offset from which the caller
 * keeps bytes for the next scan.
 */
#include "record_scanner.h"

#include "record_buffers.h"
#include "zel_assert.h"

#include <algorithm>
#include <cstring>

CRecord_scanner::CRecord_scanner(CGroup_buffer* groups, CMessage_buffer* messages,
                                 const unsigned char* bytes, size_t size, Stray_rule stray,
                                 bool ends)
    : _groups(groups), _messages(messages), _bytes(bytes), _size(size), _stray(stray), _ends(ends),
      _stream(bytes, size), _tail(size)
{
}

bool CRecord_scanner::Next(Record& record)
{
    // The stream stays positioned at the found mark, which is why at = Tell() gives the offset of
    // the header.
    while (!_done) {
        const size_t start = _stream.Tell();
        if (start >= _size) {
            _tail = _size;
            _done = true;
            break;
        }
        const int kind = _finder.Find(_stream);
        if (kind == CFind_header::kEnded) {
            EndInStrayBytes(start);
            break;
        }
        const size_t at = _stream.Tell();
        const bool isGroup = kind == CFind_header::kGroup;
        // Marks of a kind without a registry are skipped one byte at a time, so the next search
        // starts at at + 1.
        if (isGroup ? !_groups : !_messages) {
            _stream.Seek(at + 1);
            continue;
        }
        _lastMark = at;
        const unsigned char* header = _bytes + at;
        unsigned short wordSum = 0;
        const size_t whole = isGroup ? _groups->TakeWhole(header, _size - at, wordSum)
                                     : _messages->TakeWhole(header, _size - at, wordSum);
        if (whole != 0) {
            // The usual case, without the stream's checks byte by byte.
            _stream.Seek(at + whole);
            record.kind = kind;
            record.offset = at;
            record.end = at + whole;
            record.id = icd_detail::Load<std::uint16_t>(header + 4);
            record.bytes = static_cast<unsigned>(whole);
            record.check = isGroup ? _groups->CheckTaken(wordSum) : _messages->CheckTaken(wordSum);
            return true;
        }
        // Slow path: the record either does not lie whole in the bytes or exceeds the buffer.
        if (isGroup)
            _stream >> *_groups;
        else
            _stream >> *_messages;
        unsigned char cutHeader[8] = {};
        if (!_stream.Good()) {
            // The read ran past the bytes: the record waits for the next ones,
            // unless there are none. Then its missing bytes read as zeros,
            // the header's too, whatever the registry held before.
            if (!_ends) {
                // Without ends, a cut record is kept from its mark, so the next scan reads it
                // whole.
                _tail = at;
                _unfinished = true;
                _done = true;
                break;
            }
            std::memcpy(cutHeader, header, std::min<size_t>(sizeof cutHeader, _size - at));
            header = cutHeader;
            unsigned char* buffer = isGroup ? _groups->GetBuffer() : _messages->GetBuffer();
            std::memcpy(buffer, cutHeader, sizeof cutHeader);
            // Both registries instantiate the same template, so their kCapacity is the same.
            std::memset(buffer + sizeof cutHeader, 0, CGroup_buffer::kCapacity - sizeof cutHeader);
            _tail = _size;
            _done = true;
        }
        record.kind = kind;
        record.offset = at;
        record.end = _done ? _size : _stream.Tell();
        record.id = icd_detail::Load<std::uint16_t>(header + 4);
        record.bytes = icd_detail::Load<std::uint16_t>(header + 6) + 8u;
        record.check = isGroup ? _groups->Check() : _messages->Check();
        return true;
    }
    return false;
}

// With KeepBelow(64), 20 trailing bytes are kept whole. With kKeep_mark_start, only min(length,
// kMarkerLength − 1) bytes are kept. With ends set, none are.
void CRecord_scanner::EndInStrayBytes(size_t from)
{
    const size_t length = _size - from;
    size_t kept = 0;
    if (!_ends && length < _stray.keepBelow)
        kept = length;
    else if (!_ends && _stray.keepMarkStart)
        kept = std::min<size_t>(length, CFind_header::kMarkerLength - 1);
    _tail = _size - kept;
    _done = true;
}

void CRecord_scanner::Resume(size_t offset)
{
    // An offset past the last mark means the scan always advances. Once the scan is done, Resume
    // has no effect.
    ZEL_ASSERT(offset > _lastMark && offset <= _size);
    if (_done)
        return;
    _stream.Seek(offset);
}

size_t KeepTail(unsigned char* buffer, size_t size, size_t from)
{
    const size_t length = size - from;
    // memmove because the two ranges may overlap. For size 100 and from 97, 3 bytes move and 3 is
    // returned.
    if (from != 0 && length != 0)
        std::memmove(buffer, buffer + from, length);
    return length;
}
