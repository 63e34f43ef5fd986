#pragma once

// Runs a receiver's read handler so that a read event arriving while it runs
// (from a nested event loop, such as a modal box opened by a window) is
// handled after it rather than inside it, where it would overwrite the
// buffer and stream in use.
class CSerial_reads
{
public:
    template <class Read> void Run(Read&& read)
    {
        if (_reading) {
            _again = true;
            return;
        }
        do {
            _again = false;
            _reading = true;
            read();
            _reading = false;
        } while (_again);
    }

private:
    bool _reading = false;
    bool _again = false;
};
