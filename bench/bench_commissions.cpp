// The commission query: a month's totals per technician on three years of a busy venue, next
// to the same aggregate statement run raw.
#include "BenchDb.h"
#include "app/Context.h"
#include "db/Query.h"
#include "technicians/fwstccxLogic.h"

#include <benchmark/benchmark.h>

using namespace lanxi;
using namespace lanxi::technicians;

namespace {

// The last full month the generated venue holds.
const Period kMonth = Period::ofDays(QDate(2026, 11, 1), QDate(2026, 11, 30));

void BM_CommissionTotals_Month_Raw(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    qint64 groups = 0;
    for (auto _ : state) {
        Query q(*c, commissionTotalsStatement());
        kMonth.bindTo(q).exec();
        groups = 0;
        while (q.next()) ++groups;
    }
    state.counters["groups"] = double(groups);
}

void BM_CommissionTotals_Month(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    qint64 cents = 0, technicians = 0;
    for (auto _ : state) {
        const QVector<CommissionTotal> totals = commissionTotals(*c, kMonth);
        technicians = totals.size();
        cents = 0;
        for (const CommissionTotal& t : totals) cents += t.cents.count();
        benchmark::DoNotOptimize(cents);
    }
    state.counters["technicians"] = double(technicians);
    state.counters["yuan"] = double(cents) / 100.0;
}

// The whole three years: the program's totals, against the same sums taken in one SQL
// aggregate (each entry rounded to cents in the engine, summed per technician).
const Period kThreeYears = Period::ofDays(QDate(2023, 12, 1), QDate(2026, 12, 31));

void BM_CommissionTotals_ThreeYears_SqlSums(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    double yuan = 0;
    for (auto _ : state) {
        Query q(*c, QStringLiteral(
                        "SELECT [技师编号], max([技师姓名]), sum(round(CASE WHEN [提成类别]=1 "
                        "THEN [数量]*[提成比例] ELSE [消费金额]*[数量]*[打折比例]*[提成比例] END"
                        "*100)) AS [分] FROM [员工提成] WHERE [服务时间]>=:begintime AND "
                        "[服务时间]<:endtime GROUP BY [技师编号] ORDER BY [技师编号]"));
        kThreeYears.bindTo(q).exec();
        yuan = 0;
        while (q.next()) yuan += q.decimal(QStringLiteral("分")) / 100;
    }
    state.counters["yuan"] = yuan;
}

void BM_CommissionTotals_ThreeYears(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    qint64 cents = 0;
    for (auto _ : state) {
        cents = 0;
        for (const CommissionTotal& t : commissionTotals(*c, kThreeYears)) cents += t.cents.count();
        benchmark::DoNotOptimize(cents);
    }
    state.counters["yuan"] = double(cents) / 100.0;
}

}  // namespace

BENCHMARK(BM_CommissionTotals_ThreeYears_SqlSums)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CommissionTotals_ThreeYears)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CommissionTotals_Month_Raw)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CommissionTotals_Month)->Unit(benchmark::kMillisecond)->Iterations(30);
