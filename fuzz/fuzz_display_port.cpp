// Datagrams through the viewer's display-port receiver: the real
// CSocket_display, fed as its socket would feed it, with registries holding
// every declared record and windows that read every field of what they are
// told of. The first input byte chooses whether start marks get a matching
// end mark and checksum and whether a ZEL is selected; the second seeds the
// datagram sizes (empty ones, and ones longer than the buffer, included) and
// the senders.
#include "catalogue.h"
#include "format_value.h"
#include "fuzz_support.h"
#include "item_path.h"
#include "record_buffers.h"
#include "socket_display.h"
#include "window_dispatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kZel = 0x7F000001;   // 127.0.0.1
constexpr std::uint32_t kOther = 0x7F000002; // 127.0.0.2

// Registries as the viewer holds them, made once: building every record for
// each input would take most of the time.
struct Registries {
    CGroup_buffer groups;
    CMessage_buffer messages;

    Registries()
    {
        for (auto table : {NavigationGroupCatalogue(), ExtendedGroupCatalogue()})
            for (const CatalogueEntry& entry : table)
                if (groups.GetList().Count() < groups.GetList().Capacity())
                    groups.Register(
                        static_cast<CGroup_base*>(
                            entry.make(groups.GetBuffer(), groups.Get_capacity()).release()),
                        entry.number);
        for (const CatalogueEntry& entry : MessageCatalogue()) {
            if (messages.GetList().Count() >= messages.GetList().Capacity())
                break;
            auto record = entry.make(nullptr, 0);
            messages.Register(static_cast<CMessage_base*>(record.release()), entry.number);
        }
    }
    // Nothing of the previous input is left to be read.
    void Reset()
    {
        std::memset(groups.GetBuffer(), 0, groups.Get_capacity());
        std::memset(messages.GetBuffer(), 0, messages.Get_capacity());
        messages.Invalidate_all();
    }
};

size_t g_sink = 0;

void ReadAll(const CComposite_item& record)
{
    VisitLeaves(record, [](const std::string&, const CItem& leaf) {
        g_sink += Format_value(leaf, nullptr).size();
    });
}

// Windows: each reads the whole record it is told of.
class ReadingWindows : public WindowDispatcher
{
public:
    explicit ReadingWindows(Registries& registries) : _registries(registries) {}
    void GroupReceived() override
    {
        ++groups;
        if (CGroup_base* group = _registries.groups.Find_record(_registries.groups.Get_id()))
            ReadAll(*group);
    }
    void MessageReceived() override
    {
        ++messages;
        for (unsigned short number : {1, 20})
            if (CMessage_base* message = _registries.messages.Find_record(number))
                ReadAll(*message);
    }
    std::uint32_t groups = 0;
    std::uint32_t messages = 0;

private:
    Registries& _registries;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static Registries registries;
    registries.Reset();
    const unsigned control = data[0];
    fuzz::Pieces pieces(data[1] | (control << 8));
    const std::vector<unsigned char> bytes = fuzz::RecordBytes(data, size, 2);
    const bool selected = control & 0x40;

    CSocket_display display(nullptr);
    ReadingWindows windows(registries);
    display.SetGroupBuffer(&registries.groups);
    display.SetMessageBuffer(&registries.messages);
    display.SetDispatcher(&windows);
    if (selected)
        display.SetSourceFilter(kZel);

    std::uint32_t taken = 0;
    size_t at = 0;
    do {
        const size_t length =
            std::min(bytes.size() - at, pieces.Size(CSocket_display::kBufferSize + 100));
        const std::uint32_t sender = pieces.OneIn(5) ? kOther : kZel;
        display.DatagramReceived(bytes.data() + at, length, sender);
        if (!selected || sender == kZel)
            ++taken;
        // The tail always leaves room for the next datagram.
        FUZZ_CHECK(display.TailLength() >= 0 &&
                   display.TailLength() < CSocket_display::kBufferSize / 2);
        at += length;
    } while (at < bytes.size());

    const DisplayPortStatistics& counts = display.Statistics();
    FUZZ_CHECK(counts.packetsReceived == taken);
    FUZZ_CHECK(counts.groupsReceived == windows.groups);
    FUZZ_CHECK(counts.messagesReceived >= windows.messages);
    return 0;
}
