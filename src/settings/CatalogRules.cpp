/*
 * Checks and small helpers for the catalog editors. The checks look only at the value given and
 * hand back a message or a yes/no, leaving it to the caller to show it; the number readers tell a
 * blank box from a wrong entry. Deletion alone talks to the operator and runs an action.
 */
#include "settings/CatalogRules.h"

#include "db/Money.h"

#include <cmath>

#include "app/Action.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::settings {

std::optional<QString> badTypeName(const QString& name) {
    // 0xFF08 and 0xFF09 are the full-width brackets, and isSpace also covers the full-width blank,
    // so Chinese input is caught too.
    for (const QChar c : name)
        if (c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QChar(0xFF08) ||
            c == QChar(0xFF09))
            return QStringLiteral("名称中不能含有空格或括号！");
    return std::nullopt;
}

std::optional<QString> badPlaceNumber(const QString& number) {
    // 0xFF1B is the full-width semicolon.
    if (number.contains(QLatin1Char(';')) || number.contains(QChar(0xFF1B)))
        return QStringLiteral("编号中不能含有“;”！");
    if (number.contains(QLatin1Char(' '))) return QStringLiteral("编号中不能含有空格！");
    return std::nullopt;
}

bool isReservedItemName(const QString& name) {
    // Trimmed first, so blanks around a reserved name do not let it through.
    const QString n = name.trimmed();
    return n == code::itemMinimum || n == code::itemTagCharge || n == code::itemOverCapacity ||
           n == code::itemMinimumTopUp || n.endsWith(code::itemRoomSuffix) ||
           n.endsWith(code::suffixReturned) || n.endsWith(code::suffixFree);
}

bool isBillingCode(const QString& name) {
    return name == code::billPreset || name == code::billNone || name == code::billStopped ||
           name == code::billFullDay;
}

std::optional<QString> negativeAmount(const QString& field, double value) {
    // Must come before the sign test: NaN < 0 is false, so NaN would otherwise pass as a good
    // amount.
    if (!std::isfinite(value)) return QStringLiteral("请输入正确的") + field + QStringLiteral("！");
    if (value < 0) return field + QStringLiteral("不能为负数！");
    return std::nullopt;
}

std::optional<double> readNumber(const QString& text, double fallback) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return fallback;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<qint64> readWhole(const QString& text, qint64 fallback) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return fallback;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // Keeps the value within 32 bits although it is returned as 64: 2147483647 is accepted,
    // 2147483648 is not.
    if (!ok || v > 2147483647LL || v < -2147483647LL) return std::nullopt;
    return v;
}

QString notANumber(const QString& text) {
    return notANumberMessage(text);
}

QStringList columnValues(Connection& db, const QString& sql, const QString& column) {
    QStringList out;
    Query q(db, sql);
    q.exec();
    while (q.next()) out << q.text(column);
    return out;
}

int countRows(Connection& db, const QString& sql, const QVariantMap& params) {
    return Query::scalar(db, sql, params).toInt();
}

bool deleteAfterAsking(const Context& ctx, const std::function<bool()>& free,
                       const std::function<bool()>& remove) {
    // This first check spares the operator the question when the deletion is already ruled out.
    if (free && !free()) return false;
    if (!ctx.prompter.question(QStringLiteral("您确定删除本记录吗？"))) return false;
    return runAction(ctx.db(), ctx.prompter, [&] {
        if (free && !free()) return false;
        return remove();
    });
}

}  // namespace lanxi::settings
