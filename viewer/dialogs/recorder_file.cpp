/*
 * Wraps one POSIX descriptor for a recorder. Open creates the file or appends to it and takes a
 * non-blocking exclusive flock. Write loops until every byte is out, and Sync and Close flush with
 * fdatasync. Each failure is kept as an errno for LastError. KeepDatagram separately decides which
 * received datagrams are written.
 */
#include "recorder_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

RecorderFile::~RecorderFile()
{
    Close();
}

RecorderFile::OpenResult RecorderFile::Open(const std::string& path)
{
    Close();
    _error = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        _error = errno;
        return OpenResult::CannotOpen;
    }
    // An exclusive lock for as long as the file is recorded: a second
    // recorder on it would interleave two streams.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _error = errno;
        ::close(fd);
        // EWOULDBLOCK means another descriptor already holds the lock; any other error counts as
        // not opened.
        return _error == EWOULDBLOCK ? OpenResult::InUse : OpenResult::CannotOpen;
    }
    _fd = fd;
    return OpenResult::Opened;
}

bool RecorderFile::Truncate()
{
    struct stat info {
    };
    if (_fd < 0 || ::fstat(_fd, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode))
        return true;
    if (::ftruncate(_fd, 0) != 0) {
        _error = errno;
        return false;
    }
    return true;
}

int RecorderFile::Write(const void* bytes, std::size_t length)
{
    const char* next = static_cast<const char*>(bytes);
    // write may take fewer bytes than asked, so the loop resumes where it stopped; it retries
    // after a signal and treats a write of nothing as a full disk.
    while (length > 0) {
        const ssize_t written = ::write(_fd, next, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return _error = errno;
        }
        if (written == 0)
            return _error = ENOSPC;
        next += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

int RecorderFile::Sync()
{
    if (_fd < 0)
        return 0;
    // EINVAL and EROFS come from files that cannot be synced and are not counted as errors.
    if (::fdatasync(_fd) != 0 && errno != EINVAL && errno != EROFS)
        return _error = errno;
    return 0;
}

int RecorderFile::Close()
{
    if (_fd < 0)
        return 0;
    const int fd = _fd;
    // The object is marked closed before the calls, so a failed Close is not repeated and a second
    // Close returns 0.
    _fd = -1;
    int result = 0;
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != EROFS)
        result = errno;
    ::flock(fd, LOCK_UN);
    // A sync error is reported in preference to a close error.
    if (::close(fd) != 0 && result == 0)
        result = errno;
    if (result)
        _error = result;
    return result;
}

bool KeepDatagram(int received, int capacity, std::uint32_t sender, std::uint32_t zel,
                  DatagramCounts& counts)
{
    if (sender != zel) {
        ++counts.foreign;
        return false;
    }
    // The system cuts a longer datagram to the read without saying so.
    if (received >= capacity)
        ++counts.cut;
    return true;
}
