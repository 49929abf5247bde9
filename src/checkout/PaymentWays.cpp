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

QString payway::couponLeftMessage(double face, double used) {
    return QStringLiteral("团购券面值%1元，本单使用%2元，余下%3元不找零。")
        .arg(Cents(face).text(), Cents(used).text(), (Cents(face) - Cents(used)).text());
}

namespace {
PaymentWay wayOf(const Query& q) {
    return {q.text(QStringLiteral("名称")), q.text(QStringLiteral("类别")),
            q.decimal(QStringLiteral("费率")), q.yesNo(QStringLiteral("启用"))};
}
}  // namespace

QVector<PaymentWay> paymentWays(Connection& db, bool activeOnly) {
    Query q(db, QStringLiteral("SELECT [名称], [类别], [费率], [启用] FROM [支付方式]") +
                    (activeOnly ? QStringLiteral(" WHERE [启用]=:qy") : QString()) +
                    QStringLiteral(" ORDER BY [排列], [名称]"));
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
    while (q.next()) {
    }
    return w;
}

QString providerOfCode(const QString& code) {
    const QString c = code.trimmed();
    if (c.size() < 16 || c.size() > 24) return {};
    if (!std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        return {};
    const int lead = c.left(2).toInt();
    if (lead >= 10 && lead <= 15) return payway::wechat;
    if (lead >= 25 && lead <= 30) return payway::alipay;
    return {};
}

bool writeWayPayments(Context& ctx, const QString& receipt, const QVector<WayPayment>& payments,
                      const QDateTime& now) {
    Connection& db = ctx.db();
    Query codeSeen(db, QStringLiteral("SELECT count(*) FROM [结帐收款] WHERE [参考号]=:ckh AND "
                                      "[帐单号]<>:zdh AND [收款时间]>:since"));
    Query couponSeen(db, QStringLiteral("SELECT count(*) FROM [结帐收款] WHERE [参考号]=:ckh AND "
                                        "[支付方式]=:fs"));
    Query add(db, QStringLiteral("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], "
                                 "[手续费], [收款时间]) VALUES (:zdh, :fs, :je, :ckh, :sxf, :sj)"));
    for (const WayPayment& p : payments) {
        const std::optional<PaymentWay> way = paymentWay(db, p.way);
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
        seen.exec();
        const bool used = seen.next() && seen.value(0).toInt() > 0;
        while (seen.next()) {
        }
        if (used) {
            ctx.prompter.error(way->isCoupon() ? payway::couponUsed : payway::codeUsed);
            return false;
        }
        add.bind(QStringLiteral("zdh"), receipt)
            .bind(QStringLiteral("fs"), way->name)
            .bind(QStringLiteral("je"), roundCents(p.amount))
            .bind(QStringLiteral("ckh"), ref)
            .bind(QStringLiteral("sxf"), roundCents(p.amount * way->feeRate))
            .bind(QStringLiteral("sj"), now);
        add.exec();
        if (way->isCoupon())
            logAction(ctx, {.action = actionlog::act::couponAccepted, .bill = receipt,
                            .after = roundCents(p.amount),
                            .detail = QStringLiteral("%1 %2").arg(way->name, ref)});
    }
    return true;
}

namespace {
WayOutcome settleWithWay(Context& ctx, CheckoutState& s, const WaySettlement& pay,
                         QString* written) {
    if (s.ending != Ending::Normal) {
        ctx.prompter.error(payway::normalOnly);
        return WayOutcome::Refused;
    }
    QString name = pay.way;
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
    for (double v : {pay.amount, pay.cashTendered})
        if (const auto problem = amountProblem(v, false)) {
            ctx.prompter.error(*problem);
            return WayOutcome::Refused;
        }
    const Cents collect(s.collect);
    Cents byWay(pay.amount);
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
    if (!ctx.prompter.question(syjzText::confirm)) return WayOutcome::NotConfirmed;

    SettlementFigures f;
    f.status = code::settled;
    f.remark = s.remark;
    f.creditCardNumber = code::none;
    f.paymentKind = inCash.isZero() ? way->name : code::payCombined;
    f.receiptDeposit = f.statusDeposit = s.storedValueMode() ? 0 : s.deposit;
    f.collected = f.cash = f.statusCollected = inCash.yuan() + f.receiptDeposit;
    f.hungCash = inCash.yuan();
    f.memberTotals = s.isMember();
    f.ways = {{way->name, byWay.yuan(), pay.reference.trimmed()}};
    const QString number = WriteSettlement(ctx, s, f);
    if (number.isEmpty()) return WayOutcome::Refused;
    if (written) *written = number;
    if (way->isCoupon() && Cents(pay.amount) > byWay)
        ctx.prompter.warning(payway::couponLeftMessage(pay.amount, byWay.yuan()));
    const Cents change = Cents(pay.cashTendered) - inCash;
    if (change > Cents())
        ctx.prompter.information(syjzText::changeDue + change.text() + QStringLiteral("元"));
    return WayOutcome::Settled;
}
}  // namespace

WayOutcome SettleWithWay(Context& ctx, CheckoutState& s, const WaySettlement& pay,
                         QString* written) {
    return guarded(ctx.prompter, WayOutcome::Refused,
                   [&] { return settleWithWay(ctx, s, pay, written); });
}

}  // namespace lanxi
