#pragma once

// The short texts the viewer's windows make from group fields: times with
// their time base, latitudes and longitudes, and the one-word status texts
// of Group 10; and the routine that turns status-word changes into posted
// window messages carrying string-table identifiers.

#include <QColor>
#include <QString>

#include <cstdint>

class CGroup10;
class QObject;

// Times at or above this many seconds (10,000 hours) are taken modulo it.
inline constexpr double kTimePeriod = 36000000.0;

// Seconds as "hhhh:mm:ss" (hours padded to four places), with ".uuuuuu"
// when microseconds are asked for; hours modulo 24 when wrapping. Locale
// separators. "Overflow" beyond 1000 periods or for NaN, "N/A" below zero.
QString Time_text(double seconds, bool wrap24, bool withMicroseconds);
// Suffix for a group's "Time 1 Type": " GPS", " UTC", " User", else " ZEL".
QString Time_type_text(int timeType);
// Suffix for a group's "Distance Type": " ZEL", " DMI", else " ?".
QString Distance_type_text(int distanceType);

// Degrees as D°MM'SS.f" with the hemisphere suffix; `decimals` digits of
// the seconds.
QString Latitude_text(double degrees, int decimals);
QString Longitude_text(double degrees, int decimals);

// Fixed-column entry texts: DDMMSSffffN (latitude) and DDDMMSSffffE
// (longitude), shorter ones padded with '0' on the left. All three parts
// are negated unless the last character is N (E).
void Parse_latitude(const QString& text, int& degrees, int& minutes, double& seconds);
void Parse_longitude(const QString& text, int& degrees, int& minutes, double& seconds);

// Group 10 status texts and their colours.
QString Navigation_text(const CGroup10& group);
QString Imu_status_text(const CGroup10& group);
QColor Imu_status_colour(const CGroup10& group);
QString Logging_media_text(const CGroup10& group);
QColor Logging_media_colour(const CGroup10& group);
QString Nav_status_text(const CGroup10& group);
// Shares one program-wide counter: "CAL Complete" stays for five updates.
QString Dahs_status_text(const CGroup10& group);
QString Dmi_status_text(const CGroup10& group);
QColor Dmi_status_colour(const CGroup10& group);

// One entry of a status event table: a change of the masked bits posts the
// set id when a masked bit is now set, the cleared id otherwise. An id of 0
// posts nothing. Tables end with an entry whose mask is 0.
struct StatusEvent {
    std::uint32_t mask;
    std::uint32_t setId;
    std::uint32_t clearedId;
};

// Posts `message` (first parameter the id, second 0) to `window` for each
// entry whose bits changed between the two words, in table order. A null
// window or table is a programming error.
void Post_status_events(QObject* window, unsigned message, std::uint32_t newWord,
                        std::uint32_t oldWord, const StatusEvent* table);
