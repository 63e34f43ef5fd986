#pragma once

#include "vehicle_model.h"

#include <vector>

// The satellites a GNSS receiver of the simulated unit tracks: GPS, GLONASS,
// SBAS and BeiDou in that order (the order ZEL lists them in), moving
// slowly over the sky, their tracking status and signal levels changing.
//
// count: how many (1-60); 0 lets the sky decide (10 to 14).
// auxNumbering: the numbers an auxiliary receiver reports, which the viewer
// maps back (GLONASS 65-88, SBAS 33-51, BeiDou from 101).
std::vector<Satellite> TrackedSatellites(double t, int count, bool auxNumbering);
