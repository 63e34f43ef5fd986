// A TCP stream through the viewer's control-port client: the real
// CSocket_control, fed in reads of the sizes a connection might deliver
// (one byte at a time up to more than its buffer), with a registry holding
// every declared message and windows that read every acknowledgement they
// are told of. The first input byte chooses whether start marks get a
// matching end mark and checksum; the first two seed the read sizes.
#include "catalogue.h"
#include "format_value.h"
#include "fuzz_support.h"
#include "item_path.h"
#include "record_buffers.h"
#include "socket_control.h"
#include "window_dispatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Made once: building every message for each input would take most of the time.
struct Registry {
    CMessage_buffer messages;

    Registry()
    {
        for (const CatalogueEntry& entry : MessageCatalogue()) {
            if (messages.GetList().Count() >= messages.GetList().Capacity())
                break;
            messages.Register(static_cast<CMessage_base*>(entry.make(nullptr, 0).release()),
                              entry.number);
        }
    }
    void Reset()
    {
        std::memset(messages.GetBuffer(), 0, messages.Get_capacity());
        messages.Invalidate_all();
    }
};

size_t g_sink = 0;

class ReadingWindows : public WindowDispatcher
{
public:
    ReadingWindows(Registry& registry, CSocket_control& control)
        : _registry(registry), _control(control)
    {
    }
    void GroupReceived() override { FUZZ_CHECK(!"the control port delivers no groups"); }
    void MessageReceived() override
    {
        FUZZ_CHECK(_control.DeliveringAcknowledgement());
        CMessage_base* acknowledgement = _registry.messages.Find_record(0);
        FUZZ_CHECK(acknowledgement != nullptr);
        FUZZ_CHECK(acknowledgement->Icd_header.Icd_id.Get() == 0);
        VisitLeaves(*acknowledgement, [](const std::string&, const CItem& leaf) {
            g_sink += Format_value(leaf, nullptr).size();
        });
        ++acknowledgements;
    }
    int acknowledgements = 0;

private:
    Registry& _registry;
    CSocket_control& _control;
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
    static Registry registry;
    registry.Reset();
    const unsigned control = data[0];
    fuzz::Pieces pieces(data[1] | (control << 8));
    const std::vector<unsigned char> bytes = fuzz::RecordBytes(data, size, 2);

    CSocket_control client(nullptr);
    ReadingWindows windows(registry, client);
    client.SetMessageBuffer(&registry.messages);
    client.SetDispatcher(&windows);

    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length =
            std::min(bytes.size() - at,
                     std::max<size_t>(1, pieces.Size(CSocket_control::kBufferSize + 1000)));
        client.BytesReceived(bytes.data() + at, length);
        FUZZ_CHECK(client.TailLength() >= 0 &&
                   client.TailLength() < CSocket_control::kBufferSize / 2);
        at += length;
    }
    return 0;
}
