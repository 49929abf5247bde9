// A recharge (credit, recharge row, claimed receipt number, status row) and a transfer
// between two cards, on a new database and on three years of a busy venue: both should cost
// the same, every lookup going through an index.
#include "BenchDb.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/kavoDM.h"
#include "db/Query.h"
#include "members/hyczLogic.h"
#include "members/hyzzLogic.h"

#include <benchmark/benchmark.h>

using namespace lanxi;

namespace {

// Times two member-card operations through their logic classes, on cards made for the purpose.
// Desk holds what both need: the database, the data module, a clock set to the day after the last
// settlement, and two cards with equal balances. Each benchmark builds one Desk and one logic
// object before its timed loop, then repeats the same operation, so changes to the cards carry
// over from round to round.
struct Desk {
    explicit Desk(int days) : c(bench::openBenchDatabase(days)), dm(*c) {
        const QVariant last =
            Query::scalar(*c, QStringLiteral("SELECT max([收款日期]) FROM [结帐单]"));
        // On an empty table max() gives NULL, and the day falls back to 2026-12-20.
        const QDate day =
            last.isValid() && !last.isNull()
                ? QDate::fromString(last.toString().left(10), QStringLiteral("yyyy-MM-dd"))
                      .addDays(1)
                : QDate(2026, 12, 20);
        clock.set(QDateTime(day, QTime(10, 0)));
        // Deleting first clears any card of the same number already stored, so both start at
        // 1000000.
        for (const char* no : {"BENCH1", "BENCH2"}) {
            Query q(*c, QStringLiteral("DELETE FROM [会员信息] WHERE [会员编号]=:n"));
            q.bind(QStringLiteral("n"), QString::fromLatin1(no));
            q.exec();
            Query add(*c,
                      QStringLiteral("INSERT INTO [会员信息] ([会员编号],[会员姓名],[会员卡类型],"
                                     "[储值卡余额],[当前状态],[密码]) VALUES (:n,'测试','储值卡',"
                                     "1000000,'可用','')"));
            add.bind(QStringLiteral("n"), QString::fromLatin1(no));
            add.exec();
        }
    }
    Context ctx() { return Context{dm, prompter, clock, session, board}; }

    // Must stay declared before dm, whose initialiser dereferences it: members are built in this
    // order and destroyed in reverse, so the connection also outlives the data module.
    std::unique_ptr<Connection> c;
    TkavoDMForm dm;
    ScriptedPrompter prompter;
    ManualClock clock;
    Session session{QStringLiteral("超级用户"), QStringLiteral("岚汐足浴")};
    NoBoard board;
};

void recharge(benchmark::State& state, int days) {
    Desk desk(days);
    ThyczLogic logic(desk.ctx());
    const RechargeCard card =
        ThyczLogic::fromCheckout(QStringLiteral("BENCH1"), QStringLiteral("测试"), 0, 1.2);
    for (auto _ : state) {
        // Any outcome but Recharged stops the run, so a refused round is not timed as if it were a
        // recharge.
        if (logic.recharge(card, QStringLiteral("100"), nullptr) !=
            ThyczLogic::Outcome::Recharged) {
            state.SkipWithError("recharge refused");
            break;
        }
    }
}

void transfer(benchmark::State& state, int days) {
    Desk desk(days);
    ThyzzLogic logic(desk.ctx());
    // Matches the balance Desk gives BENCH1 and is not updated between rounds; 200 transfers of 1
    // ask for just 200 of it.
    const TransferSource source{QStringLiteral("BENCH1"), 1000000};
    const TransferInput input{QString(), QStringLiteral("1"), QStringLiteral("BENCH2")};
    for (auto _ : state) {
        if (logic.transfer(source, input) != ThyzzLogic::Outcome::Transferred) {
            state.SkipWithError("transfer refused");
            break;
        }
    }
}

void BM_Recharge_Empty(benchmark::State& s) {
    recharge(s, 0);
}
void BM_Recharge_ThreeYears(benchmark::State& s) {
    recharge(s, 3 * 365);
}
void BM_Transfer_Empty(benchmark::State& s) {
    transfer(s, 0);
}
void BM_Transfer_ThreeYears(benchmark::State& s) {
    transfer(s, 3 * 365);
}

}  // namespace

// A fixed count gives the empty and the full database the same number of operations.
BENCHMARK(BM_Recharge_Empty)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Recharge_ThreeYears)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Transfer_Empty)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Transfer_ThreeYears)->Unit(benchmark::kMillisecond)->Iterations(200);
