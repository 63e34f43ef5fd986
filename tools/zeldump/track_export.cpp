/*
 * Turns decoded navigation records into a track in GPX or KML text. TrackSink is a record sink:
 * its constructor writes the document head, and Record filters each CGroup1 by time window,
 * position range and an every-nth count, converts its time to Unix seconds and writes a point.
 * Finish closes the document and flushes it. IsoTimeWriter formats those times to the millisecond,
 * and ParseDate turns a year-month-day text into days since the Unix epoch.
 */
#include "track_export.h"

#include "navigation_groups.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace zeldump {

namespace {

constexpr double kGpsEpochUnix = 315964800; // 1980-01-06T00:00:00Z
constexpr double kWeek = 604800;
constexpr double kDay = 86400;

// An extension namespace of our own for what GPX 1.1 has no element for.
constexpr const char* kTrackNamespace = "urn:zel:track:1";

// The buffer must have 40 bytes free; the range checks before each call keep the value's text well
// inside that.
char* PutFixed(char* out, double value, int decimals)
{
    return std::to_chars(out, out + 40, value, std::chars_format::fixed, decimals).ptr;
}

// Copies a string literal without its terminating null.
template <size_t N> char* Put(char* out, const char (&text)[N])
{
    for (size_t i = 0; i + 1 < N; ++i)
        *out++ = text[i];
    return out;
}

bool Finite(double value)
{
    return std::isfinite(value);
}

// A value worth writing: finite and of a size a position, speed or angle can
// have (a wild value would print hundreds of digits).
bool Usable(double value)
{
    return std::isfinite(value) && std::fabs(value) < 1e9;
}

} // namespace

std::optional<long> ParseDate(std::string_view text)
{
    int year = 0;
    unsigned month = 0, day = 0;
    char dash1 = 0, dash2 = 0;
    // The copy gives sscanf a null-terminated text. %n must reach 10 so that nothing follows the
    // day, and date.ok() rejects a month or day out of range.
    const std::string copy(text);
    int used = 0;
    if (text.size() != 10 ||
        std::sscanf(copy.c_str(), "%4d%c%2u%c%2u%n", &year, &dash1, &month, &dash2, &day, &used) !=
            5 ||
        used != 10 || dash1 != '-' || dash2 != '-')
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count();
}

char* IsoTimeWriter::Put(char* out, double unixSeconds)
{
    // Time is rounded to whole milliseconds, then floor-divided so that times before the epoch
    // still count their time of day up from 0. E.g. -0.25 gives -250 ms, second -1, day -1,
    // 23:59:59 and fraction 750.
    const auto milliseconds = static_cast<long long>(std::llround(unixSeconds * 1000));
    const long long seconds = milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000;
    const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    // The date changes once a day: its text is kept.
    if (days != _day) {
        const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        _date = text;
        _day = days;
    }
    for (char c : _date)
        *out++ = c;
    // Worked: 90061.25 gives 90061250 ms, second 90061, day 1 and 3661 seconds into it, written
    // 01:01:01.250Z.
    const long long ofDay = seconds - days * 86400;
    const long long fields[] = {ofDay / 3600, ofDay / 60 % 60, ofDay % 60};
    for (int i = 0; i < 3; ++i) {
        *out++ = static_cast<char>('0' + fields[i] / 10);
        *out++ = static_cast<char>('0' + fields[i] % 10);
        *out++ = i < 2 ? ':' : '.';
    }
    const long long fraction = milliseconds - seconds * 1000;
    *out++ = static_cast<char>('0' + fraction / 100);
    *out++ = static_cast<char>('0' + fraction / 10 % 10);
    *out++ = static_cast<char>('0' + fraction % 10);
    *out++ = 'Z';
    return out;
}

std::string IsoTime(double unixSeconds)
{
    char text[64];
    IsoTimeWriter writer;
    return std::string(text, writer.Put(text, unixSeconds));
}

TrackSink::TrackSink(TrackFormat format, const TrackOptions& options, Output& output)
    : _format(format), _options(options), _output(output)
{
    // every is a divisor in Record, so 0 would divide by zero; it is taken to mean every record.
    if (_options.every == 0)
        _options.every = 1;
    if (_format == TrackFormat::Gpx) {
        _output.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<gpx version=\"1.1\" creator=\"zeldump\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:zel=\"");
        _output.Append(kTrackNamespace);
        _output.Append("\">\n<trk>\n<name>ZEL track</name>\n<trkseg>\n");
    } else {
        _output.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                       "<name>ZEL track</name>\n");
    }
}

std::optional<double> TrackSink::UnixTime(double time, int type)
{
    // Only type 1 with a week option and type 2 with a day option give a time; other types, and
    // times outside 0 to 1e8, give none.
    if (!Finite(time) || time < 0 || time > 1e8)
        return std::nullopt;
    if (type == 1 && _options.week) {
        // A drop of more than half a week means the week turned: a last time of 604790 followed by
        // 5 counts one more week. Days below work the same way with half a day.
        if (_lastGps >= 0 && time < _lastGps - kWeek / 2)
            ++_gpsWeeks;
        _lastGps = time;
        return kGpsEpochUnix + (*_options.week + _gpsWeeks) * kWeek + time - kGpsLeapSeconds;
    }
    if (type == 2 && _options.day) {
        if (_lastUtc >= 0 && time < _lastUtc - kDay / 2)
            ++_utcDays;
        _lastUtc = time;
        return (*_options.day + _utcDays) * kDay + time;
    }
    return std::nullopt;
}

bool TrackSink::Record(const ScannedRecord& record)
{
    const auto* group =
        record.decoded ? dynamic_cast<const CGroup1*>(&record.decoded->Record()) : nullptr;
    // Records that are not decoded CGroup1 are passed over; returning true keeps the scan going.
    if (!group)
        return true;
    const double time = group->Time_1.Get();
    // A NaN time would fail both comparisons below and slip through, so with any bound set it is
    // skipped.
    if ((_options.from || _options.to) && !Finite(time))
        return true;
    if ((_options.from && time < *_options.from) || (_options.to && time > *_options.to))
        return true;
    const double latitude = group->Position.Latitude.Get();
    double longitude = group->Position.Longitude.Get();
    if (!Finite(latitude) || !Finite(longitude) || std::fabs(latitude) > 90 ||
        std::fabs(longitude) > 180)
        return true;
    // East of 180 degrees less what the nine decimals show is the same
    // meridian as -180, where the formats' longitudes end.
    if (longitude >= 180 - 0.5e-9)
        longitude -= 360;
    // The calendar follows every record, kept or not, so that a wrap of the
    // week or day is never missed between two kept points.
    const std::optional<double> when = UnixTime(time, group->Time_1_type.Get());
    // Only records that pass the filters are counted: with every 3, the 1st, 4th, 7th and so on
    // are written.
    if (_seen++ % _options.every != 0)
        return true;
    ++_points;
    if (_format == TrackFormat::Gpx)
        WriteGpxPoint(*group, latitude, longitude, when);
    else
        WriteKmlPoint(*group, latitude, longitude, when);
    // False when the output could not be written, which stops the scan.
    return _output.MaybeFlush();
}

void TrackSink::WriteGpxPoint(const CGroup1& group, double latitude, double longitude,
                              std::optional<double> when)
{
    // Room is reserved up front; every number written is held to a bounded size by Usable or the
    // range checks.
    char* p = _output.Begin(512);
    p = Put(p, "<trkpt lat=\"");
    p = PutFixed(p, latitude, 9);
    p = Put(p, "\" lon=\"");
    p = PutFixed(p, longitude, 9);
    p = Put(p, "\">");
    if (const double altitude = group.Position.Altitude.Get(); Usable(altitude)) {
        p = Put(p, "<ele>");
        p = PutFixed(p, altitude, 3);
        p = Put(p, "</ele>");
    }
    if (when) {
        p = Put(p, "<time>");
        p = _times.Put(p, *when);
        p = Put(p, "</time>");
    }
    // Speed (m/s), course over ground and heading (degrees) have no element
    // in GPX 1.1: they go into its extensions.
    const double speed = group.Speed.Get();
    const double course = group.Track_angle.Get();
    const double heading = group.Attitude.Heading.Get();
    if (Usable(speed) || Usable(course) || Usable(heading)) {
        p = Put(p, "<extensions>");
        if (Usable(speed)) {
            p = Put(p, "<zel:speed>");
            p = PutFixed(p, speed, 3);
            p = Put(p, "</zel:speed>");
        }
        if (Usable(course)) {
            p = Put(p, "<zel:course>");
            p = PutFixed(p, course, 3);
            p = Put(p, "</zel:course>");
        }
        if (Usable(heading)) {
            p = Put(p, "<zel:heading>");
            p = PutFixed(p, heading, 3);
            p = Put(p, "</zel:heading>");
        }
        p = Put(p, "</extensions>");
    }
    p = Put(p, "</trkpt>\n");
    _output.End(p);
}

void TrackSink::WriteKmlPoint(const CGroup1& group, double latitude, double longitude,
                              std::optional<double> when)
{
    // KML puts longitude before latitude, with altitude last when it is known.
    char coordinates[128];
    char* c = PutFixed(coordinates, longitude, 9);
    *c++ = ',';
    c = PutFixed(c, latitude, 9);
    if (const double altitude = group.Position.Altitude.Get(); Usable(altitude)) {
        *c++ = ',';
        c = PutFixed(c, altitude, 3);
    }
    *c++ = '\n';
    if (_points == 1) {
        // A line needs two points: the first waits for the second.
        _output.Append("<Placemark>\n<name>Track</name>\n");
        if (when)
            _output.Append("<TimeStamp><when>" + IsoTime(*when) + "</when></TimeStamp>\n");
        _firstKml.assign(coordinates, c);
        return;
    }
    // The second point opens the line and writes the held first point ahead of itself; later
    // points only append.
    if (_points == 2) {
        _output.Append("<LineString>\n<altitudeMode>absolute</altitudeMode>\n<coordinates>\n");
        _output.Append(_firstKml);
    }
    _output.Append(std::string_view(coordinates, static_cast<size_t>(c - coordinates)));
}

bool TrackSink::Finish()
{
    if (_format == TrackFormat::Gpx) {
        _output.Append("</trkseg>\n</trk>\n</gpx>\n");
    } else {
        // A single point becomes a Point placemark, since a line needs two; with no points the
        // document holds no placemark.
        if (_points == 1)
            _output.Append("<Point>\n<altitudeMode>absolute</altitudeMode>\n<coordinates>" +
                           _firstKml + "</coordinates>\n</Point>\n</Placemark>\n");
        else if (_points > 1)
            _output.Append("</coordinates>\n</LineString>\n</Placemark>\n");
        _output.Append("</Document>\n</kml>\n");
    }
    return _output.Flush();
}

} // namespace zeldump
