#pragma once

#include <QString>

class CIcd_base;

// Scenarios of the navigator's fault words (Group 10), chosen with --fault:
//   fdir-walk  each bit of FDIR Level 1 to 5 raised for two seconds, then
//              cleared for two, one after the other, round and round;
//   gnss-gap   the primary receiver's data gap: the GNSS data gap and raw
//              observable gap bits of FDIR Level 1, applied by the caller
//              while the unit sends no GNSS records (SimOptions::GnssGap).
enum class FaultScenario { None, FdirWalk, GnssGap };

// The scenario a --fault name selects, or None when it names no scenario.
FaultScenario FaultScenarioNamed(const QString& name);

// One step of the walk: which FDIR word (1-5) and bit, and whether raised,
// at `time` seconds.
struct FdirStep {
    int level;
    int bit;
    bool raised;
};
FdirStep FdirWalkStep(double time);
// Steps in one round of the walk (every bit raised and cleared).
int FdirWalkSteps();

// Puts the scenario's bits into a filled Group 10; in normal running the
// installation parameters count as valid (General Status B bit 8).
void ApplyFaultScenario(FaultScenario scenario, double time, CIcd_base& group10);
