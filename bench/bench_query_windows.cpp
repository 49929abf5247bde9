// Opening the business query windows on the generated venue as the gateway does (the
// window's own preparation: today's or this month's lists, totals and grids), shown and
// painted once, then closed; and a year's lists previewed: the query, the pages laid out and
// the preview window shown with its first page painted. LANXI_BENCH_DAYS sets the history
// (default 365 days).
#include "ReportVenue.h"
#include "app/kit/FilePicker.h"
#include "report/ReportPreview.h"
#include "report/vornPreview.h"
#include "reports/QueryReports.h"
#include "reports/bkxfmx.h"
#include "reports/jzdcx.h"
#include "reports/kcsptj.h"
#include "reports/spxftj.h"
#include "reports/symxcx.h"
#include "reports/yybb.h"
#include "reports/yycx.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPixmap>

using namespace lanxi;

namespace {

bench::ReportVenue& venue() {
    return bench::reportVenue();
}

ScriptedFilePicker files;

// One opening: the window prepared, shown, laid out and painted, then closed.
template <class Window>
void openWindow(benchmark::State& state) {
    Window w(venue().ctx, files);
    w.resize(1000, 680);
    for (auto _ : state) {
        w.prepare();
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.grab());
        w.done(0);
        QApplication::processEvents();
    }
}

void BM_OpenWindow_Gateway(benchmark::State& state) {
    TyycxForm w(venue().ctx);
    for (auto _ : state) {
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.grab());
        w.hide();
    }
}
void BM_OpenWindow_BusinessReport(benchmark::State& state) {
    openWindow<TyybbForm>(state);
}
void BM_OpenWindow_GoodsStatistics(benchmark::State& state) {
    openWindow<TspxftjForm>(state);
}
void BM_OpenWindow_StockStatistics(benchmark::State& state) {
    openWindow<TkcsptjForm>(state);
}
void BM_OpenWindow_BillQuery(benchmark::State& state) {
    openWindow<TjzdcxForm>(state);
}
void BM_OpenWindow_CashierTakings(benchmark::State& state) {
    openWindow<TsymxcxForm>(state);
}
void BM_OpenWindow_GuestItems(benchmark::State& state) {
    openWindow<TbkxfmxForm>(state);
}

// The preview of a form: prepared, its window shown and the first page painted.
void preview(benchmark::State& state, const std::function<ReportForm()>& query) {
    int pages = 0;
    for (auto _ : state) {
        TVornPreview* p = showPreview(query(), nullptr, &files);
        if (!p) {
            state.SkipWithError("cancelled");
            break;
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(p->grab());
        pages = p->report().pageCount();
        delete p;
    }
    state.counters["pages"] = pages;
}

const QDate yearFirst(2025, 12, 1), yearLast(2026, 11, 30);

// "月营业报表" over a year: one line per day, summed in the engine.
void BM_PreviewYear_DayLines(benchmark::State& state) {
    TyybbLogic logic(venue().ctx);
    preview(state, [&] {
        logic.queryMonth(yearFirst, yearLast, BillChoice::All);
        return yyybbreportForm(venue().dm.ADODS_yyybb, QStringLiteral("2025-12-01"),
                               QStringLiteral("2026-11-30"), logic.monthTotals(),
                               logic.monthBars());
    });
    state.counters["rows"] = venue().dm.ADODS_yyybb.recordCount();
    logic.close();
}

// "日营业报表" over a year: every bill of the year.
void BM_PreviewYear_Bills(benchmark::State& state) {
    TyybbLogic logic(venue().ctx);
    preview(state, [&] {
        logic.queryDays(Period::ofDays(yearFirst, yearLast), BillChoice::All);
        return ryybbreportForm(venue().dm.ADODS_ryybb, QStringLiteral("2025-12-01"),
                               QStringLiteral("2026-11-30"), logic.dayTotals());
    });
    state.counters["rows"] = venue().dm.ADODS_ryybb.recordCount();
    logic.close();
}

// Its parts: the year's bills read whole with their totals, and the pages laid out.
void BM_PreviewYear_Bills_ReadOnly(benchmark::State& state) {
    TyybbLogic logic(venue().ctx);
    for (auto _ : state) {
        logic.queryDays(Period::ofDays(yearFirst, yearLast), BillChoice::All);
        venue().dm.ADODS_ryybb.fetchAll();
    }
    state.counters["rows"] = venue().dm.ADODS_ryybb.recordCount();
    logic.close();
}
void BM_PreviewYear_Bills_LayoutOnly(benchmark::State& state) {
    TyybbLogic logic(venue().ctx);
    logic.queryDays(Period::ofDays(yearFirst, yearLast), BillChoice::All);
    const ReportForm form = ryybbreportForm(venue().dm.ADODS_ryybb, QStringLiteral("2025-12-01"),
                                            QStringLiteral("2026-11-30"), logic.dayTotals());
    for (auto _ : state) benchmark::DoNotOptimize(prepareReport(form).pageCount());
    logic.close();
}

// "结帐单查询" over a year: the first page of the grid only.
void BM_BillQueryYear_FirstPage(benchmark::State& state) {
    TjzdcxForm w(venue().ctx, files);
    w.resize(1000, 680);
    w.prepare();
    w.show();
    TjzdcxLogic logic(venue().ctx);
    for (auto _ : state) {
        logic.query(Period::ofDays(yearFirst, yearLast), QString());
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.grab());
    }
    state.counters["rows_read"] = venue().dm.ADODS_jzdcx.recordCount();
    w.done(0);
}

}  // namespace

BENCHMARK(BM_OpenWindow_Gateway)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenWindow_BusinessReport)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenWindow_GoodsStatistics)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenWindow_StockStatistics)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenWindow_BillQuery)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenWindow_CashierTakings)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_OpenWindow_GuestItems)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_BillQueryYear_FirstPage)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_PreviewYear_DayLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewYear_Bills)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewYear_Bills_ReadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewYear_Bills_LayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
