// The reservation list over three years of reservations (40,000 rows, a few dozen active):
// opening it on the recent ones, today's arrivals and a name search, next to loading the
// whole table as a list without a condition would.
#include "BenchDb.h"
#include "app/Clock.h"
#include "app/Context.h"
#include "app/Session.h"
#include "app/kavoDM.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reservations/ydglLogic.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

// With rows half an hour apart, 40,000 of them reach back 833 days from the last arrival.
constexpr int kReservations = 40000;
const QString kMark = QStringLiteral("压测");
// Every arrival and the fixture's clock hang on this moment, so the active rows and the day's
// arrivals are the same on each run.
const QDateTime kNow(QDate(2026, 12, 20), QTime(14, 0));

// instr(...) = 1 means the remark starts with the mark, so rows whose remark begins otherwise
// stay.
void removeBenchRows(Connection& c) {
    Transaction t(c);
    Query(c, QStringLiteral("DELETE FROM [预订包间] WHERE instr([备注], :bz) = 1"))
        .bind(QStringLiteral("bz"), kMark)
        .exec();
    t.commit();
}

// Forty reservations a day for three years back, the last days' ones still active.
void addBenchRows(Connection& c) {
    // Clears what an interrupted run left behind, in its own committed transaction, so the count
    // of marked rows stays at 40,000.
    removeBenchRows(c);
    // One transaction around all the inserts spares a commit per row.
    Transaction t(c);
    Query q(c, QStringLiteral(
                   "INSERT INTO [预订包间] ([宾客姓名], [联系电话], [预订状态], [预订房间类型], "
                   "[预订房间编号], [预抵时间], [保留时间], [预订时间], [备注], [自动取消]) VALUES "
                   "(:xm, '13800000000', :zt, '普通手牌', :bh, :dd, :bl, :yd, :bz, 1)"));
    for (int i = 0; i < kReservations; ++i) {
        // Row 39999 arrives on 21 December at 13:30, and each row before it 30 minutes earlier.
        const QDateTime arrival = kNow.addSecs(-1800LL * (kReservations - i) + 86400);
        q.bind(QStringLiteral("xm"), QStringLiteral("宾客%1").arg(i))
            .bind(QStringLiteral("zt"),
                  arrival > kNow.addDays(-1) ? QStringLiteral("是") : QStringLiteral("否"))
            .bind(QStringLiteral("bh"), QString::number(101 + i % 25))
            .bind(QStringLiteral("dd"), arrival)
            .bind(QStringLiteral("bl"), arrival.addSecs(3600))
            .bind(QStringLiteral("yd"), arrival.addDays(-1))
            .bind(QStringLiteral("bz"), kMark)
            .exec();
    }
    t.commit();
}

// Member order matters: ctx refers to the members above it and ydgl is built on ctx. The rows go
// in once all members exist, and the destructor body deletes them while the connection, destroyed
// last, is still open.
struct Fixture {
    std::unique_ptr<Connection> c = bench::openBenchDatabase(0);
    TkavoDMForm dm{*c};
    ScriptedPrompter prompter;
    ManualClock clock{kNow};
    Session session;
    NoBoard board;
    Context ctx{dm, prompter, clock, session, board};
    reservations::TydglLogic ydgl{ctx};
    Fixture() { addBenchRows(*c); }
    ~Fixture() { removeBenchRows(*c); }
};

void BM_ReservationList_Recent(benchmark::State& state) {
    // Built before the loop, so filling the table is not timed.
    Fixture f;
    for (auto _ : state) {
        f.ydgl.open();
        benchmark::DoNotOptimize(f.dm.ADODS_ydbj.recordCount());
    }
    state.counters["rows"] = f.dm.ADODS_ydbj.recordCount();
}

void BM_ReservationList_Today(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // The fixed clock's date, 20 December, holds 48 arrivals, from 00:00 to 23:30.
        f.ydgl.arrivingToday();
        benchmark::DoNotOptimize(f.dm.ADODS_ydbj.recordCount());
    }
    state.counters["rows"] = f.dm.ADODS_ydbj.recordCount();
}

void BM_ReservationList_SearchName(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // Eleven names contain this text: that of row 3999 and those of rows 39990 to 39999.
        f.ydgl.search(QStringLiteral("宾客3999"));
        benchmark::DoNotOptimize(f.dm.ADODS_ydbj.recordCount());
    }
    state.counters["rows"] = f.dm.ADODS_ydbj.recordCount();
}

// What the list would cost loaded whole.
void BM_ReservationList_WholeTable(benchmark::State& state) {
    Fixture f;
    Dataset& all = f.dm.ADODS_listydbj;
    for (auto _ : state) {
        // Each pass starts from a closed dataset, so the load is measured again.
        all.close();
        all.open();
        benchmark::DoNotOptimize(all.recordCount());
    }
    state.counters["rows"] = all.recordCount();
}

}  // namespace

BENCHMARK(BM_ReservationList_Recent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReservationList_Today)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReservationList_SearchName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReservationList_WholeTable)->Unit(benchmark::kMillisecond);
