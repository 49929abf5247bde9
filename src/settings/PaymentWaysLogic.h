#pragma once

#include "checkout/PaymentWays.h"

#include <QString>

namespace lanxi {
struct Context;

// The settings page of the payment ways beyond the four of the receipt. Every change needs the
// right "系统设置" and is recorded in the action log; a way some receipt was paid with keeps
// its name and cannot be deleted, only deactivated. Each returns whether it was written (the
// operator is told why not).
bool SavePaymentWay(Context& ctx, const QString& originalName, const PaymentWay& way);
bool DeletePaymentWay(Context& ctx, const QString& name);

// The kinds of coupon of a group-buy way, under the same right and record. A new kind has id
// 0; a kind another station deleted meanwhile is not written again. Covered items are codes
// of the goods catalogue.
bool SaveCouponKind(Context& ctx, const CouponKind& kind);
bool DeleteCouponKind(Context& ctx, qint64 id);
// The codes as the operator types them ("A01, A02；B1"): split at commas, semicolons and
// blanks, each once.
QStringList parseItemCodes(const QString& text);

namespace paywaySettings {
inline const QString noName = QStringLiteral("请输入支付方式名称！");
inline const QString badName =
    QStringLiteral("支付方式名称不能是现金、储值卡、代金券、信用卡或联合，也不能含有符号！");
inline const QString badKind = QStringLiteral("请选择支付方式类别！");
inline const QString badRate = QStringLiteral("费率必须在0到1之间！");
inline const QString nameTaken = QStringLiteral("此支付方式已经存在！");
inline const QString inUse = QStringLiteral("此支付方式已有收款记录，不能删除或改名，只能停用！");
inline const QString gone = QStringLiteral("此支付方式已被其他工作站删除！");
inline const QString notCouponWay = QStringLiteral("只有团购券类别的支付方式才能设置券种！");
inline const QString noKindName = QStringLiteral("请输入券种名称！");
inline const QString kindTaken = QStringLiteral("此支付方式下已有同名的券种！");
inline const QString faceNeeded = QStringLiteral("面值必须大于0！");
inline const QString kindGone = QStringLiteral("此券种已被其他工作站删除！");
QString unknownItem(const QString& code);  // a covered code not in the catalogue
}  // namespace paywaySettings

}  // namespace lanxi
