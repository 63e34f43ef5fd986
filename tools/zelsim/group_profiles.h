#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CIcd_base;
class CItem;

// How a field's value is made for each record, from the unit's clock t (in
// seconds since power-up) and, for a row whose path pattern covers several
// fields (array elements, a family of counters), the field's place k among
// the fields that row covers.
enum class EGenerator {
    Constant, // a
    Counter,  // a·(k + 1) + b·(1 + (k mod 4)/4)·t; wraps below the not-available value
    Codes,    // the blank-separated codes of `text`, one step every b seconds, field k k steps on
    Wave,     // a + b·sin(2π·t/c + k)
    Noise,    // a value in [a, b], drawn afresh every c seconds
    Toggle,   // the bits of a, with those of mask b switched on in turn for c seconds each
    Text,     // `text`, always ended by a NUL within the field
    Texts,    // the '|'-separated texts of `text`, one step every b seconds; with b = 0 the
              // first while the unit does not log, the last while it does
    Loopback, // the IPv4 address 127.a.a.127, which reads the same in either byte order
    State,    // a + b·(the unit quantity named by `text`, see ProfileContext)
    Load,     // processor load in % around a, swinging by b; `text` names the figure:
              // "current", "average", "maximum" or "minimum" since power-up
    Nmea,     // raw receiver bytes: the sentences named in `text` ("GGA|VTG|ZDA") in turn,
              // one step every b seconds, built from the vehicle
};

struct FieldProfile {
    // A field path as FindItem takes it; '*' stands for any run of characters,
    // '?' for any one. The first row that matches a field makes it.
    const char* path;
    EGenerator kind;
    double a = 0, b = 0, c = 0;
    const char* text = nullptr;
    // Where a record repeats a name: which occurrence, counted from 0 in wire
    // order; -1 for every one.
    int occurrence = -1;
};

// A group's generators. `counts` come first: they give the used lengths of
// the group's arrays (satellites, states, measurements, raw bytes), which are
// laid out by the group's Set_counts before the other fields are made.
struct GroupProfile {
    int number;
    std::span<const FieldProfile> counts;
    std::span<const FieldProfile> fields;
};

std::span<const GroupProfile> GroupProfiles();
const GroupProfile* FindGroupProfile(int number);

// The row that makes the field at `path` (its `occurrence`-th of that name), or null.
const FieldProfile* FindFieldProfile(const GroupProfile& profile, const std::string& path,
                                     int occurrence);

// The codes of a Codes row (or the texts of a Texts row, as numbers are not).
std::vector<long long> ProfileCodes(const FieldProfile& row);
std::vector<std::string> ProfileTexts(const FieldProfile& row);

// Whether a field path matches a row path.
bool ProfilePathMatches(const char* pattern, const std::string& path);

// What the unit knows of itself for State rows and raw sentences.
struct ProfileContext {
    double time = 0;                                  // "time": seconds since power-up
    double utcSeconds = 0;                            // "utc": seconds of the UTC day
    double unixSeconds = 0;                           // UTC, since 1970
    double gpsWeek = 0;                               // "gpsweek": the GPS week number
    double latitude = 0, longitude = 0, altitude = 0; // degrees, metres
    double heading = 0, track = 0, speed = 0;         // "heading" degrees; m/s
    double distance = 0;                              // "distance" travelled, metres
    double loggedKBytes = 0;                          // "logged": bytes logged / 1024
    bool logging = false;                             // the unit writes to its medium
    int satellites = 0;                               // in use
    int portOffset = 0;                               // "port": a + offset
    std::map<int, double> portWrites;      // "writesNNNN": writes on the data port NNNN (5602 ...)
    bool mediaWriteError = false;          // "writeerror": 1 once a write to the medium failed
    int lastCommand = 0, lastRejected = 0; // "last", "lastrejected": message numbers, 0 for none
    // "received", "accepted", "rejected", each optionally followed by a message
    // number ("accepted54"): the control messages the unit has answered.
    std::function<int(int number, bool accepted, bool rejected)> commands;
};

// Fills groups by their profiles; keeps what a figure since power-up needs.
class ProfileFiller
{
public:
    // Lays out and fills `record` if it has a profile; returns whether it had one.
    bool Fill(CIcd_base& record, const ProfileContext& context);

private:
    struct LoadFigures {
        double sum = 0;
        long long samples = 0;
        double minimum = 100, maximum = 0;
    };
    std::map<int, LoadFigures> _loads;
};
