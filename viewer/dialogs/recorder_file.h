#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file a recorder writes: opened without truncating and locked for the
// whole recording (another recorder, in this program or another, is refused),
// emptied only when asked once the data source is there, written straight
// from the caller's buffer with no copy kept, synced to the disk on request,
// and every write and the close checked. Errors are errno values.
class RecorderFile
{
public:
    RecorderFile() = default;
    ~RecorderFile();
    RecorderFile(const RecorderFile&) = delete;
    RecorderFile& operator=(const RecorderFile&) = delete;

    enum class OpenResult { Opened, CannotOpen, InUse };
    // Opens (creating it if needed) for appending; nothing already in it is
    // touched.
    OpenResult Open(const std::string& path);
    bool IsOpen() const { return _fd >= 0; }
    // Overwrite: empties the file. True for a file that cannot be emptied
    // (a device) as well.
    bool Truncate();
    // Writes everything or fails (0 = done, else errno).
    int Write(const void* bytes, std::size_t length);
    // fdatasync; 0 or errno (devices that cannot sync count as done).
    int Sync();
    // Unlocks and closes; 0 or errno. Nothing to do when not open.
    int Close();
    int LastError() const { return _error; }

private:
    int _fd = -1;
    int _error = 0;
};

// What the UDP recorder has not written.
struct DatagramCounts {
    std::uint64_t cut = 0;     // longer than a read: only its first bytes written
    std::uint64_t foreign = 0; // from another sender than the selected ZEL
};

// Whether a datagram read into a buffer of `capacity` bytes is written:
// only the selected ZEL's are, whole as they came (cut to the read when
// they filled it); the others are counted.
bool KeepDatagram(int received, int capacity, std::uint32_t sender, std::uint32_t zel,
                  DatagramCounts& counts);
