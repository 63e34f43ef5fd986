#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace zeldump {
class StreamScanner;
class JsonlWriter;
class Output;
} // namespace zeldump

// Writes each message the simulator receives on its control ports, decoded,
// one JSON line per message in the decoder's jsonl form. Offsets count the
// bytes of every message logged before, as if the messages were one stream.
class ReceivedLog
{
public:
    ReceivedLog();
    ~ReceivedLog();

    // Creates (truncates) the file; an error text on failure.
    QString Open(const QString& path);
    bool IsOpen() const { return _file != nullptr; }
    void Write(const unsigned char* record, unsigned length);

private:
    std::FILE* _file = nullptr;
    std::unique_ptr<zeldump::StreamScanner> _scanner;
    std::unique_ptr<zeldump::JsonlWriter> _writer;
    std::unique_ptr<zeldump::Output> _output;
    std::uint64_t _logged = 0;
};
