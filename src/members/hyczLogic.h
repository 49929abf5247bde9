#pragma once

#include "app/Context.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace lanxi {

// Where the recharge window was opened from.
enum class RechargeOrigin { MemberWindow, Checkout };

// What the recharge window shows while it is open.
struct RechargeCard {
    QString memberNumber;  // Label7
    QString memberName;    // Label8
    double balance = 0;    // Label9, as shown when the window opened
    double ratio = 1;      // Label10, r
    RechargeOrigin origin = RechargeOrigin::MemberWindow;
};

// What one recharge wrote (and what its receipt prints).
struct RechargeReceipt {
    QString receiptNumber;  // 结帐单.帐单号
    QString memberNumber;
    QString memberName;
    QDateTime at;
    double paid = 0;        // p
    double credited = 0;    // q
    double newBalance = 0;  // N, read back after the credit
    QString cashier;
};

// The amount credited for a payment p at ratio r: p × r, rounded to cents once.
double creditedAmount(double paid, double ratio);

// The recharge window ("会员储值卡充值").
class ThyczLogic {
public:
    explicit ThyczLogic(const Context& ctx);

    // From the member window's "充值": the member's figures, or nothing (after the
    // message) when the member is gone or the card is not a stored-value card.
    std::optional<RechargeCard> openFromMemberWindow(const QString& memberNumber);
    // From checkout, with the figures the cashier window shows.
    static RechargeCard fromCheckout(const QString& memberNumber, const QString& memberName,
                                     double shownBalance, double ratio);

    // The credited amount shown for the typed payment (0 for text that is no amount).
    static double creditFor(const RechargeCard& card, const QString& paidText);

    enum class Outcome { Recharged, FocusAmount, Stopped };
    // "确定": credits q to the balance as it stands (the member's row held, the new balance
    // worked out in cents), writes the recharge row, the receipt with a claimed settlement
    // number and its status row, as one action; then tells the new balance. On Recharged,
    // `receipt` holds what was written.
    Outcome recharge(const RechargeCard& card, const QString& paidText, RechargeReceipt* receipt);

private:
    Context m_ctx;
};

namespace hyczText {
inline const QString notStoredValue = QStringLiteral("非储值卡不能进行充值！");
inline const QString noAmount = QStringLiteral("请输入充值金额！");
inline const QString memberGone = QStringLiteral("此会员已经不存在，不能充值！");
inline const QString notStoredValueNow = QStringLiteral("此会员卡已经不是储值卡，不能充值！");
inline const QString badRatio =
    QStringLiteral("充值折对比例不正确（必须大于0），请在系统设置中修改后再充值！");
QString done(double newBalance);  // "充值成功！当前卡内总金额为：" + N
}  // namespace hyczText

}  // namespace lanxi
