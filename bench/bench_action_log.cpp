// The record of sensitive actions: what one row adds to the action that writes it (the
// append, its lock and its hash), and checking the whole chain of a busy venue's three years
// (about 100 rows a day).
#include "BenchDb.h"

#include "app/Clock.h"
#include "app/LogAction.h"
#include "db/ActionLog.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

const actionlog::Entry voided{.action = actionlog::act::billVoided,
                              .bill = QStringLiteral("KD202612200001"),
                              .before = 128.5,
                              .after = 0.0,
                              .detail = QStringLiteral("结帐单号 ZD202612200001，手牌 101")};

void fill(Connection& c, const Clock& clock, int rows) {
    Transaction t(c);
    for (int i = 0; i < rows; ++i)
        logAction(c, {clock, QStringLiteral("收银台"), QStringLiteral("超级用户")}, voided);
    t.commit();
}

void BM_AppendOneRow(benchmark::State& state) {
    auto c = bench::openBenchDatabase(0);
    ManualClock clock(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    for (auto _ : state) fill(*c, clock, 1);
}

void BM_VerifyChain(benchmark::State& state) {
    auto c = bench::openBenchDatabase(0);
    ManualClock clock(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    c->run(QStringLiteral("DELETE FROM [_操作日志]"));
    fill(*c, clock, int(state.range(0)));
    for (auto _ : state) {
        const actionlog::ChainCheck check = actionlog::verifyChain(*c);
        if (!check.intact() || check.rows != state.range(0)) {
            state.SkipWithError("chain broken");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_AppendOneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerifyChain)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
