#pragma once

#include "checkout/CheckoutState.h"
#include "checkout/PaymentWays.h"

#include <QString>

namespace lanxi {
struct Context;

// The figures one settlement writes, per payment kind, as the cashier window or the
// combined-payment window decided them.
struct SettlementFigures {
    QString status;              // 结帐状态 / 结算状态
    QString paymentKind;         // 收款方式
    double receiptDeposit = 0;   // 结帐单.押金
    double collected = 0;        // 结帐单.实收金额
    double cash = 0;             // 现金
    double card = 0;             // 储值卡
    double voucher = 0;          // 代金券
    double credit = 0;           // 信用卡
    QString creditCardNumber;    // 信用卡号, "*" when none
    QString remark;              // 结帐备注, "*" when none
    double statusDeposit = 0;    // 结帐状态.已收押金
    double statusCollected = 0;  // 结帐状态.实收金额
    double statusCard = 0;       // 结帐状态.储值卡消费
    double cardCharge = 0;       // taken from the member's card (0: the card is not touched)
    bool memberTotals = false;   // add the spending and points to the member
    // For the hung receipt only (it stores the cash without the deposit).
    double hungCash = 0;
    // What the ways beyond the four columns took (written beside the receipt).
    QVector<WayPayment> ways;
};

// Writes the settlement as one transaction: the card charge, the receipt, the settled items,
// the status row, freed technicians, stock, rooms and tags, closed bill heads, member
// totals and points, and the bill's items removed; or, in hung-bill mode, the hung receipt
// and its status row. Nothing is written when the bill was settled meanwhile, its items
// changed, or the card no longer covers the charge; the operator is told why. Returns the
// receipt number written, or empty.
QString WriteSettlement(Context& ctx, CheckoutState& state, const SettlementFigures& figures);

// The points a spending of T earns at `yuanPerPoint` yuan a point (none when that is not
// positive).
qint64 pointsFor(double spending, double yuanPerPoint);

// Messages of the checks at the write.
namespace settle {
inline const QString alreadySettled = QStringLiteral("此帐单已经结帐，不能重复结帐！");
inline const QString itemsChanged = QStringLiteral("此帐单的消费项目已经变动，请重新结帐！");
inline const QString hungAlreadySettled = QStringLiteral("此挂帐单已经结帐，不能重复结帐！");
QString cardChangedMessage(double balance);
}  // namespace settle

}  // namespace lanxi
