#pragma once

#include "app/Context.h"

#include <optional>

namespace lanxi::bills {

// The booked row "退单" returns from, as the return window shows it.
struct ReturnSource {
    qint64 itemId = 0;  // 编号 of the booked row
    QString bill;
    QString tag;
    QString name;
    double unitPrice = 0;
    QString staff;    // 服务生
    QString billing;  // 计费方式
    double returnable = 0;
};

// What can still be returned from one booked row: its quantity less the returns linked to
// it, and never more than the tag's rows of that name still hold (returns written before
// rows carried their link count there). Zero for a row that is gone.
double returnableQuantity(Connection& db, qint64 itemId);

// "退单" on the bill grid's row (its 编号; 0 for an empty grid). Nothing (after a message,
// or silently for a return row) when the row cannot be returned.
std::optional<ReturnSource> prepareReturn(const Context& ctx, qint64 itemId);

// "确定": writes the return row, its line on this visit's ticket, the tag's total and the
// commission quantity, all checked again inside the action. False keeps the window open
// (the quantity is focused).
bool ReturnItem(const Context& ctx, const ReturnSource& source, const QString& quantityText);

// "可退数量：" + the quantity.
QString returnableCaption(double quantity);

namespace gktcText {
inline const QString notReturnable = QStringLiteral("此消费项目不能退单！");
inline const QString empty = QStringLiteral("退单数量不能为空！");
inline const QString tooMany = QStringLiteral("退单数量有误，可退数量为：");
inline const QString badQuantity = QStringLiteral("退单数量不是有效的数字，请重新输入！");
inline const QString settled = QStringLiteral("此帐单已经结帐，不能退单！");
inline const QString gone = QStringLiteral("此消费项目已经变动，请重新选择后退单！");
}  // namespace gktcText

}  // namespace lanxi::bills
