// What a record costs the viewer before it is painted: a group read into the
// group registry and checked (as the display-port receiver does), then
// dispatched through the window list to every window of the program, all
// created: the main window with the vehicle summary, the start-up windows
// and every other registered window. Once with every window hidden, once
// with every window shown (offscreen); and with a frame every 10 records,
// as at 200 records a second and 20 frames a second, so that the time per
// record includes its share of setting the texts (the drawing itself waits
// for the event loop, which the CPU-share script bench/viewer-cpu takes in).
// BM_DispatchGnss: the same second with the receivers' records added (what
// zelsim sends with the GNSS windows open), only the main window and the
// two GNSS windows shown; `drawn` lets Qt draw each frame into the
// offscreen windows, so the time per record includes the drawing (all of
// it but the copy to the screen).
// Reported as time per record; docs/PERFORMANCE.md has the figures.
#include "form_zel_base.h"
#include "gps_aux_data.h"
#include "gps_data.h"
#include "navigation_groups.h"
#include "status_groups.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"
#include "window_names.h"
#include "window_registry.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

template <class Group> Bytes Image(Group& group)
{
    group.Set_checksum();
    const unsigned char* data = group.Get_data_pointer();
    return Bytes(data, data + group.Get_size());
}

// One second of what zelsim sends at 200 Hz: group 1 every 5 ms with a
// moving vehicle, the other groups the summary shows once a second.
std::vector<Bytes> OneSecond()
{
    std::vector<Bytes> records;
    for (int i = 0; i < 200; ++i) {
        CGroup1 g;
        const double t = i * 0.005;
        g.Time_1.Set(45296.0 + t);
        g.Position.Latitude.Set(45.5 + t * 1e-4);
        g.Position.Longitude.Set(-75.25 + t * 1e-4);
        g.Position.Altitude.Set(70.0 + t);
        g.Velocity.North.Set(static_cast<float>(10.0 + t));
        g.Velocity.East.Set(static_cast<float>(5.0 - t));
        g.Velocity.Down.Set(static_cast<float>(0.01 * i));
        g.Attitude.Roll.Set(0.5 + t);
        g.Attitude.Pitch.Set(-0.25 - t);
        g.Attitude.Heading.Set(120.0 + 10 * t);
        g.Track_angle.Set(static_cast<float>(121.0 + 10 * t));
        g.Speed.Set(static_cast<float>(11.2 + t));
        g.Angular_rate.Longitudinal.Set(static_cast<float>(0.1 * t));
        g.Angular_rate.Transverse.Set(static_cast<float>(-0.1 * t));
        g.Angular_rate.Down.Set(static_cast<float>(0.2 * t));
        g.Angular_accel.Longitudinal.Set(static_cast<float>(0.3 * t));
        g.Angular_accel.Transverse.Set(static_cast<float>(-0.3 * t));
        g.Angular_accel.Down.Set(static_cast<float>(-9.8 + t));
        records.push_back(Image(g));
    }
    CGroup2 rms;
    rms.RMS_position.North.Set(0.35f);
    records.push_back(Image(rms));
    CGroup4 imu;
    imu.IMU_type.Set(17);
    records.push_back(Image(imu));
    CGroup5 event1;
    event1.Event_pulse_number.Set(12);
    records.push_back(Image(event1));
    CGroup7 pps;
    pps.PPS_pulse_number.Set(1234);
    records.push_back(Image(pps));
    CGroup8 disk;
    disk.Disk_kbytes_total.Set(4000000);
    disk.Disk_kbytes_remaining.Set(3000000);
    records.push_back(Image(disk));
    CGroup10 status;
    status.General_status_A.Set(1u << 7);
    status.General_status_B.Set(0xF);
    records.push_back(Image(status));
    return records;
}

// A receiver's record once a second: twelve satellites of three
// constellations (GPS, GLONASS, SBAS) and a 3-D solution.
template <class Receiver> Bytes ReceiverImage(unsigned seconds)
{
    Receiver receiver;
    constexpr unsigned kPrns[] = {2, 5, 7, 9, 12, 15, 17, 20, 55, 60, 66, 122};
    receiver.Set_counts(std::size(kPrns));
    receiver.GPS_mode.Set(2);
    for (int i = 0; i < static_cast<int>(std::size(kPrns)); ++i) {
        CSv_record& sv = receiver.SV_record.Get_item(i);
        sv.SV_PRN_number.Set(static_cast<unsigned short>(kPrns[i]));
        sv.SV_status.Set(5);
        sv.SV_azimuth.Set(static_cast<float>(i * 30 + seconds));
        sv.SV_elevation.Set(static_cast<float>(10 + i * 6));
        sv.SV_L1_signal_noise_ratio.Set(static_cast<float>(40 + i % 7));
        sv.SV_L2_signal_noise_ratio.Set(static_cast<float>(35 + i % 5));
    }
    receiver.HDOP.Set(0.9f);
    receiver.VDOP.Set(1.4f);
    return Image(receiver);
}

// The program's windows, every one created.
struct Viewer {
    Viewer()
    {
        RegisterViewerWindows(registry);
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop();
        for (const WindowEntry& entry : registry.Entries())
            if (!context.windows.Find(entry.name))
                CreateRegisteredWindow(entry, context);
    }
    ~Viewer()
    {
        main.reset();
        context.windows.DestroyAll();
    }

    void Show(bool shown)
    {
        for (TFormZelBase* window : context.windows.Windows())
            window->setVisible(shown);
        QApplication::processEvents();
    }
    // The main window and the named windows shown, every other one hidden.
    void ShowOnly(std::initializer_list<const char*> names)
    {
        for (TFormZelBase* window : context.windows.Windows()) {
            bool shown = window == main.get();
            for (const char* name : names)
                shown = shown || window->objectName() == QLatin1String(name);
            window->setVisible(shown);
        }
        QApplication::processEvents();
    }

    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
};

// Feeds the records round and round, a frame every recordsPerFrame records
// (0: none); returns the label's frame part.
std::string DispatchLoop(benchmark::State& state, Viewer& viewer, const std::vector<Bytes>& records,
                         int recordsPerFrame, bool drawn = false)
{
    CGroup_buffer& groups = viewer.context.groups;
    size_t next = 0;
    int sinceFrame = 0;
    for (auto _ : state) {
        const Bytes& record = records[next];
        next = next + 1 < records.size() ? next + 1 : 0;
        CByte_stream stream(record.data(), record.size());
        stream >> groups;
        benchmark::DoNotOptimize(groups.Check());
        viewer.context.windows.GroupReceived();
        if (recordsPerFrame > 0 && ++sinceFrame == recordsPerFrame) {
            sinceFrame = 0;
            viewer.context.windows.PaintFrame();
            if (drawn)
                QApplication::processEvents(); // Qt draws what the frame changed
        }
    }
    state.SetItemsProcessed(state.iterations());
    return recordsPerFrame ? ", a frame every " + std::to_string(recordsPerFrame) + " records"
                           : ", no frames";
}

void BM_Dispatch(benchmark::State& state)
{
    Viewer viewer;
    viewer.Show(state.range(0) != 0);
    const std::vector<Bytes> records = OneSecond();
    const std::string frames =
        DispatchLoop(state, viewer, records, static_cast<int>(state.range(1)));
    state.SetLabel(std::to_string(viewer.context.windows.Windows().size()) + " windows " +
                   (state.range(0) ? "shown" : "hidden") + frames);
}
BENCHMARK(BM_Dispatch)->ArgsProduct({{0, 1}, {0, 10}})->ArgNames({"shown", "frame"});

void BM_DispatchGnss(benchmark::State& state)
{
    Viewer viewer;
    viewer.ShowOnly({kFormGpsData, kFormGpsAndNavData});
    std::vector<Bytes> records = OneSecond();
    records.push_back(ReceiverImage<CGroup3>(0));
    records.push_back(ReceiverImage<CGroup11>(1));
    records.push_back(ReceiverImage<CGroup12>(2));
    records.push_back(ReceiverImage<CGroup13>(3));
    const bool drawn = state.range(1) != 0;
    const std::string frames =
        DispatchLoop(state, viewer, records, static_cast<int>(state.range(0)), drawn);
    state.SetLabel("main and GNSS windows shown" + frames + (drawn ? ", drawn" : ""));
}
BENCHMARK(BM_DispatchGnss)
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->ArgNames({"frame", "drawn"});

} // namespace
