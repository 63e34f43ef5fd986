// What filling a group by its profile costs the simulator: every profiled
// group made once per iteration, as a unit outputting them all does each
// second, and group 4 alone, which may go out at 200 Hz. docs/PERFORMANCE.md
// has the figures.
#include "catalogue.h"
#include "group_profiles.h"
#include "icd_base.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

ProfileContext Context(double t)
{
    ProfileContext c;
    c.time = t;
    c.unixSeconds = 1.8e9 + t;
    c.utcSeconds = 43200 + t;
    c.latitude = 45.42;
    c.longitude = -75.69;
    c.speed = 15;
    c.satellites = 10;
    c.commands = [](int, bool, bool) { return 3; };
    return c;
}

void FillGroups(benchmark::State& state, const std::vector<int>& numbers)
{
    std::vector<std::unique_ptr<CIcd_base>> records;
    for (int number : numbers)
        records.push_back(
            FindCatalogueEntry(true, static_cast<unsigned short>(number))->make(nullptr, 0));
    ProfileFiller filler;
    double t = 0;
    for (auto _ : state) {
        const ProfileContext context = Context(t += 1);
        for (auto& record : records)
            filler.Fill(*record, context);
        benchmark::ClobberMemory();
    }
    state.counters["records"] = static_cast<double>(records.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * records.size()));
}

void EveryProfiledGroup(benchmark::State& state)
{
    std::vector<int> numbers;
    for (const GroupProfile& profile : GroupProfiles())
        numbers.push_back(profile.number);
    FillGroups(state, numbers);
}

void ImuData(benchmark::State& state)
{
    FillGroups(state, {4});
}

BENCHMARK(EveryProfiledGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(ImuData)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
