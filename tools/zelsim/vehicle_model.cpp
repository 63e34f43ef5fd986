/*
 * Evaluates a vehicle going round a circle of kRadius, its speed swinging sinusoidally about
 * kMeanSpeed, entirely in closed form from the time t in seconds. Angle integrates the speed into
 * distance and divides it by the radius. At derives position, velocity, attitude, rates and
 * accelerations from that angle and t. It turns the north/east offset into latitude and longitude
 * with a flat-earth step around the origin. Satellites builds a synthetic sky from t alone.
 * Nothing is stored between calls, so instants may be asked for in any order.
 */
#include "vehicle_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kEarthRadius = 6378137.0;
constexpr double kGravity = 9.80665;
double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}
double Wrap360(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}
} // namespace

VehicleModel::VehicleModel(double latitude, double longitude, double altitude)
    : _latitude(latitude), _longitude(longitude), _altitude(altitude)
{
}

double VehicleModel::Angle(double t) const
{
    // Distance is the integral of v(t) = mean + swing·sin(2πt/T).
    const double w = 2 * kPi / kSpeedPeriod;
    // At t = 45 s, w·t = π: 15·45 + 4·2/w ≈ 675 + 114.6 = 789.6 m, an angle of about 5.26 rad.
    const double distance = kMeanSpeed * t + kSpeedSwing * (1 - std::cos(w * t)) / w;
    return distance / kRadius;
}

VehicleState VehicleModel::At(double t) const
{
    const double w = 2 * kPi / kSpeedPeriod;
    const double theta = Angle(t);
    VehicleState s;
    s.speed = kMeanSpeed + kSpeedSwing * std::sin(w * t);
    s.distance = theta * kRadius;
    // Clockwise loop starting northbound at the origin's west side.
    s.north = kRadius * std::sin(theta);
    // At θ = π/2 both north and east equal the radius: the vehicle has turned east around a centre
    // kRadius east of the origin.
    s.east = kRadius * (1 - std::cos(theta));
    s.velocityNorth = s.speed * std::cos(theta);
    s.velocityEast = s.speed * std::sin(theta);
    s.velocityDown = -0.3 * std::sin(theta * 2) * s.speed / kMeanSpeed;
    s.altitude = _altitude + 2.0 * std::cos(theta * 2);
    // Metres become degrees through the earth radius; east distances shrink with the cosine of the
    // origin's latitude.
    s.latitude = _latitude + Degrees(s.north / kEarthRadius);
    // Within ±180°, as a unit reports it, also on a drive across 180°.
    s.longitude = std::remainder(
        _longitude + Degrees(s.east / (kEarthRadius * std::cos(_latitude * kPi / 180.0))), 360.0);
    // The track follows the loop angle, 0 (north) at the start.
    s.track = Wrap360(Degrees(theta));
    s.heading = Wrap360(s.track + 0.8 * std::sin(theta)); // a little crab
    const double yawRate = s.speed / kRadius;             // rad/s
    s.rateDown = Degrees(yawRate);
    s.rateLongitudinal = 0.05 * std::cos(theta * 3);
    s.rateTransverse = 0.04 * std::sin(theta * 2);
    s.accelLongitudinal = kSpeedSwing * w * std::cos(w * t);
    // v²/R: at mean speed 15²/150 = 1.5 m/s².
    s.accelTransverse = s.speed * yawRate; // centripetal
    s.accelDown = -0.1 * std::sin(theta * 2);
    // At 1.5 m/s², atan(1.5/9.80665) ≈ 8.7°, scaled by -0.3 to about -2.6°.
    s.roll = Degrees(std::atan(s.accelTransverse / kGravity)) * -0.3; // body leans out
    s.pitch = 0.5 * std::sin(theta * 2) +
              Degrees(std::asin(std::clamp(-s.velocityDown / std::max(s.speed, 1.0), -1.0, 1.0)));
    return s;
}

std::vector<Satellite> VehicleModel::Satellites(double t) const
{
    // A fixed constellation of 16 turning slowly; those above 5° are seen.
    std::vector<Satellite> seen;
    for (int i = 0; i < 16; ++i) {
        const double phase = i * 2 * kPi / 16 + t / 1800.0;
        Satellite sv;
        // 5 and 31 share no factor, so the 16 candidates get distinct PRNs from 2 to 32.
        sv.prn = 2 + (i * 5) % 31;
        sv.azimuth = Wrap360(i * 47.0 + Degrees(t / 3600.0));
        // Elevations range from -62° to 78°; those below 5° are skipped.
        sv.elevation = 8 + 70 * std::sin(phase) * std::sin(phase * 0.5 + i);
        if (sv.elevation < 5)
            continue;
        sv.snrL1 = 35 + sv.elevation / 6 + 2 * std::sin(t / 7.0 + i);
        sv.snrL2 = sv.snrL1 - 6;
        seen.push_back(sv);
        if (seen.size() == 14)
            break;
    }
    // Keep at least 8 in view: lift the highest missing ones.
    for (int i = 0; seen.size() < 8 && i < 16; ++i) {
        const int prn = 2 + (i * 5) % 31;
        bool present = false;
        for (const Satellite& sv : seen)
            present |= sv.prn == prn;
        // Fills in index order, at an elevation of 10 + i with fixed SNRs of 36 and 30; status
        // stays 0.
        if (!present)
            seen.push_back({prn, Wrap360(i * 47.0), 10.0 + i, 36.0, 30.0});
    }
    return seen;
}
