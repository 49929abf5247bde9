#pragma once

#include "db/Money.h"

#include <QString>
#include <optional>

namespace lanxi {

namespace amountText {
inline const QString bad = QStringLiteral("请输入正确的金额！");
inline const QString negative = QStringLiteral("金额不能为负数，请重新输入！");
inline const QString huge = QStringLiteral("金额过大，请重新输入！");
inline const QString ratioAboveOne =
    QStringLiteral("不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！");
}  // namespace amountText

// Checks of a typed amount (a payment, an amount to collect, a recharge): nothing when it is
// fine, otherwise the message shown. Above maxAmount is a typing error.
std::optional<QString> amountProblem(double value, bool negativeAllowed);

// Checks of a typed discount ratio, 0 to 1 (nothing: not a number): nothing when it is
// fine, otherwise the message shown.
std::optional<QString> ratioProblem(std::optional<double> ratio);

}  // namespace lanxi
