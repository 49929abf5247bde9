// Several front-desk stations on one database at once. The coordinator makes a fresh database,
// starts N station processes that each do random operator actions through the logic (open
// bills on a few contended tags, book goods and services with technicians, give items away,
// settle in cash, from a shared stored-value card, by a scanned WeChat Pay or Alipay code, half
// by phone and half in cash, or with a group-buy coupon, recharge the cards and transfer between
// them), then checks the invariants of the books. With --kills K it also kills a station with
// SIGKILL K times at random moments and checks after each kill. Before it reports, it plants faults
// and makes sure the checks see them.
//
//   lanxi-stress --stations 4 --actions 200 --kills 5        (the short form of the tests)
//   lanxi-stress --stations 8 --actions 2000 --kills 100     (the long form, by hand)
//
// The engine is chosen as for the tests: LANXI_TEST_ENGINE=sqlite|postgresql (PGHOST,
// LANXI_TEST_PGPORT, PGUSER for the server). Exit status 0 only when every check held.

#include "Books.h"
#include "ServerCheck.h"
#include "TestDb.h"
#include "Text.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/kavoDM.h"
#include "bills/lbdjLogic.h"
#include "bills/zjxfLogic.h"
#include "checkout/PaymentWays.h"
#include "checkout/Settlement.h"
#include "checkout/syjzLogic.h"
#include "db/DbError.h"
#include "db/Money.h"
#include "db/Query.h"
#include "members/hyczLogic.h"
#include "members/hyzzLogic.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>

using namespace lanxi;
using lanxi::test::u;

namespace {

constexpr int kTags = 8;  // tags 101..108: few enough that stations collide all the time
// The stored-value cards: the first pays at checkout; recharges and transfers move money
// between all three, so two stations often hold the same rows.
const QString member = QStringLiteral("M001");
// start is both the balance the coordinator inserts and the base from which checkInvariants works
// out what the card must hold.
struct Card {
    const char* number;
    double start;
};
// M003 begins with five cents, so nearly every amount drawn for a transfer out of it is more than
// it holds until money has come in. The checks report any balance below zero.
const Card cards[] = {{"M001", 100000}, {"M002", 500}, {"M003", 0.05}};
constexpr double rechargeRatio = 1.15;  // credited p × 1.15, rounded to cents once

struct Goods {
    const char* code;
    const char* name;
    double price;
};
const Goods goods[] = {
    {"101", "矿泉水", 5}, {"102", "可乐", 6}, {"104", "啤酒", 10}, {"202", "瓜子", 10}};
const Goods service = {"001", "足疗", 68};
// Payment codes and coupon numbers are fresh, except one in `reuseOneIn` drawn from a small
// pool, so that stations now and then offer one already taken (and must be refused).
constexpr int reuseOneIn = 8;
constexpr int codePool = 20;
constexpr int couponPool = 12;
const QString couponWay = QStringLiteral("美团券");
constexpr double wechatFeeRate = 0.006;

// Figures::read splits a report line at single spaces and wants exactly four fields, so the text
// may hold no blanks or line breaks and may not be empty. "database is locked" becomes
// "database_is_locked", the spelling Figures::read looks for.
QString printable(const QString& text) {
    QString t = text.simplified();
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// ---------------------------------------------------------------- one station

// Where one action spends its time: waiting for the write lock at BEGIN (SQLite), inside its
// transactions (the longest step between two statements there: a row lock on PostgreSQL),
// at COMMIT, and the cashier's pauses.
struct Timing : StatementObserver {
    QElapsedTimer clock;
    qint64 beginAt = -1, commitAt = -1, txStart = -1, lastSent = -1;
    qint64 lockWait = 0, commit = 0, inTransaction = 0, longestStep = 0, think = 0;
    int transactions = 0;
    Timing() { clock.start(); }
    qint64 now() const { return clock.nsecsElapsed() / 1000; }
    void reset() { *this = Timing(); }
    void sent(const QString& sql) override {
        const qint64 t = now();
        if (beginAt >= 0 && !sql.startsWith(QLatin1String("BEGIN")))
            lockWait += t - beginAt, beginAt = -1;
        if (txStart >= 0 && lastSent >= 0) longestStep = std::max(longestStep, t - lastSent);
        lastSent = t;
        if (sql.startsWith(QLatin1String("BEGIN")))
            beginAt = beginAt >= 0 ? beginAt : t;
        else if (sql == QLatin1String("COMMIT"))
            commitAt = t;
    }
    void transactionBegun() override {  // before the queue for the write lock, if any
        txStart = beginAt = now();
        lastSent = -1;
        ++transactions;
    }
    void transactionEnded() override {
        const qint64 t = now();
        if (beginAt >= 0) lockWait += t - beginAt, beginAt = -1;
        if (commitAt >= 0) commit += t - commitAt, commitAt = -1;
        if (txStart >= 0) inTransaction += t - txStart;
        txStart = lastSent = -1;
    }
};

struct Station {
    Connection& db;
    TkavoDMForm dm;
    ScriptedPrompter prompter;
    SystemClock clock;
    Session session{u("超级用户"), u("岚汐足浴")};
    NoBoard board;
    Context ctx{dm, prompter, clock, session, board};
    QRandomGenerator rng;
    Timing timing;

    Station(Connection& c, quint32 seed) : db(c), dm(c), rng(seed) { db.setObserver(&timing); }
    ~Station() { db.setObserver(nullptr); }

    void pause() {  // the cashier looks at the window
        const qint64 t = timing.now();
        QThread::usleep(rng.bounded(3000));
        timing.think += timing.now() - t;
    }

    // The tag is drawn without asking whether it is free, so attempts on a tag that is already in
    // use are part of the load.
    bool open(const QString& tag) {
        // One opening in three carries a deposit of 20.00.
        const double deposit = rng.bounded(3) == 0 ? 20.0 : 0.0;
        return bills::OpenTagBills(ctx, {{{u("普通手牌"), tag}}, tag, deposit, QString()});
    }
    // Works in two steps like the window: prepareConsumption finds the bill for the caption, and
    // after the pause AddItem books on that target, which may be out of date by then.
    bool book(const QString& caption, bool withTechnician) {
        const auto target = bills::prepareConsumption(ctx, false, caption);
        if (!target) return false;
        pause();
        const Goods& g = withTechnician ? service : goods[rng.bounded(int(std::size(goods)))];
        // Gives "01" to "06", so with several stations the same technician is often wanted twice.
        const QString technician = QStringLiteral("0%1").arg(1 + rng.bounded(6));
        // Stands in for the dialog and answers with the technician drawn above. It captures by
        // reference, which holds because the chooser is used within this call, while technician is
        // still alive.
        bills::TechnicianChooser chooser = [&](const bills::ServiceContext&) {
            return std::optional<bills::TechnicianChoice>(bills::TechnicianChoice{technician});
        };
        // The quantity, 1 to 3, is passed as text, the way an operator types it.
        return bills::AddItem(ctx, *target, bills::PickedItem{u(g.code), u(g.name), g.price},
                              QString::number(1 + rng.bounded(3)), chooser);
    }
    bool giveAway(const QString& tag, const QString& caption) {
        const auto target = bills::prepareConsumption(ctx, false, caption);
        if (!target) return false;
        // Lists the items of this tag on this bill whose name does not already end in the gift
        // marker, so that an item is not picked for a second gift.
        Query q(db, u("SELECT [编号] FROM [顾客消费] WHERE [帐单号]=:zdh AND [手牌号]=:sph AND "
                      "[消费项目] NOT LIKE '%(赠)' ORDER BY [编号]"));
        q.bind(u("zdh"), target->bill).bind(u("sph"), tag);
        q.exec();
        QVector<qint64> ids;
        while (q.next()) ids << q.integer(u("编号"));
        // With nothing to give there is no action. The test also protects the draw below, which
        // needs at least one id to index.
        if (ids.isEmpty()) return false;
        pause();
        // The id was read before the pause, so another station may have given the item away or
        // settled the bill in the meantime; GiveItemFree has to cope with that.
        return bills::GiveItemFree(ctx, *target, ids[rng.bounded(int(ids.size()))]);
    }
    int someCard() { return int(rng.bounded(int(std::size(cards)))); }
    // An amount as a cashier types it: up to 300.00, sometimes with half a cent to round.
    QString someAmount() {
        // Draws 1 to 30000 cents, that is 0.01 to 300.00.
        const double yuan = (1 + rng.bounded(30000)) / 100.0;
        // One amount in four gets a third decimal: 12.34 is typed as "12.345", which makes the
        // logic round. All others have two decimals.
        return rng.bounded(4) == 0 ? QString::number(yuan + 0.005, 'f', 3)
                                   : QString::number(yuan, 'f', 2);
    }
    bool recharge() {
        // The card is opened before the pause and recharged after it, so its row may have changed
        // under the open window. What the first step found is handed to the second in card.
        const auto card = ThyczLogic(ctx).openFromMemberWindow(u(cards[someCard()].number));
        if (!card) return false;
        pause();
        return ThyczLogic(ctx).recharge(*card, someAmount(), nullptr) ==
               ThyczLogic::Outcome::Recharged;
    }
    bool transfer() {
        const int from = someCard();
        // Adds 1 or 2 to from, modulo three cards, so the target is never the source: from 2 the
        // sums 3 and 4 give cards 0 and 1.
        const int to =
            (from + 1 + int(rng.bounded(int(std::size(cards)) - 1))) % int(std::size(cards));
        const auto source = ThyzzLogic(ctx).open(u(cards[from].number));
        if (!source) return false;
        // source->balance was read before this pause. If another station spends from the card now,
        // a transfer of the whole balance shown asks for more than is left.
        pause();
        // Now and then exactly the whole balance the window shows.
        const QString amount = rng.bounded(5) == 0 ? formatMoney(source->balance) : someAmount();
        return ThyzzLogic(ctx).transfer(*source, {QString(), amount, u(cards[to].number)}) ==
               ThyzzLogic::Outcome::Transferred;
    }
    // Goes through checkout in the order of the window: prepare, apply the card if one is used,
    // enter the payment, recalculate, settle. Any step that does not succeed ends the action as a
    // refusal.
    bool settle(const QString& caption, bool card) {
        auto st = PrepareCheckout(ctx, {caption, false, false});
        if (!st) return false;
        if (card) {
            // Card checkouts all use M001, so stations compete for that one balance.
            st->memberEntry = member;
            if (ApplyMember(ctx, *st, {}) != MemberOutcome::Applied) return false;
        }
        pause();
        // In cash the guest pays exactly what is to be collected; a negative amount to collect
        // becomes a payment of zero. The payment must be in st before AmountsChanged and
        // SettleCheckout receive it.
        if (!card) st->payment = std::max(0.0, st->collect);
        AmountsChanged(*st);
        return SettleCheckout(ctx, *st, {}) == SettleOutcome::Settled;
    }

    // A payment code as the customer's phone shows it: 18 digits, 13… for WeChat Pay, 28… for
    // Alipay.
    QString someCode(bool wechat) {
        return (wechat ? u("13") : u("28")) +
               QStringLiteral("%1").arg(someNumber(codePool, 10'000'000'000'000'000), 16, 10,
                                        QLatin1Char('0'));
    }
    // A number below `fresh`, or one in reuseOneIn times below `pool`.
    quint64 someNumber(int pool, quint64 fresh) {
        return rng.bounded(reuseOneIn) == 0 ? quint64(rng.bounded(pool))
                                            : pool + rng.generate64() % (fresh - quint64(pool));
    }
    enum class ByWay { Wechat, Alipay, WechatAndCash, Coupon };
    bool settleByWay(const QString& caption, ByWay how) {
        auto st = PrepareCheckout(ctx, {caption, false, false});
        if (!st) return false;
        pause();
        const Cents collect(st->collect);
        if (collect <= Cents()) {  // the deposit covers the bill: nothing to take by a way
            st->payment = 0;
            AmountsChanged(*st);
            return SettleCheckout(ctx, *st, {}) == SettleOutcome::Settled;
        }
        WaySettlement pay;
        switch (how) {
            case ByWay::Wechat:
            case ByWay::Alipay:
                pay.reference = someCode(how == ByWay::Wechat);
                pay.amount = collect.yuan();
                break;
            case ByWay::WechatAndCash: {
                const Cents half = Cents::fromCount(collect.count() / 2);
                pay.reference = someCode(true);
                pay.amount = half.yuan();
                // The rest in cash, now and then with a note that wants change.
                pay.cashTendered = (collect - half).yuan() + (rng.bounded(2) ? 0.0 : 50.0);
                break;
            }
            case ByWay::Coupon:
                pay.way = couponWay;
                pay.reference = QStringLiteral("MT%1").arg(someNumber(couponPool, 1'000'000'000), 9,
                                                           10, QLatin1Char('0'));
                pay.amount = 50 + 10 * rng.bounded(15);
                pay.cashTendered = std::max(Cents(), collect - Cents(pay.amount)).yuan();
                break;
        }
        return SettleWithWay(ctx, *st, pay) == WayOutcome::Settled;
    }

    // One random action; prints "R kind microseconds outcome".
    void act(bool checkoutsOnly, QTextStream& out) {
        const QString tag = QString::number(101 + rng.bounded(kTags));
        const QString caption = u("普通手牌 ") + tag;
        int roll = int(rng.bounded(100));
        if (checkoutsOnly)
            roll = roll < 30   ? 0
                   : roll < 60 ? 20
                   : roll < 70 ? 70
                   : roll < 80 ? 75
                   : roll < 90 ? 85
                   : roll < 95 ? 90
                               : 96;
        prompter.clear();
        timing.reset();
        QElapsedTimer t;
        t.start();
        const char* kind = "";
        bool ok = false;
        try {
            if (roll < 18)
                ok = open(tag), kind = "open";
            else if (roll < 45)
                ok = book(caption, false), kind = "goods";
            else if (roll < 55)
                ok = book(caption, true), kind = "service";
            else if (roll < 60)
                ok = giveAway(tag, caption), kind = "gift";
            else if (roll < 71)
                ok = settle(caption, false), kind = "cash";
            else if (roll < 73)
                ok = settleByWay(caption, ByWay::Wechat), kind = "wechat";
            else if (roll < 74)
                ok = settleByWay(caption, ByWay::Alipay), kind = "alipay";
            else if (roll < 76)
                ok = settleByWay(caption, ByWay::WechatAndCash), kind = "wechat+cash";
            else if (roll < 78)
                ok = settleByWay(caption, ByWay::Coupon), kind = "coupon";
            else if (roll < 88)
                ok = settle(caption, true), kind = "card";
            else if (roll < 94)
                ok = recharge(), kind = "recharge";
            else
                ok = transfer(), kind = "transfer";
        } catch (const DbError& e) {
            out << "R " << kind << ' ' << t.nsecsElapsed() / 1000
                << " error:" << printable(e.message()) << '\n';
            out.flush();
            return;
        }
        QString outcome = QStringLiteral("ok");
        if (!ok) {
            outcome = QStringLiteral("refused:-");
            for (const auto& m : prompter.messages())
                if (m.kind != u("question") && m.kind != u("information"))
                    outcome = QStringLiteral("refused:") + printable(m.text);
        }
        out << "R " << kind << ' ' << t.nsecsElapsed() / 1000 << ' ' << outcome << '\n';
        out << "T " << timing.lockWait << ' ' << timing.inTransaction << ' ' << timing.commit << ' '
            << timing.longestStep << ' ' << timing.think << ' ' << timing.transactions << '\n';
        out.flush();
    }
};

// A negative number of actions means no end: such a station runs until it is killed.
int runStation(const ConnectionSettings& settings, int actions, quint32 seed, bool checkoutsOnly) {
    Connection db(settings);
    db.open();
    Station station(db, seed);
    QTextStream out(stdout);
    for (int i = 0; actions < 0 || i < actions; ++i) station.act(checkoutsOnly, out);
    return 0;
}

// ---------------------------------------------------------------- the checks

struct Start {
    QHash<QString, double> stock;  // tracked goods by name
};

// Cuts the name at the return or gift marker, so "可乐(赠)" counts as "可乐" and gifts are included in
// the quantity that left the stock.
QString goodsName(QString item) {
    for (const QString& suffix : {u("(退)"), u("(赠)")}) {
        const qsizetype at = item.indexOf(suffix);
        if (at >= 0) item.truncate(at);
    }
    return item;
}

// Gives the first column of each row as text, so a checking query must select first whatever
// identifies the offending row.
QStringList rowsOf(Connection& db, const QString& sql) {
    Query q(db, sql);
    q.exec();
    QStringList rows;
    while (q.next()) rows << q.value(0).toString();
    return rows;
}

// The payments by the ways beyond the four: every settled receipt's ways and its cash, card,
// voucher and credit-card parts add up to what it was to collect; no payment code taken on two
// receipts within 24 hours; no coupon taken twice.
QStringList wayFaults(Connection& db) {
    QStringList v;
    QHash<QString, Cents> byWays;
    struct Taken {
        QString receipt;
        QDateTime at;
    };
    QMap<QString, QVector<Taken>> codes;
    QHash<QString, int> coupons;
    {
        Query q(db, u("SELECT p.[帐单号], p.[金额], p.[参考号], p.[收款时间], w.[类别] FROM "
                      "[结帐收款] p JOIN [支付方式] w ON w.[名称]=p.[支付方式]"));
        q.exec();
        while (q.next()) {
            const QString receipt = q.text(u("帐单号")), ref = q.text(u("参考号"));
            byWays[receipt] += Cents(q.decimal(u("金额")));
            if (q.text(u("类别")) == payway::kindCoupon) {
                if (++coupons[ref] == 2) v << u("团购券重复核销: ") + ref;
            } else {
                codes[ref].push_back({receipt, q.value(u("收款时间")).toDateTime()});
            }
        }
    }
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        QVector<Taken> taken = it.value();
        std::sort(taken.begin(), taken.end(),
                  [](const Taken& a, const Taken& b) { return a.at < b.at; });
        for (int i = 1; i < taken.size(); ++i)
            if (taken[i].receipt != taken[i - 1].receipt &&
                taken[i - 1].at.secsTo(taken[i].at) <= 24 * 3600)
                v << u("付款码24小时内重复使用: ") + it.key();
    }
    Query r(db, u("SELECT [帐单号], [消费金额], [优惠金额], [签单/抹零], [押金], [现金], [储值卡], "
                  "[代金券], [信用卡] FROM [结帐单] WHERE [结帐状态]='已结帐'"));
    r.exec();
    while (r.next()) {
        const QString no = r.text(u("帐单号"));
        const Cents due = Cents(r.decimal(u("消费金额"))) - Cents(r.decimal(u("优惠金额"))) -
                          Cents(r.decimal(u("签单/抹零")));
        Cents paid = byWays.value(no);
        for (const char* part : {"现金", "储值卡", "代金券", "信用卡"})
            paid += Cents(r.decimal(u(part)));
        if (paid != due)
            v << u("结帐单收款合计不符: ") + no + u(" ") + paid.text() + u(" / ") + due.text();
        byWays.remove(no);
    }
    for (auto it = byWays.cbegin(); it != byWays.cend(); ++it)
        if (Query::scalar(db, u("SELECT count(*) FROM [结帐单] WHERE [帐单号]=:zdh"),
                          {{u("zdh"), it.key()}})
                .toInt() == 0)
            v << u("收款没有结帐单: ") + it.key();
    return v;
}

QStringList checkInvariants(Connection& db, const Start& start) {
    QStringList v;
    auto each = [&](const char* what, const QString& sql) {
        for (const QString& r : rowsOf(db, sql)) v << u(what) + u(": ") + r;
    };
    each("结帐单号重复", u("SELECT [帐单号] FROM [结帐单] GROUP BY [帐单号] HAVING count(*)>1"));
    each("手牌有两张未结帐单", u("SELECT [手牌号] FROM [顾客开单] WHERE [结帐标志]=0 GROUP BY "
                                 "[手牌号] HAVING count(DISTINCT [帐单号])>1"));
    each("消费不在未结帐单下",
         u("SELECT [编号] FROM [顾客消费] c WHERE NOT EXISTS (SELECT 1 FROM [顾客开单] h WHERE "
           "h.[帐单号]=c.[帐单号] AND h.[手牌号]=c.[手牌号] AND h.[结帐标志]=0)"));
    each("未结帐单的手牌不是占用", u("SELECT h.[手牌号] FROM [顾客开单] h JOIN [手牌房间] p ON "
                                     "p.[编号]=h.[手牌号] AND p.[性质]='手牌' WHERE "
                                     "h.[结帐标志]=0 AND p.[状态]<>'占用'"));
    each("技师忙但没有服务",
         u("SELECT [编号] FROM [技师] WHERE [当前状态]='忙' AND NOT EXISTS (SELECT 1 FROM "
           "[员工提成] t JOIN [顾客消费] c ON c.[编号]=t.[标记编号] WHERE "
           "t.[技师编号]=[技师].[编号])"));

    // Every receipt collects what its lines add up to (no discounts are set up here).
    QHash<QString, Cents> lines;
    QHash<QString, double> sold;
    {
        Query q(db, u("SELECT [帐单号], [消费项目], [消费数量], [应收金额] FROM [结帐清单]"));
        q.exec();
        while (q.next()) {
            lines[q.text(u("帐单号"))] += Cents(q.decimal(u("应收金额")));
            sold[goodsName(q.text(u("消费项目")))] += q.decimal(u("消费数量"));
        }
    }
    // Each card: its balance is what it started with, plus its recharges, less what it paid
    // at checkout, plus what was transferred to it less what it transferred away; the
    // transfers net to zero and a recharge receipt collects what its recharge credited.
    QHash<QString, Cents> cardPaid, receiptCredited, recharged, transferred;
    {
        Query q(db,
                u("SELECT [帐单号], [消费金额], [储值卡], [会员编号], [结帐状态] FROM [结帐单]"));
        q.exec();
        while (q.next()) {
            const QString no = q.text(u("帐单号"));
            const Cents amount(q.decimal(u("消费金额")));
            const QString card = q.text(u("会员编号"));
            if (q.text(u("结帐状态")) == u("充值卡充值")) {
                receiptCredited[card] += amount;
                continue;
            }
            if (amount != lines.value(no))
                v << u("结帐单金额与清单不符: ") + no + u(" ") + amount.text() + u(" / ") +
                         lines.value(no).text();
            cardPaid[card] += Cents(q.decimal(u("储值卡")));
        }
    }
    {
        Query q(db, u("SELECT [会员编号], [折兑后金额] FROM [会员充值]"));
        q.exec();
        while (q.next()) recharged[q.text(u("会员编号"))] += Cents(q.decimal(u("折兑后金额")));
        Query t(db, u("SELECT [会员编号], [转帐金额] FROM [会员转帐]"));
        t.exec();
        while (t.next()) transferred[t.text(u("会员编号"))] += Cents(t.decimal(u("转帐金额")));
    }
    Cents started, balances, rechargedAll, paidAll, transfersNet;
    for (const Card& c : cards) {
        const QString n = u(c.number);
        const Cents balance(
            Query::scalar(db, u("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]=:h"),
                          {{u("h"), n}})
                .toDouble());
        const Cents expected =
            Cents(c.start) + recharged.value(n) - cardPaid.value(n) + transferred.value(n);
        if (balance != expected)
            v << u("储值卡余额不符: ") + n + u(" ") + balance.text() + u(" / ") + expected.text();
        if (balance < Cents()) v << u("储值卡余额为负: ") + n + u(" ") + balance.text();
        if (receiptCredited.value(n) != recharged.value(n))
            v << u("充值单与充值记录不符: ") + n + u(" ") + receiptCredited.value(n).text() +
                     u(" / ") + recharged.value(n).text();
        started += Cents(c.start);
        balances += balance;
        rechargedAll += recharged.value(n);
        paidAll += cardPaid.value(n);
        transfersNet += transferred.value(n);
    }
    if (!transfersNet.isZero()) v << u("转帐不平: ") + transfersNet.text();
    if (balances != started + rechargedAll - paidAll)
        v << u("储值卡余额合计不符: ") + balances.text() + u(" / ") +
                 (started + rechargedAll - paidAll).text();
    for (auto it = start.stock.cbegin(); it != start.stock.cend(); ++it) {
        const double now =
            Query::scalar(db, u("SELECT [当前库存] FROM [商品信息] WHERE [项目名称]=:n"),
                          {{u("n"), it.key()}})
                .toDouble();
        if (Cents(now) != Cents(it.value() - sold.value(it.key())))
            v << u("库存不符: ") + it.key() + u(" ") + QString::number(now) + u(" / ") +
                     QString::number(it.value() - sold.value(it.key()));
    }
    v << wayFaults(db);
    v << test::receiptFaults(db);
    if (db.engine() == Engine::SQLite) {
        const QString integrity = Query::scalar(db, u("PRAGMA integrity_check")).toString();
        if (integrity != u("ok")) v << u("integrity_check: ") + integrity;
    }
    return v;
}

// The checks must be able to fail: an item left under a settled bill, and a card credited
// without a recharge, each in a copy of the database (SQLite) or in a transaction that is
// rolled back (PostgreSQL).
bool plantedFaultsAreFound(const ConnectionSettings& settings, const Start& start,
                           QTemporaryDir& dir) {
    ConnectionSettings copy = settings;
    if (settings.engine == Engine::SQLite) {
        copy.sqlitePath = dir.filePath(u("planted.qvd"));
        Connection source(settings);
        source.open();
        source.run(u("VACUUM INTO '") + copy.sqlitePath + u("'"));
    }
    Connection db(copy);
    db.open();
    const QString faults[] = {
        u("INSERT INTO [顾客消费] ([帐单号], [手牌号], [消费项目], [项目单价], [消费数量], "
          "[消费金额]) VALUES ('KD-PLANTED', '101', '可乐', 6, 1, 6)"),
        u("UPDATE [会员信息] SET [储值卡余额]=[储值卡余额]+0.01 WHERE [会员编号]='M002'"),
        // A second payment on a receipt: its ways no longer add up to its amount.
        u("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], [手续费], [收款时间]) "
          "SELECT [帐单号], '支付宝', 1, 'PLANTED', 0, [收款时间] FROM [结帐单] WHERE "
          "[结帐状态]='已结帐' ORDER BY [帐单号] LIMIT 1")};
    bool found = true;
    for (const QString& fault : faults) {
        db.begin();
        Query(db, fault).exec();
        found = found && !checkInvariants(db, start).isEmpty();
        db.rollback();
    }
    return found;
}

// ---------------------------------------------------------------- the coordinator

QStringList connectionArguments(const ConnectionSettings& s) {
    // The names must match the options declared in main, which reads them back in the station
    // process. The engine is not among them: the station asks testEngine() itself, under the
    // environment it inherits.
    return {
        u("--path"), s.sqlitePath, u("--host"),     s.host,    u("--port"), QString::number(s.port),
        u("--user"), s.user,       u("--database"), s.database};
}

struct Figures {
    // A completed action's time and where it went (Timing's figures, microseconds).
    struct Sample {
        qint64 total = 0, lockWait = 0, inTransaction = 0, commit = 0, longestStep = 0, think = 0,
               transactions = 0;
    };
    QMap<QString, QVector<qint64>> micros;   // by action kind
    QMap<QString, QVector<Sample>> samples;  // the same, with their parts
    QMap<QString, int> outcomes;             // "kind outcome"
    int actions = 0, refusals = 0, errors = 0;
    void read(const QByteArray& output) {
        Sample* last = nullptr;
        for (const QByteArray& line : output.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 7 && f[0] == "T" && last) {
                last->lockWait = f[1].toLongLong();
                last->inTransaction = f[2].toLongLong();
                last->commit = f[3].toLongLong();
                last->longestStep = f[4].toLongLong();
                last->think = f[5].toLongLong();
                last->transactions = f[6].toLongLong();
                last = nullptr;
                continue;
            }
            last = nullptr;
            if (f.size() != 4 || f[0] != "R") continue;
            const QString kind = QString::fromUtf8(f[1]);
            const QString outcome = QString::fromUtf8(f[3]);
            ++actions;
            if (outcome == u("ok")) {  // completed actions
                micros[kind] << f[2].toLongLong();
                samples[kind].push_back({f[2].toLongLong()});
                last = &samples[kind].back();
            }
            // A driver's text reached the operator: not a refusal of the front desk's own.
            const bool driver = outcome.startsWith(u("error")) ||
                                outcome.contains(u("database_is_locked")) ||
                                outcome.contains(u("ERROR:")) || outcome.contains(u("Unable_to"));
            if (driver)
                ++errors;
            else if (outcome.startsWith(u("refused")))
                ++refusals;
            if (outcome != u("ok")) ++outcomes[kind + u(" ") + outcome];
        }
    }
    static qint64 at(const QVector<qint64>& sorted, double p) {
        return sorted.isEmpty() ? 0 : sorted[qsizetype(p * double(sorted.size() - 1))];
    }
    QVector<qint64> sorted(const QString& kind) const {
        QVector<qint64> m = micros.value(kind);
        std::sort(m.begin(), m.end());
        return m;
    }
    // Where the slowest 1 % of an action's runs (at or above its p99) spent their time, on
    // average, and the slowest one.
    void printSlowest(QTextStream& out, const QString& kind, qint64 p99) const {
        Sample sum, worst;
        int n = 0;
        for (const Sample& s : samples.value(kind)) {
            if (s.total < p99) continue;
            ++n;
            sum.total += s.total, sum.lockWait += s.lockWait, sum.inTransaction += s.inTransaction;
            sum.commit += s.commit, sum.longestStep += s.longestStep, sum.think += s.think;
            sum.transactions += s.transactions;
            if (s.total > worst.total) worst = s;
        }
        if (n == 0) return;
        const auto line = [&](const char* what, const Sample& s, int count) {
            const auto ms = [&](qint64 v) { return QString::number(v / 1000.0 / count, 'f', 1); };
            out << "    " << what << ": " << ms(s.total) << " ms = in transactions "
                << ms(s.inTransaction) << " (lock wait at BEGIN " << ms(s.lockWait) << ", commit "
                << ms(s.commit) << ", longest step " << ms(s.longestStep) << "), pauses "
                << ms(s.think) << ", the rest " << ms(s.total - s.inTransaction - s.think)
                << "; transactions " << QString::number(double(s.transactions) / count, 'f', 1)
                << "\n";
        };
        line("slowest 1 %", sum, n);
        line("slowest", worst, 1);
    }
    // Per action: p50, p95, p99 and max, and p99 and max as multiples of the same action's
    // p50 with one station alone (when given).
    void print(QTextStream& out, const Figures* alone = nullptr) const {
        out << "actions " << actions << ", refused " << refusals << ", driver errors " << errors
            << "\n";
        for (auto it = micros.cbegin(); it != micros.cend(); ++it) {
            const QVector<qint64> m = sorted(it.key());
            out << QStringLiteral("  %1: %2 completed, p50 %3 ms, p95 %4 ms, p99 %5 ms, max %6 ms")
                       .arg(it.key(), -8)
                       .arg(m.size())
                       .arg(at(m, 0.5) / 1000.0, 0, 'f', 1)
                       .arg(at(m, 0.95) / 1000.0, 0, 'f', 1)
                       .arg(at(m, 0.99) / 1000.0, 0, 'f', 1)
                       .arg(m.isEmpty() ? 0.0 : m.last() / 1000.0, 0, 'f', 1);
            // The time in COMMIT (on SQLite the flush of the log): the floor of what an action
            // holds the write lock for.
            QVector<qint64> commits;
            for (const Sample& sample : samples.value(it.key())) commits << sample.commit;
            std::sort(commits.begin(), commits.end());
            out << QStringLiteral(", commit p50 %1 ms").arg(at(commits, 0.5) / 1000.0, 0, 'f', 2);
            const double base = alone ? at(alone->sorted(it.key()), 0.5) : 0;
            if (base > 0 && !m.isEmpty())
                out << QStringLiteral("; alone p50 %1 ms: p99 %2x, max %3x")
                           .arg(base / 1000.0, 0, 'f', 1)
                           .arg(double(at(m, 0.99)) / base, 0, 'f', 1)
                           .arg(double(m.last()) / base, 0, 'f', 1);
            out << "\n";
            printSlowest(out, it.key(), at(m, 0.99));
        }
        QVector<std::pair<int, QString>> byCount;
        for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
            byCount.push_back({it.value(), it.key()});
        std::sort(byCount.begin(), byCount.end(), std::greater<>());
        for (const auto& [n, what] : byCount) out << "  " << n << "  " << what << "\n";
    }
};

int runCoordinator(int stations, int actions, int kills, quint32 seed) {
    QTextStream out(stdout);
    QTemporaryDir dir;
    test::TestDatabase database;
    Connection& db = database.connection();
    Start start;
    {
        Query m(db, u("INSERT INTO [会员信息] ([会员编号], [会员姓名], [会员卡类型], [储值卡余额], "
                      "[储值卡打折], [会员等级], [当前积分], [消费积分], [累计消费金额], [密码], "
                      "[当前状态], [永久会员]) VALUES (:h, '共享卡', '储值卡', :ye, 0, "
                      "'普通会员', 0, 1, 0, '', '可用', 1)"));
        for (const Card& c : cards) {
            m.bind(u("h"), u(c.number)).bind(u("ye"), c.start);
            m.exec();
        }
        // The coupon way on, and a fee on WeChat Pay.
        Query on(db, u("UPDATE [支付方式] SET [启用]=:on"));
        on.bind(u("on"), true);
        on.exec();
        Query fee(db, u("UPDATE [支付方式] SET [费率]=:fee WHERE [名称]=:wx"));
        fee.bind(u("fee"), wechatFeeRate).bind(u("wx"), payway::wechat);
        fee.exec();
        Query r(db, u("UPDATE [会员设置] SET [启用比例]=1, [折对比例]=:r"));
        r.bind(u("r"), rechargeRatio);
        r.exec();
        Query s(db, u("SELECT [项目名称], [当前库存] FROM [商品信息] WHERE [进货标记]='是'"));
        s.exec();
        while (s.next()) start.stock.insert(s.text(u("项目名称")), s.decimal(u("当前库存")));
    }
    const ConnectionSettings settings = database.settings();
    const QString self = QCoreApplication::applicationFilePath();
    auto stationArgs = [&](int n, int count, bool checkoutsOnly) {
        QStringList a = {u("--station"), u("--actions"), QString::number(count), u("--seed"),
                         QString::number(seed + quint32(n))};
        if (checkoutsOnly) a << u("--checkouts");
        return a + connectionArguments(settings);
    };

    // What the board's thread of every station does on SQLite: copy the log into the file
    // now and then, away from the stations' commits.
    const auto waitFor = [&](QProcess& p) {
        while (!p.waitForFinished(1000))
            if (settings.engine == Engine::SQLite) db.run(u("PRAGMA wal_checkpoint(PASSIVE)"));
    };

    // The same actions by one station alone first: the reference for the worst cases.
    Figures alone;
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(self, stationArgs(500, actions, false));
        waitFor(p);
        alone.read(p.readAllStandardOutput());
    }

    Figures figures;
    QStringList violations;
    QElapsedTimer wall;
    wall.start();
    {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int n = 0; n < stations; ++n) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(self, stationArgs(n, actions, false));
            running.push_back(std::move(p));
        }
        for (auto& p : running) {
            waitFor(*p);
            figures.read(p->readAllStandardOutput());
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
                violations << u("station ended abnormally");
        }
    }
    violations += checkInvariants(db, start);
    out << "stations " << stations << " x " << actions << " actions on "
        << (settings.engine == Engine::SQLite ? "SQLite" : "PostgreSQL") << ", " << wall.elapsed()
        << " ms\n";

    QRandomGenerator rng(seed);
    int killed = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(self, stationArgs(1000 + k, -1, true));
        p.waitForStarted();
        QThread::msleep(150 + rng.bounded(400));
        p.kill();  // SIGKILL
        p.waitForFinished(-1);
        figures.read(p.readAllStandardOutput());
        ++killed;
        const QStringList after = checkInvariants(db, start);
        for (const QString& a : after)
            violations << u("after kill ") + QString::number(k + 1) + u(": ") + a;
    }
    if (kills > 0) out << "killed a checkout station " << killed << " times\n";

    out << "one station alone:\n";
    alone.print(out);
    out << stations << " stations:\n";
    figures.print(out, &alone);
    const bool planted = plantedFaultsAreFound(settings, start, dir);
    if (!planted) violations << u("a planted fault went unnoticed");
    out << "planted faults " << (planted ? "found" : "NOT FOUND") << "\n";
    out << "invariant violations " << violations.size() << "\n";
    for (const QString& v : violations) out << "  " << v << "\n";
    int deadlocks = 0;
    for (auto it = figures.outcomes.cbegin(); it != figures.outcomes.cend(); ++it)
        if (it.key().contains(u("deadlock")) || it.key().contains(u("40P01")))
            deadlocks += it.value();
    out << "deadlocks shown to an operator " << deadlocks << "\n";
    out.flush();
    return violations.isEmpty() && deadlocks == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!lanxi::test::postgresServerNamed()) return lanxi::test::skippedExitCode;
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOptions({{u("station"), u("run as one station")},
                    {u("checkouts"), u("a station that mostly opens, books and settles")},
                    {u("stations"), u("stations"), u("n"), u("4")},
                    {u("actions"), u("actions per station"), u("n"), u("200")},
                    {u("kills"), u("SIGKILL rounds"), u("n"), u("0")},
                    {u("seed"), u("random seed"), u("n"), u("1")},
                    {u("path"), u("SQLite file"), u("path")},
                    {u("host"), u("server"), u("host")},
                    {u("port"), u("port"), u("port")},
                    {u("user"), u("user"), u("user")},
                    {u("database"), u("database"), u("name")}});
    cli.process(app);
    const int actions = cli.value(u("actions")).toInt();
    const quint32 seed = cli.value(u("seed")).toUInt();
    try {
        // The coordinator starts this same program again with --station, so both roles come
        // through here.
        if (cli.isSet(u("station"))) {
            ConnectionSettings s;
            s.engine = test::testEngine();
            s.sqlitePath = cli.value(u("path"));
            s.host = cli.value(u("host"));
            s.port = cli.value(u("port")).toInt();
            s.user = cli.value(u("user"));
            s.database = cli.value(u("database"));
            return runStation(s, actions, seed, cli.isSet(u("checkouts")));
        }
        return runCoordinator(cli.value(u("stations")).toInt(), actions,
                              cli.value(u("kills")).toInt(), seed);
    } catch (const DbError& e) {
        // Reached when an error is not caught within an action, for example while opening the
        // connection.
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 2;
    }
}
