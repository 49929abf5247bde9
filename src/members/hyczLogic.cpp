/*
 * Computes and writes recharges of stored-value cards. A RechargeCard comes from the database or
 * from the cashier's figures, creditFor() previews the amount, and recharge() checks it again and
 * writes everything in one action. That action credits the card, adds the recharge row, claims a
 * receipt number, and then adds the status row and the log entry, which both need that number. The
 * balance on the RechargeCard is for display; the new balance is worked out from the stored one.
 */
#include "members/hyczLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/CardBalance.h"
#include "app/LogAction.h"
#include "app/ReceiptNumber.h"
#include "auth/hbdlLogic.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "members/hyglLogic.h"

#include <cmath>

namespace lanxi {

QString hyczText::done(double newBalance) {
    return QStringLiteral("充值成功！当前卡内总金额为：") + formatMoney(newBalance);
}

double creditedAmount(double paid, double ratio) {
    // Rounds twice: the payment to whole cents first, then the product. 33.33 paid at 1.15 gives
    // 38.3295, credited as 38.33. The preview and the recharge both use this function, so they
    // agree to the cent.
    return roundCents(roundCents(paid) * ratio);
}

ThyczLogic::ThyczLogic(const Context& ctx) : m_ctx(ctx) {}

std::optional<RechargeCard> ThyczLogic::openFromMemberWindow(const QString& memberNumber) {
    Query q = m_ctx.dm.ADOQ_change(
        QStringLiteral("SELECT [会员姓名], [会员卡类型], [储值卡余额] FROM [会员信息] WHERE "
                       "[会员编号]=:hybh"));
    q.bind(QStringLiteral("hybh"), memberNumber);
    q.exec();
    if (!q.next()) {
        m_ctx.prompter.error(hyczText::memberGone);
        return std::nullopt;
    }
    // Only a stored-value card has a balance to recharge. recharge() tests this again, because the
    // card can change while the window is open.
    if (q.text(QStringLiteral("会员卡类型")) != code::cardStored) {
        m_ctx.prompter.error(hyczText::notStoredValue);
        return std::nullopt;
    }
    RechargeCard card;
    card.memberNumber = memberNumber;
    card.memberName = q.text(QStringLiteral("会员姓名"));
    card.balance = roundCents(q.decimal(QStringLiteral("储值卡余额")));
    card.ratio = rechargeRatio(m_ctx.db());
    card.origin = RechargeOrigin::MemberWindow;
    return card;
}

// Takes the figures as the cashier window shows them, without a query. The name may be empty;
// recharge() then fills it from the card.
RechargeCard ThyczLogic::fromCheckout(const QString& memberNumber, const QString& memberName,
                                      double shownBalance, double ratio) {
    return {memberNumber, memberName, roundCents(shownBalance), ratio, RechargeOrigin::Checkout};
}

double ThyczLogic::creditFor(const RechargeCard& card, const QString& paidText) {
    const std::optional<double> p = parseMoney(paidText);
    // Runs while the amount is being typed, so half-typed or refused input gives 0 instead of a
    // message. The negated comparison also turns away a ratio that is not a number, which "ratio
    // <= 0" would let through.
    if (!p || amountProblem(*p, false) || !(card.ratio > 0)) return 0;
    return creditedAmount(*p, card.ratio);
}

namespace {
// The columns and the values below match by position. [帐单号] comes first and has no counterpart in
// receiptValues, because each of the two inserts supplies the number in its own way. A column
// added here needs its value at the same place there.
const QString receiptColumns = QStringLiteral(
    "[帐单号], [手牌号], [押金], [消费金额], [优惠金额], [实收金额], [签单/抹零], [签单人], "
    "[收款方式], [现金], [储值卡], [代金券], [信用卡], [收款日期], [收款时间], [进店时间], "
    "[收款人], "
    "[结帐状态], [信用卡号], [会员编号], [结帐备注]");
const QString receiptValues = QStringLiteral(
    ":sph, 0, :xfje, :yhje, :ssje, 0, :qdr, :skfs, :xj, 0, 0, 0, :skrq, :sksj, :jdsj, :skr, "
    ":jzzt, :xykh, :hybh, :jzbz");

void bindRechargeReceipt(Query& q, const RechargeReceipt& r) {
    // The credited amount counts as the spending and the difference to the payment as the
    // discount: 100.00 paid and 120.00 credited give 120.00, 20.00 and 100.00. With a ratio below
    // 1 the difference is negative. The whole payment is entered as cash.
    q.bind(QStringLiteral("sph"), code::none)
        .bind(QStringLiteral("xfje"), r.credited)
        .bind(QStringLiteral("yhje"), roundCents(r.credited - r.paid))
        .bind(QStringLiteral("ssje"), r.paid)
        .bind(QStringLiteral("qdr"), code::none)
        .bind(QStringLiteral("skfs"), code::payCash)
        .bind(QStringLiteral("xj"), r.paid)
        .bind(QStringLiteral("skrq"), r.at.date())
        .bind(QStringLiteral("sksj"), r.at)
        .bind(QStringLiteral("jdsj"), r.at)
        .bind(QStringLiteral("skr"), r.cashier)
        .bind(QStringLiteral("jzzt"), code::recharge)
        .bind(QStringLiteral("xykh"), code::none)
        .bind(QStringLiteral("hybh"), r.memberNumber)
        .bind(QStringLiteral("jzbz"), code::none);
}

// Writes the receipt under a number the caller has chosen; recharge() passes it to
// ClaimCheckoutNumber as the attempt for one number.
void insertRechargeReceipt(Connection& db, const RechargeReceipt& r, const QString& number) {
    Query q(db, QStringLiteral("INSERT INTO [结帐单] (%1) VALUES (:zdh, %2)")
                    .arg(receiptColumns, receiptValues));
    q.bind(QStringLiteral("zdh"), number);
    bindRechargeReceipt(q, r);
    q.exec();
}

// The receipt written under the day's next number in one statement; empty when another
// station took that number meanwhile or the day has none left (nothing written).
QString insertRechargeReceiptAtNext(Connection& db, const RechargeReceipt& r) {
    // Choosing the number and inserting the row are one statement. When no number is left the
    // WHERE clause drops the row, and on a clash DO NOTHING skips it; in both cases RETURNING
    // yields no row and the result is empty.
    Query q(db, QStringLiteral("INSERT INTO [结帐单] (%1) SELECT nr.[帐单号], %2 FROM %3 WHERE "
                               "nr.[帐单号] IS NOT NULL ON CONFLICT DO NOTHING RETURNING [帐单号]")
                    .arg(receiptColumns, receiptValues, nextCheckoutNumberSource(db.engine())));
    bindRechargeReceipt(q, r);
    bindNextCheckoutNumber(q, r.at.date());
    q.exec();
    QString number = q.next() ? q.value(0).toString() : QString();
    // Only one row is fetched, so the statement is still active; finishing it frees it before the
    // next writes on this connection.
    q.raw().finish();
    return number;
}

// Writes the matching row of [结帐状态] with the same amounts as the receipt. r.receiptNumber must be
// set by then, as it links the two rows.
void insertRechargeStatus(Connection& db, const RechargeReceipt& r) {
    Query q(db, QStringLiteral(
                    "INSERT INTO [结帐状态] ([会员编号], [会员姓名], [帐单号], [手牌号], "
                    "[已收押金], [消费金额], [优惠金额], [实收金额], [储值卡消费], [结算时间], "
                    "[结算状态]) VALUES (:hybh, :hyxm, :zdh, :sph, 0, :xfje, :yhje, :ssje, 0, "
                    ":jssj, :jszt)"));
    q.bind(QStringLiteral("hybh"), r.memberNumber)
        .bind(QStringLiteral("hyxm"), r.memberName)
        .bind(QStringLiteral("zdh"), r.receiptNumber)
        .bind(QStringLiteral("sph"), code::none)
        .bind(QStringLiteral("xfje"), r.credited)
        .bind(QStringLiteral("yhje"), roundCents(r.credited - r.paid))
        .bind(QStringLiteral("ssje"), r.paid)
        .bind(QStringLiteral("jssj"), r.at)
        .bind(QStringLiteral("jszt"), code::recharge);
    q.exec();
}
}  // namespace

// Checks run from the typed text to the credited result and happen before any write. FocusAmount
// means another amount can help; Stopped means it cannot, or that the writing did not succeed. The
// receipt is filled in only for Recharged.
ThyczLogic::Outcome ThyczLogic::recharge(const RechargeCard& card, const QString& paidText,
                                         RechargeReceipt* receipt) {
    const std::optional<double> typed = parseMoney(paidText);
    if (!typed) {
        m_ctx.prompter.error(paidText.trimmed().isEmpty() ? hyczText::noAmount : amountText::bad);
        return Outcome::FocusAmount;
    }
    const double p = roundCents(*typed);
    // Tested after rounding, so 0.004 counts as no amount.
    if (Cents(p).isZero()) {
        m_ctx.prompter.error(hyczText::noAmount);
        return Outcome::FocusAmount;
    }
    if (const auto problem = amountProblem(p, false)) {
        m_ctx.prompter.error(*problem);
        return Outcome::FocusAmount;
    }
    // A bad ratio belongs to the settings, not to the typed amount, so the focus is not sent back
    // to the field. The finite test also refuses infinity, which is greater than 0.
    if (!std::isfinite(card.ratio) || !(card.ratio > 0)) {
        m_ctx.prompter.error(hyczText::badRatio);
        return Outcome::Stopped;
    }
    const double q = creditedAmount(p, card.ratio);
    // A valid payment can still give a useless credit: 0.01 at a ratio of 0.4 rounds to 0.00, and
    // a large ratio can push the product past the limit for amounts.
    if (const auto problem = amountProblem(q, false); problem || Cents(q).count() <= 0) {
        m_ctx.prompter.error(problem ? *problem : hyczText::noAmount);
        return Outcome::FocusAmount;
    }

    RechargeReceipt r;
    r.memberNumber = card.memberNumber;
    r.memberName = card.memberName;
    r.paid = p;
    r.credited = q;
    r.cashier = m_ctx.session.currentOperator;
    Connection& db = m_ctx.db();
    // The card, the recharge row, the receipt, the status and the log belong together, so they
    // share one action. A false return from it ends in Stopped, after the branch has shown its own
    // message.
    const bool written = runAction(db, m_ctx.prompter, [&] {
        // A recharge is takings of the shift: its time is read after the lock a handover
        // takes, so it lies wholly before or after the handover's cut.
        holdShiftCut(db);
        r.at = m_ctx.clock.now();
        // The credit goes onto the balance as it stands now, whatever another station
        // spent meanwhile; only a stored-value card that still exists takes it.
        std::optional<CardCredit> credit = creditStoredCard(db, card.memberNumber, Cents(q));
        // No credit was made, so the card is read to find out why. A missing card and one of
        // another type each get their own message; a card that is still stored-value is credited
        // by the steps below.
        if (!credit) {
            const std::optional<HeldCard> held = holdCard(db, card.memberNumber);
            if (!held || held->kind != code::cardStored) {
                m_ctx.prompter.error(held ? hyczText::notStoredValueNow : hyczText::memberGone);
                return false;
            }
            // Added in whole cents, so no binary fraction creeps in: 50.00 held and 120.00
            // credited give 170.00.
            const Cents balance = held->balance() + Cents(q);
            // The value as it was read goes along with the new balance, and a refused update ends
            // the recharge instead of being taken for a credit.
            if (!setCardBalance(db, card.memberNumber, held->stored, balance)) {
                m_ctx.prompter.error(hyczText::memberGone);
                return false;
            }
            credit = CardCredit{held->name, held->balance(), balance};
        }
        // The receipt shows the balance this credit produced, not the one displayed when the
        // window opened.
        r.newBalance = credit->after.yuan();
        if (r.memberName.isEmpty()) r.memberName = credit->name;

        Query row(db,
                  QStringLiteral("INSERT INTO [会员充值] ([会员编号], [会员姓名], [充值时间], "
                                 "[本次充值金额], [折兑后金额], [收款人]) VALUES (:hybh, :hyxm, "
                                 ":czsj, :bcczje, :zdhje, :skr)"));
        row.bind(QStringLiteral("hybh"), r.memberNumber)
            .bind(QStringLiteral("hyxm"), r.memberName)
            .bind(QStringLiteral("czsj"), r.at)
            .bind(QStringLiteral("bcczje"), r.paid)
            .bind(QStringLiteral("zdhje"), r.credited)
            .bind(QStringLiteral("skr"), r.cashier);
        row.exec();

        // The single statement is tried first; claiming numbers one by one is the slower way for
        // when it wrote nothing. Either way the receipt row exists once a number is returned.
        r.receiptNumber = insertRechargeReceiptAtNext(db, r);
        if (r.receiptNumber.isEmpty())  // taken meanwhile, or none left: claimed one by one
            r.receiptNumber = ClaimCheckoutNumber(db, r.at.date(), [&](const QString& number) {
                insertRechargeReceipt(db, r, number);
            });
        if (r.receiptNumber.isEmpty()) {
            m_ctx.prompter.error(checkoutNumbersExhaustedMessage());
            return false;
        }
        insertRechargeStatus(db, r);
        // Before and after come from the credit itself. storedRecharge() later finds this entry by
        // number and member and prints its after value, so the entry must carry both.
        logAction(m_ctx, {.action = actionlog::act::memberRecharged,
                          .bill = r.receiptNumber,
                          .member = r.memberNumber,
                          .before = credit->before.yuan(),
                          .after = r.newBalance,
                          .detail = QStringLiteral("实收 ") + formatMoney(r.paid)});
        return true;
    });
    if (!written) return Outcome::Stopped;
    // Lists are refreshed and success is announced only once the action has succeeded, so neither
    // shows a recharge that did not happen.
    refreshMemberLists(m_ctx.dm);
    m_ctx.prompter.information(hyczText::done(r.newBalance));
    // The caller may pass null when it does not need the receipt.
    if (receipt) *receipt = r;
    return Outcome::Recharged;
}

}  // namespace lanxi
