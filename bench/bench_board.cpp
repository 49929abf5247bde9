// The 30-second refresh with 1,000 open time-billed items and the full board reload with
// 1,000 extra tags, each next to the plain database work it is made of.
#include "BenchDb.h"
#include "app/Context.h"
#include "board/BoardModel.h"
#include "board/ChangeFeed.h"
#include "board/Reminders.h"
#include "board/TimeCharge.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

constexpr int kItems = 1000;
// Generated bills carry the date of their day at this position, so a prefix with 2999 matches none
// of them and the cleanup can delete by it.
const QString kBillPrefix = QStringLiteral("KD2999");
// Opening time of the added bills; the clocks of the timed runs start an hour later.
const QDateTime kOpened(QDate(2026, 12, 20), QTime(8, 0));

// Tag 500 is Z0500. The generated venue's tags are plain numbers or start with V, so the letter Z
// sets these apart.
QString tagNo(int i) {
    return QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Deletes by prefix: instr returns 1 when the text starts with the given string. Items, bills and
// tags go in one transaction, so a failure part way does not leave bills without their tags.
void removeBenchRows(Connection& c) {
    Transaction t(c);
    for (const char* table : {"顾客消费", "顾客开单"})
        Query(c, QStringLiteral("DELETE FROM [%1] WHERE instr([帐单号], :p) = 1")
                     .arg(QString::fromUtf8(table)))
            .bind(QStringLiteral("p"), kBillPrefix)
            .exec();
    Query(c, QStringLiteral("DELETE FROM [手牌房间] WHERE instr([编号], :p) = 1"))
        .bind(QStringLiteral("p"), QStringLiteral("Z"))
        .exec();
    t.commit();
}

// 1,000 occupied tags, each with an open bill holding an hourly time charge and a drink.
void addBenchRows(Connection& c) {
    removeBenchRows(c);
    bench::addOpenTags(
        c,
        {.count = kItems,
         .opened = kOpened,
         .tag = tagNo,
         .bill =
             [](int i) {
                 return kBillPrefix + QStringLiteral("0101%1").arg(i, 4, 10, QLatin1Char('0'));
             },
         .kind =
             [](int i) { return i % 2 ? QStringLiteral("VIP手牌") : QStringLiteral("普通手牌"); },
         .method = [](int) { return QStringLiteral("半小时计费"); }});
}

// Claims to be showing already and does nothing when asked to appear, so the tick can run without
// a window and no drawing time enters the result.
class NullReminders final : public ReminderView {
public:
    bool isShowing() const override { return true; }
    void present() override {}
};

// Every tick moves the clock by 30 minutes, so every time charge changes and is written.
void BM_TimerTick_1000TimeItems(benchmark::State& state) {
    // 1,095 days of venue data. The first benchmark to ask for them has them generated, which can
    // take long but happens before the timed loop.
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    TkavoDMForm dm(*c);
    ScriptedPrompter prompter;
    // Starts at 09:00 and is moved on before the tick, so the first one runs at 09:30.
    ManualClock clock(kOpened.addSecs(3600));
    Session session{code::superUser, QStringLiteral("岚汐足浴")};
    BoardModel board(*c);
    Context ctx{dm, prompter, clock, session, board};
    NullReminders reminders;
    for (auto _ : state) {
        // Moving the clock is kept out of the measured time.
        state.PauseTiming();
        clock.advanceMinutes(30);
        state.ResumeTiming();
        TimerTick(ctx, board, reminders);
    }
    state.counters["items"] = kItems;
    // Later benchmarks open the same database and should find it without these rows.
    removeBenchRows(*c);
}

void BM_RefreshTimeCharges_1000TimeItems(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    QDateTime now = kOpened.addSecs(3600);
    for (auto _ : state) {
        // Takes the same half-hour steps as the tick benchmark but calls the refresh directly,
        // without context, board or reminders, so the two results can be set side by side.
        now = now.addSecs(1800);
        RefreshTimeCharges(*c, now);
    }
    removeBenchRows(*c);
}

// The same writes as one prepared item update (and one prepared total update) executed in
// a loop inside one transaction.
void baseline(benchmark::State& state, bool withTotals) {
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    // Filled before timing starts. Both lists come from the same rows, one per tag: ids for the
    // item update, bill and tag numbers for the total update.
    QVector<qint64> ids;
    QVector<QPair<QString, QString>> tags;
    {
        // The enclosing block ends this select before the first write, so no read cursor stays
        // open across the update transactions.
        Query q(*c,
                QStringLiteral(
                    "SELECT [编号], [帐单号], [手牌号] FROM [顾客消费] WHERE [消费项目]=:xm AND "
                    "instr([帐单号], :p) = 1 ORDER BY [编号]"));
        q.bind(QStringLiteral("xm"), code::itemTagCharge)
            .bind(QStringLiteral("p"), kBillPrefix)
            .exec();
        while (q.next()) {
            ids.push_back(q.value(0).toLongLong());
            tags.push_back({q.value(1).toString(), q.value(2).toString()});
        }
    }
    double amount = 20;
    for (auto _ : state) {
        // The amount grows by 10 per pass, so each update stores a changed value: the first pass
        // writes 30 with quantity 1.5 at price 20, the second 40 with quantity 2.
        amount += 10;
        // Opening the transaction, preparing the statements and committing are all inside the
        // timed loop, so their cost is part of the baseline.
        Transaction t(*c);
        Query update(
            *c, QStringLiteral(
                    "UPDATE [顾客消费] SET [计费方式]=:jffs, [项目单价]=:xmdj, [消费数量]=:xfsl, "
                    "[消费金额]=:xfje WHERE [编号]=:bh"));
        for (qint64 id : ids)
            update.bind(QStringLiteral("jffs"), QStringLiteral("半小时计费"))
                .bind(QStringLiteral("xmdj"), 20.0)
                .bind(QStringLiteral("xfsl"), amount / 20)
                .bind(QStringLiteral("xfje"), amount)
                .bind(QStringLiteral("bh"), id)
                .exec();
        if (withTotals) {
            // Runs after the items, so the sums contain the new amounts: 30 for time plus 6 for
            // the drink gives 36 in the first pass. Bill and tag are bound twice, once for the
            // inner sum and once for the row to change.
            Query total(
                *c,
                QStringLiteral(
                    "UPDATE [顾客开单] SET [消费金额]=(SELECT COALESCE(SUM([消费金额]), 0) FROM "
                    "[顾客消费] WHERE [帐单号]=:zdh1 AND [手牌号]=:bjh1) WHERE [帐单号]=:zdh AND "
                    "[手牌号]=:bjh"));
            for (const auto& [zdh, bjh] : tags)
                total.bind(QStringLiteral("zdh1"), zdh)
                    .bind(QStringLiteral("bjh1"), bjh)
                    .bind(QStringLiteral("zdh"), zdh)
                    .bind(QStringLiteral("bjh"), bjh)
                    .exec();
        }
        t.commit();
    }
    removeBenchRows(*c);
}

void BM_Baseline_ItemUpdatesOnly(benchmark::State& state) {
    baseline(state, false);
}
void BM_Baseline_ItemAndTotalUpdates(benchmark::State& state) {
    baseline(state, true);
}

void BM_BoardReload_1000Tags(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    BoardModel board(*c);
    for (auto _ : state) {
        // Reloads the tags page alone. Reading the total afterwards keeps the compiler from
        // dropping the work as unused.
        board.refreshPage(BoardPageKind::Tags);
        benchmark::DoNotOptimize(board.counters().total);
    }
    // Includes the venue's own tags besides the 1,000 added ones, so the number tells how many
    // entries a pass really handled.
    state.counters["entries"] = board.tags().size();
    removeBenchRows(*c);
}

// The floor: the select and a plain copy of its rows into the model.
void BM_BoardReload_RawQueryAndFill(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    BoardPage page;
    for (auto _ : state) {
        // The query is built and prepared anew in each pass, so that cost is in the floor as well.
        Query q(
            *c,
            QStringLiteral(
                "SELECT [编号], [名称], [状态], [性质] FROM [手牌房间] WHERE [性质]=:xz ORDER BY "
                "[编号]"));
        q.bind(QStringLiteral("xz"), code::natureTag).exec();
        QVector<BoardEntry> rows;
        while (q.next())
            rows.push_back({q.value(1).toString(), q.value(0).toString(), q.value(2).toString(), 0,
                            q.value(3).toString()});
        // The rows are moved into the page, so the list itself is not copied a second time.
        page.setEntries(std::move(rows));
        benchmark::DoNotOptimize(page.size());
    }
    removeBenchRows(*c);
}

// Another station's change as this one hears it: one entry read again in place.
void BM_NotifiedUpdate_OneEntry(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    BoardModel board(*c);
    // The board is loaded and connected to the feed before timing starts, so a pass measures one
    // notice and not the first load.
    board.loadAll();
    ChangeFeed feed(*c);
    board.follow(feed);
    // Three fields separated by tabs: the kind of change, the nature of the place and its number,
    // here tag Z0500 from the middle of the added range.
    const QString payload = QStringLiteral("place\t%1\t%2").arg(code::natureTag, tagNo(500));
    for (auto _ : state) {
        // Hearing and flushing are timed together. The row itself stays the same between passes,
        // so the same entry is read again with equal values.
        feed.hear(payload);
        benchmark::DoNotOptimize(feed.flush());
    }
    removeBenchRows(*c);
}

// The reload a change that names nothing causes (the SQLite poll's answer): both boards,
// 1,000 extra tags, compared in place.
void BM_ReloadInPlace_1000Tags(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    addBenchRows(*c);
    BoardModel board(*c);
    board.loadAll();
    for (auto _ : state) {
        // Nothing writes to the database between passes, so this measures reading and comparing
        // without changes to apply.
        board.reloadInPlace();
        benchmark::DoNotOptimize(board.counters().total);
    }
    state.counters["entries"] = board.tags().size() + board.rooms().size();
    removeBenchRows(*c);
}

// SQLite: one read of the data version (every 300 ms on each station).
void BM_Poll_DataVersion(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    // The engine is checked before the feed is made, and the return is needed because
    // SkipWithError does not leave the function.
    if (c->engine() != Engine::SQLite) {
        state.SkipWithError("PostgreSQL stations listen instead of polling");
        return;
    }
    // One feed lives through all passes, and no other work writes meanwhile, so this is the cost
    // of a poll that finds nothing new.
    ChangeFeed feed(*c);
    for (auto _ : state) benchmark::DoNotOptimize(feed.poll());
}

// PostgreSQL without the notifying triggers (a database whose owner never opened it with
// this version): the checksum of the board's rows that such a station polls instead, with
// the 1,000 extra tags and their open bills.
void BM_Poll_Checksum_1000Tags(benchmark::State& state) {
    auto c = bench::openBenchDatabase(3 * 365);
    // Comes before the rows are added, so the early return leaves nothing to clean up.
    if (c->engine() != Engine::PostgreSQL) {
        state.SkipWithError("SQLite stations read the data version");
        return;
    }
    addBenchRows(*c);
    ChangeFeed feed(*c);
    // The rows stay unchanged, so this times a poll with no news over the enlarged board.
    for (auto _ : state) benchmark::DoNotOptimize(feed.poll());
    removeBenchRows(*c);
}

}  // namespace

// The count is fixed because passes are not alike: simulated time moves on and the charges grow
// with it. Sixty half-hour steps cover 30 hours, from 09:30 to 15:00 the next day, so repeated
// runs stay comparable.
BENCHMARK(BM_TimerTick_1000TimeItems)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_RefreshTimeCharges_1000TimeItems)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_Baseline_ItemUpdatesOnly)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_Baseline_ItemAndTotalUpdates)->Unit(benchmark::kMillisecond)->Iterations(60);
// From here on a pass repeats the same read, so the library may choose the number of iterations
// itself.
BENCHMARK(BM_BoardReload_1000Tags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardReload_RawQueryAndFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotifiedUpdate_OneEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReloadInPlace_1000Tags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Poll_DataVersion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Poll_Checksum_1000Tags)->Unit(benchmark::kMillisecond);
