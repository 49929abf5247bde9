/*
 * Checks and writes the additional payment ways and the coupon kinds that belong to them. Each
 * save or delete first asks for the settings right, then runs an action that rereads the stored
 * row, tests the rules against the database, writes, and logs the change with the old values where
 * there were any. Coupon kinds and receipts refer to a way by its name, not by a number. That is
 * why a rename or deletion has to look at receipts and carry the coupon kinds along.
 */
#include "settings/PaymentWaysLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "auth/Rights.h"
#include "db/ActionLog.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QRegularExpression>

namespace lanxi {

namespace {
const QString right = QStringLiteral("系统设置");

// Shows the refusal itself, so callers just return false.
bool allowed(Context& ctx) {
    if (CheckRight(ctx.dm, ctx.session.currentOperator, right)) return true;
    ctx.prompter.error(refusalMessage(right));
    return false;
}

// Receipts store the name of the way, so counting that name tells whether any was paid with it.
bool used(Connection& db, const QString& name) {
    return Query::scalar(db, QStringLiteral("SELECT count(*) FROM [结帐收款] WHERE [支付方式]=:fs"),
                         {{QStringLiteral("fs"), name}})
               .toInt() > 0;
}

// A name of letters and digits only, none of the four columns' own (nor the split's label).
bool goodName(const QString& name) {
    for (const QString& own :
         {code::payCash, code::payCard, code::payVoucher, code::payCredit, code::payCombined})
        if (name == own) return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber()) return false;
    // Twenty characters pass, twenty-one do not. Chinese characters count as letters. An empty
    // name would pass, so callers test for it beforehand.
    return name.size() <= 20;
}

// The text for the action log; the rate has four decimals, so 0.006 reads 0.0060.
QString describe(const PaymentWay& w) {
    return QStringLiteral("%1，%2，费率 %3，%4")
        .arg(w.name, w.kind, QString::number(w.feeRate, 'f', 4),
             w.active ? QStringLiteral("启用") : QStringLiteral("停用"));
}
QString describeKind(const CouponKind& k) {
    return QStringLiteral("%1 %2，面值 %3，售价 %4，%5，适用 %6")
        .arg(k.way, k.name, Cents(k.face).text(), Cents(k.price).text(),
             k.feeByDifference ? QStringLiteral("手续费按差价") : QStringLiteral("手续费按费率"),
             k.items.isEmpty() ? QStringLiteral("不限") : k.items.join(u','));
}

// Why the kind cannot be stored as it stands; empty when it can.
QString kindProblem(Connection& db, const CouponKind& k) {
    // The first problem found is the one reported, and the tests that need no database come before
    // the lookups where possible.
    if (k.name.isEmpty()) return paywaySettings::noKindName;
    if (!goodName(k.name)) return paywaySettings::badName;
    const std::optional<PaymentWay> way = paymentWay(db, k.way);
    if (!way) return paywaySettings::gone;
    if (!way->isCoupon()) return paywaySettings::notCouponWay;
    for (double v : {k.face, k.price})
        if (const auto problem = amountProblem(v, false)) return *problem;
    // Compared as Cents to avoid floating-point noise. A price equal to the face value is allowed:
    // 100.00 for 100.00 passes, 100.01 does not.
    if (Cents(k.face).isZero()) return paywaySettings::faceNeeded;
    if (Cents(k.price) > Cents(k.face)) return payway::priceOverFace;
    // One query serves all codes, bound anew for each. With no codes the loop is skipped and the
    // kind is unrestricted.
    Query item(db, QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [项目编码]=:bm"));
    for (const QString& code : k.items) {
        item.bind(QStringLiteral("bm"), code);
        item.exec();
        const bool known = item.next() && item.value(0).toInt() > 0;
        // Reads the result to its end before the query is bound and run for the next code.
        while (item.next()) {
        }
        if (!known) return paywaySettings::unknownItem(code);
    }
    // Leaves out the kind's own row, or saving it under an unchanged name would clash with itself.
    // A new kind has id 0, so any equal name under the same way counts.
    Query taken(db, QStringLiteral("SELECT count(*) FROM [券种] WHERE [支付方式]=:fs AND "
                                   "[名称]=:mc AND [序号]<>:xh"));
    taken.bind(QStringLiteral("fs"), k.way)
        .bind(QStringLiteral("mc"), k.name)
        .bind(QStringLiteral("xh"), k.id);
    taken.exec();
    const bool clash = taken.next() && taken.value(0).toInt() > 0;
    while (taken.next()) {
    }
    return clash ? paywaySettings::kindTaken : QString();
}
}  // namespace

QString paywaySettings::unknownItem(const QString& code) {
    return QStringLiteral("商品信息中没有编码为“%1”的项目！").arg(code);
}

QStringList parseItemCodes(const QString& text) {
    QString t = text;
    // Brings the separators down to the plain comma: "A01, A02；B1" becomes "A01, A02,B1". The
    // split then takes a run of commas and blanks as one separator, giving A01, A02 and B1.
    t.replace(u'，', u',').replace(u'；', u',').replace(u';', u',').replace(u'、', u',');
    QStringList out;
    for (const QString& part :
         t.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        if (!out.contains(part)) out << part;
    return out;
}

bool SaveCouponKind(Context& ctx, const CouponKind& kind) {
    if (!allowed(ctx)) return false;
    CouponKind k = kind;
    // Tidied before the checks, so that what is tested is exactly what is stored. A face value of
    // 0.004 rounds to zero and is refused.
    k.name = k.name.trimmed();
    k.face = roundCents(k.face);
    k.price = roundCents(k.price);
    return runAction(ctx.db(), ctx.prompter, [&] {
        // Serves three ends: finding out whether the kind still exists, choosing between UPDATE
        // and INSERT, and giving the log its old values.
        const std::optional<CouponKind> before =
            k.id == 0 ? std::nullopt : couponKind(ctx.db(), k.id);
        if (k.id != 0 && !before) {
            ctx.prompter.error(paywaySettings::kindGone);
            return false;
        }
        // Tested inside the action, next to the write, because the way, the catalogue or the names
        // may have changed since the page was read.
        if (const QString problem = kindProblem(ctx.db(), k); !problem.isEmpty()) {
            ctx.prompter.error(problem);
            return false;
        }
        Query q(ctx.db(),
                before ? QStringLiteral("UPDATE [券种] SET [支付方式]=:fs, [名称]=:mc, "
                                        "[面值]=:mz, [售价]=:sj, [按差价]=:cj, [适用项目]=:xm "
                                        "WHERE [序号]=:xh")
                       : QStringLiteral("INSERT INTO [券种] ([支付方式], [名称], [面值], "
                                        "[售价], [按差价], [适用项目]) VALUES (:fs, :mc, "
                                        ":mz, :sj, :cj, :xm)"));
        // Both statements share these names; xh occurs only in the UPDATE and is bound only for
        // it.
        q.bind(QStringLiteral("fs"), k.way)
            .bind(QStringLiteral("mc"), k.name)
            .bind(QStringLiteral("mz"), k.face)
            .bind(QStringLiteral("sj"), k.price)
            .bind(QStringLiteral("cj"), k.feeByDifference)
            .bind(QStringLiteral("xm"), k.items.join(u','));
        if (before) q.bind(QStringLiteral("xh"), k.id);
        // Exactly one row must be written; anything else is reported as a kind that is gone.
        if (q.exec() != 1) {
            ctx.prompter.error(paywaySettings::kindGone);
            return false;
        }
        logAction(ctx, {.action = actionlog::act::couponKindChanged,
                        .detail = (before ? describeKind(*before) + QStringLiteral(" → ")
                                          : QStringLiteral("增加 ")) +
                                  describeKind(k)});
        return true;
    });
}

bool DeleteCouponKind(Context& ctx, qint64 id) {
    if (!allowed(ctx)) return false;
    return runAction(ctx.db(), ctx.prompter, [&] {
        // Read before deleting, since the log describes the kind and its row will no longer be
        // there.
        const std::optional<CouponKind> before = couponKind(ctx.db(), id);
        Query q(ctx.db(), QStringLiteral("DELETE FROM [券种] WHERE [序号]=:xh"));
        q.bind(QStringLiteral("xh"), id);
        // When the kind was not found, the || stops before the DELETE is run.
        if (!before || q.exec() != 1) {
            ctx.prompter.error(paywaySettings::kindGone);
            return false;
        }
        logAction(ctx, {.action = actionlog::act::couponKindChanged,
                        .detail = QStringLiteral("删除 ") + describeKind(*before)});
        return true;
    });
}

// An empty originalName means a new way; otherwise it is the name the row is stored under, which
// may differ from the one in way.
bool SavePaymentWay(Context& ctx, const QString& originalName, const PaymentWay& way) {
    if (!allowed(ctx)) return false;
    PaymentWay w = way;
    w.name = w.name.trimmed();
    if (w.name.isEmpty()) {
        ctx.prompter.error(paywaySettings::noName);
        return false;
    }
    if (!goodName(w.name)) {
        ctx.prompter.error(paywaySettings::badName);
        return false;
    }
    if (w.kind != payway::kindMobile && w.kind != payway::kindCoupon &&
        w.kind != payway::kindOther) {
        ctx.prompter.error(paywaySettings::badKind);
        return false;
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. 0 is allowed, 1 is not.
    if (!(w.feeRate >= 0 && w.feeRate < 1)) {
        ctx.prompter.error(paywaySettings::badRate);
        return false;
    }
    return runAction(ctx.db(), ctx.prompter, [&] {
        const std::optional<PaymentWay> before =
            originalName.isEmpty() ? std::nullopt : paymentWay(ctx.db(), originalName);
        if (!originalName.isEmpty() && !before) {
            ctx.prompter.error(paywaySettings::gone);
            return false;
        }
        // Looked up only for a new or changed name, as an unchanged one would find its own row.
        if (w.name != originalName && paymentWay(ctx.db(), w.name)) {
            ctx.prompter.error(paywaySettings::nameTaken);
            return false;
        }
        // Receipts hold the old name and would lose their way. Kind, rate and the active flag can
        // still be changed for a used way.
        if (before && w.name != originalName && used(ctx.db(), originalName)) {
            ctx.prompter.error(paywaySettings::inUse);
            return false;
        }
        // A new way goes to the end of the order: after 1, 2 and 5 it gets 6, and in an empty
        // table coalesce makes it 1.
        Query q(ctx.db(),
                before ? QStringLiteral("UPDATE [支付方式] SET [名称]=:mc, [类别]=:lb, "
                                        "[费率]=:fl, [启用]=:qy WHERE [名称]=:old")
                       : QStringLiteral("INSERT INTO [支付方式] ([名称], [类别], [费率], "
                                        "[启用], [排列]) VALUES (:mc, :lb, :fl, :qy, (SELECT "
                                        "coalesce(max([排列]),0)+1 FROM [支付方式]))"));
        q.bind(QStringLiteral("mc"), w.name)
            .bind(QStringLiteral("lb"), w.kind)
            .bind(QStringLiteral("fl"), w.feeRate)
            .bind(QStringLiteral("qy"), w.active);
        // The row still carries the old name, so the UPDATE has to look for that and not for the
        // new one.
        if (before) q.bind(QStringLiteral("old"), originalName);
        q.exec();
        // Coupon kinds point to the way by name, so without this a rename would leave them
        // belonging to no way.
        if (before && w.name != originalName) {
            Query kinds(ctx.db(),
                        QStringLiteral("UPDATE [券种] SET [支付方式]=:mc WHERE [支付方式]=:old"));
            kinds.bind(QStringLiteral("mc"), w.name).bind(QStringLiteral("old"), originalName);
            kinds.exec();
        }
        logAction(ctx, {.action = actionlog::act::paymentWayChanged,
                        .detail = (before ? describe(*before) + QStringLiteral(" → ")
                                          : QStringLiteral("增加 ")) +
                                  describe(w)});
        return true;
    });
}

bool DeletePaymentWay(Context& ctx, const QString& name) {
    if (!allowed(ctx)) return false;
    return runAction(ctx.db(), ctx.prompter, [&] {
        // Asked inside the action, so that a receipt taken since the page was shown is noticed.
        if (used(ctx.db(), name)) {
            ctx.prompter.error(paywaySettings::inUse);
            return false;
        }
        Query q(ctx.db(), QStringLiteral("DELETE FROM [支付方式] WHERE [名称]=:mc"));
        q.bind(QStringLiteral("mc"), name);
        // No row deleted means the way had already gone; the coupon kinds are then left alone and
        // nothing is logged.
        if (q.exec() != 1) {
            ctx.prompter.error(paywaySettings::gone);
            return false;
        }
        // Removes the way's coupon kinds with it; otherwise a later way of the same name would
        // inherit them.
        Query kinds(ctx.db(), QStringLiteral("DELETE FROM [券种] WHERE [支付方式]=:mc"));
        kinds.bind(QStringLiteral("mc"), name);
        kinds.exec();
        logAction(ctx, {.action = actionlog::act::paymentWayChanged,
                        .detail = QStringLiteral("删除 ") + name});
        return true;
    });
}

}  // namespace lanxi
