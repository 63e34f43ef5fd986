// File > Replay Log... as fast as possible: a 200 Hz log (Group 1 every
// 5 ms, status and settings echoes once a second) replayed through the
// display-port path into the main window and the start-up windows, those
// that show themselves shown (offscreen), frames painted by the window
// list's own timer as in the program. The index is built in the background
// meanwhile, as when a log is opened. Reported as the log's seconds played
// per second (x real time; the goal is 100 or more) and records a second.
#include "drive_log.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer/main/replay_session.h"
#include "viewer/main/viewer_windows.h"
#include "viewer_context.h"
#include "window_catalogue.h"
#include "window_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ReplayAsFastAsPossible(benchmark::State& state)
{
    QTemporaryDir folder;
    const DriveLog drive{.seconds = static_cast<double>(state.range(0)), .rate = 200};
    const QString path = folder.filePath("drive.log");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(drive.Bytes()) < 0) {
            state.SkipWithError("cannot write the log");
            return;
        }
    }

    ViewerContext context;
    WindowRegistry registry;
    RegisterViewerWindows(registry);
    auto main = std::make_unique<TFormZelVy>(context, registry);
    main->CreateStartupWindows();
    main->Timer1->stop();
    main->show();
    for (const char* name : kStartupWindows)
        if (const CatalogueWindow* window = FindCatalogueWindow(name);
            window && window->show == WindowShow::View)
            main->OpenWindow(QLatin1String(name));
    QApplication::processEvents();

    double played = 0;
    quint64 records = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!main->StartReplay(path)) {
            state.SkipWithError("cannot replay the log");
            break;
        }
        ReplaySession& replay = *main->Replay();
        replay.SetSpeed(0);
        while (!replay.AtEnd())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        played += replay.EndTime() - replay.StartTime();
        records += replay.RecordsPlayed();
        main->CloseReplay();
    }
    state.counters["x_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(context.windows.Windows().size()) + " windows, a " +
                   std::to_string(state.range(0)) + " s log at 200 Hz");
    main.reset();
    context.windows.DestroyAll();
}
BENCHMARK(BM_ReplayAsFastAsPossible)
    ->Arg(60)
    ->ArgName("seconds")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
