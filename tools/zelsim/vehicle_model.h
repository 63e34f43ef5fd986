#pragma once

#include <vector>

// A vehicle driving a loop around an origin: closed-form kinematics, so any
// instant can be evaluated without integrating.
struct VehicleState {
    double latitude = 0, longitude = 0, altitude = 0; // degrees, metres
    double north = 0, east = 0;                       // metres from the origin
    double velocityNorth = 0, velocityEast = 0, velocityDown = 0;
    double roll = 0, pitch = 0, heading = 0;                          // degrees
    double track = 0, speed = 0;                                      // degrees, m/s
    double rateLongitudinal = 0, rateTransverse = 0, rateDown = 0;    // deg/s
    double accelLongitudinal = 0, accelTransverse = 0, accelDown = 0; // m/s²
    double distance = 0;                                              // metres driven
};

struct Satellite {
    int prn = 0;
    double azimuth = 0, elevation = 0, snrL1 = 0, snrL2 = 0;
    int status = 0; // tracking state ("SV Status")
};

class VehicleModel
{
public:
    VehicleModel(double latitude, double longitude, double altitude);

    VehicleState At(double t) const;
    // 8 to 14 satellites above the horizon, drifting slowly.
    std::vector<Satellite> Satellites(double t) const;

    static constexpr double kRadius = 150.0;     // metres
    static constexpr double kMeanSpeed = 15.0;   // m/s
    static constexpr double kSpeedSwing = 4.0;   // ± m/s
    static constexpr double kSpeedPeriod = 90.0; // s

private:
    double Angle(double t) const; // radians travelled around the loop
    double _latitude, _longitude, _altitude;
};
