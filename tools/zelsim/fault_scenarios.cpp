/*
 * Turns --fault names either into a Group 10 scenario or into port and medium faults stored in
 * SimOptions. The FDIR walk is a pure function of time. Time is cut into two-second steps, and
 * each bit takes two steps in a row: raised, then cleared. The step count wraps once every bit of
 * the five words has had its turn. ApplyFaultScenario writes the chosen bits into an already
 * filled Group 10 through Field and Put, overwriting what the record held.
 */
#include "fault_scenarios.h"

#include "record_access.h"
#include "sim_options.h"

#include <cmath>

namespace {

// Bits of the FDIR words: Level 1 is 32 bits wide, the others 16.
constexpr int kBits[] = {32, 16, 16, 16, 16};
constexpr const char* kWords[] = {"FDIR Level 1 Status", "FDIR Level 2 Status",
                                  "FDIR Level 3 Status", "FDIR Level 4 Status",
                                  "FDIR Level 5 Status"};
constexpr double kStep = 2.0; // seconds raised, then seconds cleared (two records at 1 Hz)

} // namespace

FaultScenario FaultScenarioNamed(const QString& name)
{
    if (name == QLatin1String("fdir-walk"))
        return FaultScenario::FdirWalk;
    if (name == QLatin1String("gnss-gap"))
        return FaultScenario::GnssGap;
    return FaultScenario::None;
}

int FdirWalkSteps()
{
    int bits = 0;
    for (int b : kBits)
        bits += b;
    // 32 + 4 × 16 = 96 bits, so a round is 192 steps, or 384 seconds.
    return 2 * bits;
}

FdirStep FdirWalkStep(double time)
{
    // Negative times count as 0. At 70 s this gives step 35 and bit 17, still within Level 1; the
    // step is odd, so the bit is cleared.
    const long long step =
        static_cast<long long>(std::floor(std::max(0.0, time) / kStep)) % FdirWalkSteps();
    int bit = static_cast<int>(step / 2);
    int level = 0;
    // At 130 s, step 65 gives bit 32. That passes Level 1's 32 bits and leaves Level 2, bit 0.
    while (bit >= kBits[level]) {
        bit -= kBits[level];
        ++level;
    }
    return {level + 1, bit, step % 2 == 0};
}

void ApplyFaultScenario(FaultScenario scenario, double time, CIcd_base& group10)
{
    const unsigned statusB =
        static_cast<unsigned>(Field(group10, "General Status B")->GetInteger());
    Put(group10, "General Status B", statusB | (1u << 8));
    switch (scenario) {
    case FaultScenario::FdirWalk: {
        const FdirStep step = FdirWalkStep(time);
        for (int level = 1; level <= 5; ++level)
            Put(group10, kWords[level - 1],
                step.raised && step.level == level ? static_cast<double>(1ull << step.bit) : 0.0);
        break;
    }
    case FaultScenario::GnssGap:
        Put(group10, "FDIR Level 1 Status", static_cast<double>((1u << 7) | (1u << 10)));
        break;
    case FaultScenario::None:
        break;
    }
}

bool ParsePortFault(const QString& fault, SimOptions& options, QString* error)
{
    const QString name = fault.section('=', 0, 0);
    const bool hasValue = fault.contains('=');
    if (!hasValue && (name == "refuse-data" || name == "media-write-error")) {
        (name == "refuse-data" ? options.refuseData : options.mediaWriteError) = true;
        return true;
    }
    double* figure = name == "drop-data-after"    ? &options.dropDataAfter
                     : name == "stall-data"       ? &options.stallData
                     : name == "media-full-after" ? &options.mediaFullAfterKBytes
                                                  : nullptr;
    if (!figure || !hasValue)
        return false;
    bool ok = false;
    const double value = fault.section('=', 1).toDouble(&ok);
    // A bad value still returns true, because the name was recognised; the option keeps its old
    // value. NaN fails both comparisons.
    if (!ok || !(value >= 0 && value <= 1e9))
        *error = QStringLiteral("zelsim: --fault %1 takes %2")
                     .arg(name, name == "media-full-after" ? "KBytes" : "seconds");
    else
        *figure = value;
    return true;
}
