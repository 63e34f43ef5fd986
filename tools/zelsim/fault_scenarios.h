#pragma once

#include <QString>

class CIcd_base;
struct SimOptions;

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

// Faults of the data ports and of the logging medium, chosen with --fault:
//   refuse-data          nothing listens on the data ports;
//   drop-data-after=S    a data session is closed S seconds after it began;
//   stall-data=S         a data session stays open but sends nothing after S seconds;
//   media-full-after=KB  the medium reports "Device Full" once KB KBytes are logged;
//   media-write-error    writing to the medium fails as soon as logging starts.
// Returns whether `fault` names one of them; *error says what is wrong with its value.
bool ParsePortFault(const QString& fault, SimOptions& options, QString* error);
