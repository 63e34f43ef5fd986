// The configuration tool's reading of a large "config_options.txt": one model
// whose IMU list holds every code of a "$NAMES" block as long as the file
// allows (a 1 MiB file at the largest size), read as the tool reads it and
// every list item given its display name. docs/PERFORMANCE.md has the figures.
#include "config_tool/config_edit.h"
#include "config_tool/parser.h"

#include <benchmark/benchmark.h>

namespace {

QString OptionsFile(int codes)
{
    QString list;
    QString names;
    for (int i = 0; i < codes; ++i) {
        const QString code = QString::number(100000 + i * 7);
        list += (i ? QStringLiteral(", ") : QString()) + code;
        names += code + QStringLiteral("   IMU type ") + code + QStringLiteral("\r\n");
    }
    return QStringLiteral("# Options\r\n$MODEL   ZEL-BIG\r\n   $IMU   ") + list +
           QStringLiteral("\r\n   $PRI_GPS   3\r\n   $OPTIONS\r\n      1, RTK 1\r\n      0\r\n"
                          "$CORE_PROCS\r\n   nav_core   /hxt/bin/nav_core\r\n$NAMES\r\n$IMU\r\n") +
           names;
}

void ReadAndName(benchmark::State& state)
{
    const QString file = OptionsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList lines = Parser::SplitLines(file);
        Parser::StripComments(lines);
        Parser::Entries sections = Parser::MakeEntries(
            {QStringLiteral("$MODEL"), QStringLiteral("$CORE_PROCS"), QStringLiteral("$NAMES")});
        Parser::ResolveSections(Parser::JoinLines(lines), sections);
        Parser::Entries models;
        Parser::SplitBlocks(models, Parser::ValueOf(sections, QStringLiteral("$MODEL")),
                            QStringLiteral("$MODEL"));
        QStringList imu = ConfigEdit::CommaList(models.front().value, QStringLiteral("$IMU"));
        Parser::ApplyNames(imu, Parser::ValueOf(sections, QStringLiteral("$NAMES")),
                           QStringLiteral("$IMU"));
        benchmark::DoNotOptimize(imu);
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
}

// 30,000 codes make a file of just under 1 MiB.
BENCHMARK(ReadAndName)->Arg(1000)->Arg(4000)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
