// A backup of the live database against a plain copy of the same file, in the same run: the
// backup reads one consistent state through the engine and checks the copy, so it should cost
// at most about twice the copy. LANXI_BENCH_DAYS sets the history (default three years).
#include "BenchDb.h"

#include "maintenance/databackupLogic.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

using namespace lanxi;

namespace {

int days() {
    const int d = qEnvironmentVariableIntValue("LANXI_BENCH_DAYS");
    return d > 0 ? d : 3 * 365;
}

void BM_Backup(benchmark::State& state) {
    auto c = bench::openBenchDatabase(days());
    if (c->engine() != Engine::SQLite) {
        state.SkipWithError("the file copy baseline is for the embedded database");
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zy.qvb"));
    for (auto _ : state) maintenance::writeBackup(*c, file);
    state.counters["MB"] = double(QFile(file).size()) / (1024.0 * 1024.0);
}

void BM_FileCopy(benchmark::State& state) {
    auto c = bench::openBenchDatabase(days());
    if (c->engine() != Engine::SQLite) {
        state.SkipWithError("the file copy baseline is for the embedded database");
        return;
    }
    const QString source = c->settings().sqlitePath;
    c->run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.qvd"));
    for (auto _ : state) {
        QFile::remove(file);
        QFile::copy(source, file);
    }
}

}  // namespace

BENCHMARK(BM_FileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);
