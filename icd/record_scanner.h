#pragma once

#include "byte_stream.h"
#include "find_header.h"

#include <cstddef>

class CGroup_buffer;
class CMessage_buffer;

// Splits received bytes into records, the one way every reader of a record
// stream does it: at each position the next start mark is found, the
// registry of its kind reads the record into its receive buffer and checks
// it, and the scan goes on after what the read took. The bytes given are
// what is known of the stream so far (the tail kept from the previous scan,
// then what came since); nothing beyond them is ever read. The scan ends
// with the tail to keep in front of the next bytes: a record they cut off,
// from its start mark, or stray bytes by the caller's rule.
//
//     CRecord_scanner scan(&groups, &messages, buffer, total, rule);
//     CRecord_scanner::Record record;
//     while (scan.Next(record))
//         ...;
//     tailLength = KeepTail(buffer, total, scan.Tail());
class CRecord_scanner
{
public:
    // One record start, after its read and check.
    struct Record {
        int kind = 0;          // CFind_header::kGroup or kMessage
        size_t offset = 0;     // of its start mark in the bytes given
        size_t end = 0;        // where the scan goes on after it
        unsigned short id = 0; // "ICD Id" as read from the header
        unsigned bytes = 0;    // "Byte Count" + 8 as read from the header
        int check = 0;         // the registry's check result (ECheck_result)
    };

    // What is kept of trailing bytes in which no record starts.
    struct Stray_rule {
        size_t keepBelow = 0;       // kept whole while fewer than this many
        bool keepMarkStart = false; // else their last 3 bytes, which may begin a mark
    };
    // The receivers' rule: kept whole while fewer than `limit`, else dropped,
    // so that an undecodable stream never fills the buffer.
    static constexpr Stray_rule KeepBelow(size_t limit) { return {limit, false}; }
    // A file or a pipe: only what may be the first bytes of a start mark.
    static constexpr Stray_rule kKeep_mark_start{0, true};

    // A registry left null passes over the marks of its kind (one byte
    // each). `ends`: the stream ends with these bytes, so a record they cut
    // off is read with zeros for its missing bytes, reported (it fails its
    // check) and nothing is kept.
    CRecord_scanner(CGroup_buffer* groups, CMessage_buffer* messages, const unsigned char* bytes,
                    size_t size, Stray_rule stray, bool ends = false);

    // The next record, read into its registry's buffer and checked; false
    // when no whole record is left in the bytes (Tail() then holds).
    bool Next(Record& record);

    // Where the bytes to keep start (the size given when none are kept).
    size_t Tail() const { return _tail; }
    // Whether the tail starts with a record cut off by the end of the bytes.
    bool Unfinished() const { return _unfinished; }

    // Goes on at `offset` instead of after the record just met, for a caller
    // that rejects a header by a rule of its own. Never before the record's
    // mark + 1, so the scan always moves on.
    void Resume(size_t offset);

private:
    void EndInStrayBytes(size_t from);

    CGroup_buffer* _groups;
    CMessage_buffer* _messages;
    const unsigned char* _bytes;
    size_t _size;
    Stray_rule _stray;
    bool _ends;
    CByte_stream _stream;
    CFind_header _finder;
    size_t _lastMark = 0;
    size_t _tail;
    bool _unfinished = false;
    bool _done = false;
};

// Moves the bytes from `from` to `size` to the front of the buffer; returns
// their count, the tail length.
size_t KeepTail(unsigned char* buffer, size_t size, size_t from);
