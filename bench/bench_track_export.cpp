// Speed of zeldump's track export on a navigation log held in memory: Group 1
// at 200 Hz along a moving track among the other groups of a recorded log,
// scanned, decoded and written as KML or GPX into a null sink. Figures are
// MB/s of log read and Group 1 records (points) per second; see
// docs/PERFORMANCE.md.
#include "dump_writers.h"
#include "navigation_groups.h"
#include "track_export.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kLogSize = size_t{64} << 20;

void Append(Bytes& log, CIcd_base& record)
{
    record.Set_checksum();
    const unsigned char* data = record.Get_data_pointer();
    log.insert(log.end(), data, data + record.Get_size());
}

// Groups 1 and 4 at 200 Hz, groups 2 and 10 once a second; Group 1 drives
// a circle of about 2 km at 20 m/s with GPS time tags.
const Bytes& NavigationLog()
{
    static const Bytes log = [] {
        Bytes bytes;
        bytes.reserve(kLogSize + 4096);
        std::mt19937 random(2024);
        CGroup1 navigation;
        CGroup4 imu;
        CGroup2 metrics;
        CGroup10 status;
        for (long epoch = 0; bytes.size() < kLogSize; ++epoch) {
            const double time = 345600 + 0.005 * static_cast<double>(epoch);
            const double angle = 0.01 * 0.005 * static_cast<double>(epoch);
            navigation.Time_1.Set(time);
            navigation.Time_1_type.Set(1);
            navigation.Position.Latitude.Set(45.5 + 0.018 * std::sin(angle));
            navigation.Position.Longitude.Set(-73.5 + 0.025 * std::cos(angle));
            navigation.Position.Altitude.Set(35 + 0.001 * static_cast<double>(random() % 1000));
            navigation.Speed.Set(20.0f);
            navigation.Track_angle.Set(static_cast<float>(std::fmod(angle * 57.29578, 360.0)));
            navigation.Attitude.Heading.Set(std::fmod(angle * 57.29578 + 0.5, 360.0));
            Append(bytes, navigation);
            imu.Time_1.Set(time);
            Append(bytes, imu);
            if (epoch % 200 == 0) {
                metrics.Time_1.Set(time);
                Append(bytes, metrics);
                status.Time_1.Set(time);
                Append(bytes, status);
            }
        }
        return bytes;
    }();
    return log;
}

void Export(benchmark::State& state, zeldump::TrackFormat format)
{
    const Bytes& log = NavigationLog();
    zeldump::TrackOptions options;
    options.week = 2345;
    unsigned long long points = 0;
    for (auto _ : state) {
        size_t written = 0;
        zeldump::Output output([&](std::string_view text) {
            written += text.size();
            return true;
        });
        zeldump::TrackSink sink(format, options, output);
        zeldump::StreamScanner scanner;
        zeldump::MemorySource source(log);
        scanner.Scan(source, sink);
        sink.Finish();
        points = sink.Points();
        state.counters["output_MB"] = static_cast<double>(written) / 1e6;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(log.size()));
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(points) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_ExportKml(benchmark::State& state)
{
    Export(state, zeldump::TrackFormat::Kml);
}

void BM_ExportGpx(benchmark::State& state)
{
    Export(state, zeldump::TrackFormat::Gpx);
}

} // namespace

BENCHMARK(BM_ExportKml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGpx)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
