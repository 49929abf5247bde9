/*
 * Takes one bill from the cashier's first look to its settlement, with the window's figures held
 * in a CheckoutState that these functions fill and change. PrepareCheckout must come first: it
 * loads the work list, prices it for an ordinary guest and returns the state. A member, a manual
 * ratio or another ending may then change that state, and the first two also rewrite the work
 * list, so list and state must move together. SettleCheckout checks the amounts, sorts them into
 * cash, card and deposit figures and hands them to WriteSettlement.
 */
#include "checkout/syjzLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/CardBalance.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "app/Place.h"
#include "app/ReceiptNumber.h"
#include "auth/Rights.h"
#include "checkout/CheckoutRules.h"
#include "checkout/Settlement.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <algorithm>
#include <cmath>

namespace lanxi {

namespace {

// Used for both the right check and the refusal message, so the two name the same right.
const QString checkoutRight = QStringLiteral("宾客结帐");

// Returns the first column of a sum for one bill. An empty tag covers the whole bill, otherwise
// the tag condition is appended, so the SQL passed in must end inside its WHERE clause. The zdxf
// parameter is bound just when the text mentions it.
double sumOf(Connection& db, const QString& sql, const QString& bill, const QString& tag) {
    Query q(db, sql + (tag.isEmpty() ? QString() : QStringLiteral(" AND [手牌号]=:sph")));
    q.bind(QStringLiteral("zdh"), bill);
    if (sql.contains(QStringLiteral(":zdxf"))) q.bind(QStringLiteral("zdxf"), code::itemMinimum);
    if (!tag.isEmpty()) q.bind(QStringLiteral("sph"), tag);
    q.exec();
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// The end of both pricings: minimum charge, discount total, rounding; Q and R of the bill.
struct Priced {
    // The total reduction, including whatever the rounding of the collect amount took off or
    // added.
    double discount;
    // What is still to be paid after discount and deposit; negative when the deposit is larger
    // than the bill.
    double collect;
};
// The minimum charge goes onto the rows before their discounts are summed, so the sum sees the
// final rows. The discount is then worked back from the rounded collect amount. With amount 100,
// reductions 10.40 and deposit 20, 69.60 remains; if that rounds to 69, the discount becomes 100 -
// 20 - 69 = 11. This keeps amount - discount - deposit equal to collect, which SetEnding relies
// on.
Priced finishPricing(QVector<WorkRow>& rows, const ConsumptionSettings& settings, double minimum,
                     double amount, double deposit, double discountSoFar) {
    applyMinimumCharge(rows, minimum);
    const double q = discountSoFar + rowDiscounts(rows);
    const double r = roundCollect(settings, amount - q - deposit);
    return {roundCents(amount - deposit - r), r};
}

// The due amount is taken before the deposit is subtracted, and the heading repeats it, so both
// must be refreshed whenever the discount changes.
void showTotals(CheckoutState& s) {
    s.due = roundCents(s.amount - s.discount);
    s.listHeading = s.tagDisplay + syjz::listSuffix + formatMoney(s.due);
}

// Resets payment and change from the collect amount. A stored-value payment is filled in at once;
// a cash payment starts at 0 with the change at minus collect, so 69 to collect shows -69 and a
// deposit surplus of 30 shows 30.
void setPaymentForMode(CheckoutState& s) {
    if (s.storedValueMode()) {
        // A deposit larger than the bill is handed back in cash: the card is never charged
        // a negative amount.
        const bool depositCovers = Cents(s.collect) < Cents();
        s.payment = depositCovers ? 0.0 : s.collect;
        s.change = depositCovers ? roundCents(-s.collect) : 0.0;
    } else {
        s.payment = 0;
        s.change = roundCents(-s.collect);
    }
}

}  // namespace

QString syjzText::dailyLimit(qint64 limit, qint64 used) {
    return QStringLiteral("此卡每天限制使用") + QString::number(limit) +
           QStringLiteral("次，今天已使用") + QString::number(used) + QStringLiteral("次！");
}

namespace {
// Every refusal returns an empty result. The right, the page and the tag are checked before
// anything is read for the bill, and the work list is filled last, so those refusals leave the
// list as it was.
std::optional<CheckoutState> prepareCheckout(Context& ctx, const PrepareRequest& request) {
    if (!CheckRight(ctx.dm, ctx.session.currentOperator, checkoutRight)) {
        ctx.prompter.error(refusalMessage(checkoutRight));
        return std::nullopt;
    }
    // A split checkout is exempt from the room page refusal.
    if (!request.split && request.roomPageShown) {
        ctx.prompter.error(syjzText::roomPage);
        return std::nullopt;
    }
    // The prompter's error method is passed in for the messages, so an empty place ends the
    // preparation with nothing more said here.
    const std::optional<Place> place = occupiedPlace(ctx, code::natureTag, request.selectedCaption,
                                                     syjzText::noTag, &Prompter::error);
    if (!place) return std::nullopt;
    const QString tag = place->number;

    Connection& db = ctx.db();

    CheckoutState s;
    int tagCount = 1;
    {
        // The selected tag's open row gives the bill number and arrival time, while the subquery
        // counts the different tags still open on that same bill.
        Query head(db, QStringLiteral("SELECT [帐单号], [进店时间], (SELECT count(DISTINCT "
                                      "o.[手牌号]) FROM [顾客开单] o WHERE o.[帐单号]=h.[帐单号] "
                                      "AND o.[结帐标志]=0) AS tags FROM [顾客开单] h WHERE "
                                      "[手牌号]=:sph AND [结帐标志]=0"));
        head.bind(QStringLiteral("sph"), tag);
        head.exec();
        if (head.next()) {
            s.billNumber = head.text(QStringLiteral("帐单号"));
            s.arrivalTime = head.dateTime(QStringLiteral("进店时间"));
            // A split bill keeps the count at 1, so the window shows the tag itself and not the
            // text for several tags.
            if (!request.split) tagCount = std::max(1, int(head.integer(QStringLiteral("tags"))));
        }
    }
    // An empty scope means the whole bill. Items and deposits both use it, so a split settles one
    // tag's items against that tag's deposit.
    const QString scopeTag = request.split ? tag : QString();
    s.settlementNumber = NextCheckoutNumber(db, ctx.clock.today());
    // An empty number means none is left; stopping here avoids filling the work list for a bill
    // that could not be numbered.
    if (s.settlementNumber.isEmpty()) {
        ctx.prompter.error(checkoutNumbersExhaustedMessage());
        return std::nullopt;
    }

    const ConsumptionSettings settings = readConsumptionSettings(db);
    double shownRatio = 1;
    Priced priced{0, 0};
    Cents amount, minimum;
    double deposit = 0;
    const bool ok = runOnWorkList(db, ctx.prompter, [&] {
        // The amounts come from the very items the work list holds, read in this one
        // transaction; the settlement checks that the bill still holds exactly these.
        s.priced = fillWorkList(db, s.billNumber, scopeTag);
        // Both sums restart inside the block, so running it again would not add the items twice.
        amount = minimum = Cents();
        for (const PricedItem& item : s.priced)
            (item.name == code::itemMinimum ? minimum : amount) += item.amount;
        // Minimum charge items are summed apart because they compete with the consumption and are
        // not added to it: items of 80 with a minimum of 100 give 100, items of 120 give 120.
        if (minimum > amount) amount = minimum;
        deposit = roundCents(sumOf(db,
                                   QStringLiteral("SELECT sum([押金金额]) FROM [顾客开单] WHERE "
                                                  "[帐单号]=:zdh AND [结帐标志]=0"),
                                   s.billNumber, scopeTag));
        // The rows are read back, priced, finished and written within the same action that filled
        // the list, so the list shown and the figures in the state come from the same items.
        QVector<WorkRow> rows = readWorkList(db);
        const RulePricing rules =
            priceWorkRows(rows, settings, Guest::Ordinary, amount, {}, pricingSource(db));
        shownRatio = rules.shownRatio;
        priced =
            finishPricing(rows, settings, minimum.yuan(), amount.yuan(), deposit, rules.reduction);
        writeWorkList(db, rows);
        return true;
    });
    // The state is filled in further down, so a failed action never yields a half-priced checkout.
    if (!ok) return std::nullopt;

    s.tagNumber = tag;
    s.tagDisplay = tagCount > 1 ? syjz::manyTags : tag;
    s.minimum = minimum.yuan();
    s.amount = amount.yuan();
    s.memberName = syjz::ordinaryGuest;
    s.memberLevel = syjz::none;
    s.pointsCaption = syjz::pointsCaption;
    s.pointsOrBalance = syjz::none;
    s.ratioText = ratioDisplay(shownRatio);
    s.deposit = roundCents(deposit);
    s.discount = priced.discount;
    // What the deposit leaves over is the cashier's to hand back.
    s.change = Cents(priced.collect) < Cents() ? roundCents(-priced.collect) : 0.0;
    s.memberEntry = syjz::ordinaryGuest;
    s.collect = priced.collect;
    s.payment = 0;
    s.paymentCaption = syjz::cashCaption;
    s.caption = syjz::caption;
    showTotals(s);
    return s;
}
}  // namespace

// Runs prepareCheckout through failedAsResult with an empty checkout as the fallback, so the
// caller has one test for refusal and failure.
std::optional<CheckoutState> PrepareCheckout(Context& ctx, const PrepareRequest& request) {
    return failedAsResult(ctx.prompter, std::optional<CheckoutState>(),
                          [&] { return prepareCheckout(ctx, request); });
}

namespace {
// The member row as read once by readMemberCard; the refusal checks, the password question and the
// display all work from this copy.
struct MemberCard {
    QString state, level, password, name, cardKind;
    QDateTime validUntil;
    // A permanent card skips the expiry check. The second flag decides whether a stored-value card
    // also takes its level's ratios.
    bool permanent = false, levelOnCard = false;
    qint64 points = 0;
    double balance = 0;
};

std::optional<MemberCard> readMemberCard(Connection& db, const QString& number) {
    Query q(db, QStringLiteral("SELECT * FROM [会员信息] WHERE [会员编号]=:hybh"));
    q.bind(QStringLiteral("hybh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    // The values are matched to the fields by position. The first five are all strings, so
    // swapping two of them would still compile and, for example, show the password as the name.
    return MemberCard{
        q.text(QStringLiteral("当前状态")),    q.text(QStringLiteral("会员等级")),
        q.text(QStringLiteral("密码")),        q.text(QStringLiteral("会员姓名")),
        q.text(QStringLiteral("会员卡类型")),  q.dateTime(QStringLiteral("有效日期")),
        q.yesNo(QStringLiteral("永久会员")),   q.yesNo(QStringLiteral("储值卡打折")),
        q.integer(QStringLiteral("当前积分")), q.decimal(QStringLiteral("储值卡余额"))};
}

// The defaults stand for a level without a row: ratios of 1 and no daily limit, so such a member
// is neither reduced by level nor refused for frequency.
struct MemberLevel {
    bool found = false, limited = false;
    qint64 limit = 0;
    double goodsRatio = 1, roomRatio = 1;
};

MemberLevel readMemberLevel(Connection& db, const QString& level) {
    MemberLevel out;
    Query lv(db, QStringLiteral("SELECT * FROM [会员等级] WHERE [会员等级]=:hydj"));
    lv.bind(QStringLiteral("hydj"), level);
    lv.exec();
    if (lv.next()) {
        out.found = true;
        out.goodsRatio = lv.decimal(QStringLiteral("商品打折"));
        out.roomRatio = lv.decimal(QStringLiteral("房间费打折"));
        out.limited = lv.yesNo(QStringLiteral("限制使用"));
        out.limit = lv.integer(QStringLiteral("限制次数"));
    }
    return out;
}

// Why the card may not be used today; empty when it may.
QString cardRefusal(Context& ctx, const QString& number, const MemberCard& member,
                    const MemberLevel& level) {
    // The state is tested first, then the date, then the number of uses; the first that fails
    // gives the message, and the count query runs just for limited levels.
    if (member.state == code::memberBlocked) return syjzText::stoppedCard;
    // A card still works on its last valid day, since the date must lie before today, and a card
    // without a valid date does not expire.
    if (!member.permanent && member.validUntil.isValid() &&
        member.validUntil.date() < ctx.clock.today())
        return syjzText::expiredCard;
    // Uses are the member's settlements dated today, leaving out recharges, which are rows of the
    // same table. With a limit of 2, one earlier use passes and two refuse the card.
    if (level.limited) {
        const qint64 used =
            Query::scalar(ctx.db(),
                          QStringLiteral("SELECT count(*) FROM [结帐单] WHERE [会员编号]=:hybh "
                                         "AND [收款日期]=:skrq AND [结帐状态]<>:cz"),
                          {{QStringLiteral("hybh"), number},
                           {QStringLiteral("skrq"), ctx.clock.today()},
                           {QStringLiteral("cz"), code::recharge}})
                .toLongLong();
        if (used >= level.limit) return syjzText::dailyLimit(level.limit, used);
    }
    return QString();
}

// Copies the card into the state. It must run before priceForMember, which reads the card kind and
// the stored-value discount flag set here.
void showMember(CheckoutState& s, const QString& number, const MemberCard& member) {
    s.memberNumber = number;
    s.memberEntry = number;
    s.memberCardKind = member.cardKind;
    s.memberLevel = member.level;
    // Any kind other than the discount card is treated as a stored-value card.
    if (s.memberCardKind == code::cardDiscount) {
        s.pointsCaption = syjz::pointsCaption;
        s.memberName = member.name + QStringLiteral("(折扣卡)");
        s.pointsOrBalance = QString::number(member.points);
        s.paymentCaption = syjz::cashCaption;
    } else {
        s.pointsCaption = syjz::balanceCaption;
        s.memberName = member.name + QStringLiteral("(储值卡)");
        s.cardBalance = roundCents(member.balance);
        s.pointsOrBalance = formatMoney(s.cardBalance);
        s.paymentCaption = syjz::cardCaption;
        s.storedValueDiscount = member.levelOnCard;
    }
    // Once a member is applied the entry is locked.
    s.memberEntryEnabled = false;
}

// The work list priced again for the member; the state keeps the figures before when the
// action fails.
void priceForMember(Context& ctx, CheckoutState& s, const ConsumptionSettings& settings,
                    const MemberLevel& level) {
    Connection& db = ctx.db();
    // The level's ratios, which a stored-value card takes only when it is set to.
    LevelRatios levelRatios;
    // The level's ratios replace the defaults if its row was found, and the next step puts the
    // defaults back for a stored-value card that is not set to take them.
    if (level.found) levelRatios = {.goods = level.goodsRatio, .room = level.roomRatio};
    if (s.memberCardKind != code::cardDiscount && !s.storedValueDiscount) levelRatios = {};
    double shownRatio = 1;
    Priced priced{0, 0};
    const bool ok = runOnWorkList(db, ctx.prompter, [&] {
        QVector<WorkRow> rows = readWorkList(db);
        const RulePricing rules = priceWorkRows(rows, settings, Guest::Member, Cents(s.amount),
                                                levelRatios, pricingSource(db));
        // The level's ratios are recorded in the state just when the pricing says it went by
        // level.
        if (rules.byLevel) {
            s.goodsDiscountRatio = levelRatios.goods;
            s.roomDiscountRatio = levelRatios.room;
        }
        shownRatio = rules.shownRatio;
        // The sign-off amount counts as part of the discount, so it is added to the rules'
        // reduction before the end of the pricing.
        const double q = s.signOffAmount + rules.reduction;
        priced = finishPricing(rows, settings, s.minimum, s.amount, s.deposit, q);
        writeWorkList(db, rows);
        return true;
    });
    if (!ok) return;  // shown as a member, priced as before
    s.ratioText = ratioDisplay(shownRatio);
    s.discount = priced.discount;
    s.collect = priced.collect;
    showTotals(s);
}

// Nothing of the member reaches the state, apart from the entry text, until the card, its level
// and its password have all passed.
MemberOutcome applyMember(Context& ctx, CheckoutState& s, const AskMemberPasswordFn& askPassword) {
    const QString number = s.memberEntry.trimmed();
    // An empty entry or the ordinary guest text means that no member was typed, so leaving the
    // field changes nothing.
    if (number.isEmpty() || number == syjz::ordinaryGuest) return MemberOutcome::Unchanged;
    Connection& db = ctx.db();
    const ConsumptionSettings settings = readConsumptionSettings(db);

    // Clears the entry after the message, so leaving the field again does not repeat the refusal.
    auto refuse = [&](const QString& message) {
        ctx.prompter.error(message);
        s.memberEntry.clear();
        return MemberOutcome::Refused;
    };
    const std::optional<MemberCard> member = readMemberCard(db, number);
    if (!member) return refuse(syjzText::unknownMember);
    const MemberLevel level = readMemberLevel(db, member->level);
    if (const QString why = cardRefusal(ctx, number, *member, level); !why.isEmpty())
        return refuse(why);
    const QString password = member->password;
    // A card without a password passes unasked. If it has one and no password window has been set,
    // that counts as cancelled.
    if (!password.isEmpty() && !(askPassword && askPassword(password, number))) {
        s.memberEntry = syjz::ordinaryGuest;
        return MemberOutcome::PasswordCancelled;
    }
    showMember(s, number, *member);
    // With the whole-house setting on, the member is shown but the prices stay as prepared.
    if (!settings.wholeHouse) priceForMember(ctx, s, settings, level);
    // Needed even when prices did not change, because payment and change must follow the mode of
    // the member now shown.
    setPaymentForMode(s);
    return MemberOutcome::Applied;
}
}  // namespace

MemberOutcome ApplyMember(Context& ctx, CheckoutState& s, const AskMemberPasswordFn& askPassword) {
    return failedAsResult(ctx.prompter, MemberOutcome::Unchanged,
                          [&] { return applyMember(ctx, s, askPassword); });
}

namespace {
bool openManualRatio(Context& ctx, CheckoutState& s) {
    // A hung bill's receipt is already written: a ratio would change its lines, not its sum.
    if (s.hungBillMode) return false;
    // With no rows there is nothing to give a ratio to, so the panel stays closed without a
    // message.
    if (readWorkList(ctx.db()).isEmpty()) return false;
    if (!readConsumptionSettings(ctx.db()).freeRatio) {
        ctx.prompter.error(syjzText::noFreeRatio);
        return false;
    }
    s.ratioPanelVisible = true;
    return true;
}
}  // namespace

bool OpenManualRatio(Context& ctx, CheckoutState& s) {
    return failedAsResult(ctx.prompter, false, [&] { return openManualRatio(ctx, s); });
}

namespace {
// False leaves the ratio panel open for another try; true closes it, including when the text is
// empty or the row is no longer in the list.
bool applyManualRatio(Context& ctx, CheckoutState& s, qint64 seq, const QString& ratioText) {
    const QString text = ratioText.trimmed();
    if (text.isEmpty()) {
        s.ratioPanelVisible = false;
        return true;
    }
    // Unreadable text arrives in ratioProblem as an empty optional. It must report a problem for
    // that case, because the ratio is dereferenced further down without another test.
    const std::optional<double> ratio = parseMoney(text);
    if (const std::optional<QString> problem = ratioProblem(ratio)) {
        ctx.prompter.error(*problem);
        return false;
    }
    QVector<WorkRow> rows = readWorkList(ctx.db());
    // Points into rows, so that vector must not be resized while the pointer is in use.
    WorkRow* row = nullptr;
    for (WorkRow& r : rows)
        if (r.seq == seq) row = &r;
    if (!row) {
        s.ratioPanelVisible = false;
        return true;
    }
    // The row is priced at the ratio it keeps, to the cent, and the totals move by exactly
    // what the row moved: otherwise the list and the amounts part by a cent.
    const double before = row->amount;
    row->reprice(roundCents(*ratio));
    const double after = row->amount;
    // The row and its log entry are written in one action, and the state is touched after it
    // succeeds, so a failure leaves the shown totals alone.
    const bool ok = runAction(ctx.db(), ctx.prompter, [&] {
        writeWorkList(ctx.db(), {*row});
        logAction(ctx,
                  {.action = actionlog::act::manualRatio,
                   .bill = s.billNumber,
                   .member = s.isMember() ? s.memberNumber : QString(),
                   .before = before,
                   .after = after,
                   .detail = row->item + QStringLiteral(" 打折比例 ") + ratioDisplay(row->ratio)});
        return true;
    });
    if (!ok) return false;
    // A row going from 50 to 40 moves a discount of 10 to 20, a due of 90 to 80 and a collect of
    // 70 to 60. Moving by the difference keeps the earlier rounding, which a new calculation could
    // change.
    s.discount = roundCents(s.discount - after + before);
    s.due = roundCents(s.due + after - before);
    s.collect = roundCents(s.collect - before + after);
    s.listHeading = s.tagDisplay + syjz::listSuffix + formatMoney(s.due);
    // A stored-value payment follows the new collect amount. A cash payment stays as typed, and
    // AmountsChanged then moves just the change.
    if (s.storedValueMode()) setPaymentForMode(s);
    AmountsChanged(s);
    s.ratioPanelVisible = false;
    return true;
}
}  // namespace

bool ApplyManualRatio(Context& ctx, CheckoutState& s, qint64 seq, const QString& ratioText) {
    return failedAsResult(ctx.prompter, false,
                          [&] { return applyManualRatio(ctx, s, seq, ratioText); });
}

// Ticking an ending takes no money now, so the amounts go to zero and are locked. Discount, due
// and deposit are left alone so that unticking can rebuild the collect amount: 89 due less 20
// deposit gives 69. When unticking, the ending passed in is ignored.
void SetEnding(CheckoutState& s, Ending ending, bool ticked) {
    if (ticked) {
        s.ending = ending;
        s.collect = 0;
        s.payment = 0;
        s.change = 0;
        s.collectEnabled = s.paymentEnabled = false;
        return;
    }
    s.ending = Ending::Normal;
    s.collect = roundCents(s.due - s.deposit);
    s.collectEnabled = s.paymentEnabled = true;
    setPaymentForMode(s);
}

// A negative result is what is still missing: 50 paid against 69 gives -19.
void AmountsChanged(CheckoutState& s) {
    s.change = roundCents(s.payment - s.collect);
}

RechargeRequest rechargeRequestFor(Context& ctx, const CheckoutState& s) {
    RechargeRequest r;
    r.memberNumber = s.memberNumber;
    // The name held in the state carries the card kind in brackets, so the plain name is passed
    // on.
    r.memberName = s.plainMemberName();
    r.balance = s.cardBalance;
    r.ratio = rechargeRatio(ctx.db());
    return r;
}

// Updates just the balance in the state. Without a window, or when it returns nothing, the old
// balance stays.
void offerRecharge(Context& ctx, CheckoutState& s, const OpenRechargeFn& openRecharge) {
    if (!ctx.prompter.question(syjzText::cardShort) || !openRecharge) return;
    if (const std::optional<double> balance = openRecharge(rechargeRequestFor(ctx, s))) {
        s.cardBalance = roundCents(*balance);
        s.pointsOrBalance = formatMoney(*balance);
    }
}

namespace {
SettleOutcome settleCheckout(Context& ctx, CheckoutState& s, const OpenRechargeFn& openRecharge,
                             QString* written) {
    // The amounts are checked before any comparison or question uses them, and the first problem
    // found is the one reported.
    auto problem = amountProblem(s.collect, true);
    if (!problem) problem = amountProblem(s.payment, s.storedValueMode());
    if (problem) {
        ctx.prompter.error(*problem);
        return SettleOutcome::FocusPayment;
    }
    // The other endings skip the short payment and card balance checks, as no money is taken for
    // them.
    const bool normal = s.ending == Ending::Normal;
    // A stored-value member whose deposit covers the bill gets the rest back in cash; the
    // card is never credited by a settlement.
    const bool cardPays = s.storedValueMode() && !(normal && Cents(s.collect) < Cents());
    // A short payment is told before the cashier is asked to confirm.
    if (normal && !cardPays && !s.storedValueMode() && Cents(s.payment) < Cents(s.collect)) {
        ctx.prompter.error(syjzText::paymentShort);
        return SettleOutcome::FocusPayment;
    }
    if (!ctx.prompter.question(syjzText::confirm)) return SettleOutcome::NotConfirmed;
    // A hung bill needs a member to stand under; the focus goes to the member entry.
    if (s.ending == Ending::Hang && !s.isMember()) {
        ctx.prompter.error(syjzText::hangNeedsMember);
        return SettleOutcome::FocusMember;
    }
    // The outcome is a refusal even after a successful recharge, so the cashier settles again, now
    // against the new balance. A payment equal to the balance passes.
    if (normal && cardPays && Cents(s.payment) > Cents(s.cardBalance)) {
        offerRecharge(ctx, s, openRecharge);
        return SettleOutcome::Refused;
    }

    SettlementFigures f;
    f.status = s.statusText();
    f.remark = s.remark;
    f.creditCardNumber = code::none;
    f.paymentKind = cardPays ? code::payCard : code::payCash;
    // In cash, the collected figures include the deposit already held: deposit 20 and collect 69
    // give 89, with 69 as the hung cash. A deposit of 100 with collect -30 gives 70. Endings other
    // than normal enter neither branch.
    if (normal && !cardPays) {
        f.receiptDeposit = f.statusDeposit = s.deposit;
        f.collected = f.cash = f.statusCollected = s.collect + s.deposit;
        f.hungCash = s.collect;
    } else if (normal) {
        // The card is charged the payment alone, and the deposit is the cash part: deposit 20 and
        // payment 69 give 20 collected and 69 on the card. In hung bill mode the collected cash is
        // 0.
        f.receiptDeposit = f.statusDeposit = s.deposit;
        f.collected = f.cash = s.hungBillMode ? 0 : s.deposit;
        f.card = f.statusCard = f.cardCharge = s.payment;
    }
    f.memberTotals = normal && s.isMember();
    const QString number = WriteSettlement(ctx, s, f);
    // An empty number means nothing was settled, so the caller's number stays untouched and no
    // hand-back message appears.
    if (number.isEmpty()) return SettleOutcome::Refused;
    if (written) *written = number;
    // What the cashier hands back: the change (what was paid beyond the amount to collect,
    // or what the deposit leaves over), or the deposit of a bill that is not paid now.
    const Cents paid = s.storedValueMode() ? Cents() : Cents(s.payment);
    // Cash of 100 against 69 hands back 31. For a stored-value member the payment counts as zero,
    // so a collect of -30 hands back 30.
    const Cents handBack = normal && !cardPays ? paid - Cents(s.collect) : Cents();
    if (handBack > Cents())
        ctx.prompter.information(syjzText::changeDue + handBack.text() + QStringLiteral("元"));
    // A bill closed by another ending returns its deposit in full, with its own wording for a hung
    // bill.
    if (!normal && Cents(s.deposit) > Cents())
        ctx.prompter.warning(
            (s.ending == Ending::Hang ? syjzText::hungDepositBack : syjzText::depositBack) +
            Cents(s.deposit).text() + QStringLiteral("元！"));
    return SettleOutcome::Settled;
}
}  // namespace

SettleOutcome SettleCheckout(Context& ctx, CheckoutState& s, const OpenRechargeFn& openRecharge,
                             QString* written) {
    return failedAsResult(ctx.prompter, SettleOutcome::Refused,
                          [&] { return settleCheckout(ctx, s, openRecharge, written); });
}

}  // namespace lanxi
