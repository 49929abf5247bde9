// A backup of the live database against a plain copy of the same file, in the same run: the
// backup reads one consistent state through the engine, checks the copy and flushes it to the
// disk, so it should cost at most about twice the copy. A second baseline flushes its copy
// too. While the backup runs another connection commits small transactions in a loop, as the
// other stations do: the longest of those commits shows that the backup never holds them up
// for more than a moment. LANXI_BENCH_DAYS sets the history (default three years).
#include "BenchDb.h"

#include "db/Query.h"
#include "db/Schema.h"
#include "maintenance/SqliteFile.h"
#include "maintenance/databackupLogic.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

using namespace lanxi;

namespace {

int days() {
    const int d = qEnvironmentVariableIntValue("LANXI_BENCH_DAYS");
    return d > 0 ? d : 3 * 365;
}

std::unique_ptr<Connection> sqliteDatabase(benchmark::State& state) {
    auto c = bench::openBenchDatabase(days());
    if (c->engine() != Engine::SQLite) {
        state.SkipWithError("the file copy baseline is for the embedded database");
        return nullptr;
    }
    return c;
}

// Another station committing a small transaction every few milliseconds while it lives.
class Station {
public:
    explicit Station(Connection& c) : m_c(c) {
        m_c.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [_bench_station] ([n] INTEGER)"));
        m_thread = std::thread([this] {
            Connection other(m_c.settings());
            other.open();
            QElapsedTimer t;
            while (!m_stop) {
                t.start();
                other.begin();
                other.run(QStringLiteral("INSERT INTO [_bench_station] ([n]) VALUES (1)"));
                other.commit();
                m_longest = std::max<qint64>(m_longest, t.nsecsElapsed() / 1000);
                ++m_commits;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~Station() {
        m_stop = true;
        m_thread.join();
        m_c.run(QStringLiteral("DROP TABLE [_bench_station]"));
    }
    void report(benchmark::State& state) const {
        state.counters["commits"] = m_commits.load();
        state.counters["longest_commit_ms"] = double(m_longest.load()) / 1000.0;
    }

private:
    Connection& m_c;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_longest{0};
    std::atomic<int> m_commits{0};
};

void BM_Backup(benchmark::State& state) {
    auto c = sqliteDatabase(state);
    if (!c) return;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zy.qvb"));
    Station station(*c);
    for (auto _ : state) maintenance::writeBackup(*c, file);
    station.report(state);
    state.counters["MB"] = double(QFile(file).size()) / (1024.0 * 1024.0);
}

// The backup's parts: the engine's copy on its own (the file it replaces is removed untimed),
// and the check of a finished copy.
void BM_EngineCopy(benchmark::State& state) {
    auto c = sqliteDatabase(state);
    if (!c) return;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zy.qvb.part"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        maintenance::copyDatabaseFile(c->settings().sqlitePath, file);
    }
}

void BM_CheckCopy(benchmark::State& state) {
    auto c = sqliteDatabase(state);
    if (!c) return;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zy.qvb.part"));
    maintenance::copyDatabaseFile(c->settings().sqlitePath, file);
    for (auto _ : state) {
        if (!maintenance::checkCopy(file, schema::latestVersion()).ok) {
            state.SkipWithError("the copy failed its check");
            break;
        }
    }
}

void fileCopy(benchmark::State& state, bool flush) {
    auto c = sqliteDatabase(state);
    if (!c) return;
    const QString source = c->settings().sqlitePath;
    c->run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.qvd"));
    // The flushed copy runs beside the same station as the backup, for its commit times.
    std::optional<Station> station;
    if (flush) station.emplace(*c);
    for (auto _ : state) {
        QFile::remove(file);
        QFile::copy(source, file);
        if (flush) maintenance::syncFile(file);
    }
    if (station) station->report(state);
}

void BM_FileCopy(benchmark::State& state) {
    fileCopy(state, false);
}

void BM_FileCopyFlushed(benchmark::State& state) {
    fileCopy(state, true);
}

}  // namespace

BENCHMARK(BM_FileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileCopyFlushed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
