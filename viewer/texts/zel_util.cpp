/*
 * Builds the viewer's display texts from times, angles and the status bits of a CGroup10. Numbers
 * are formatted with the user's locale separators, and every fixed text comes from the string
 * table; angles can also be read back from a fixed-column text. The status texts test single bits
 * through the one-letter helpers and choose a string id by precedence, mostly through Rule tables
 * in which the first condition that holds wins. Dahs_status_text keeps a counter across calls, so
 * its result depends on earlier calls. Post_status_events turns the changed bits of a status word
 * into posted window messages.
 */
#include "zel_util.h"

#include "status_groups.h"
#include "string_table.h"
#include "window_message.h"
#include "zel_assert.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// String-table identifiers of the texts made here.
enum : unsigned {
    kStrDr = 1490,
    kStrCa = 1492,
    kStrRtcmDgps = 1493,
    kStrCodeDgps = 1494,
    kStrFloatRtk = 1495,
    kStrFixedRtk = 1498,
    kStrDmiOk = 1508,
    kStrDmiOffline = 1509,
    kStrZupd = 1510,

    kStrNorth = 12500,
    kStrSouth = 12501,
    kStrEast = 12502,
    kStrWest = 12503,
    kStrOverflow = 12504,
    kStrNaMicroseconds = 12505,
    kStrNaSeconds = 12506,
    kStrTimeGps = 12507,
    kStrTimeUtc = 12508,
    kStrTimeZel = 12509,
    kStrTimeUser = 12510,
    kStrDistanceZel = 12511,
    kStrDistanceDmi = 12512,
    kStrDistanceUnknown = 12513,

    kStrNavigate = 14000,
    kStrLevellingFailed = 14001,
    kStrLevellingActive = 14002,
    kStrNavDegraded = 14003,
    kStrNavFull = 14004,
    kStrNavAligned = 14005,
    kStrSdInitialised = 14006,
    kStrFreeInertial = 14007,
    kStrGnssOnly = 14008,
    kStrImuFailure = 14010,
    kStrImuWarning = 14011,
    kStrImuOk = 14012,
    kStrMediaFull = 14020,
    kStrMediaWriteError = 14021,
    kStrMediaWriting = 14022,
    kStrMediaBuffering = 14023,
    kStrMediaIdle = 14024,
    kStrMediaInvalid = 14025,
    kStrDataGap = 14034,
    kStrAuxDgps = 14039,
    kStrAuxFloatRtk = 14040,
    kStrAuxDataGap = 14041,
    kStrAuxNlRtk = 14042,
    kStrAuxWlRtk = 14043,
    kStrAuxCa = 14044,
    kStrAuxPCode = 14048,
    kStrReadyOnline = 14050,
    kStrNotReady = 14051,
    kStrCalRequested = 14052,
    kStrCalInProgress = 14053,
    kStrCalSuspended = 14054,
    kStrForcedCal = 14055,
    kStrCalFailed = 14056,
    kStrCalComplete = 14057,
    kStrReadyOffline = 14058,
    kStrOnline = 14059,
    kStrPriCa = 14081,
    kStrPriDgps = 14083,
    kStrPriFloat = 14084,
    kStrPriFixed = 14085,
    kStrPriPCode = 14086,
    kStrPriOmnistarHp = 14087,
    kStrPriOmnistarXp = 14088,
    kStrPriOmnistarVbs = 14089,
    kStrPriOmnistarPpp = 14090,
    kStrAuxOmnistarHp = 14091,
    kStrAuxOmnistarXp = 14092,
    kStrAuxOmnistarVbs = 14093,
    kStrAuxOmnistarPpp = 14094,
    kStrPriOmnistarG2 = 14095,
    kStrNotAvailable = 14200,
    kStrPriVarnellRtx = 14596,
};

// The separator between hours and minutes in the user's time format.
QChar TimeSeparator()
{
    // Scans the short time format from the first h or H for the first character that is not a
    // letter, space or quote: "HH:mm" gives ':' and "h.mm AP" gives '.'. With no hour field or no
    // such character, ':' is used.
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    const qsizetype hours = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (hours >= 0) {
        for (qsizetype i = hours; i < format.size(); ++i) {
            const QChar c = format.at(i);
            if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
                return c;
        }
    }
    return QLatin1Char(':');
}

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Only the first character of the locale's decimal point is used; an empty one falls back to
    // '.'.
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// Loaded on first use and kept for the life of the program.
struct Hemispheres {
    QString north = LoadStr(kStrNorth);
    QString south = LoadStr(kStrSouth);
    QString east = LoadStr(kStrEast);
    QString west = LoadStr(kStrWest);
};

const Hemispheres& HemisphereSuffixes()
{
    // A function-local static, loaded on the first call and initialised once even across threads;
    // later string-table changes are not seen.
    static const Hemispheres suffixes;
    return suffixes;
}

QString AngleText(double angle, int decimals, const QString& positive, const QString& negative)
{
    // NaN is the not-available value of an angle field.
    if (!std::isfinite(angle))
        return LoadStr(kStrNotAvailable);
    // The decimals must fit an int once scaled.
    decimals = std::clamp(decimals, 0, 9);
    // q scales the fraction of a second to `decimals` digits. r is half the last shown digit in
    // degrees (half an arcsecond is 1/7200°), added before each truncation so the value rounds:
    // 29.99999999 with 2 decimals carries to 30°00'00.00".
    const double q = std::pow(10.0, decimals);
    const double r = (1.0 / 7200.0) / q;

    // Works on the magnitude. The sign comes back as the negative suffix or, when either suffix is
    // empty, as negated degrees.
    const bool isNegative = angle < 0;
    double a = std::fabs(angle);
    // Magnitudes of 360 or more wrap, so 370.5 prints as 10°30'.
    if (a >= 360.0)
        a = std::fmod(a, 360.0);

    double whole = 0;
    double fraction = std::modf(a + r, &whole);
    int d = static_cast<int>(whole);
    if (isNegative && (positive.isEmpty() || negative.isEmpty()))
        d = -d;
    fraction = std::modf(60.0 * fraction + r, &whole);
    const int m = static_cast<int>(whole);
    fraction = std::modf(60.0 * fraction + r, &whole);
    const int s = static_cast<int>(whole);
    const int f = static_cast<int>(std::floor(q * fraction + r));

    // Degrees are right-aligned in 3 places, minutes and seconds take 2 digits each, and the
    // fraction takes `decimals` digits. Example: 12.5 with 2 decimals and suffixes N and S → "
    // 12°30'00.00\"N", using the locale's separator.
    return QString::asprintf("%3d", d) + QChar(0xB0) + QString::asprintf("%02d'%02d", m, s) +
           DecimalSeparator() + QString::asprintf("%0*d", decimals, f) + QLatin1Char('"') +
           (isNegative ? negative : positive);
}

// Reads a field of the fixed-column angle text; 0 when it is not a number.
int NumberAt(const QString& text, qsizetype from, qsizetype count)
{
    bool ok = false;
    const int value = text.mid(from, count).trimmed().toInt(&ok);
    return ok ? value : 0;
}

void ParseAngle(const QString& given, qsizetype width, qsizetype degreeDigits, QChar positive,
                int& degrees, int& minutes, double& seconds)
{
    // Columns are degreeDigits of degrees, then two of minutes, two of whole seconds, four of
    // fractional seconds, and the hemisphere letter last (latitude 2+2+2+4+1 = 11). A shorter text
    // is padded with '0' on the left.
    QString text = given;
    if (text.size() < width)
        text = text.rightJustified(width, QLatin1Char('0'));
    degrees = NumberAt(text, 0, degreeDigits);
    minutes = NumberAt(text, degreeDigits, 2);
    const int wholeSeconds = NumberAt(text, degreeDigits + 2, 2);
    // A short fraction is padded on the right, so "4530155000N" reads as 45°, 30', 15.5".
    const QString fraction =
        text.mid(degreeDigits + 4, 4).trimmed().leftJustified(4, QLatin1Char('0'));
    seconds = wholeSeconds + NumberAt(fraction, 0, 4) / 10000.0;
    // Any last character other than the positive letter (case ignored) negates all three parts.
    // The hemisphere is read from the last character even when the text is longer than width.
    if (text.back().toUpper() != positive) {
        degrees = -degrees;
        minutes = -minutes;
        seconds = -seconds;
    }
}

// Bit n of each status word ("A n" and so on).
bool A(const CGroup10& g, int n)
{
    return g.General_status_A.Get_bit(n);
}
bool B(const CGroup10& g, int n)
{
    return g.General_status_B.Get_bit(n);
}
bool C(const CGroup10& g, int n)
{
    return g.General_status_C.Get_bit(n);
}
bool F1(const CGroup10& g, int n)
{
    return g.FDIR_level_1_status.Get_bit(n);
}
bool F2(const CGroup10& g, int n)
{
    return g.FDIR_level_2_status.Get_bit(n);
}
bool F5(const CGroup10& g, int n)
{
    return g.FDIR_level_5_status.Get_bit(n);
}
bool X(const CGroup10& g, int n)
{
    return g.Extension_status.Get_bit(n);
}

bool ImuFailed(const CGroup10& g)
{
    // Shared by Imu_status_text and Imu_status_colour, so the failure text and red always go
    // together.
    return F1(g, 0) || F1(g, 1) || F2(g, 0);
}

bool DmiOffline(const CGroup10& g)
{
    // Offline needs F1 bit 28 together with A bit 3 or 7; the DMI text and colour both use it.
    return (A(g, 3) || A(g, 7)) && F1(g, 28);
}

// A condition on Group 10 and the text it selects; the first that holds wins.
struct Rule {
    bool (*holds)(const CGroup10&);
    unsigned id;
};

template <size_t N>
unsigned FirstRule(const CGroup10& g, const Rule (&rules)[N], unsigned otherwise)
{
    // Rules are tried in array order, so each table's order is its precedence; when none holds,
    // `otherwise` is returned.
    for (const Rule& rule : rules)
        if (rule.holds(g))
            return rule.id;
    return otherwise;
}

// Shared by every call of Dahs_status_text: how many times the calibration-complete text has shown
// since it was last reset to 0.
int Dahs_counter = 0;

} // namespace

QString Time_text(double x, bool wrap24, bool withMicroseconds)
{
    // NaN, or more than 1000 periods, gives the overflow text. One period or more wraps into the
    // period, so only a negative value reaches the not-available text.
    if (std::isnan(x) || x > 1000.0 * kTimePeriod)
        return LoadStr(kStrOverflow);
    if (x >= kTimePeriod)
        x -= std::floor(x / kTimePeriod) * kTimePeriod;
    if (x < 0)
        return LoadStr(withMicroseconds ? kStrNaMicroseconds : kStrNaSeconds);
    if (x < 0.0000005)
        x = 0;

    long s = 0;
    long u = 0;
    // With microseconds, half a microsecond is added and both parts are truncated, rounding to the
    // nearest microsecond; otherwise the seconds round to the nearest whole. Example: 3725.4 gives
    // "   1:02:05", plus ".400000" with microseconds.
    if (withMicroseconds) {
        x += 0.0000005;
        s = static_cast<long>(x);
        u = static_cast<long>((x - static_cast<double>(s)) * 1000000.0);
    } else {
        s = static_cast<long>(x + 0.5);
    }
    long hours = s / 3600;
    // Without wrap24 the hours are not limited to 24; %4ld leaves room for four digits.
    if (wrap24)
        hours %= 24;
    const QChar separator = TimeSeparator();
    QString text = QString::asprintf("%4ld", hours) + separator +
                   QString::asprintf("%02ld", (s / 60) % 60) + separator +
                   QString::asprintf("%02ld", s % 60);
    if (withMicroseconds)
        text += DecimalSeparator() + QString::asprintf("%06ld", u);
    return text;
}

QString Time_type_text(int timeType)
{
    // Codes 1 to 3 select GPS, UTC and user time; any other value shows the ZEL time text.
    switch (timeType) {
    case 1:
        return LoadStr(kStrTimeGps);
    case 2:
        return LoadStr(kStrTimeUtc);
    case 3:
        return LoadStr(kStrTimeUser);
    default:
        return LoadStr(kStrTimeZel);
    }
}

QString Distance_type_text(int distanceType)
{
    switch (distanceType) {
    case 1:
        return LoadStr(kStrDistanceZel);
    case 2:
        return LoadStr(kStrDistanceDmi);
    default:
        return LoadStr(kStrDistanceUnknown);
    }
}

QString Latitude_text(double degrees, int decimals)
{
    const Hemispheres& h = HemisphereSuffixes();
    // When both suffixes are non-empty, the sign shows only as the north or south suffix.
    return AngleText(degrees, decimals, h.north, h.south);
}

QString Longitude_text(double degrees, int decimals)
{
    const Hemispheres& h = HemisphereSuffixes();
    return AngleText(degrees, decimals, h.east, h.west);
}

void Parse_latitude(const QString& text, int& degrees, int& minutes, double& seconds)
{
    // Latitude uses 2 degree digits, width 11 and 'N' as positive; longitude below uses 3 digits,
    // width 12 and 'E'.
    ParseAngle(text, 11, 2, QLatin1Char('N'), degrees, minutes, seconds);
}

void Parse_longitude(const QString& text, int& degrees, int& minutes, double& seconds)
{
    ParseAngle(text, 12, 3, QLatin1Char('E'), degrees, minutes, seconds);
}

QString Navigation_text(const CGroup10& group)
{
    // Precedence follows the listed order: a failed levelling outranks every other bit, and
    // free-inertial and GNSS-only outrank the degraded, full and aligned states. With none of
    // these bits set, the plain navigate text shows.
    static constexpr Rule rules[] = {
        {[](const CGroup10& g) { return A(g, 1); }, kStrLevellingFailed},
        {[](const CGroup10& g) { return A(g, 0); }, kStrLevellingActive},
        {[](const CGroup10& g) { return A(g, 22); }, kStrFreeInertial},
        {[](const CGroup10& g) { return A(g, 23); }, kStrGnssOnly},
        {[](const CGroup10& g) { return A(g, 6); }, kStrNavDegraded},
        {[](const CGroup10& g) { return A(g, 7); }, kStrNavFull},
        {[](const CGroup10& g) { return A(g, 3); }, kStrNavAligned},
        {[](const CGroup10& g) { return A(g, 4); }, kStrSdInitialised},
    };
    return LoadStr(FirstRule(group, rules, kStrNavigate));
}

QString Imu_status_text(const CGroup10& group)
{
    if (ImuFailed(group))
        return LoadStr(kStrImuFailure);
    // Checked only without a failure: F1 bit 2 or any of F5 bits 0 to 5 gives the warning.
    bool warning = F1(group, 2);
    for (int bit = 0; bit <= 5; ++bit)
        warning = warning || F5(group, bit);
    return LoadStr(warning ? kStrImuWarning : kStrImuOk);
}

QColor Imu_status_colour(const CGroup10& group)
{
    return ImuFailed(group) ? QColor(Qt::red) : QColor(Qt::black);
}

QString Logging_media_text(const CGroup10& group)
{
    // Media full outranks a write error, and both outrank the combinations below: open and enabled
    // → writing, open only → invalid, enabled only → buffering, neither → idle.
    if (A(group, 15))
        return LoadStr(kStrMediaFull);
    if (A(group, 12))
        return LoadStr(kStrMediaWriteError);
    const bool fileOpen = A(group, 13);
    const bool enabled = A(group, 14);
    if (fileOpen && enabled)
        return LoadStr(kStrMediaWriting);
    if (fileOpen)
        return LoadStr(kStrMediaInvalid);
    if (enabled)
        return LoadStr(kStrMediaBuffering);
    return LoadStr(kStrMediaIdle);
}

QColor Logging_media_colour(const CGroup10& group)
{
    // Red for the same two bits that head the text's precedence.
    return A(group, 12) || A(group, 15) ? QColor(Qt::red) : QColor(Qt::black);
}

QString Nav_status_text(const CGroup10& group)
{
    // Fallback for the primary and integrated tables: data gap when A bit 23 is set, else DR.
    const unsigned start = A(group, 23) ? kStrDataGap : kStrDr;
    // B bit 25 selects the auxiliary table, whose fallback is the auxiliary C/A text rather than
    // `start`. Being tested first, it also outranks the DR override below.
    if (B(group, 25)) {
        static constexpr Rule auxiliary[] = {
            {[](const CGroup10& g) { return F1(g, 25); }, kStrAuxDataGap},
            {[](const CGroup10& g) { return B(g, 30); }, kStrAuxNlRtk},
            {[](const CGroup10& g) { return B(g, 29); }, kStrAuxWlRtk},
            {[](const CGroup10& g) { return B(g, 28); }, kStrAuxFloatRtk},
            {[](const CGroup10& g) { return B(g, 27); }, kStrAuxDgps},
            {[](const CGroup10& g) { return B(g, 26); }, kStrAuxPCode},
            {[](const CGroup10& g) { return X(g, 4); }, kStrAuxOmnistarHp},
            {[](const CGroup10& g) { return X(g, 5); }, kStrAuxOmnistarXp},
            {[](const CGroup10& g) { return X(g, 6); }, kStrAuxOmnistarVbs},
            {[](const CGroup10& g) { return X(g, 7); }, kStrAuxOmnistarPpp},
        };
        return LoadStr(FirstRule(group, auxiliary, kStrAuxCa));
    }
    if (C(group, 10))
        return LoadStr(kStrDr);
    // B bit 13 selects the primary table; otherwise the integrated table on the C word decides. In
    // each table, either of two bits gives the fixed text.
    if (B(group, 13)) {
        static constexpr Rule primary[] = {
            {[](const CGroup10& g) { return B(g, 18); }, kStrPriCa},
            {[](const CGroup10& g) { return B(g, 19); }, kStrPriDgps},
            {[](const CGroup10& g) { return B(g, 20); }, kStrPriFloat},
            {[](const CGroup10& g) { return B(g, 21) || B(g, 22); }, kStrPriFixed},
            {[](const CGroup10& g) { return B(g, 31); }, kStrPriPCode},
            {[](const CGroup10& g) { return X(g, 0); }, kStrPriOmnistarHp},
            {[](const CGroup10& g) { return X(g, 1); }, kStrPriOmnistarXp},
            {[](const CGroup10& g) { return X(g, 12); }, kStrPriOmnistarG2},
            {[](const CGroup10& g) { return X(g, 2); }, kStrPriOmnistarVbs},
            {[](const CGroup10& g) { return X(g, 3); }, kStrPriOmnistarPpp},
            {[](const CGroup10& g) { return X(g, 13); }, kStrPriVarnellRtx},
        };
        return LoadStr(FirstRule(group, primary, start));
    }
    static constexpr Rule integrated[] = {
        {[](const CGroup10& g) { return C(g, 12); }, kStrCa},
        {[](const CGroup10& g) { return C(g, 13); }, kStrRtcmDgps},
        {[](const CGroup10& g) { return C(g, 14); }, kStrCodeDgps},
        {[](const CGroup10& g) { return C(g, 15); }, kStrFloatRtk},
        {[](const CGroup10& g) { return C(g, 16) || C(g, 17); }, kStrFixedRtk},
    };
    return LoadStr(FirstRule(group, integrated, start));
}

QString Dahs_status_text(const CGroup10& group)
{
    // Suspended outranks everything and leaves Dahs_counter as it is.
    if (B(group, 11))
        return LoadStr(kStrCalSuspended);
    // In progress, forced, requested and failed each reset Dahs_counter, so the complete text can
    // show again.
    if (B(group, 12) || B(group, 4)) {
        Dahs_counter = 0;
        return LoadStr(B(group, 12) ? kStrForcedCal : kStrCalInProgress);
    }
    if (B(group, 7)) {
        Dahs_counter = 0;
        return LoadStr(kStrCalRequested);
    }
    if (B(group, 6)) {
        Dahs_counter = 0;
        return LoadStr(kStrCalFailed);
    }
    // Complete shows on at most five calls after a reset. From the sixth on, with B bit 5 still
    // set, the readiness texts below take over until another reset.
    if (B(group, 5) && Dahs_counter < 5) {
        ++Dahs_counter;
        return LoadStr(kStrCalComplete);
    }
    // Readiness: B bit 10 clear → not ready; otherwise B bit 8 clear → ready offline; otherwise B
    // bit 9 picks online over ready online.
    if (!B(group, 10))
        return LoadStr(kStrNotReady);
    if (!B(group, 8))
        return LoadStr(kStrReadyOffline);
    return LoadStr(B(group, 9) ? kStrOnline : kStrReadyOnline);
}

QString Dmi_status_text(const CGroup10& group)
{
    // The ZUPD text (C bit 4) outranks the offline test.
    if (C(group, 4))
        return LoadStr(kStrZupd);
    return LoadStr(DmiOffline(group) ? kStrDmiOffline : kStrDmiOk);
}

QColor Dmi_status_colour(const CGroup10& group)
{
    return DmiOffline(group) ? QColor(Qt::red) : QColor(Qt::black);
}

void Post_status_events(QObject* window, unsigned message, std::uint32_t newWord,
                        std::uint32_t oldWord, const StatusEvent* table)
{
    ZEL_ASSERT_TEXT(window != nullptr, "zel_util: Post_status_events without a window");
    ZEL_ASSERT_TEXT(table != nullptr, "zel_util: Post_status_events without a table");
    for (const StatusEvent* entry = table; entry->mask != 0; ++entry) {
        // Only the mask bits that differ count, and the id follows the changed bits alone. With a
        // two-bit mask going from 0b11 to 0b01, `changed` holds only the cleared bit, so the
        // cleared id is posted while bit 0 is still set.
        const std::uint32_t changed = (newWord ^ oldWord) & entry->mask;
        if (changed == 0)
            continue;
        const std::uint32_t id = (newWord & changed) != 0 ? entry->setId : entry->clearedId;
        // An id of 0 posts nothing, so an entry can report one direction only. The id goes as the
        // message's first parameter.
        if (id != 0)
            PostMessage(window, message, id, 0);
    }
}
