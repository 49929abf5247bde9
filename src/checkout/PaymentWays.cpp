/*
 * Reads the venue's extra payment ways and coupon kinds, and settles a bill by one such way with
 * the rest in cash. SettleWithWay checks the entry, splits the amount to collect, asks the cashier
 * and hands the figures to WriteSettlement. That calls writeWayPayments back inside its
 * transaction, which adds the way's row to 结帐收款. The way and its code are therefore checked twice:
 * early, to spare the cashier pointless questions, and again at the write, because another station
 * may have changed things while the questions stood open.
 */
#include "checkout/PaymentWays.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "checkout/Settlement.h"
#include "checkout/syjzLogic.h"
#include "db/ActionLog.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <algorithm>

namespace lanxi {

// The rest is subtracted in cents, so the three figures shown add up: face 100.00 with 68.50 used
// leaves 31.50.
QString payway::couponLeftMessage(double face, double used) {
    return QStringLiteral("团购券面值%1元，本单使用%2元，余下%3元不找零。")
        .arg(Cents(face).text(), Cents(used).text(), (Cents(face) - Cents(used)).text());
}

QString payway::itemsMissingQuestion(const QStringList& missing) {
    return QStringLiteral("本帐单上没有此券种适用的项目：%1。\n确定仍要使用此团购券吗？")
        .arg(missing.join(QStringLiteral("、")));
}

namespace {
// Needs a query standing on a row and selecting all four columns, since they are read by name.
PaymentWay wayOf(const Query& q) {
    return {q.text(QStringLiteral("名称")), q.text(QStringLiteral("类别")),
            q.decimal(QStringLiteral("费率")), q.yesNo(QStringLiteral("启用"))};
}
}  // namespace

QVector<PaymentWay> paymentWays(Connection& db, bool activeOnly) {
    Query q(db, QStringLiteral("SELECT [名称], [类别], [费率], [启用] FROM [支付方式]") +
                    (activeOnly ? QStringLiteral(" WHERE [启用]=:qy") : QString()) +
                    QStringLiteral(" ORDER BY [排列], [名称]"));
    // The placeholder is in the SQL only when activeOnly is set, so it is bound under the same
    // condition.
    if (activeOnly) q.bind(QStringLiteral("qy"), true);
    q.exec();
    QVector<PaymentWay> out;
    while (q.next()) out << wayOf(q);
    return out;
}

std::optional<PaymentWay> paymentWay(Connection& db, const QString& name) {
    Query q(db, QStringLiteral("SELECT [名称], [类别], [费率], [启用] FROM [支付方式] WHERE "
                               "[名称]=:mc"));
    q.bind(QStringLiteral("mc"), name);
    q.exec();
    if (!q.next()) return std::nullopt;
    PaymentWay w = wayOf(q);
    // The row was copied into w first, because reading on to the end moves the query off it.
    while (q.next()) {
    }
    return w;
}

namespace {
const QString kindColumns = QStringLiteral(
    "SELECT [序号], [支付方式], [名称], [面值], [售价], [按差价], [适用项目] FROM [券种]");

// 适用项目 holds item codes separated by commas. Empty parts are dropped, so "A01,,B02" gives two
// codes and an empty text gives none; a kind without codes then never has items missing from a
// bill.
CouponKind kindOf(const Query& q) {
    CouponKind k;
    k.id = q.integer(QStringLiteral("序号"));
    k.way = q.text(QStringLiteral("支付方式"));
    k.name = q.text(QStringLiteral("名称"));
    k.face = q.decimal(QStringLiteral("面值"));
    k.price = q.decimal(QStringLiteral("售价"));
    k.feeByDifference = q.yesNo(QStringLiteral("按差价"));
    k.items = q.text(QStringLiteral("适用项目")).split(u',', Qt::SkipEmptyParts);
    return k;
}
}  // namespace

QVector<CouponKind> couponKinds(Connection& db, const QString& way) {
    Query q(db, kindColumns +
                    (way.isEmpty() ? QString() : QStringLiteral(" WHERE [支付方式]=:fs")) +
                    QStringLiteral(" ORDER BY [支付方式], [名称]"));
    if (!way.isEmpty()) q.bind(QStringLiteral("fs"), way);
    q.exec();
    QVector<CouponKind> out;
    while (q.next()) out << kindOf(q);
    return out;
}

std::optional<CouponKind> couponKind(Connection& db, qint64 id) {
    Query q(db, kindColumns + QStringLiteral(" WHERE [序号]=:xh"));
    q.bind(QStringLiteral("xh"), id);
    q.exec();
    if (!q.next()) return std::nullopt;
    CouponKind k = kindOf(q);
    while (q.next()) {
    }
    return k;
}

QStringList itemsMissingFromBill(Connection& db, const CouponKind& kind,
                                 const QVector<PricedItem>& bill) {
    QStringList missing;
    // Bill items carry names while a kind lists codes, so each code is turned into its name first,
    // with one query bound anew per code.
    Query name(db, QStringLiteral("SELECT [项目名称] FROM [商品信息] WHERE [项目编码]=:bm"));
    for (const QString& code : kind.items) {
        name.bind(QStringLiteral("bm"), code);
        name.exec();
        const QString caption = name.next() ? name.text(QStringLiteral("项目名称")) : code;
        while (name.next()) {
        }
        // The name must match in full, and the quantity must be above zero: a line at zero or
        // below does not count as having the item.
        const bool billed = std::any_of(bill.begin(), bill.end(), [&](const PricedItem& i) {
            return i.name == caption && i.quantity > Cents();
        });
        if (!billed) missing << caption;
    }
    return missing;
}

QString providerOfCode(const QString& code) {
    const QString c = code.trimmed();
    if (c.size() < 16 || c.size() > 24) return {};
    // Compared with '0' to '9' directly, as QChar::isDigit would also accept the digits of other
    // scripts.
    if (!std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        return {};
    // Two digits decide: an 18-digit code starting 13 is WeChat Pay, one starting 28 is Alipay,
    // and one starting 20 gives an empty name, so the cashier has to choose the way.
    const int lead = c.left(2).toInt();
    if (lead >= 10 && lead <= 15) return payway::wechat;
    if (lead >= 25 && lead <= 30) return payway::alipay;
    return {};
}

// A refusal can come after rows for earlier payments were already added, so the caller must give
// up its whole transaction on false.
bool writeWayPayments(Context& ctx, const QString& receipt, const QVector<WayPayment>& payments,
                      const QDateTime& now) {
    Connection& db = ctx.db();
    // A phone code is refused only if another receipt took it within the time window. The coupon
    // query below has neither limit: a coupon counts as used however old its row is, even when the
    // row belongs to this same receipt.
    Query codeSeen(db, QStringLiteral("SELECT count(*) FROM [结帐收款] WHERE [参考号]=:ckh AND "
                                      "[帐单号]<>:zdh AND [收款时间]>:since"));
    Query couponSeen(db, QStringLiteral("SELECT count(*) FROM [结帐收款] WHERE [参考号]=:ckh AND "
                                        "[支付方式]=:fs"));
    Query add(db, QStringLiteral("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], "
                                 "[手续费], [收款时间], [券号]) VALUES (:zdh, :fs, :je, :ckh, "
                                 ":sxf, :sj, :qh)"));
    // Runs parallel to payments by index; a way that no longer exists stays as an empty entry and
    // is refused in the loop below.
    QVector<std::optional<PaymentWay>> ways;
    for (const WayPayment& p : payments) ways << paymentWay(db, p.way);
    // A payment code is looked for and written while the phone ways are held, so two stations
    // taking the same code at the same instant take turns and the second finds the first's
    // row (a coupon's number has its unique index); whether a held way is still active is
    // read with the hold. SQLite's write transaction holds them all.
    if (std::any_of(ways.begin(), ways.end(), [](const auto& w) { return w && !w->isCoupon(); })) {
        // Holds every way that is not a coupon, not just the ones used here, in name order so that
        // stations ask for the rows in the same sequence.
        Query hold(db, QStringLiteral("SELECT [名称], [启用] FROM [支付方式] WHERE [类别]<>:lb "
                                      "ORDER BY [名称]") +
                           db.dialect().forUpdate());
        hold.bind(QStringLiteral("lb"), payway::kindCoupon);
        hold.exec();
        QHash<QString, bool> active;
        while (hold.next())
            active.insert(hold.text(QStringLiteral("名称")), hold.yesNo(QStringLiteral("启用")));
        // A way deleted since it was first read is not among the held rows and so counts as
        // inactive. Coupon ways keep the flag from the first read.
        for (std::optional<PaymentWay>& w : ways)
            if (w && !w->isCoupon()) w->active = active.value(w->name, false);
    }
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const WayPayment& p = payments[i];
        const std::optional<PaymentWay>& way = ways[i];
        if (!way || !way->active) {
            ctx.prompter.error(payway::inactive);
            return false;
        }
        const QString ref = p.reference.trimmed();
        if (ref.isEmpty()) {
            ctx.prompter.error(payway::needCode);
            return false;
        }
        Query& seen = way->isCoupon() ? couponSeen : codeSeen;
        seen.bind(QStringLiteral("ckh"), ref);
        if (way->isCoupon())
            seen.bind(QStringLiteral("fs"), way->name);
        else
            seen.bind(QStringLiteral("zdh"), receipt)
                .bind(QStringLiteral("since"), now.addSecs(-24LL * 3600));
        // The window is exclusive at its edge: for a payment at 15:00, a row from 14:00 the day
        // before no longer blocks the code, while one from 16:00 the day before does.
        seen.exec();
        const bool used = seen.next() && seen.value(0).toInt() > 0;
        while (seen.next()) {
        }
        if (used) {
            ctx.prompter.error(way->isCoupon() ? payway::couponUsed : payway::codeUsed);
            return false;
        }
        // Without a fee of its own a payment costs amount × rate: 200 at 0.006 gives 1.20. 券号 is
        // filled for coupons only; it stays null for other ways, since nulls do not collide in a
        // unique index and a phone code may return after its window.
        add.bind(QStringLiteral("zdh"), receipt)
            .bind(QStringLiteral("fs"), way->name)
            .bind(QStringLiteral("je"), roundCents(p.amount))
            .bind(QStringLiteral("ckh"), ref)
            .bind(QStringLiteral("sxf"), roundCents(p.fee.value_or(p.amount * way->feeRate)))
            .bind(QStringLiteral("sj"), now)
            .bind(QStringLiteral("qh"),
                  way->isCoupon() ? QVariant(ref) : QVariant(QMetaType::fromType<QString>()));
        try {
            add.exec();
        } catch (const DbError& e) {
            // Another station took the same coupon after this one looked: its row came first.
            if (!way->isCoupon() || !e.isUniqueViolation()) throw;
            ctx.prompter.error(payway::couponUsed);
            return false;
        }
        if (way->isCoupon())
            logAction(ctx, {.action = actionlog::act::couponAccepted,
                            .bill = receipt,
                            .after = roundCents(p.amount),
                            .detail = QStringLiteral("%1 %2").arg(way->name, ref) +
                                      (p.couponKind.isEmpty() ? QString()
                                                              : QLatin1Char(' ') + p.couponKind)});
    }
    return true;
}

namespace {
// A coupon's fee when its price is known: the face value less the price, never more than
// what the coupon paid of this bill. A kind may leave it to the way's rate; so does a coupon
// typed without its price (empty: the rate of the amount applies).
std::optional<double> couponFee(const PaymentWay& way, const std::optional<CouponKind>& kind,
                                Cents face, Cents typedPrice, Cents paid) {
    // An empty result is not a fee of zero: it makes writeWayPayments apply the way's rate.
    if (!way.isCoupon()) return std::nullopt;
    if (kind && !kind->feeByDifference) return std::nullopt;
    if (!kind && typedPrice.isZero()) return std::nullopt;
    const Cents price = kind ? Cents(kind->price) : typedPrice;
    // With face 100 and price 80 the fee is 20, but if the coupon paid only 15 of this bill the
    // fee stops at 15.
    return std::min(face - price, paid).yuan();
}

// Checks that can refuse come before the questions, and both questions come before the write, so
// an answer of no leaves nothing to undo.
WayOutcome settleWithWay(Context& ctx, CheckoutState& s, const WaySettlement& pay,
                         QString* written) {
    if (s.ending != Ending::Normal) {
        ctx.prompter.error(payway::normalOnly);
        return WayOutcome::Refused;
    }
    QString name = pay.way;
    // A way chosen by the cashier wins; the code is consulted only when none was given. ChooseWay
    // is kept apart from Refused so that the caller can tell an unrecognised code from an entry
    // that was turned down.
    if (name.isEmpty()) name = providerOfCode(pay.reference);
    if (name.isEmpty()) {
        ctx.prompter.warning(payway::chooseWay);
        return WayOutcome::ChooseWay;
    }
    const std::optional<PaymentWay> way = paymentWay(ctx.db(), name);
    if (!way || !way->active) {
        ctx.prompter.error(payway::inactive);
        return WayOutcome::Refused;
    }
    if (pay.reference.trimmed().isEmpty()) {
        ctx.prompter.error(payway::needCode);
        return WayOutcome::Refused;
    }
    std::optional<CouponKind> kind;
    if (way->isCoupon() && pay.couponKind != 0) {
        kind = couponKind(ctx.db(), pay.couponKind);
        // A kind that now belongs to a different way is treated like a deleted one, as its face
        // value and price would be booked under the wrong way.
        if (!kind || kind->way != way->name) {
            ctx.prompter.error(payway::kindGone);
            return WayOutcome::Refused;
        }
    }
    // The kind's face value replaces whatever amount was typed.
    const double face = kind ? kind->face : pay.amount;
    for (double v : {face, pay.cashTendered, pay.price})
        if (const auto problem = amountProblem(v, false)) {
            ctx.prompter.error(*problem);
            return WayOutcome::Refused;
        }
    // Keeps face less price, the fee worked out in couponFee, from going negative for a coupon
    // typed by hand.
    if (way->isCoupon() && !kind && Cents(pay.price) > Cents(face)) {
        ctx.prompter.error(payway::priceOverFace);
        return WayOutcome::Refused;
    }
    const Cents collect(s.collect);
    // With 68 to collect, a coupon of 100 is cut to 68, while a phone payment of 100 is refused.
    // Either way byWay never exceeds collect, so the cash part below cannot be negative.
    Cents byWay(face);
    if (way->isCoupon())
        byWay = std::min(byWay, collect);
    else if (byWay > collect) {
        ctx.prompter.error(payway::overDue);
        return WayOutcome::Refused;
    }
    const Cents inCash = collect - byWay;
    if (Cents(pay.cashTendered) < inCash) {
        ctx.prompter.error(syjzText::paymentShort);
        return WayOutcome::Refused;
    }
    if (kind) {
        const QStringList missing = itemsMissingFromBill(ctx.db(), *kind, s.priced);
        if (!missing.isEmpty() && !ctx.prompter.question(payway::itemsMissingQuestion(missing)))
            return WayOutcome::NotConfirmed;
    }
    if (!ctx.prompter.question(syjzText::confirm)) return WayOutcome::NotConfirmed;

    SettlementFigures f;
    f.status = code::settled;
    f.remark = s.remark;
    f.creditCardNumber = code::none;
    // The receipt names the way itself only when it paid everything; any cash beside it makes the
    // payment combined.
    f.paymentKind = inCash.isZero() ? way->name : code::payCombined;
    // In stored-value mode the deposit is left out of both the receipt and the status row.
    f.receiptDeposit = f.statusDeposit = s.storedValueMode() ? 0 : s.deposit;
    // These figures hold cash and deposit only; the way's share is carried by f.ways. With 88 to
    // collect, 50 by phone and a deposit of 20, cash is 38 and collected is 58.
    f.collected = f.cash = f.statusCollected = inCash.yuan() + f.receiptDeposit;
    // Used instead of f.cash when a hung receipt is settled, and does not include the deposit.
    f.hungCash = inCash.yuan();
    f.memberTotals = s.isMember();
    f.ways = {{way->name, byWay.yuan(), pay.reference.trimmed(),
               couponFee(*way, kind, Cents(face), Cents(pay.price), byWay),
               kind ? kind->name : QString()}};
    const QString number = WriteSettlement(ctx, s, f);
    // An empty number means that nothing was settled, so the messages below appear only for a bill
    // that is really closed.
    if (number.isEmpty()) return WayOutcome::Refused;
    if (written) *written = number;
    if (way->isCoupon() && Cents(face) > byWay)
        ctx.prompter.warning(payway::couponLeftMessage(face, byWay.yuan()));
    // Change comes from the cash alone: 50 tendered for a cash part of 38 gives 12, whatever is
    // left on a coupon.
    const Cents change = Cents(pay.cashTendered) - inCash;
    if (change > Cents())
        ctx.prompter.information(syjzText::changeDue + change.text() + QStringLiteral("元"));
    return WayOutcome::Settled;
}
}  // namespace

WayOutcome SettleWithWay(Context& ctx, CheckoutState& s, const WaySettlement& pay,
                         QString* written) {
    return failedAsResult(ctx.prompter, WayOutcome::Refused,
                          [&] { return settleWithWay(ctx, s, pay, written); });
}

}  // namespace lanxi
