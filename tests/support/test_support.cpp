/*
 * Helpers shared by the tests: waits on the event loop for results that arrive later, a filter
 * over recorded window messages, and builders for record images with their envelope, zero padding,
 * checksum and end mark.
 */
#include "test_support.h"

#include "icd_base.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstring>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The timer wakes the loop so the limit is noticed without other events.
    QTimer wake;
    wake.start(20);
    // Each pass waits for events for at most 50 ms, and the 20 ms timer makes sure the deadline is
    // checked even when nothing else arrives. After the deadline the condition is tested once
    // more, so a last-moment change still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void DrainEvents()
{
    // Posted events are dispatched first, then one pass of processEvents handles whatever they
    // queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

std::vector<MessageRecorder::Entry> MessageRecorder::Of(unsigned message) const
{
    std::vector<Entry> found;
    // Matches keep the order in which they were received.
    for (const Entry& e : entries)
        if (e.message == message)
            found.push_back(e);
    return found;
}

namespace {

std::vector<unsigned char> Image(const char* mark, unsigned short number,
                                 const std::vector<unsigned char>& head,
                                 const std::vector<unsigned char>& data)
{
    // The four mark bytes are followed by four placeholder bytes for the number and byte count,
    // which are filled in once the length is known.
    std::vector<unsigned char> bytes(mark, mark + 4);
    bytes.resize(8);
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Pads mark, head and data to a multiple of 4. With a 2-byte head and 3 data bytes, the image
    // grows from 13 to 16 bytes, then to 20 with the trailer, giving a byte count of 12.
    while ((bytes.size() + 4) % 4 != 0)
        bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back('$');
    bytes.push_back('#');
    const auto byteCount = static_cast<unsigned short>(bytes.size() - 8);
    // The number and the byte count are stored low byte first.
    bytes[4] = static_cast<unsigned char>(number);
    bytes[5] = static_cast<unsigned char>(number >> 8);
    bytes[6] = static_cast<unsigned char>(byteCount);
    bytes[7] = static_cast<unsigned char>(byteCount >> 8);
    // The checksum is taken over the whole image while its own two bytes are still zero, then
    // stored low byte first just before the end mark.
    const unsigned short checksum = IcdChecksum(bytes.data(), static_cast<unsigned>(bytes.size()));
    bytes[bytes.size() - 4] = static_cast<unsigned char>(checksum);
    bytes[bytes.size() - 3] = static_cast<unsigned char>(checksum >> 8);
    return bytes;
}

} // namespace

std::vector<unsigned char> GroupImage(unsigned short number, const std::vector<unsigned char>& data)
{
    // The 26-byte tag head is zero apart from its last two bytes.
    std::vector<unsigned char> tags(26, 0);
    tags[24] = 0x02;
    tags[25] = 1;
    return Image("$GRP", number, tags, data);
}

std::vector<unsigned char> MessageImage(unsigned short number, unsigned short transaction,
                                        const std::vector<unsigned char>& data)
{
    const std::vector<unsigned char> head = {static_cast<unsigned char>(transaction),
                                             static_cast<unsigned char>(transaction >> 8)};
    return Image("$MSG", number, head, data);
}

void Append(std::vector<unsigned char>& to, const std::vector<unsigned char>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}
