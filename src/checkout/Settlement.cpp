#include "checkout/Settlement.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "app/CardBalance.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "app/OpenBill.h"
#include "app/ReceiptNumber.h"
#include "auth/hbdlLogic.h"
#include "checkout/CheckoutRules.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lanxi {

namespace {

QVariant orNull(const QDateTime& t) {
    return t.isValid() ? QVariant(t) : QVariant();
}

QString orNone(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? code::none : t;
}

// The scope of the settlement in 顾客开单/顾客消费: the whole bill or one tag of it.
QString scope(const CheckoutState& state) {
    return state.coversAllTags() ? QStringLiteral("[帐单号]=:zdh")
                                 : QStringLiteral("[帐单号]=:zdh AND [手牌号]=:sph");
}

Query scoped(Connection& db, const QString& sqlStart, const CheckoutState& state) {
    Query q(db, sqlStart + scope(state));
    q.bind(QStringLiteral("zdh"), state.billNumber);
    if (!state.coversAllTags()) q.bind(QStringLiteral("sph"), state.tagNumber);
    return q;
}

// The settled items' service reminders still to come: their service ends with the bill, so
// the refresh must not free a technician or a room for them later.
void endServiceReminders(Connection& db, const CheckoutState& state) {
    Query q(db, QStringLiteral("UPDATE [技师提醒] SET [提醒标志]=:txbz WHERE ([提醒标志]=0 OR "
                               "[提醒标志] IS NULL) AND [消费编号] IN (SELECT [编号] FROM "
                               "[顾客消费] WHERE ") +
                    scope(state) + QLatin1Char(')'));
    q.bind(QStringLiteral("txbz"), true);
    q.bind(QStringLiteral("zdh"), state.billNumber);
    if (!state.coversAllTags()) q.bind(QStringLiteral("sph"), state.tagNumber);
    q.exec();
}

QStringList openTags(Connection& db, const CheckoutState& state) {
    Query q = scoped(db, QStringLiteral("SELECT [手牌号] FROM [顾客开单] WHERE [结帐标志]=0 AND "),
                     state);
    q.exec();
    QStringList tags;
    while (q.next()) tags << q.text(QStringLiteral("手牌号"));
    tags.sort();  // the one lock order
    return tags;
}

// Holds the bill heads, in the one lock order, while they are still open; false when another
// station (or an earlier click) settled them. The heads stay held to the end: no item can be
// booked onto them any more, and the items read afterwards are all there are.
bool holdBillHeads(Connection& db, const CheckoutState& state, const QStringList& tags,
                   Prompter& prompter) {
    QVector<BillHead> heads;
    for (const QString& tag : tags) heads.push_back({state.billNumber, tag});
    if (heads.isEmpty() || holdOpenBills(db, heads).size() != heads.size()) {
        prompter.error(settle::alreadySettled);
        return false;
    }
    return true;
}

// Whether the bill is still what was priced: the same open tags, the same deposit and the
// same items.
bool unchangedSincePricing(Connection& db, const CheckoutState& state, const QStringList& tags) {
    if (openTags(db, state) != tags) return false;  // a tag joined the bill meanwhile
    Query deposit = scoped(
        db, QStringLiteral("SELECT sum([押金金额]) FROM [顾客开单] WHERE [结帐标志]=0 AND "), state);
    deposit.exec();
    const double d = deposit.next() ? deposit.value(0).toDouble() : 0.0;
    if (Cents(d) != Cents(state.deposit)) return false;
    return samePricedItems(state.priced, pricedItemsOf(db, state.billNumber,
                                                       state.coversAllTags() ? QString()
                                                                             : state.tagNumber));
}

// The work list still holds a line for each item priced (it is lost with the connection).
bool listsWhatWasPriced(const QVector<WorkRow>& rows, const CheckoutState& state) {
    QVector<qint64> listed, priced;
    for (const WorkRow& r : rows) listed << r.itemId;
    for (const PricedItem& p : state.priced) priced << p.itemId;
    std::sort(listed.begin(), listed.end());
    std::sort(priced.begin(), priced.end());
    return listed == priced;
}

void closeBillHeads(Connection& db, const CheckoutState& state, const QStringList& tags) {
    Query close(db, QStringLiteral("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [帐单号]=:zdh AND "
                                   "[手牌号]=:sph AND [结帐标志]=0"));
    for (const QString& tag : tags) {
        close.bind(QStringLiteral("zdh"), state.billNumber).bind(QStringLiteral("sph"), tag);
        close.exec();
    }
}

// Takes the charge from the held member row, in whole cents, while the balance read is still
// there and covers it.
bool chargeCard(Context& ctx, CheckoutState& state, const std::optional<HeldCard>& member,
                double amount) {
    const Cents balance = member ? member->balance() : Cents();
    if (member && balance >= Cents(amount) &&
        setCardBalance(ctx.db(), state.memberNumber, member->stored, balance - Cents(amount)))
        return true;
    state.cardBalance = balance.yuan();
    state.pointsOrBalance = balance.text();
    ctx.prompter.error(settle::cardChangedMessage(member ? member->stored : 0.0));
    return false;
}

void addMemberTotals(Context& ctx, const CheckoutState& state,
                     const std::optional<HeldCard>& member) {
    Query settings(ctx.db(),
                   QStringLiteral("SELECT [启用积分], [消费积分] FROM [会员设置] ORDER BY [_seq]"));
    settings.exec();
    bool pointsOn = false;
    double yuanPerPoint = 0;
    if (settings.next()) {
        pointsOn = settings.yesNo(QStringLiteral("启用积分"));
        yuanPerPoint = settings.decimal(QStringLiteral("消费积分"));
        while (settings.next()) {
        }
    }
    const qint64 points =
        pointsOn && member && member->earnsPoints ? pointsFor(state.due, yuanPerPoint) : 0;
    Query add(ctx.db(), QStringLiteral("UPDATE [会员信息] SET [累计消费金额]=:t, "
                                       "[当前积分]=coalesce([当前积分],0)+:jf WHERE [会员编号]=:hybh"));
    add.bind(QStringLiteral("t"), (Cents(member ? member->spent : 0.0) + Cents(state.due)).yuan())
        .bind(QStringLiteral("jf"), points)
        .bind(QStringLiteral("hybh"), state.memberNumber);
    add.exec();
}

// The payment columns a settlement writes into its receipt, whether it inserts one or
// settles a hung one; cash is the part the receipt records as paid in cash.
void bindPayment(Query& q, const Context& ctx, const CheckoutState& state,
                 const SettlementFigures& f, double cash, const QDateTime& now) {
    q.bind(QStringLiteral("yhje"), roundCents(state.discount))
        .bind(QStringLiteral("ssje"), roundCents(f.collected))
        .bind(QStringLiteral("jd"), roundCents(state.signOffAmount))
        .bind(QStringLiteral("jdr"), orNone(state.signOffOperator))
        .bind(QStringLiteral("skfs"), f.paymentKind)
        .bind(QStringLiteral("xj"), roundCents(cash))
        .bind(QStringLiteral("czk"), roundCents(f.card))
        .bind(QStringLiteral("djq"), roundCents(f.voucher))
        .bind(QStringLiteral("xyk"), roundCents(f.credit))
        .bind(QStringLiteral("skrq"), now.date())
        .bind(QStringLiteral("sksj"), now)
        .bind(QStringLiteral("skr"), ctx.session.currentOperator)
        .bind(QStringLiteral("jzzt"), f.status)
        .bind(QStringLiteral("xykh"), orNone(f.creditCardNumber))
        .bind(QStringLiteral("jzbz"), orNone(f.remark));
}

void insertReceipt(Context& ctx, const CheckoutState& state, const SettlementFigures& f,
                   const QString& number, const QDateTime& now) {
    Query q(
        ctx.db(),
        QStringLiteral("INSERT INTO [结帐单] ([帐单号], [手牌号], [押金], [消费金额], [优惠金额], "
                       "[实收金额], [签单/抹零], [签单人], [收款方式], [现金], [储值卡], [代金券], "
                       "[信用卡], [收款日期], [收款时间], [进店时间], [收款人], [结帐状态], "
                       "[信用卡号], [会员编号], [结帐备注]) VALUES (:zdh, :bjh, :yj, :xfje, :yhje, "
                       ":ssje, :jd, :jdr, :skfs, :xj, :czk, :djq, :xyk, :skrq, :sksj, :jdsj, "
                       ":skr, :jzzt, :xykh, :hybh, :jzbz)"));
    bindPayment(q, ctx, state, f, f.cash, now);
    q.bind(QStringLiteral("zdh"), number)
        .bind(QStringLiteral("bjh"), state.tagNumber)
        .bind(QStringLiteral("yj"), roundCents(f.receiptDeposit))
        .bind(QStringLiteral("xfje"), roundCents(state.amount))
        .bind(QStringLiteral("jdsj"), orNull(state.arrivalTime))
        .bind(QStringLiteral("hybh"), state.isMember() ? orNone(state.memberNumber) : code::none);
    q.exec();
}

void insertStatus(Context& ctx, const CheckoutState& state, const SettlementFigures& f,
                  const QString& number, const QDateTime& now) {
    Query q(
        ctx.db(),
        QStringLiteral("INSERT INTO [结帐状态] ([会员编号], [会员姓名], [帐单号], [手牌号], "
                       "[已收押金], [消费金额], [优惠金额], [实收金额], [储值卡消费], [结算时间], "
                       "[结算状态]) VALUES (:hybh, :hyxm, :zdh, :sph, :ysyj, :xfje, :yhje, :ssje, "
                       ":czkxf, :jssj, :jszt)"));
    q.bind(QStringLiteral("hybh"), state.isMember() ? orNone(state.memberNumber) : code::none)
        .bind(QStringLiteral("hyxm"),
              state.isMember() ? orNone(state.plainMemberName()) : code::none)
        .bind(QStringLiteral("zdh"), number)
        .bind(QStringLiteral("sph"), state.tagNumber)
        .bind(QStringLiteral("ysyj"), roundCents(f.statusDeposit))
        .bind(QStringLiteral("xfje"), roundCents(state.amount))
        .bind(QStringLiteral("yhje"), roundCents(state.discount))
        .bind(QStringLiteral("ssje"), roundCents(f.statusCollected))
        .bind(QStringLiteral("czkxf"), roundCents(f.statusCard))
        .bind(QStringLiteral("jssj"), now)
        .bind(QStringLiteral("jszt"), f.status);
    q.exec();
}

// The settled items, and what each item held: its technician, its stock, its room.
void settleItems(Context& ctx, const QVector<WorkRow>& rows, const QString& number,
                 const QDateTime& now, BoardChanges& board) {
    Connection& db = ctx.db();
    Query line(db, QStringLiteral(
                       "INSERT INTO [结帐清单] ([帐单号], [手牌号], [消费项目], [项目单价], "
                       "[打折比例], [消费数量], [应收金额], [入帐时间], [消费结束时间], [记帐人], "
                       "[服务生]) VALUES (:zdh, :sph, :xfxm, :xmdj, :dzbl, :xfsl, :ysje, :rzsj, "
                       ":jssj, :jzr, :fws)"));
    Query technician(db,
                     QStringLiteral("SELECT [技师编号] FROM [员工提成] WHERE [标记编号]=:bjbh"));
    // A technician is freed only while still busy with this tag (or with nobody named): one
    // who has moved on to another guest stays busy.
    Query freeTechnician(
        db, QStringLiteral("UPDATE [技师] SET [当前状态]=:xian, [当前服务对象]='' WHERE "
                           "[编号]=:bh AND [当前状态]=:mang AND (coalesce([当前服务对象],'')='' "
                           "OR instr([当前服务对象],:fwdx)=1)"));
    Query stock(db, QStringLiteral("UPDATE [商品信息] SET [当前库存]=coalesce([当前库存],0)-:sl "
                                   "WHERE [项目名称]=:xmmc AND [进货标记]=:shi"));
    Query room(db, QStringLiteral("SELECT [状态] FROM [手牌房间] WHERE [性质]=:xz AND [编号]=:bh"));
    Query freeRoom(db, QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt, [来宾手牌]='', [人数]=0 "
                                      "WHERE [性质]=:xz AND [编号]=:bh"));
    for (const WorkRow& r : rows) {
        line.bind(QStringLiteral("zdh"), number)
            .bind(QStringLiteral("sph"), r.tag)
            .bind(QStringLiteral("xfxm"), r.item)
            .bind(QStringLiteral("xmdj"), r.price)
            .bind(QStringLiteral("dzbl"), r.ratio)
            .bind(QStringLiteral("xfsl"), r.quantity)
            .bind(QStringLiteral("ysje"), r.amount)
            .bind(QStringLiteral("rzsj"), orNull(r.bookedAt))
            .bind(QStringLiteral("jssj"), now)
            .bind(QStringLiteral("jzr"), r.bookedBy)
            .bind(QStringLiteral("fws"), r.attendant);
        line.exec();
        if (!r.isReserved()) {
            technician.bind(QStringLiteral("bjbh"), r.itemId);
            technician.exec();
            QStringList found;
            while (technician.next()) found << technician.text(QStringLiteral("技师编号"));
            for (const QString& no : found) {
                freeTechnician.bind(QStringLiteral("xian"), code::techIdle)
                    .bind(QStringLiteral("bh"), no)
                    .bind(QStringLiteral("mang"), code::techBusy)
                    .bind(QStringLiteral("fwdx"),
                          QString(QStringLiteral("正在为") + r.tag + QStringLiteral(":")));
                freeTechnician.exec();
            }
            stock.bind(QStringLiteral("sl"), r.quantity)
                .bind(QStringLiteral("xmmc"), goodsName(r.item))
                .bind(QStringLiteral("shi"), QStringLiteral("是"));
            stock.exec();
        }
        if (r.item.endsWith(code::itemRoomSuffix)) {
            const QString no = r.item.chopped(code::itemRoomSuffix.size());
            room.bind(QStringLiteral("xz"), code::natureRoom).bind(QStringLiteral("bh"), no);
            room.exec();
            if (room.next()) {
                const QString from = room.text(QStringLiteral("状态"));
                while (room.next()) {
                }
                freeRoom.bind(QStringLiteral("zt"), code::stateFree)
                    .bind(QStringLiteral("xz"), code::natureRoom)
                    .bind(QStringLiteral("bh"), no);
                freeRoom.exec();
                if (from != code::stateFree)
                    board.stateChanged(code::natureRoom, no, from, code::stateFree);
            }
        }
    }
}

void freeTags(Context& ctx, const QStringList& tags, BoardChanges& board) {
    Query q(ctx.db(),
            QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt WHERE [性质]=:xz AND [编号]=:bh"));
    for (const QString& tag : tags) {
        q.bind(QStringLiteral("zt"), code::stateFree)
            .bind(QStringLiteral("xz"), code::natureTag)
            .bind(QStringLiteral("bh"), tag);
        if (q.exec() > 0)
            board.stateChanged(code::natureTag, tag, code::stateOccupied, code::stateFree);
    }
}

bool updateHungReceipt(Context& ctx, const CheckoutState& state, const SettlementFigures& f,
                       const QDateTime& now) {
    Query receipt(
        ctx.db(),
        QStringLiteral("UPDATE [结帐单] SET [优惠金额]=:yhje, [实收金额]=:ssje, "
                       "[签单/抹零]=:jd, [签单人]=:jdr, [收款方式]=:skfs, [现金]=:xj, "
                       "[储值卡]=:czk, [代金券]=:djq, [信用卡]=:xyk, [收款日期]=:skrq, "
                       "[收款时间]=:sksj, [收款人]=:skr, [结帐状态]=:jzzt, [信用卡号]=:xykh, "
                       "[结帐备注]=:jzbz WHERE [帐单号]=:zdh AND [结帐状态]=:gz"));
    bindPayment(receipt, ctx, state, f, f.hungCash, now);
    receipt.bind(QStringLiteral("zdh"), state.settlementNumber)
        .bind(QStringLiteral("gz"), code::hung);
    if (receipt.exec() != 1) {
        ctx.prompter.error(settle::hungAlreadySettled);
        return false;
    }
    Query status(ctx.db(),
                 QStringLiteral("UPDATE [结帐状态] SET [优惠金额]=:yhje, [实收金额]=:ssje, "
                                "[储值卡消费]=:czkxf, [结算时间]=:jssj, [结算状态]=:jszt WHERE "
                                "[帐单号]=:zdh"));
    status.bind(QStringLiteral("yhje"), roundCents(state.discount))
        .bind(QStringLiteral("ssje"), roundCents(f.statusCollected))
        .bind(QStringLiteral("czkxf"), roundCents(f.statusCard))
        .bind(QStringLiteral("jssj"), now)
        .bind(QStringLiteral("jszt"), f.status)
        .bind(QStringLiteral("zdh"), state.settlementNumber);
    status.exec();
    return true;
}

// The settlement's rows of the record of sensitive actions, last in its transaction: a bill
// voided, made free or hung, a sign-off, and an amount to collect typed over the one proposed.
void logSettlement(Context& ctx, const CheckoutState& state, const QString& written) {
    using namespace actionlog;
    const QString bill = state.billNumber.isEmpty() ? written : state.billNumber;
    const QString member = state.isMember() ? state.memberNumber : QString();
    const QString detail = QStringLiteral("结帐单号 %1，手牌 %2").arg(written, state.tagNumber);
    const QString* ending = state.ending == Ending::Void   ? &act::billVoided
                            : state.ending == Ending::Free ? &act::billFree
                            : state.ending == Ending::Hang ? &act::billHung
                                                           : nullptr;
    if (ending)
        logAction(ctx, {.action = *ending, .bill = bill, .member = member, .before = state.amount,
                        .after = state.ending == Ending::Hang ? state.due : 0.0, .detail = detail});
    if (!Cents(state.signOffAmount).isZero())
        logAction(ctx, {.action = act::signOff, .bill = bill, .member = member,
                        .before = state.due + state.signOffAmount, .after = state.due,
                        .detail = detail + QStringLiteral("，签单人 ") + state.signOffOperator});
    if (state.ending == Ending::Normal && Cents(state.collect) != Cents(state.due - state.deposit))
        logAction(ctx, {.action = act::manualAmount, .bill = bill, .member = member,
                        .before = state.due - state.deposit, .after = state.collect,
                        .detail = detail});
}

}  // namespace

QString settle::cardChangedMessage(double balance) {
    return QStringLiteral("储值卡余额已经变动，当前卡内余额") + formatMoney(balance) +
           QStringLiteral("元，不足以支付，不能结帐！");
}

qint64 pointsFor(double spending, double yuanPerPoint) {
    if (!(yuanPerPoint > 0) || !std::isfinite(spending) || !(spending > 0)) return 0;
    // The small allowance keeps an exact multiple (100.00 at 10 a point) whole.
    return static_cast<qint64>(std::trunc(roundCents(spending) / yuanPerPoint + 1e-9));
}

namespace {
QString writeSettlement(Context& ctx, CheckoutState& state, const SettlementFigures& figures) {
    QDateTime now;
    const QVector<WorkRow> rows = readWorkList(ctx.db());
    const QStringList tags = state.hungBillMode ? QStringList() : openTags(ctx.db(), state);
    BoardChanges board;
    QString written;
    const bool totals = figures.memberTotals && state.isMember();
    const bool touchesMember = totals || figures.cardCharge > 0;
    // Every settlement takes its locks in one order: the bill heads, the member's row, the
    // receipt number, and last the record of sensitive actions. Should it still lose a race (a
    // deadlock, a serialization failure), it is run once more before the cashier hears of it.
    const bool ok = runAction(ctx.db(), ctx.prompter, [&] {
        board.clear();
        written.clear();
        // The settlement's time is read inside its transaction, after the lock a shift
        // handover takes exclusively: a settlement lies wholly before or after a handover's cut.
        holdShiftCut(ctx.db());
        now = ctx.clock.now();
        if (state.hungBillMode) {
            const std::optional<HeldCard> member =
                touchesMember ? holdCard(ctx.db(), state.memberNumber) : std::nullopt;
            if (figures.cardCharge > 0 && !chargeCard(ctx, state, member, figures.cardCharge))
                return false;
            if (!updateHungReceipt(ctx, state, figures, now)) return false;
            if (!writeWayPayments(ctx, state.settlementNumber, figures.ways, now)) return false;
            if (totals) addMemberTotals(ctx, state, member);
            written = state.settlementNumber;
            logSettlement(ctx, state, written);
            return true;
        }
        if (!holdBillHeads(ctx.db(), state, tags, ctx.prompter)) return false;
        if (!listsWhatWasPriced(rows, state) || !unchangedSincePricing(ctx.db(), state, tags)) {
            ctx.prompter.error(settle::itemsChanged);
            return false;
        }
        closeBillHeads(ctx.db(), state, tags);
        // The member's row, held for the rest of the settlement: second in the one lock
        // order, after the bill heads and before the receipt number.
        const std::optional<HeldCard> member =
            touchesMember ? holdCard(ctx.db(), state.memberNumber) : std::nullopt;
        if (figures.cardCharge > 0 && !chargeCard(ctx, state, member, figures.cardCharge))
            return false;
        written = ClaimCheckoutNumber(ctx.db(), now.date(), [&](const QString& number) {
            insertReceipt(ctx, state, figures, number, now);
        });
        if (written.isEmpty()) {
            ctx.prompter.error(checkoutNumbersExhaustedMessage());
            return false;
        }
        if (!writeWayPayments(ctx, written, figures.ways, now)) return false;
        // The lines are the work list that was priced, which holds exactly the items above.
        settleItems(ctx, rows, written, now, board);
        insertStatus(ctx, state, figures, written, now);
        freeTags(ctx, tags, board);
        if (totals) addMemberTotals(ctx, state, member);
        endServiceReminders(ctx.db(), state);
        scoped(ctx.db(), QStringLiteral("DELETE FROM [顾客消费] WHERE "), state).exec();
        logSettlement(ctx, state, written);
        return true;
    }, OnConflict::RetryOnce);
    if (!ok) return QString();
    if (figures.cardCharge > 0) {
        const Cents left = Cents(state.cardBalance) - Cents(figures.cardCharge);
        state.cardBalance = left.yuan();
        state.pointsOrBalance = left.text();
    }
    board.tellBoard(ctx.board);
    return written;
}
}  // namespace

QString WriteSettlement(Context& ctx, CheckoutState& state, const SettlementFigures& figures) {
    return guarded(ctx.prompter, QString(), [&] { return writeSettlement(ctx, state, figures); });
}

}  // namespace lanxi
