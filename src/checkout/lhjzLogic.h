#pragma once

#include "checkout/CheckoutState.h"
#include "checkout/PaymentWays.h"
#include "checkout/syjzLogic.h"

#include <QString>

namespace lanxi {
struct Context;

// The combined-payment window "联合结帐方式": any mix of cash, voucher, credit card and the
// member's stored-value card for one settlement.
struct CombinedPayment {
    enum Kind { Cash, Voucher, Credit, Card };
    double settlement = 0;                          // CurrencyEdit1, the amount to collect
    bool ticked[4] = {false, false, false, false};  // CheckBox1..4
    double amounts[4] = {0, 0, 0, 0};               // CurrencyEdit2..5: X, V, K, S
    bool cardAllowed = false;  // "储值卡支付" only for a stored-value member
    QString creditCardNumber;  // Edit1
    QString remark;            // Edit2
    bool hungBillMode = false;
    QVector<WayPayment> ways;  // the phone payments and coupons beside the four boxes
};

// "联合结帐" of the cashier window: the checks, then the preset window; nothing when refused.
std::optional<CombinedPayment> OpenCombinedPayment(Context& ctx, const CheckoutState& state);

// Ticking a box fills its field with what the other three leave of the settlement amount;
// unticking empties it.
void TogglePayment(CombinedPayment& payment, CombinedPayment::Kind kind, bool ticked);

// 收款方式 for the ticked boxes and the ways: the one kind, or "联合".
QString combinedPaymentKind(const CombinedPayment& payment);

enum class CombinedOutcome { NotConfirmed, Refused, FocusCardNumber, Settled };

// "确定": settles and (on Settled) both windows close.
CombinedOutcome SettleCombined(Context& ctx, CheckoutState& state, const CombinedPayment& payment,
                               const OpenRechargeFn& openRecharge, QString* written = nullptr);

namespace lhjzText {
inline const QString notNeeded = QStringLiteral("押金已足够支付消费金额，不用采取联合结帐！");
inline const QString depositBack = QStringLiteral(
    "采用储值卡联合结帐时，押金必须被加回到结算金额中！\r是否将押金加回到结算金额中？");
inline const QString notEqual = QStringLiteral("付款金额不等于结算金额，请重新输入！");
inline const QString needCardNumber = QStringLiteral("请填写信用卡卡号！");
}  // namespace lhjzText

}  // namespace lanxi
