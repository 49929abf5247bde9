#include "checkout/Settlement.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "app/CardBalance.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "app/OpenBill.h"
#include "app/ReceiptNumber.h"
#include "app/StockTaken.h"
#include "auth/hbdlLogic.h"
#include "checkout/CheckoutRules.h"
#include "db/Codes.h"
#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lanxi {

namespace {

// An invalid time is bound as NULL, so a missing arrival or booking time stays empty in the table.
QVariant orNull(const QDateTime& t) {
    return t.isValid() ? QVariant(t) : QVariant();
}

// Blank text, including text of spaces alone, is stored as code::none; other text is stored
// trimmed.
QString orNone(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? code::none : t;
}

// The scope of the settlement in 顾客开单/顾客消费: the whole bill or one tag of it.
QString scope(const CheckoutState& state) {
    // The two forms have different placeholders: :sph exists only in the one-tag form, so whoever
    // binds this text must test coversAllTags() in the same way.
    return state.coversAllTags() ? QStringLiteral("[帐单号]=:zdh")
                                 : QStringLiteral("[帐单号]=:zdh AND [手牌号]=:sph");
}

// Completes sqlStart, which must end where a condition can follow ("WHERE " or "AND "), and binds
// the scope. The query comes back bound but not yet executed, so the caller runs it.
Query scoped(Connection& db, const QString& sqlStart, const CheckoutState& state) {
    Query q(db, sqlStart + scope(state));
    q.bind(QStringLiteral("zdh"), state.billNumber);
    if (!state.coversAllTags()) q.bind(QStringLiteral("sph"), state.tagNumber);
    return q;
}

// The settled items' service reminders still to come: their service ends with the bill, so
// the refresh must not free a technician or a room for them later.
void endServiceReminders(Connection& db, const CheckoutState& state) {
    // The items are found through a subselect on 顾客消费, so this must run before the settlement
    // deletes those rows; afterwards it would match nothing. A NULL flag counts as a reminder
    // still to come. The scope sits inside the parentheses here, which is why scoped() cannot
    // build this query and the binds are repeated.
    Query q(db, QStringLiteral("UPDATE [技师提醒] SET [提醒标志]=:txbz WHERE ([提醒标志]=0 OR "
                               "[提醒标志] IS NULL) AND [消费编号] IN (SELECT [编号] FROM "
                               "[顾客消费] WHERE ") +
                    scope(state) + QLatin1Char(')'));
    q.bind(QStringLiteral("txbz"), true);
    q.bind(QStringLiteral("zdh"), state.billNumber);
    if (!state.coversAllTags()) q.bind(QStringLiteral("sph"), state.tagNumber);
    q.exec();
}

// Called once before the action to learn which heads to hold, and again under the locks to see
// whether the set is still the same.
QStringList openTags(Connection& db, const CheckoutState& state) {
    Query q = scoped(db, QStringLiteral("SELECT [手牌号] FROM [顾客开单] WHERE [结帐标志]=0 AND "),
                     state);
    q.exec();
    QStringList tags;
    while (q.next()) tags << q.text(QStringLiteral("手牌号"));
    // The sorting also makes two results comparable with a plain !=, whatever order the database
    // returned the rows in.
    tags.sort();  // the one lock order
    return tags;
}

// Holds the bill's open heads in the scope, in the one lock order (by tag), and tells whether
// they are still the tags read before and still carry the deposit that was priced. Another
// station (or an earlier click) that settled a tag meanwhile: "already settled"; a tag that
// joined or a deposit that changed: the items changed. The heads stay held to the end: no
// item can be booked onto them any more, and the items read afterwards are all there are.
bool holdBillHeads(Connection& db, const CheckoutState& state, const QStringList& tags,
                   Prompter& prompter) {
    Query q(db,
            QStringLiteral("SELECT [手牌号], [押金金额] FROM [顾客开单] WHERE [结帐标志]=0 AND ") +
                scope(state) + QStringLiteral(" ORDER BY [手牌号]") + db.dialect().forUpdate());
    q.bind(QStringLiteral("zdh"), state.billNumber);
    if (!state.coversAllTags()) q.bind(QStringLiteral("sph"), state.tagNumber);
    q.exec();
    QStringList held;
    double deposit = 0;
    while (q.next()) {
        held << q.text(QStringLiteral("手牌号"));
        deposit += q.decimal(QStringLiteral("押金金额"));
    }
    held.sort();
    const bool allStillOpen = std::all_of(tags.begin(), tags.end(),
                                          [&](const QString& tag) { return held.contains(tag); });
    if (tags.isEmpty() || !allStillOpen) {
        prompter.error(settle::alreadySettled);
        return false;
    }
    if (held != tags || Cents(deposit) != Cents(state.deposit)) {
        prompter.error(settle::itemsChanged);
        return false;
    }
    return true;
}

// Whether the bill still holds the very items that were priced.
bool unchangedSincePricing(Connection& db, const CheckoutState& state) {
    return samePricedItems(
        state.priced,
        pricedItemsOf(db, state.billNumber, state.coversAllTags() ? QString() : state.tagNumber));
}

// The work list still holds a line for each item priced (it is lost with the connection).
bool listsWhatWasPriced(const QVector<WorkRow>& rows, const CheckoutState& state) {
    // Both id lists are sorted and compared whole, so order does not matter but repeats do: 7, 5
    // matches 5, 7, while 5, 7, 7 does not. An emptied work list therefore fails against a bill
    // that had items, and no receipt is written without its lines.
    QVector<qint64> listed, priced;
    for (const WorkRow& r : rows) listed << r.itemId;
    for (const PricedItem& p : state.priced) priced << p.itemId;
    std::sort(listed.begin(), listed.end());
    std::sort(priced.begin(), priced.end());
    return listed == priced;
}

// Closes the held heads; false (and nothing to keep) when they are not all still open.
bool closeBillHeads(Connection& db, const CheckoutState& state, const QStringList& tags) {
    return scoped(db, QStringLiteral("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [结帐标志]=0 AND "),
                  state)
               .exec() == tags.size();
}

// The numbers (tags, rooms) as the JSON rows {"bh": number} that numbersIn() reads.
QString numberRows(const QStringList& numbers) {
    JsonRows rows;
    for (const QString& n : numbers) rows.row().text(QLatin1StringView("bh"), n);
    return rows.json();
}

QString numbersIn(const Connection& db) {
    return QStringLiteral("(SELECT v.bh FROM %1)")
        .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                   {{QStringLiteral("bh"), Kind::Text}}));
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
    Query add(ctx.db(),
              QStringLiteral("UPDATE [会员信息] SET [累计消费金额]=:t, "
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
    // The names bound here must all appear in both the INSERT of insertReceipt and the UPDATE of
    // updateHungReceipt; a payment column added to one needs adding to the other. Date and time
    // columns come from the same now, so they cannot fall on different days.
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

const QString receiptColumns = QStringLiteral(
    "[帐单号], [手牌号], [押金], [消费金额], [优惠金额], [实收金额], [签单/抹零], [签单人], "
    "[收款方式], [现金], [储值卡], [代金券], [信用卡], [收款日期], [收款时间], [进店时间], "
    "[收款人], [结帐状态], [信用卡号], [会员编号], [结帐备注]");
const QString receiptValues = QStringLiteral(
    ":bjh, :yj, :xfje, :yhje, :ssje, :jd, :jdr, :skfs, :xj, :czk, :djq, :xyk, :skrq, :sksj, "
    ":jdsj, :skr, :jzzt, :xykh, :hybh, :jzbz");

void bindReceipt(Query& q, const Context& ctx, const CheckoutState& state,
                 const SettlementFigures& f, const QDateTime& now) {
    bindPayment(q, ctx, state, f, f.cash, now);
    q.bind(QStringLiteral("bjh"), state.tagNumber)
        .bind(QStringLiteral("yj"), roundCents(f.receiptDeposit))
        .bind(QStringLiteral("xfje"), roundCents(state.amount))
        .bind(QStringLiteral("jdsj"), orNull(state.arrivalTime))
        .bind(QStringLiteral("hybh"), state.isMember() ? orNone(state.memberNumber) : code::none);
}

void insertReceipt(Context& ctx, const CheckoutState& state, const SettlementFigures& f,
                   const QString& number, const QDateTime& now) {
    Query q(ctx.db(), QStringLiteral("INSERT INTO [结帐单] (%1) VALUES (:zdh, %2)")
                          .arg(receiptColumns, receiptValues));
    bindReceipt(q, ctx, state, f, now);
    q.bind(QStringLiteral("zdh"), number);
    q.exec();
}

// The receipt under the day's next number, worked out in the statement that writes it; empty
// when another station holds that number or the day's numbers are used up.
QString insertReceiptAtNext(Context& ctx, const CheckoutState& state, const SettlementFigures& f,
                            const QDateTime& now) {
    Query q(ctx.db(),
            QStringLiteral("INSERT INTO [结帐单] (%1) SELECT nr.[帐单号], %2 FROM %3 WHERE "
                           "nr.[帐单号] IS NOT NULL ON CONFLICT DO NOTHING RETURNING [帐单号]")
                .arg(receiptColumns, receiptValues, nextCheckoutNumberSource(ctx.db().engine())));
    bindReceipt(q, ctx, state, f, now);
    bindNextCheckoutNumber(q, now.date());
    q.exec();
    QString number = q.next() ? q.value(0).toString() : QString();
    q.raw().finish();
    return number;
}

// Writes the companion row to the receipt. Deposit, collected amount and card amount come from the
// status fields of the figures, which are separate from the receipt's own, so a change to one set
// does not reach the other.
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

// The settled items' lines: the work list that was priced, as it stands, in one statement.
void insertItemLines(Connection& db, const QString& number, const QDateTime& now) {
    Query q(db, QStringLiteral(
                    "INSERT INTO [结帐清单] ([帐单号], [手牌号], [消费项目], [项目单价], "
                    "[打折比例], [消费数量], [应收金额], [入帐时间], [消费结束时间], [记帐人], "
                    "[服务生]) SELECT :zdh, [手牌号], [消费项目], [项目单价], [打折比例], "
                    "[消费数量], [消费金额], [消费时间], :jssj, [记帐人], [服务生] FROM "
                    "[临时结帐单] ORDER BY [_seq]"));
    q.bind(QStringLiteral("zdh"), number).bind(QStringLiteral("jssj"), now).exec();
}

// The technicians of the settled items (the reserved minimum-charge lines have none) are
// freed, each only while still busy with the item's tag (or with nobody named): one who has
// moved on to another guest stays busy.
void freeTechnicians(Connection& db) {
    Query q(db, QStringLiteral(
                    "UPDATE [技师] SET [当前状态]=:xian, [当前服务对象]='' WHERE [当前状态]=:mang "
                    "AND EXISTS (SELECT 1 FROM [员工提成] t JOIN [临时结帐单] w ON "
                    "t.[标记编号]=w.[编号] WHERE t.[技师编号]=[技师].[编号] AND "
                    "coalesce(w.[消费项目],'') NOT IN (:zdxf, :bzxf) AND "
                    "(coalesce([技师].[当前服务对象],'')='' OR instr([技师].[当前服务对象], "
                    "'正在为' || coalesce(w.[手牌号],'') || ':')=1))"));
    q.bind(QStringLiteral("xian"), code::techIdle)
        .bind(QStringLiteral("mang"), code::techBusy)
        .bind(QStringLiteral("zdxf"), code::itemMinimum)
        .bind(QStringLiteral("bzxf"), code::itemMinimumTopUp)
        .exec();
}

// The goods sold leave the stock: each goods once, by the quantities of its lines in cents.
void takeStock(Connection& db, const QVector<WorkRow>& rows) {
    StockTaken taken(StockTaken::Key::Name);
    for (const WorkRow& r : rows)
        if (!r.isReserved()) taken.add(goodsName(r.item), Cents(r.quantity));
    taken.write(db);
}

// The rooms whose fee is on the bill are freed; the board hears of each that was not free.
void freeRooms(Connection& db, const QVector<WorkRow>& rows, BoardChanges& board) {
    QStringList rooms;
    for (const WorkRow& r : rows) {
        if (!r.item.endsWith(code::itemRoomSuffix)) continue;
        const QString no = r.item.chopped(code::itemRoomSuffix.size());
        if (!rooms.contains(no)) rooms << no;
    }
    if (rooms.isEmpty()) return;
    QHash<QString, QString> before;
    {
        Query q(db, QStringLiteral("SELECT [编号], [状态] FROM [手牌房间] WHERE [性质]=:xz AND "
                                   "[编号] IN ") +
                        numbersIn(db));
        q.bind(QStringLiteral("xz"), code::natureRoom)
            .bind(QStringLiteral("rows"), numberRows(rooms));
        q.exec();
        while (q.next()) {
            const QString no = q.text(QStringLiteral("编号"));
            if (!before.contains(no)) before.insert(no, q.text(QStringLiteral("状态")));
        }
    }
    Query free(db, QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt, [来宾手牌]='', [人数]=0 "
                                  "WHERE [性质]=:xz AND [编号] IN ") +
                       numbersIn(db));
    free.bind(QStringLiteral("zt"), code::stateFree)
        .bind(QStringLiteral("xz"), code::natureRoom)
        .bind(QStringLiteral("rows"), numberRows(rooms))
        .exec();
    for (const QString& no : rooms) {
        const auto from = before.constFind(no);
        if (from != before.constEnd() && *from != code::stateFree)
            board.stateChanged(code::natureRoom, no, *from, code::stateFree);
    }
}

// The settled items, and what each item held: its line, its technician, its stock, its room;
// a statement each, whatever the number of items.
void settleItems(Context& ctx, const QVector<WorkRow>& rows, const QString& number,
                 const QDateTime& now, BoardChanges& board) {
    Connection& db = ctx.db();
    insertItemLines(db, number, now);
    freeTechnicians(db);
    takeStock(db, rows);
    freeRooms(db, rows, board);
}

void freeTags(Context& ctx, const QStringList& tags, BoardChanges& board) {
    Query q(ctx.db(), QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt WHERE [性质]=:xz AND "
                                     "[编号] IN ") +
                          numbersIn(ctx.db()) + QStringLiteral(" RETURNING [编号]"));
    q.bind(QStringLiteral("zt"), code::stateFree)
        .bind(QStringLiteral("xz"), code::natureTag)
        .bind(QStringLiteral("rows"), numberRows(tags))
        .exec();
    QSet<QString> freed;
    while (q.next()) freed.insert(q.text(QStringLiteral("编号")));
    q.raw().finish();
    for (const QString& tag : tags)
        if (freed.contains(tag))
            board.stateChanged(code::natureTag, tag, code::stateOccupied, code::stateFree);
}

// Rewrites the payment part of a hung receipt; its amount, deposit, tag and member stay as they
// were when the bill was hung. The cash column takes hungCash here, where a new receipt takes
// cash.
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
    // The condition on the hung status makes this the check as well as the write: if another
    // station settled the receipt first, no row matches and the action ends with false, after any
    // card charge made earlier in it.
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
        logAction(ctx, {.action = *ending,
                        .bill = bill,
                        .member = member,
                        .before = state.amount,
                        .after = state.ending == Ending::Hang ? state.due : 0.0,
                        .detail = detail});
    if (!Cents(state.signOffAmount).isZero())
        logAction(ctx, {.action = act::signOff,
                        .bill = bill,
                        .member = member,
                        .before = state.due + state.signOffAmount,
                        .after = state.due,
                        .detail = detail + QStringLiteral("，签单人 ") + state.signOffOperator});
    if (state.ending == Ending::Normal && Cents(state.collect) != Cents(state.due - state.deposit))
        logAction(ctx, {.action = act::manualAmount,
                        .bill = bill,
                        .member = member,
                        .before = state.due - state.deposit,
                        .after = state.collect,
                        .detail = detail});
}

}  // namespace

QString settle::cardChangedMessage(double balance) {
    return QStringLiteral("储值卡余额已经变动，当前卡内余额") + formatMoney(balance) +
           QStringLiteral("元，不足以支付，不能结帐！");
}

qint64 pointsFor(double spending, double yuanPerPoint) {
    // The comparisons are negated so that NaN fails them too; zero, negative or infinite spending
    // earns nothing, and a rate of zero never reaches the division.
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
    const bool ok = runAction(
        ctx.db(), ctx.prompter,
        [&] {
            board.clear();
            written.clear();
            // The settlement's time is read inside its transaction, after the lock a shift
            // handover takes exclusively: a settlement lies wholly before or after a handover's
            // cut.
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
            if (!listsWhatWasPriced(rows, state) || !unchangedSincePricing(ctx.db(), state)) {
                ctx.prompter.error(settle::itemsChanged);
                return false;
            }
            if (!closeBillHeads(ctx.db(), state, tags)) {
                ctx.prompter.error(settle::alreadySettled);
                return false;
            }
            // The member's row, held for the rest of the settlement: second in the one lock
            // order, after the bill heads and before the receipt number.
            const std::optional<HeldCard> member =
                touchesMember ? holdCard(ctx.db(), state.memberNumber) : std::nullopt;
            if (figures.cardCharge > 0 && !chargeCard(ctx, state, member, figures.cardCharge))
                return false;
            written = insertReceiptAtNext(ctx, state, figures, now);
            if (written.isEmpty())  // taken meanwhile, or none left: claimed one by one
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
        },
        OnConflict::RetryOnce);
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
    return failedAsResult(ctx.prompter, QString(),
                          [&] { return writeSettlement(ctx, state, figures); });
}

}  // namespace lanxi
