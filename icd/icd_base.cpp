/*
 * Frames every ICD record as header, data and footer over one byte buffer, and computes and checks
 * its 16-bit word checksum. CIcd_base owns the buffer only when Finish allocated it. Finish and
 * RebindAfterCounts bind all items in order, and the footer's Bind pads so the checksum starts on
 * a 4-byte boundary from the record start. CIcd_id reads a received buffer's header directly, and
 * Check tests the start mark, byte count, end mark and sum in that order.
 */
#include "icd_base.h"

#include <bit>
#include <cstring>

namespace {
// Each mark is compared over exactly its characters (4 or 2 bytes), so no terminator takes part.
constexpr char kGroupMark[] = "$GRP";
constexpr char kMessageMark[] = "$MSG";
constexpr char kEndMark[] = "$#";
} // namespace

namespace {
// The little-endian word sum of `length` bytes, copied to `destination` on
// the way when kCopy. Every record is summed on receipt: eight words at a
// time, each in a 16-bit lane of its own. Only the sum modulo 2^16 counts,
// so the lanes may wrap.
template <bool kCopy>
unsigned short SumWords(unsigned char* destination, const unsigned char* data, unsigned length)
{
    std::uint32_t sum = 0;
    unsigned i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        using Words = std::uint16_t __attribute__((vector_size(16)));
        using Pairs = std::uint32_t __attribute__((vector_size(16)));
        using Quads = std::uint64_t __attribute__((vector_size(16)));
        // Eight 16-bit lanes: each 16-byte block adds its words lane by lane, so lane k sums words
        // k, k+8, k+16 and so on.
        Words lanes = {};
        for (; length - i >= sizeof(Words); i += sizeof(Words)) {
            Words words;
            std::memcpy(&words, data + i, sizeof words);
            if constexpr (kCopy)
                std::memcpy(destination + i, &words, sizeof words);
            lanes += words;
        }
        // The last 8 and 4 bytes go into the low lanes, the others zero.
        const auto addPart = [&](unsigned part) {
            if (length - i < part)
                return;
            Words words = {};
            std::memcpy(&words, data + i, part);
            if constexpr (kCopy)
                std::memcpy(destination + i, data + i, part);
            lanes += words;
            i += part;
        };
        // Fewer than 16 bytes remain here; 8 and then 4 of them are taken when present. Example:
        // length 30 gives one block (i=16), then 8 (i=24), then 4 (i=28), leaving one word for the
        // scalar loop.
        addPart(8);
        addPart(4);
        // Folds the lanes: each 64-bit half onto its low 32 bits, then each
        // of those onto its low word.
        lanes += reinterpret_cast<Words>(reinterpret_cast<Quads>(lanes) >> 32);
        lanes += reinterpret_cast<Words>(reinterpret_cast<Pairs>(lanes) >> 16);
        // Lane 0 now holds lanes 0 to 3 and lane 4 holds lanes 4 to 7, each modulo 2^16. The final
        // cast truncates their sum.
        sum = static_cast<std::uint32_t>(lanes[0]) + lanes[4];
    }
    // On big-endian hosts every word goes through this loop; on little-endian ones at most one
    // word is left for it.
    for (; i + 1 < length; i += 2) {
        if constexpr (kCopy)
            std::memcpy(destination + i, data + i, 2);
        sum += icd_detail::Load<std::uint16_t>(data + i);
    }
    // A trailing odd byte is copied but adds nothing to the sum.
    if constexpr (kCopy)
        if (i < length)
            destination[i] = data[i];
    return static_cast<unsigned short>(sum);
}
} // namespace

unsigned short IcdWordSum(const unsigned char* data, unsigned length)
{
    return SumWords<false>(nullptr, data, length);
}

unsigned short IcdCopyWordSum(unsigned char* destination, const unsigned char* source,
                              unsigned length)
{
    return SumWords<true>(destination, source, length);
}

unsigned short IcdChecksum(const unsigned char* data, unsigned length)
{
    if (length % 4 != 0)
        return 0;
    // A word sum of 0x1234 gives 0xEDCC, and 0x1234 + 0xEDCC wraps to 0. A sum of 0 gives 0x10000,
    // which truncates to 0.
    return static_cast<unsigned short>(0x10000u - IcdWordSum(data, length));
}

CIcd_header::CIcd_header(CComposite_item* parent, const char* name, const char* mark,
                         unsigned short number)
    : CComposite_item(parent, name),
      Start_mark(this, "Start Mark", static_cast<unsigned short>(std::strlen(mark)), mark),
      Icd_id(this, "ICD Id", number), Byte_count(this, "Byte Count")
{
}

CIcd_footer::CIcd_footer(CComposite_item* parent, const char* name, const char* endMark)
    : CComposite_item(parent, name), Pad(this, "Pad", 3, 0), Checksum(this, "Checksum", 0),
      End_mark(this, "End Mark", 2, endMark)
{
}

unsigned char* CIcd_footer::Bind(unsigned char* position)
{
    // The pad is measured from the outermost item, the record's start, not from the footer's own
    // parent.
    const CItem* root = this;
    const CItem* tempParent = Get_parent();
    while (tempParent) {
        root = tempParent;
        tempParent = tempParent->Get_parent();
    }
    ZEL_ASSERT_TEXT(root != this, "tempParent != NULL");
    // A footer at offset 45 gives m = 1 and 3 pad bytes, so Checksum starts at 48 and the record
    // ends at 52.
    const auto m = static_cast<unsigned>((position - root->Get_data_pointer() + 4) % 4);
    Pad.Set_number_used(static_cast<unsigned short>(m == 0 ? 0 : 4 - m));
    return CComposite_item::Bind(position);
}

CIcd_base::CIcd_base(const char* name, unsigned char* buffer, unsigned short allocatedSize)
    : CComposite_item(nullptr, name), _allocatedSize(allocatedSize)
{
    // Binds the given buffer, possibly null. Finish binds again once the derived items exist.
    CComposite_item::Bind(buffer);
}

CIcd_base::~CIcd_base()
{
    // A buffer supplied by the caller stays the caller's.
    if (_ownsBuffer)
        delete[] Get_data_pointer();
}

bool CIcd_base::IsGroup() const
{
    return _header->Start_mark.GetDefaultText() == std::string(kGroupMark, 4);
}

void CIcd_base::Finish()
{
    unsigned char* buffer = Get_data_pointer();
    if (buffer) {
        // A supplied buffer is only bound, not written, so received bytes stay intact. The
        // allocation must reach at least the layout size rounded down to a multiple of 4.
        ZEL_ASSERT(Get_allocated_size() >= (Get_size() - Get_size() % 4));
        Bind(buffer);
        // The byte count excludes the 8-byte header (mark, id, count), so a 100-byte layout gives
        // 92.
        _header->Byte_count.Set_default_value(static_cast<unsigned short>(Get_size() - 8));
    } else {
        // Allocates exactly the layout size, zero-filled, and then writes every default.
        _allocatedSize = Get_size();
        buffer = new unsigned char[_allocatedSize]();
        _ownsBuffer = true;
        Bind(buffer);
        _header->Byte_count.Set_default_value(static_cast<unsigned short>(Get_size() - 8));
        Set_default();
    }
}

void CIcd_base::RebindAfterCounts()
{
    Rebind();
    const auto byteCount = static_cast<unsigned short>(Get_size() - 8);
    _header->Byte_count.Set_default_value(byteCount);
    // The count is written into the bytes as well as the default because the size just changed.
    // The footer's defaults then land at its new place.
    _header->Byte_count.Set(byteCount);
    _footer->Set_default();
}

unsigned short CIcd_base::Compute_checksum() const
{
    return IcdChecksum(Get_data_pointer(), Get_size());
}

void CIcd_base::Set_checksum()
{
    // Zeroing the field first keeps the old checksum out of the sum.
    _footer->Checksum.Set(0);
    _footer->Checksum.Set(Compute_checksum());
}

int Copy_record(CIcd_base& dest, const CIcd_base& src)
{
    ZEL_ASSERT(dest.Get_data_pointer() != NULL);
    ZEL_ASSERT(src.Get_data_pointer() != NULL);
    ZEL_ASSERT(dest.Get_allocated_size() >= src.Get_size());
    const unsigned short size = src.Get_size();
    // memmove allows overlapping buffers. Rebinding dest lays its items over the copied bytes
    // again.
    std::memmove(dest.Get_data_pointer(), src.Get_data_pointer(), size);
    dest.Bind(dest.Get_data_pointer());
    return size;
}

CGroup_base::CGroup_base(const char* name, unsigned short number, unsigned char* buffer,
                         unsigned short allocatedSize)
    : CIcd_base(name, buffer, allocatedSize), Icd_header(this, "ICD Header", kGroupMark, number),
      Time_1(this, "Time 1"), Time_2(this, "Time 2"), Distance_tag(this, "Distance Tag"),
      Time_types(this, "Time Types", 0), Time_1_type(this, &Time_types, "Time 1 Type", 0, 3, 2),
      Time_2_type(this, &Time_types, "Time 2 Type", 4, 7, 0),
      Distance_type(this, "Distance Type", 1), Group_data(this, "Group Data"),
      Icd_footer(this, "ICD Footer", kEndMark)
{
    // Base methods reach the derived header, footer and data through these pointers. Finish needs
    // them, so a derived constructor may call it only after this body.
    _header = &Icd_header;
    _footer = &Icd_footer;
    _data = &Group_data;
}

CMessage_base::CMessage_base(const char* name, unsigned short number, unsigned char* buffer,
                             unsigned short allocatedSize)
    : CIcd_base(name, buffer, allocatedSize), Icd_header(this, "ICD Header", kMessageMark, number),
      Transaction_number(this, "Transaction Number", 0xFFFF), Message_data(this, "Message Data"),
      Icd_footer(this, "ICD Footer", kEndMark)
{
    _header = &Icd_header;
    _footer = &Icd_footer;
    _data = &Message_data;
}

CIcd_id::CIcd_id(unsigned char* buffer, unsigned short size)
    : CIcd_base("Icd Identifier", buffer, size), Icd_header(this, "Icd Header", kGroupMark, 0),
      Transaction_number(this, "Transaction Number", 0xFFFF),
      Icd_footer(this, "Icd Footer", kEndMark), _buffer(buffer)
{
    _header = &Icd_header;
    _footer = &Icd_footer;
    // Header items sit at the buffer start, and the transaction number at offset 8, after the
    // 8-byte header. The record is checked at once against the whole given size.
    Icd_header.Bind(buffer);
    Transaction_number.Bind(buffer + 8);
    Check_record(size);
}

namespace {
// Where the footer of a record with this byte count starts: 4 bytes before
// the end the count gives, then padded to a multiple of 4 from the start.
unsigned FooterOffset(unsigned byteCount)
{
    // Byte count 92 gives (92+7)/4*4 = 96: checksum at 96, end mark at 98, record end at 100 =
    // 92+8. Byte count 90 also gives 96.
    return (byteCount + 4 + 3) / 4 * 4;
}
} // namespace

int CIcd_id::Check_record(unsigned available)
{
    return Check(available, [this](unsigned length) { return IcdWordSum(_buffer, length); });
}

int CIcd_id::Check_record(unsigned available, unsigned short wordSum)
{
    // Uses the sum IcdCopyWordSum took during the copy, so the bytes are not read twice; the
    // length is ignored.
    return Check(available, [wordSum](unsigned) { return wordSum; });
}

template <class WordSum> int CIcd_id::Check(unsigned available, WordSum wordSum)
{
    // Every received record is checked here: the header is read straight
    // from the buffer (the header items are bound to it for good) and the
    // footer's place computed, not bound.
    std::uint32_t mark;
    std::memcpy(&mark, _buffer, 4);
    bool group;
    if (std::memcmp(&mark, kGroupMark, 4) == 0)
        group = true;
    else if (std::memcmp(&mark, kMessageMark, 4) == 0)
        group = false;
    else
        return kBadStartMark;

    _id = icd_detail::Load<std::uint16_t>(_buffer + 4);
    _byteCount = icd_detail::Load<std::uint16_t>(_buffer + 6);
    const unsigned byteCount = _byteCount;
    // After any failure past the start mark, the kept id and byte count return to 0. A bad start
    // mark leaves them as they were.
    auto fail = [&](int groupCode, int messageCode) {
        _id = 0;
        _byteCount = 0;
        return group ? groupCode : messageCode;
    };

    if (byteCount > available)
        return fail(kGroupByteCount, kMessageByteCount);

    // A byte count that is not a multiple of 4 moves the footer further on;
    // one that would end past the buffer is rejected as a bad end mark.
    const unsigned footer = FooterOffset(byteCount);
    // The footer's 4 bytes must lie inside the allocation before the end mark is read there.
    if (footer + 4 > Get_allocated_size())
        return fail(kGroupEndMark, kMessageEndMark);
    if (std::memcmp(_buffer + footer + 2, kEndMark, 2) != 0)
        return fail(kGroupEndMark, kMessageEndMark);

    const unsigned length = byteCount + 8;
    // The sum is tested only for a nonzero byte count and a length that is a multiple of 4. An
    // intact record sums to 0.
    if (length % 4 == 0 && byteCount != 0 && wordSum(length) != 0)
        return fail(kGroupChecksum, kMessageChecksum);

    return group ? kValidGroup : kValidMessage;
}

void CIcd_id::Set_checksum()
{
    const int result = Check_record(Get_allocated_size());
    // End-mark and checksum failures don't stop it: the checksum is rewritten for any record whose
    // mark and byte count pass.
    if (result == kBadStartMark || result == kGroupByteCount || result == kMessageByteCount)
        return;
    const unsigned byteCount = Icd_header.Byte_count.Get();
    const unsigned footer = FooterOffset(byteCount);
    if (footer + 2 > Get_allocated_size())
        return;
    // The footer's Bind pads from the buffer start, so byte count 90 binds at 94 and pads 2, and
    // Checksum lands at 96. A length of 98 is not a multiple of 4, so IcdChecksum writes 0 there.
    Icd_footer.Bind(_buffer + byteCount + 4);
    Icd_footer.Checksum.Set(0);
    Icd_footer.Checksum.Set(IcdChecksum(_buffer, byteCount + 8));
}

bool JustReceived(const CIcd_base* record)
{
    // Compares the id held in the bytes with the class's default id.
    return record && record->Header().Icd_id.Get() == record->GetNumber();
}
