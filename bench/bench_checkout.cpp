// One guest's road at the cash desk: open a bill, book ten items, prepare and settle; on a new
// database and on three years of a busy venue (the second should cost no more than the first:
// every lookup goes through an index, nothing scans the history).
#include "BenchDb.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/kavoDM.h"
#include "checkout/syjzLogic.h"
#include "db/Query.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

// Times the whole life of a bill: each round inserts an open bill and ten consumption rows, hands
// the tag to PrepareCheckout and passes the prepared state on to SettleCheckout. Opening the
// database, choosing the working day and building the context happen once, before the timed loop.
// The rounds share one tag under fresh bill numbers, so a round has to settle before the next one
// starts.
void run(Connection& c, const QString& sql, const QVariantMap& params) {
    Query q(c, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

void checkout(benchmark::State& state, int days) {
    auto c = bench::openBenchDatabase(days);
    TkavoDMForm dm(*c);
    ScriptedPrompter prompter;
    // A day after everything stored, so every run starts a fresh settlement sequence.
    const QVariant last = Query::scalar(*c, QStringLiteral("SELECT max([收款日期]) FROM [结帐单]"));
    // max() over an empty table still returns one row holding NULL, so a venue without settlements
    // falls back to 2026-12-20. Otherwise the first ten characters are the date: 2026-12-19 gives
    // 2026-12-20.
    QDate day =
        last.isValid() && !last.isNull()
            ? QDate::fromString(last.toString().left(10), QStringLiteral("yyyy-MM-dd")).addDays(1)
            : QDate(2026, 12, 20);
    ManualClock clock(QDateTime(day, QTime(10, 0)));
    Session session{QStringLiteral("超级用户"), QStringLiteral("岚汐足浴")};
    NoBoard board;
    Context ctx{dm, prompter, clock, session, board};
    const QString tag = QStringLiteral("125");
    int n = 0;
    for (auto _ : state) {
        // The counter is padded to four digits: on 2026-12-20 the first bill is KD202612200001 and
        // the hundredth KD202612200100.
        const QString bill = QStringLiteral("KD%1%2")
                                 .arg(day.toString(QStringLiteral("yyyyMMdd")))
                                 .arg(++n, 4, 10, QLatin1Char('0'));
        run(*c,
            QStringLiteral(
                "INSERT INTO [顾客开单] "
                "([帐单号],[手牌号],[押金金额],[消费金额],[进店日期],[进店时间],[备注],[结帐标志]) "
                "VALUES (:zdh,:sph,0,0,:rq,:sj,'*',0)"),
            {{QStringLiteral("zdh"), bill},
             {QStringLiteral("sph"), tag},
             {QStringLiteral("rq"), day},
             {QStringLiteral("sj"), clock.now()}});
        run(*c,
            QStringLiteral(
                "UPDATE [手牌房间] SET [状态]='占用' WHERE [性质]='手牌' AND [编号]=:bh"),
            {{QStringLiteral("bh"), tag}});
        // The two items alternate, five rows of each; ten rows at 10 make a bill of 100.
        for (int i = 0; i < 10; ++i)
            run(*c,
                QStringLiteral("INSERT INTO [顾客消费] "
                               "([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],[消费数量],"
                               "[消费金额],[消费时间],[服务生],[记帐人],[计费方式]) VALUES "
                               "(:zdh,:sph,:xm,10,1,1,10,:sj,'*','超级用户','')"),
                {{QStringLiteral("zdh"), bill},
                 {QStringLiteral("sph"), tag},
                 {QStringLiteral("xm"), i % 2 ? QStringLiteral("矿泉水") : QStringLiteral("足疗")},
                 {QStringLiteral("sj"), clock.now()}});
        auto st = PrepareCheckout(ctx, {QStringLiteral("普通手牌 ") + tag, false, false});
        if (!st) {
            // SkipWithError does not leave a range-for loop by itself, hence the break; going on
            // would also open another bill on a tag whose last one is unsettled.
            state.SkipWithError("preparation refused");
            break;
        }
        // Pays exactly what the preparation asks for, neither short nor over.
        st->payment = st->collect;
        if (SettleCheckout(ctx, *st, {}) != SettleOutcome::Settled) {
            state.SkipWithError("settlement refused");
            break;
        }
    }
}

void BM_Checkout_Empty(benchmark::State& state) {
    checkout(state, 0);
}
void BM_Checkout_ThreeYears(benchmark::State& state) {
    checkout(state, 3 * 365);
}

}  // namespace

// A fixed count, so both variants add the same hundred bills.
BENCHMARK(BM_Checkout_Empty)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Checkout_ThreeYears)->Unit(benchmark::kMillisecond)->Iterations(100);
