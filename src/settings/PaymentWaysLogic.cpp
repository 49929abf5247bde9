#include "settings/PaymentWaysLogic.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "auth/Rights.h"
#include "db/ActionLog.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi {

namespace {
const QString right = QStringLiteral("系统设置");

bool allowed(Context& ctx) {
    if (CheckRight(ctx.dm, ctx.session.currentOperator, right)) return true;
    ctx.prompter.error(refusalMessage(right));
    return false;
}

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
    return name.size() <= 20;
}

QString describe(const PaymentWay& w) {
    return QStringLiteral("%1，%2，费率 %3，%4")
        .arg(w.name, w.kind, QString::number(w.feeRate, 'f', 4),
             w.active ? QStringLiteral("启用") : QStringLiteral("停用"));
}
}  // namespace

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
    if (!(w.feeRate >= 0 && w.feeRate < 1)) {
        ctx.prompter.error(paywaySettings::badRate);
        return false;
    }
    return guarded(ctx.prompter, false, [&] {
        return runAction(ctx.db(), ctx.prompter, [&] {
            const std::optional<PaymentWay> before =
                originalName.isEmpty() ? std::nullopt : paymentWay(ctx.db(), originalName);
            if (!originalName.isEmpty() && !before) {
                ctx.prompter.error(paywaySettings::gone);
                return false;
            }
            if (w.name != originalName && paymentWay(ctx.db(), w.name)) {
                ctx.prompter.error(paywaySettings::nameTaken);
                return false;
            }
            if (before && w.name != originalName && used(ctx.db(), originalName)) {
                ctx.prompter.error(paywaySettings::inUse);
                return false;
            }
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
            if (before) q.bind(QStringLiteral("old"), originalName);
            q.exec();
            logAction(ctx, {.action = actionlog::act::paymentWayChanged,
                            .detail = (before ? describe(*before) + QStringLiteral(" → ")
                                              : QStringLiteral("增加 ")) +
                                      describe(w)});
            return true;
        });
    });
}

bool DeletePaymentWay(Context& ctx, const QString& name) {
    if (!allowed(ctx)) return false;
    return guarded(ctx.prompter, false, [&] {
        return runAction(ctx.db(), ctx.prompter, [&] {
            if (used(ctx.db(), name)) {
                ctx.prompter.error(paywaySettings::inUse);
                return false;
            }
            Query q(ctx.db(), QStringLiteral("DELETE FROM [支付方式] WHERE [名称]=:mc"));
            q.bind(QStringLiteral("mc"), name);
            if (q.exec() != 1) {
                ctx.prompter.error(paywaySettings::gone);
                return false;
            }
            logAction(ctx, {.action = actionlog::act::paymentWayChanged,
                            .detail = QStringLiteral("删除 ") + name});
            return true;
        });
    });
}

}  // namespace lanxi
