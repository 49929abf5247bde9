/*
 * Decides whether an operator may use a function and words the refusal if not. CheckRight() runs
 * the lookup afresh on each call, so a right changed in the database counts from the next check;
 * the super user passes without a query.
 */
#include "auth/Rights.h"

#include "app/kavoDM.h"
#include "db/Codes.h"

#include <QHash>

namespace lanxi {

bool CheckRight(TkavoDMForm& dm, const QString& currentOperator, const QString& functionName) {
    if (currentOperator == code::superUser) return true;
    Dataset& q = dm.ADOQ_findgzqx;
    q.close();
    q.setParam(QStringLiteral("czry"), currentOperator);
    q.setParam(QStringLiteral("gnmc"), functionName);
    q.open();
    // isEmpty() comes first because yesNo() reads the current row. An operator without a row for
    // the function is refused, just like one whose right is off.
    const bool allowed = !q.isEmpty() && q.yesNo(QStringLiteral("操作权限"));
    q.close();
    return allowed;
}

QString refusalMessage(const QString& functionName) {
    // Most refusals read "…进行<function>操作！"; these read without "操作".
    static const QHash<QString, QString> special = {
        {QStringLiteral("预订管理"), QStringLiteral("对不起，您无权进行预订管理！")},
        {QStringLiteral("会员管理"), QStringLiteral("对不起，您无权进行会员管理！")},
        {QStringLiteral("技师管理"), QStringLiteral("对不起，您无权进行技师管理！")},
        {QStringLiteral("系统设置"), QStringLiteral("对不起，您无权进行系统设置！")},
        {QStringLiteral("代金券管理"), QStringLiteral("对不起，您无权进行代金券管理！")},
        {QStringLiteral("操作权限"), QStringLiteral("对不起，您无权进行操作权限设置！")},
    };
    const auto it = special.constFind(functionName);
    if (it != special.constEnd()) return it.value();
    return QStringLiteral("对不起，您无权进行") + functionName + QStringLiteral("操作！");
}

}  // namespace lanxi
