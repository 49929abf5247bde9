// The business reports on a generated venue: each report against the same aggregate statement
// run raw in the same process (the ratio is what counts), and what opening the report windows
// costs. LANXI_BENCH_DAYS sets the history (default 365 days).
#include "ReportVenue.h"
#include "db/Query.h"
#include "reports/QueryLists.h"
#include "reports/spxftjLogic.h"
#include "reports/symxcxLogic.h"
#include "reports/yybbLogic.h"

#include <benchmark/benchmark.h>
#include <QSqlRecord>

using namespace lanxi;

namespace {

// The last full month before the generated history ends, and the month so far.
const QDate monthFirst(2026, 11, 1), monthLast(2026, 11, 30);
const QDate today = bench::reportToday;

bench::ReportVenue& venue() {
    return bench::reportVenue();
}

// Runs a statement and reads every value of every row, as a plain client would.
qint64 raw(const QString& sql, const QVariantMap& params) {
    Query q(*venue().c, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    qint64 n = 0;
    const int columns = q.raw().record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q.value(i));
        ++n;
    }
    return n;
}

const Period month = Period::ofDays(monthFirst, monthLast);
const QVariantMap monthParams = {{QStringLiteral("begintime"), month.from},
                                 {QStringLiteral("endtime"), month.until}};

void BM_MonthReport(benchmark::State& state) {
    TyybbLogic logic(venue().ctx);
    for (auto _ : state) logic.queryMonth(monthFirst, monthLast, BillChoice::All);
    state.counters["rows"] = venue().dm.ADODS_yyybb.recordCount();
}
void BM_MonthReport_RawAggregate(benchmark::State& state) {
    qint64 n = 0;
    for (auto _ : state) n = raw(monthSql(false), monthParams);
    state.counters["rows"] = double(n);
}

// The same grouped statement with a column per active payment way beyond the four, as the
// report runs it (the venue's payments are in the four columns only).
void BM_MonthReport_RawAggregateWithWays(benchmark::State& state) {
    const QStringList ways = activeWays(*venue().c);
    QVariantMap p = monthParams;
    p.insert(QStringLiteral("waybegin"), month.from);
    p.insert(QStringLiteral("wayend"), month.until);
    for (int i = 0; i < ways.size(); ++i) p.insert(QStringLiteral("way%1").arg(i), ways[i]);
    qint64 n = 0;
    for (auto _ : state) n = raw(monthSql(false, int(ways.size())), p);
    state.counters["rows"] = double(n);
    state.counters["ways"] = double(ways.size());
}

void BM_GoodsSummaryMonth(benchmark::State& state) {
    TspxftjLogic logic(venue().ctx);
    for (auto _ : state) logic.summarize(month, QString());
    state.counters["rows"] = venue().dm.ADODS_spxfhz.recordCount();
}
void BM_GoodsSummaryMonth_RawAggregate(benchmark::State& state) {
    qint64 n = 0;
    for (auto _ : state) n = raw(goodsSummarySql(false), monthParams);
    state.counters["rows"] = double(n);
}

// One cashier's month: the first page of the bills listed and the totals (what the window
// reads), and the same with the whole list read (what a print or an export reads).
const QString cashierList = QStringLiteral(
    "SELECT * FROM [结帐单] WHERE [收款时间]>=:begintime AND [收款时间]<:endtime AND "
    "[收款人]=:skr ORDER BY [收款时间] DESC, [_seq] DESC");
QVariantMap cashierParams() {
    QVariantMap p = monthParams;
    p.insert(QStringLiteral("skr"), QStringLiteral("超级用户"));
    return p;
}
void BM_CashierTakingsMonth(benchmark::State& state) {
    TsymxcxLogic logic(venue().ctx);
    for (auto _ : state) logic.query(month, QStringLiteral("超级用户"), allPaymentWays);
    state.counters["rows"] = venue().dm.ADODS_jzd.recordCount();
}
void BM_CashierTakingsMonth_RawStatements(benchmark::State& state) {
    const QVariantMap p = cashierParams();
    qint64 n = 0;
    for (auto _ : state)
        n = raw(cashierList + QStringLiteral(" LIMIT %1").arg(queryPageRows + 1), p) +
            raw(takingsSql(false) + QStringLiteral(" AND [收款人]=:skr"), p);
    state.counters["rows"] = double(n);
}
void BM_CashierTakingsMonth_WholeList(benchmark::State& state) {
    TsymxcxLogic logic(venue().ctx);
    for (auto _ : state) {
        logic.query(month, QStringLiteral("超级用户"), allPaymentWays);
        venue().dm.ADODS_jzd.fetchAll();
    }
    state.counters["rows"] = venue().dm.ADODS_jzd.recordCount();
}
void BM_CashierTakingsMonth_WholeList_Raw(benchmark::State& state) {
    const QVariantMap p = cashierParams();
    qint64 n = 0;
    for (auto _ : state)
        n = raw(cashierList, p) + raw(takingsSql(false) + QStringLiteral(" AND [收款人]=:skr"), p);
    state.counters["rows"] = double(n);
}

// The whole list with the way columns the window's list holds.
void BM_CashierTakingsMonth_WholeList_RawWithWays(benchmark::State& state) {
    const QStringList ways = activeWays(*venue().c);
    QVariantMap p = cashierParams();
    for (int i = 0; i < ways.size(); ++i) p.insert(QStringLiteral("way%1").arg(i), ways[i]);
    const QString list = QStringLiteral("SELECT *") +
                         receiptWaysSql(QStringLiteral("结帐单"), int(ways.size())) +
                         cashierList.mid(int(QStringLiteral("SELECT *").size()));
    qint64 n = 0;
    for (auto _ : state)
        n = raw(list, p) + raw(takingsSql(false) + QStringLiteral(" AND [收款人]=:skr"), p);
    state.counters["rows"] = double(n);
}

// What the gateway runs before "营业报表" shows: the month so far on both pages.
void BM_OpenBusinessReport(benchmark::State& state) {
    TyybbLogic logic(venue().ctx);
    for (auto _ : state) {
        logic.queryDays(Period::monthTo(today), BillChoice::All);
        logic.queryMonth(QDate(2026, 12, 1), today, BillChoice::All);
    }
    state.counters["rows"] = venue().dm.ADODS_ryybb.recordCount();
}

// Before "商品消费统计" shows: today's summary and lines.
void BM_OpenGoodsStatistics(benchmark::State& state) {
    TspxftjLogic logic(venue().ctx);
    for (auto _ : state) {
        logic.summarize(Period::day(today), QString());
        logic.detail(Period::day(today), QString());
    }
}

}  // namespace

BENCHMARK(BM_MonthReport)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MonthReport_RawAggregate)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MonthReport_RawAggregateWithWays)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GoodsSummaryMonth)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GoodsSummaryMonth_RawAggregate)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CashierTakingsMonth)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CashierTakingsMonth_RawStatements)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CashierTakingsMonth_WholeList)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CashierTakingsMonth_WholeList_Raw)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CashierTakingsMonth_WholeList_RawWithWays)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenBusinessReport)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenGoodsStatistics)->Unit(benchmark::kMillisecond)->MinTime(2);
