// Opening every named dataset of the data module, on a new database and on three years of a
// busy venue.
#include "BenchDb.h"
#include "app/kavoDM.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

// Measures full passes over the data module: each dataset that has a statement gets its
// parameters, is opened and has its records counted, then all are closed together. One map of
// sample values, built on first use, serves every dataset, since openAll() picks from it by name.
const QVariantMap& params() {
    static const QVariantMap p = {
        {QStringLiteral("czry"), QStringLiteral("超级用户")},
        {QStringLiteral("gnmc"), QStringLiteral("顾客开单")},
        {QStringLiteral("xmmc"), QStringLiteral("小型包间")},
        {QStringLiteral("xmxz"), QStringLiteral("包间")},
        {QStringLiteral("zdh"), QStringLiteral("KD202612190001")},
        {QStringLiteral("sph"), QStringLiteral("101")},
        {QStringLiteral("xmbm"), QStringLiteral("001")},
        {QStringLiteral("xmlb"), QStringLiteral("足疗服务")},
        {QStringLiteral("hydj"), QStringLiteral("普通会员")},
        {QStringLiteral("hybh"), QStringLiteral("M00001")},
        {QStringLiteral("bcsj1"), QStringLiteral("12:00:00")},
        {QStringLiteral("bcsj2"), QStringLiteral("12:00:00")},
        {QStringLiteral("bcsj3"), QStringLiteral("12:00:00")},
        {QStringLiteral("bcsj4"), QStringLiteral("12:00:00")},
        {QStringLiteral("famc"), QStringLiteral("x")},
        {QStringLiteral("xfje"), 100.0},
        {QStringLiteral("begintime"), QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {QStringLiteral("endtime"), QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59))},
        {QStringLiteral("jsbh"), QStringLiteral("01")},
        {QStringLiteral("xfxm"), QStringLiteral("足疗")},
        {QStringLiteral("jsrq"), QDate(2026, 12, 19)},
        {QStringLiteral("sksj"), QDateTime(QDate(2026, 12, 19), QTime(8, 0))}};
    return p;
}

void openAll(benchmark::State& state, int days) {
    auto c = bench::openBenchDatabase(days);
    TkavoDMForm dm(*c);
    qint64 rows = 0;
    for (auto _ : state) {
        // Reset in each round, so the counter reports the rows of one pass and not the sum over
        // all rounds.
        rows = 0;
        for (Dataset* ds : dm.namedDatasets()) {
            if (ds->sql().isEmpty()) continue;
            // Sets just the values whose name follows a colon in the statement: one with
            // :begintime and :endtime gets those two and not, say, the bill number. A dataset that
            // brings in a new parameter name needs an entry in params() too, or it gets no value
            // here.
            for (auto it = params().cbegin(); it != params().cend(); ++it)
                if (ds->sql().contains(QLatin1Char(':') + it.key()))
                    ds->setParam(it.key(), it.value());
            ds->open();
            rows += ds->recordCount();
        }
        // Closing belongs to the timed round and lets the next one open the datasets anew.
        dm.closeAll();
    }
    state.counters["rows"] = double(rows);
}

void BM_OpenNamedDatasets_Empty(benchmark::State& state) {
    openAll(state, 0);
}
void BM_OpenNamedDatasets_ThreeYears(benchmark::State& state) {
    openAll(state, 3 * 365);
}

}  // namespace

BENCHMARK(BM_OpenNamedDatasets_Empty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNamedDatasets_ThreeYears)->Unit(benchmark::kMillisecond)->Iterations(3);
