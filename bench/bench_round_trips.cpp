// Stations far from their server: the statements (round trips) each front-desk action sends,
// counted on the 3-year venue with a bill of 1 and of 20 items (or tags), and the action's time
// with 10 ms added for every round trip (simulated where the statements are counted).
#include "BenchDb.h"
#include "app/Context.h"
#include "bills/lbdjLogic.h"
#include "bills/zjxfLogic.h"
#include "board/BoardModel.h"
#include "board/Reminders.h"
#include "board/TimeCharge.h"
#include "checkout/syjzLogic.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "members/hyczLogic.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QThread>

using namespace lanxi;

namespace {

// Counts what the connection sends; with a delay, waits that long for every round trip.
class RoundTrips final : public StatementObserver {
public:
    void sent(const QString&) override {
        ++count;
        // The sleep blocks the thread that sends, so the wait falls inside the time measure()
        // takes: 5 statements at a delay of 10 add about 50 ms.
        if (delayMs > 0) QThread::msleep(delayMs);
    }
    int count = 0;
    unsigned long delayMs = 0;
};

// Stored as the name of each bench tag and used again in check-ins and captions, so the three must
// stay the same text.
const QString kKind = QStringLiteral("普通手牌");

// One venue with everything an action needs. The order of the members matters: dm holds on to the
// connection and ctx to the members above it, so they are built first and destroyed last.
struct Desk {
    std::unique_ptr<Connection> c = bench::openBenchDatabase(3 * 365);
    TkavoDMForm dm{*c};
    ScriptedPrompter prompter;
    SystemClock clock;
    Session session{code::superUser, QStringLiteral("岚汐足浴")};
    NoBoard board;
    Context ctx{dm, prompter, clock, session, board};
    int next = 0;

    // Tag numbers restart at W0001 for each Desk, so rows left by a run that ended early are
    // removed before new ones are inserted.
    Desk() { clear(); }
    ~Desk() { clear(); }
    void clear() {
        // The bench's rows are known by their first letter: instr(...) = 1 holds only where 'W' is
        // the first character. Anything a new benchmark inserts needs that prefix in the column
        // tested here, or it stays in the database. The deletes and the technician's reset are
        // committed together.
        Transaction t(*c);
        Query(*c, QStringLiteral("DELETE FROM [顾客消费] WHERE instr([手牌号], 'W') = 1")).exec();
        Query(*c, QStringLiteral("DELETE FROM [顾客开单] WHERE instr([手牌号], 'W') = 1")).exec();
        Query(*c, QStringLiteral("DELETE FROM [手牌房间] WHERE instr([编号], 'W') = 1")).exec();
        Query(*c, QStringLiteral("DELETE FROM [会员信息] WHERE instr([会员编号], 'W') = 1")).exec();
        Query(*c, QStringLiteral("DELETE FROM [员工提成] WHERE instr([手牌号], 'W') = 1")).exec();
        freeTechnician();
        t.commit();
    }
    // The technician the service bookings take, idle again.
    void freeTechnician() {
        Query(*c, QStringLiteral("UPDATE [技师] SET [当前状态]='闲', [当前服务对象]='' WHERE "
                                 "[编号]='01'"))
            .exec();
    }
    // A free tag of its own for every opening.
    QString freeTag() {
        // Padded to four digits: the first tag is W0001, the twentieth W0020. The counter is never
        // set back within a Desk, so no pass meets a tag that an earlier one opened.
        const QString tag = QStringLiteral("W%1").arg(++next, 4, 10, QLatin1Char('0'));
        Query(*c, QStringLiteral("INSERT INTO [手牌房间] ([编号], [名称], [性质], [状态], "
                                 "[所在区域], [来宾手牌], [人数]) VALUES (:bh, :mc, :xz, :zt, "
                                 "'一楼', '', 0)"))
            .bind(QStringLiteral("bh"), tag)
            .bind(QStringLiteral("mc"), kKind)
            .bind(QStringLiteral("xz"), code::natureTag)
            .bind(QStringLiteral("zt"), code::stateFree)
            .exec();
        return tag;
    }
    QString caption(const QString& tag) const { return kKind + QLatin1Char(' ') + tag; }
    bool open(const QStringList& tags) {
        bills::CheckIn in;
        // All the tags go into one check-in with the first as the main tag, so the list must not
        // be empty.
        for (const QString& t : tags) in.tags.push_back({kKind, t});
        in.mainTag = tags.first();
        return bills::OpenTagBills(ctx, in);
    }
    bool book(const QString& tag) {
        // Finding the bill behind the caption is part of the booking, so its statements count
        // towards the action's round trips. Without a target nothing is added.
        const auto target = bills::prepareConsumption(ctx, false, caption(tag));
        if (!target) return false;
        return bills::AddItem(ctx, *target,
                              bills::PickedItem{QStringLiteral("102"), QStringLiteral("可乐"), 6},
                              QStringLiteral("1"), {});
    }
    // A foot massage (a service that needs a technician) booked with technician 01.
    bool bookService(const QString& tag) {
        const auto target = bills::prepareConsumption(ctx, false, caption(tag));
        if (!target) return false;
        // The last argument stands in for the technician's choice and answers 01 at once, so no
        // time spent choosing enters the measurement. book() passes an empty one instead.
        return bills::AddItem(
            ctx, *target, bills::PickedItem{QStringLiteral("001"), QStringLiteral("足疗"), 68},
            QStringLiteral("1"), [](const bills::ServiceContext&) {
                return std::optional(bills::TechnicianChoice{QStringLiteral("01")});
            });
    }
    // A tag opened with `items` items on its bill.
    QString bill(int items) {
        const QString tag = freeTag();
        open({tag});
        // Each item is a booking of its own, so a bill of 20 takes 20 calls of book(). Benchmarks
        // call this while preparing, where it is neither timed nor counted.
        for (int i = 0; i < items; ++i) book(tag);
        return tag;
    }
};

// One action measured: its round trips, and its time as it is and with 10 ms a round trip.
template <typename Prepare, typename Act>
void measure(benchmark::State& state, Desk& d, Prepare prepare, Act act) {
    // Each iteration acts twice, first without a delay and then with 10 ms a trip, each time on
    // input made afresh, since the first act may have changed what it was given. The benchmark
    // library's own time column covers both passes together; the counters keep them apart.
    RoundTrips trips;
    double plain = 0, far = 0;
    int runs = 0;
    for (auto _ : state) {
        for (const unsigned long delay : {0UL, 10UL}) {
            state.PauseTiming();
            auto input = prepare();
            trips.count = 0;
            trips.delayMs = delay;
            // Set only after prepare(), so that the statements building the input are not counted.
            d.c->setObserver(&trips);
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            act(input);
            (delay ? far : plain) += double(t.nsecsElapsed()) / 1e6;
            state.PauseTiming();
            // The observer is a local of this function, and the connection goes on sending
            // afterwards, for the next prepare() and for the Desk's last clear(), so it must be
            // taken off here.
            d.c->setObserver(nullptr);
            state.ResumeTiming();
        }
        ++runs;
    }
    // The count is reset for every pass, so this is the last delayed pass alone, while the two
    // times below are averages over the iterations.
    state.counters["round_trips"] = trips.count;
    state.counters["ms"] = plain / runs;
    state.counters["ms_at_10ms_a_trip"] = far / runs;
}

void BM_OpenBill(benchmark::State& state) {
    Desk d;
    const int tags = int(state.range(0));
    measure(
        state, d,
        [&] {
            // Every pass needs tags that are still free: with 20 tags, 3 iterations of 2 passes
            // use up 120, W0001 to W0120.
            QStringList t;
            for (int i = 0; i < tags; ++i) t << d.freeTag();
            return t;
        },
        [&](const QStringList& t) { benchmark::DoNotOptimize(d.open(t)); });
}

void BM_BookItem(benchmark::State& state) {
    Desk d;
    const int items = int(state.range(0));
    // The item measured comes on top of those already on the bill, so the runs with 1 and 20 show
    // whether the trips grow with the bill. A new bill for each pass keeps both passes at the same
    // size.
    measure(
        state, d, [&] { return d.bill(items); },
        [&](const QString& tag) { benchmark::DoNotOptimize(d.book(tag)); });
}

void BM_BookService(benchmark::State& state) {
    Desk d;
    const int items = int(state.range(0));
    measure(
        state, d,
        [&] {
            // Every pass books the same technician, who has to be idle again before the next one.
            d.freeTechnician();
            return d.bill(items);
        },
        [&](const QString& tag) { benchmark::DoNotOptimize(d.bookService(tag)); });
}

void BM_PrepareCheckout(benchmark::State& state) {
    Desk d;
    const int items = int(state.range(0));
    measure(
        state, d, [&] { return d.bill(items); },
        [&](const QString& tag) {
            benchmark::DoNotOptimize(PrepareCheckout(d.ctx, {d.caption(tag), false, false}));
        });
}

void BM_SettleCash(benchmark::State& state) {
    Desk d;
    const int items = int(state.range(0));
    measure(
        state, d,
        [&] {
            // Preparing the checkout is measured by BM_PrepareCheckout and left out here. The
            // payment is what is to be collected, at least 0, and AmountsChanged follows once it
            // is set.
            auto st = PrepareCheckout(d.ctx, {d.caption(d.bill(items)), false, false});
            st->payment = std::max(0.0, st->collect);
            AmountsChanged(*st);
            // Behind a shared pointer the state stays modifiable for SettleCheckout, although the
            // action takes its input by const reference.
            return std::make_shared<CheckoutState>(*st);
        },
        [&](const std::shared_ptr<CheckoutState>& st) {
            benchmark::DoNotOptimize(SettleCheckout(d.ctx, *st, {}));
        });
}

void BM_SettleCard(benchmark::State& state) {
    Desk d;
    const int items = int(state.range(0));
    // Inserted after the Desk's first clear() and removed by its last, thanks to the W. The same
    // card serves all six passes, so its balance is set high enough not to run out. Tag W0001 has
    // the same number but lives in another table.
    Query(*d.c, QStringLiteral("INSERT INTO [会员信息] ([会员编号], [会员姓名], [会员卡类型], "
                               "[储值卡余额], [会员等级], [当前积分], [累计消费金额], [密码], "
                               "[当前状态], [永久会员]) VALUES ('W0001', '王五', '储值卡', "
                               "1000000, '', 0, 0, '', '可用', 1)"))
        .exec();
    measure(
        state, d,
        [&] {
            auto st = PrepareCheckout(d.ctx, {d.caption(d.bill(items)), false, false});
            // The card is entered and applied before the observer is set, so only the settlement
            // itself is counted.
            st->memberEntry = QStringLiteral("W0001");
            ApplyMember(d.ctx, *st, {});
            return std::make_shared<CheckoutState>(*st);
        },
        [&](const std::shared_ptr<CheckoutState>& st) {
            benchmark::DoNotOptimize(SettleCheckout(d.ctx, *st, {}));
        });
}

void BM_Recharge(benchmark::State& state) {
    Desk d;
    // The lowest numbered stored-value card of the venue, the ordering making the choice
    // repeatable. It is not one of the W rows, so clear() does not touch it.
    const QString member =
        Query::scalar(*d.c, QStringLiteral("SELECT [会员编号] FROM [会员信息] WHERE "
                                           "[会员卡类型]='储值卡' ORDER BY [会员编号]"))
            .toString();
    measure(
        state, d, [&] { return ThyczLogic(d.ctx).openFromMemberWindow(member); },
        [&](const std::optional<RechargeCard>& card) {
            // Without a card nothing is sent, and round_trips then reads 0.
            if (card)
                benchmark::DoNotOptimize(
                    ThyczLogic(d.ctx).recharge(*card, QStringLiteral("100"), nullptr));
        });
}

class NullReminders final : public ReminderView {
public:
    // Claims to be on show already and presents nothing, so the tick runs without any window.
    bool isShowing() const override { return true; }
    void present() override {}
};

void BM_Tick(benchmark::State& state) {
    Desk d;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const QString tag = d.freeTag();
        d.open({tag});
    }
    BoardModel model(*d.c);
    NullReminders reminders;
    QDateTime now = QDateTime::currentDateTime();
    measure(
        state, d,
        [&] {
            // The time moves on half an hour before every pass, the delayed one included, so the
            // second pass does not repeat the moment the first has just handled. Six passes end
            // three hours after the start.
            now = now.addSecs(1800);
            return now;
        },
        [&](const QDateTime& at) {
            // The repricing and the tick's other jobs are counted together as one action.
            benchmark::DoNotOptimize(RefreshTimeCharges(*d.c, at));
            benchmark::DoNotOptimize(RunTickJobs(d.ctx, model, reminders, at));
        });
}

void BM_BoardReload(benchmark::State& state) {
    Desk d;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const QString tag = d.freeTag();
        d.open({tag});
    }
    BoardModel model(*d.c);
    // A reload needs no input, so the 0 only fills the place measure() expects.
    measure(
        state, d, [] { return 0; }, [&](int) { model.loadAll(); });
}

}  // namespace

// A fixed count keeps the library from choosing its own number of iterations, each of which also
// prepares two inputs. Three iterations make six actions.
BENCHMARK(BM_OpenBill)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BookItem)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BookService)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrepareCheckout)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SettleCash)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SettleCard)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Recharge)->Unit(benchmark::kMillisecond)->Iterations(3);
// Here and for the reload the argument is the number of open tags, not of items on a bill.
BENCHMARK(BM_Tick)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BoardReload)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
