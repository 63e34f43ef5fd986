/*
 * Builds a synthetic list of tracked satellites that depends only on the time t, the count asked
 * for and the numbering, so equal arguments give equal skies. The count is split among the four
 * systems, then each satellite gets its position, signal levels and status from smooth functions
 * of t and its place in the list.
 */
#include "constellation.h"

#include <algorithm>
#include <cmath>

namespace {

double Wrap(double degrees)
{
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

} // namespace

std::vector<Satellite> TrackedSatellites(double t, int count, bool auxNumbering)
{
    // With count 0 the sky changes slowly: t = 0 gives 10 + lround(2) = 12, and the sine keeps the
    // count from 10 to 14.
    const int n = count > 0 ? std::min(count, 60)
                            : 10 + static_cast<int>(std::lround(2 + 2 * std::sin(t / 300.0)));
    // Shares of the constellations; GLONASS from three satellites on, so
    // the viewer's legend shows in the default sky.
    const int sbas = n >= 8 ? std::max(1, n / 20) : 0;
    const int glonass = n >= 3 ? std::max(1, n / 4) : 0;
    const int beidou = n >= 5 ? n / 4 : 0;
    // GPS takes the rest: for n = 12, SBAS gets 1, GLONASS 3, BeiDou 3 and GPS 5.
    const int gps = n - sbas - glonass - beidou;

    std::vector<Satellite> satellites;
    satellites.reserve(static_cast<size_t>(n));
    // Numbers step by a value prime to each range, so none repeats.
    auto add = [&](int prn) {
        const int i = static_cast<int>(satellites.size());
        Satellite sv;
        sv.prn = prn;
        // 137.508 degrees is the golden angle, spreading successive satellites around the horizon;
        // elevation stays from 5 to 85 degrees.
        sv.azimuth = Wrap(i * 137.508 + t / 20.0);
        sv.elevation = 5 + 80 * (0.5 + 0.5 * std::sin(i * 1.3 + t / 600.0));
        sv.snrL1 = 32 + sv.elevation / 5 + 3 * std::sin(t * 1.7 + i);
        sv.snrL2 = sv.snrL1 - 6;
        sv.status = (i + static_cast<int>(t / 5)) % 14;
        satellites.push_back(sv);
    };
    for (int k = 0; k < gps; ++k)
        add(1 + (k * 5) % 32);
    for (int k = 0; k < glonass; ++k)
        add(52 + (k * 5) % 24 + (auxNumbering ? 13 : 0));
    for (int k = 0; k < sbas; ++k)
        add(120 + (k * 3) % 19 - (auxNumbering ? 87 : 0));
    for (int k = 0; k < beidou; ++k)
        add(76 + (k * 7) % 30 + (auxNumbering ? 25 : 0));
    return satellites;
}
