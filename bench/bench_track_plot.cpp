// The position plot's track at 200 records a second: what a record costs
// the track (an append to the ring with its bounds), and what the 250 ms
// timer costs when it hands the chart a copy decimated to its pixels, with
// one hour of track (720,000 points) behind it. The memory of a track is
// reported as counters: bytes per point, and what the window's track holds
// after 24 hours of driving (bounded by its limit). docs/PERFORMANCE.md has
// the figures.
#include "track_plot.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr size_t kHour = 200 * 3600;
constexpr size_t kWindowLimit = 28800; // the position plot's track limit

// The simulator's drive: a circle of 150 m at about 15 m/s, a point every 5 ms.
TrackPoint Point(size_t i)
{
    const double t = static_cast<double>(i) * 0.005;
    const double theta = 15.0 * t / 150.0;
    TrackPoint p;
    p.north = static_cast<float>(150 * std::sin(theta));
    p.east = static_cast<float>(150 * (1 - std::cos(theta)));
    p.latitude = 45 + p.north / 111132.0;
    p.longitude = -75 + p.east / 78847.0;
    return p;
}

void BM_TrackAppend(benchmark::State& state)
{
    TTrack track(kWindowLimit);
    size_t i = 0;
    for (auto _ : state)
        track.Add(Point(i++));
    state.SetItemsProcessed(static_cast<int64_t>(i));
}
BENCHMARK(BM_TrackAppend);

// One timer tick: 50 new points (250 ms at 200 Hz), then the chart gets the
// decimated track, the view showing the whole drive and staying: the ticks
// bring the last decimation up to date.
void BM_ChartUpdatePerTick(benchmark::State& state)
{
    const size_t points = static_cast<size_t>(state.range(0));
    TTrack track(points);
    size_t i = 0;
    for (; i < points; ++i)
        track.Add(Point(i));
    TTrackChart chart;
    chart.resize(600, 500);
    chart.show();
    QApplication::processEvents();
    const AxisRange x{-10, 310};
    const AxisRange y{-160, 160};
    for (auto _ : state) {
        for (int k = 0; k < 50; ++k)
            track.Add(Point(i++));
        chart.Show(track, TrackUnits::Metres, x, y, 0.5);
    }
    state.counters["points_drawn"] = chart.PointsShown();
    state.counters["track_points"] = static_cast<double>(track.Size());
}
BENCHMARK(BM_ChartUpdatePerTick)->Arg(kWindowLimit)->Arg(kHour)->Unit(benchmark::kMillisecond);

// The same while the view moves every tick (panning, following): every tick
// decimates the whole track again.
void BM_ChartUpdateViewMoving(benchmark::State& state)
{
    const size_t points = static_cast<size_t>(state.range(0));
    TTrack track(points);
    size_t i = 0;
    for (; i < points; ++i)
        track.Add(Point(i));
    TTrackChart chart;
    chart.resize(600, 500);
    chart.show();
    QApplication::processEvents();
    double shift = 0;
    for (auto _ : state) {
        for (int k = 0; k < 50; ++k)
            track.Add(Point(i++));
        shift += 0.5;
        chart.Show(track, TrackUnits::Metres, {-10 + shift, 310 + shift}, {-160, 160}, 0.5);
    }
    state.counters["points_drawn"] = chart.PointsShown();
}
BENCHMARK(BM_ChartUpdateViewMoving)->Arg(kWindowLimit)->Arg(kHour)->Unit(benchmark::kMillisecond);

// Memory: one hour in a ring of its own size, and the window's track after
// 24 hours (17,280,000 records) of driving.
void BM_TrackMemory(benchmark::State& state)
{
    for (auto _ : state) {
        TTrack hour(kHour);
        for (size_t i = 0; i < kHour; ++i)
            hour.Add(Point(i));
        TTrack window(kWindowLimit);
        for (size_t i = 0; i < 24 * kHour; ++i)
            window.Add(Point(i));
        state.counters["hour_MB"] = static_cast<double>(hour.MemoryBytes()) / 1e6;
        state.counters["bytes_per_point"] =
            static_cast<double>(hour.MemoryBytes()) / static_cast<double>(hour.Size());
        state.counters["window_24h_MB"] = static_cast<double>(window.MemoryBytes()) / 1e6;
    }
}
BENCHMARK(BM_TrackMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
