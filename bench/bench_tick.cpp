// The 30-second refresh on the 3-year venue with 1,000 and 10,000 open time-billed items:
// the repricing as the board's own thread runs it, against the same repricing written as two
// set-based statements (one update of the items, one of the bill totals) computing the
// charge in SQL, with identical stored amounts checked before timing; and what one tick
// blocks the window thread for, against one board reload in the same run.
#include "BenchDb.h"
#include "app/Context.h"
#include "board/BoardModel.h"
#include "board/Reminders.h"
#include "board/Repricing.h"
#include "board/TimeCharge.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace lanxi;

namespace {

const QString kBillPrefix = QStringLiteral("KD2998");
const QString kBillEnd = QStringLiteral("KD2999");  // the bench's bills sort in between
const QString kTagPrefix = QStringLiteral("Y");
const QString kMethod = QStringLiteral("半小时计费");
const QDateTime kOpened(QDate(2026, 12, 20), QTime(8, 0));

void removeRows(Connection& c) {
    Transaction t(c);
    for (const char* table : {"顾客消费", "顾客开单"})
        Query(c, QStringLiteral("DELETE FROM [%1] WHERE instr([帐单号], :p) = 1")
                     .arg(QString::fromUtf8(table)))
            .bind(QStringLiteral("p"), kBillPrefix)
            .exec();
    Query(c, QStringLiteral("DELETE FROM [手牌房间] WHERE instr([编号], :p) = 1"))
        .bind(QStringLiteral("p"), kTagPrefix)
        .exec();
    t.commit();
}

// n occupied tags, each with an open bill holding an hourly time charge and a drink. The
// starts are spread over 50 minutes, and a price of 0.25 a unit on every tenth tag gives
// amounts that end on half a cent before rounding.
void addRows(Connection& c, int n) {
    removeRows(c);
    bench::addOpenTags(
        c, {.count = n,
            .opened = kOpened,
            .tag =
                [](int i) {
                    return kTagPrefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
                },
            .bill =
                [](int i) {
                    return kBillPrefix + QStringLiteral("01%1").arg(i, 6, 10, QLatin1Char('0'));
                },
            .kind = [](int) { return QStringLiteral("普通手牌"); },
            .method = [](int i) { return i % 10 ? kMethod : QStringLiteral("一角计费"); }});
}

// A second hourly type whose unit price is a quarter: a third of a unit at 0.25 costs
// 0.0833…, two slices at 0.125 reach exact halves of a cent.
void addQuarterRate(Connection& c) {
    Query(c, QStringLiteral("DELETE FROM [钟点计费] WHERE [包厢计费类型]='一角计费'")).exec();
    Query(c, QStringLiteral("INSERT INTO [钟点计费] ([包厢计费类型], [计费单位(分钟)], "
                            "[单位价格(元)], [计费时间片(分钟)], [进店后多久开始计费(分钟)], "
                            "[最高消费], [不足计费单位的计费方法], [费用1], [开单时间2], [费用2]) "
                            "VALUES ('一角计费', 30, 0.25, 15, 0, 0, '按最小计费单位计费', "
                            "0.125, 0, 0)"))
        .exec();
}

// SQL that rounds x (a positive double) to a whole number, exact halves (within the cents
// rule's tolerance) to the even neighbour.
QString halfEven(const Connection& c, const QString& x, bool tolerance) {
    const QString fl = c.engine() == Engine::PostgreSQL
                           ? QStringLiteral("CAST(floor(%1) AS BIGINT)").arg(x)
                           : QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
    const QString half = tolerance ? QStringLiteral("abs((%1) - %2 - 0.5) <= 1e-9").arg(x, fl)
                                   : QStringLiteral("(%1) - %2 = 0.5").arg(x, fl);
    return QStringLiteral("(CASE WHEN %1 THEN %2 + (%2 %% 2) ELSE round(%3) END)")
        .arg(half, fl, x)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The repricing of the bench rows as two set-based statements in one transaction: the
// hourly rule computed in SQL for every item of the bench's bills, then their totals.
void setBasedRepricing(Connection& c, const QDateTime& now) {
    const bool pg = c.engine() == Engine::PostgreSQL;
    const QString minutes =
        pg ? QStringLiteral(
                 "GREATEST(0, CAST(EXTRACT(EPOCH FROM (CAST(:now AS timestamp) - "
                 "CAST(i.[消费时间] AS timestamp))) AS BIGINT)) / 60")
           : QStringLiteral(
                 "MAX(0, CAST(strftime('%s', :now) AS INTEGER) - "
                 "CAST(strftime('%s', i.[消费时间]) AS INTEGER)) / 60");
    // g: minutes used; b: minutes billed after the free ones.
    const QString charge = QStringLiteral(
        "(CASE WHEN g < [开单时间2] THEN [费用2] WHEN g < [进店后多久开始计费(分钟)] THEN [费用1] "
        "ELSE (b / [计费单位(分钟)]) * [单位价格(元)] + [费用1] + (CASE WHEN b % [计费单位(分钟)] "
        "= 0 THEN 0 WHEN [不足计费单位的计费方法]='按一个计费单位计费' THEN [单位价格(元)] ELSE "
        "([计费时间片(分钟)] * [单位价格(元)] / [计费单位(分钟)]) * ((b % [计费单位(分钟)]) / "
        "[计费时间片(分钟)]) END) END)");
    const QString priced =
        QStringLiteral(
            "WITH m AS (SELECT i.[编号] AS id, i.[项目单价] AS price, %1 AS g, r.* FROM [顾客消费] "
            "i JOIN [钟点计费] r ON r.[包厢计费类型]=i.[计费方式] WHERE i.[帐单号] >= :lo AND "
            "i.[帐单号] < :hi), "
            "n AS (SELECT m.*, g - [进店后多久开始计费(分钟)] AS b FROM m), "
            "p AS (SELECT id, price, CASE WHEN [最高消费] <> 0 AND %2 > [最高消费] THEN [最高消费] "
            "ELSE %2 END AS charge FROM n) ")
            .arg(minutes, charge);
    Transaction t(c);
    Query(c, priced + QStringLiteral("UPDATE [顾客消费] SET [消费金额]=%1 / 100.0, "
                                     "[消费数量]=%2 / 100.0 FROM p WHERE [顾客消费].[编号]=p.id")
                          .arg(halfEven(c, QStringLiteral("p.charge * 100"), true),
                               halfEven(c, QStringLiteral("p.charge * 100 / p.price"), false)))
        .bind(QStringLiteral("now"), now)
        .bind(QStringLiteral("lo"), kBillPrefix)
        .bind(QStringLiteral("hi"), kBillEnd)
        .exec();
    Query(c, QStringLiteral(
                 "UPDATE [顾客开单] SET [消费金额]=(SELECT "
                 "COALESCE(SUM(ROUND(i.[消费金额] * 100)), 0) / 100.0 FROM [顾客消费] i "
                 "WHERE i.[帐单号]=[顾客开单].[帐单号] AND "
                 "i.[手牌号]=[顾客开单].[手牌号]) WHERE [帐单号] >= :lo AND [帐单号] < :hi"))
        .bind(QStringLiteral("lo"), kBillPrefix)
        .bind(QStringLiteral("hi"), kBillEnd)
        .exec();
    t.commit();
}

// Everything the repricing writes, in one string, to compare the two forms exactly.
QString stored(Connection& c) {
    QString out;
    Query items(c,
                QStringLiteral("SELECT [编号], [计费方式], [项目单价], [消费数量], [消费金额] FROM "
                               "[顾客消费] WHERE instr([帐单号], :p) = 1 ORDER BY [编号]"));
    items.bind(QStringLiteral("p"), kBillPrefix).exec();
    while (items.next())
        out += QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(items.value(0).toLongLong())
                   .arg(items.value(1).toString())
                   .arg(items.value(2).toDouble(), 0, 'g', 17)
                   .arg(items.value(3).toDouble(), 0, 'g', 17)
                   .arg(items.value(4).toDouble(), 0, 'g', 17);
    Query bills(c, QStringLiteral("SELECT [帐单号], [消费金额] FROM [顾客开单] WHERE "
                                  "instr([帐单号], :p) = 1 ORDER BY [帐单号]"));
    bills.bind(QStringLiteral("p"), kBillPrefix).exec();
    while (bills.next())
        out += QStringLiteral("%1 %2\n")
                   .arg(bills.value(0).toString())
                   .arg(bills.value(1).toDouble(), 0, 'g', 17);
    return out;
}

// Every time charge of the bench set to an amount neither form would give.
void resetAmounts(Connection& c) {
    Transaction t(c);
    Query(c, QStringLiteral("UPDATE [顾客消费] SET [消费金额]=-1, [消费数量]=1 WHERE "
                            "instr([帐单号], :p) = 1 AND [计费方式]<>:ys"))
        .bind(QStringLiteral("p"), kBillPrefix)
        .bind(QStringLiteral("ys"), code::billPreset)
        .exec();
    Query(c, QStringLiteral("UPDATE [顾客开单] SET [消费金额]=0 WHERE instr([帐单号], :p) = 1"))
        .bind(QStringLiteral("p"), kBillPrefix)
        .exec();
    t.commit();
}

// Both forms priced at the same moments, from the same stored rows, store the same values to
// the last bit; false (with the benchmark skipped) when they differ anywhere.
bool sameAmounts(benchmark::State& state, Connection& c) {
    for (int step = 1; step <= 6; ++step) {
        const QDateTime now = kOpened.addSecs(600LL * step * step);
        resetAmounts(c);
        setBasedRepricing(c, now);
        const QString reference = stored(c);
        resetAmounts(c);
        RefreshTimeCharges(c, now);
        const QString tick = stored(c);
        if (tick != reference) {
            const QStringList a = reference.split(QLatin1Char('\n')),
                              b = tick.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i] != b[i]) {
                    fprintf(stderr, "set-based: %s\ntick:      %s\n", qPrintable(a[i]),
                            qPrintable(b[i]));
                    break;
                }
            state.SkipWithError("the tick's amounts differ from the set-based repricing");
            return false;
        }
    }
    return true;
}

struct Venue {
    std::unique_ptr<Connection> c;
    explicit Venue(int n) : c(bench::openBenchDatabase(3 * 365)) {
        addQuarterRate(*c);
        addRows(*c, n);
        // The rows a run before removed no longer count in the server's plans or scans, for
        // either form.
        if (c->engine() == Engine::PostgreSQL)
            for (const char* table : {"顾客消费", "顾客开单"})
                c->run(QStringLiteral("VACUUM ANALYZE [%1]").arg(QString::fromUtf8(table)));
    }
    ~Venue() { removeRows(*c); }
};

double boardReloadMs(Connection& c) {
    BoardModel board(c);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        board.refreshPage(BoardPageKind::Tags);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The longest transaction of a connection, and the statements it sent.
class TransactionClock final : public StatementObserver {
public:
    void sent(const QString&) override { ++statements; }
    void transactionBegun() override { m_t.start(); }
    void transactionEnded() override {
        const double ms = double(m_t.nsecsElapsed()) / 1e6;
        longestMs = std::max(longestMs, ms);
        times.push_back(ms);
    }
    double median() {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[times.size() / 2];
    }
    double longestMs = 0;
    std::vector<double> times;
    qint64 statements = 0;

private:
    QElapsedTimer m_t;
};

// The tick's repricing as the board's thread runs it: priced and written in the database, a
// range of the items' key per transaction. Counters: the longest write transaction (what the
// counter's own writes can wait for on SQLite), one board reload of the same run, and their ratio.
void BM_TickRepricing(benchmark::State& state) {
    Venue v(int(state.range(0)));
    UseForRepricing(*v.c);
    if (!sameAmounts(state, *v.c)) return;
    QDateTime now = kOpened.addSecs(3600);
    TransactionClock clock;
    Repricing repricing(*v.c);  // kept across ticks, as the board's thread keeps it
    v.c->setObserver(&clock);
    for (auto _ : state) {
        now = now.addSecs(1800);
        benchmark::DoNotOptimize(repricing.run(now));
        CheckpointAfterRepricing(*v.c);
    }
    v.c->setObserver(nullptr);
    const double reload = boardReloadMs(*v.c);
    state.counters["items"] = double(state.range(0));
    state.counters["statements"] = double(clock.statements) / double(state.iterations());
    state.counters["write_max_ms"] = clock.longestMs;
    state.counters["write_p50_ms"] = clock.median();
    state.counters["reload_ms"] = reload;
    state.counters["write_per_reload"] = clock.longestMs / reload;
}

// The reference: the same rows repriced by two set-based statements.
void BM_SetBasedRepricing(benchmark::State& state) {
    Venue v(int(state.range(0)));
    UseForRepricing(*v.c);
    if (!sameAmounts(state, *v.c)) return;
    QDateTime now = kOpened.addSecs(3600);
    for (auto _ : state) {
        now = now.addSecs(1800);
        setBasedRepricing(*v.c, now);
        CheckpointAfterRepricing(*v.c);
    }
    state.counters["items"] = double(state.range(0));
}

class NullReminders final : public ReminderView {
public:
    bool isShowing() const override { return true; }
    void present() override {}
};

// What one tick keeps the window thread busy with (the repricing runs on its own thread):
// the other jobs of the tick at the same venue. Counters: the longest tick and one board
// reload of the same run, in ms, and their ratio.
void BM_TickOnWindowThread(benchmark::State& state) {
    Venue v(int(state.range(0)));
    TkavoDMForm dm(*v.c);
    ScriptedPrompter prompter;
    ManualClock clock(kOpened.addSecs(3600));
    Session session{code::superUser, QStringLiteral("岚汐足浴")};
    BoardModel board(*v.c);
    board.loadAll();
    Context ctx{dm, prompter, clock, session, board};
    NullReminders reminders;
    double longest = 0;
    for (auto _ : state) {
        clock.advanceMinutes(30);
        QElapsedTimer t;
        t.start();
        RunTickJobs(ctx, board, reminders, clock.now());
        longest = std::max(longest, double(t.nsecsElapsed()) / 1e6);
    }
    const double reload = boardReloadMs(*v.c);
    state.counters["items"] = double(state.range(0));
    state.counters["blocked_max_ms"] = longest;
    state.counters["reload_ms"] = reload;
    state.counters["blocked_per_reload"] = longest / reload;
}

}  // namespace

BENCHMARK(BM_TickRepricing)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SetBasedRepricing)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TickOnWindowThread)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
