#pragma once

#include <cstddef>
#include <cstring>

// The stream the scanner and the registries read from: a byte range with a
// position and a good/failed state. The record scanner gives it only the
// bytes received so far, so a record running past them fails the stream
// instead of reading stale bytes; nothing is allocated per record.
class CByte_stream
{
public:
    CByte_stream(const unsigned char* data, size_t size) : _data(data), _size(size) {}

    // Reads up to n bytes; a short read fails the stream. Returns the count read.
    size_t Read(unsigned char* destination, size_t n)
    {
        if (!_good)
            return 0;
        size_t count = n;
        if (_size - _position < n) {
            count = _size - _position;
            _good = false;
        }
        std::memcpy(destination, _data + _position, count);
        _position += count;
        return count;
    }
    bool Get(unsigned char& byte)
    {
        if (!_good || _position >= _size) {
            _good = false;
            return false;
        }
        byte = _data[_position++];
        return true;
    }
    // Moves back by n bytes (never before the start); fails a failed stream.
    bool Back(size_t n)
    {
        if (!_good || n > _position) {
            _good = false;
            return false;
        }
        _position -= n;
        return true;
    }
    size_t Tell() const { return _position; }
    void Seek(size_t position)
    {
        _position = position <= _size ? position : _size;
        _good = true;
    }
    bool Good() const { return _good; }
    void Clear() { _good = true; }
    size_t Size() const { return _size; }
    size_t Remaining() const { return _size - _position; }
    const unsigned char* Data() const { return _data; }

private:
    const unsigned char* _data;
    size_t _size;
    size_t _position = 0;
    bool _good = true;
};
