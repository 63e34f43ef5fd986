#pragma once

// The vehicle's track from Group 1 as KML 2.2 or GPX 1.1.

#include "dump_writers.h"
#include "stream_scanner.h"

#include <optional>
#include <string>
#include <string_view>

class CGroup1;

namespace zeldump {

enum class TrackFormat { Kml, Gpx };

struct TrackOptions {
    unsigned every = 1;         // keep the first point and then every N-th
    std::optional<double> from; // "Time 1" bounds in seconds, inclusive
    std::optional<double> to;
    // Calendar times of the points. Group 1 carries its time of week (GPS
    // time) or of day (UTC time) without the week or the date, so these come
    // from the user: the GPS week of the first point, and the UTC date of
    // the first point (the date from whose midnight the UTC tags count).
    // ZEL time (since power-up) and user time have no calendar time.
    std::optional<unsigned> week;
    std::optional<long> day; // days since 1970-01-01
};

// "YYYY-MM-DD" as days since 1970-01-01; nothing when it is not a date.
std::optional<long> ParseDate(std::string_view text);

// ISO-8601 UTC text ("2026-12-13T10:11:12.345Z") of seconds since 1970-01-01
// (to the year 9999).
std::string IsoTime(double unixSeconds);

// The same text written at a cursor (room: 40 bytes), for a run of times.
class IsoTimeWriter
{
public:
    char* Put(char* out, double unixSeconds);

private:
    long long _day = -1LL << 62;
    std::string _date; // "YYYY-MM-DDT" of _day
};

// GPS time runs ahead of UTC by the leap seconds since 1980: 18 since 2017.
inline constexpr double kGpsLeapSeconds = 18;

// Writes the track of the Group 1 records it is given: the document's head
// at construction, a point per kept record, and its end in Finish(). Points
// without a latitude or longitude are left out.
class TrackSink : public RecordSink
{
public:
    TrackSink(TrackFormat format, const TrackOptions& options, Output& output);

    bool Wants(bool isGroup, unsigned short id) const override { return isGroup && id == 1; }
    bool Record(const ScannedRecord& record) override;
    bool ReadDone() override { return !_output.Failed(); }
    // Ends the document; false when the output failed.
    bool Finish();

    unsigned long long Points() const { return _points; }

private:
    // Calendar time of a tag, when the options give one for its type.
    std::optional<double> UnixTime(double time, int type);
    void WriteGpxPoint(const CGroup1& group, double latitude, double longitude,
                       std::optional<double> when);
    void WriteKmlPoint(const CGroup1& group, double latitude, double longitude,
                       std::optional<double> when);

    TrackFormat _format;
    TrackOptions _options;
    Output& _output;
    unsigned long long _seen = 0; // records within the time bounds with a position
    unsigned long long _points = 0;
    // Tags counting from the week's or the day's start go back to 0 at its
    // end: each such wrap moves on by one period.
    double _lastGps = -1;
    long _gpsWeeks = 0;
    double _lastUtc = -1;
    long _utcDays = 0;
    std::string _firstKml; // KML: the first point, until a second makes it a line
    IsoTimeWriter _times;
};

} // namespace zeldump
