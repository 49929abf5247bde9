#pragma once

#include "checkout/CheckoutState.h"

#include <QString>
#include <functional>
#include <optional>

namespace lanxi {
class Connection;
struct Context;

// What the main window hands to checkout preparation.
struct PrepareRequest {
    QString selectedCaption;  // the tag board item: kind name, a blank, the tag number; empty: none
    bool roomPageShown = false;
    bool split = false;  // "分拆结帐": only the selected tag
};

// Turns the open bill behind the selected tag into a priced proposal: fills the work list
// and returns the checkout for the cashier window; nothing when it was refused (after its
// message). Nothing but the work list is written.
std::optional<CheckoutState> PrepareCheckout(Context& ctx, const PrepareRequest& request);

// The member card password window: given the stored password and the member's number,
// true when it was confirmed (the number lets a plain stored password be replaced by its
// hash after a right answer).
using AskMemberPasswordFn =
    std::function<bool(const QString& storedPassword, const QString& memberNumber)>;

enum class MemberOutcome { Unchanged, Refused, PasswordCancelled, Applied };

// The member number typed into the member entry, applied when the entry is left. Refused:
// the entry is emptied (and the window focuses it). PasswordCancelled: the entry is back
// to "普通宾客".
MemberOutcome ApplyMember(Context& ctx, CheckoutState& state,
                          const AskMemberPasswordFn& askPassword);

// Pop-up "打折" on the current row: whether the ratio panel may be shown.
bool OpenManualRatio(Context& ctx, CheckoutState& state);
// "确定" of the ratio panel for the work-list row with stored order `seq`. False keeps the
// panel open (the entry is focused).
bool ApplyManualRatio(Context& ctx, CheckoutState& state, qint64 seq, const QString& ratioText);

// A click on one of the ending boxes (Hang/Free/Void), ticked or not; the others untick.
void SetEnding(CheckoutState& state, Ending ending, bool ticked);
// The amount to collect or the payment changed: the change follows.
void AmountsChanged(CheckoutState& state);

// What the cashier may be offered when a stored-value card is short.
struct RechargeRequest {
    QString memberNumber;
    QString memberName;
    double balance = 0;  // the card balance the cashier window shows
    double ratio = 1;    // rechargeRatio() when the request was made
};
// Opens the recharge window from checkout and returns the card's balance after a recharge
// (nothing when the cashier cancelled). The settlement stops after it either way; the
// cashier window then shows the new balance and the cashier settles again.
using OpenRechargeFn = std::function<std::optional<double>(const RechargeRequest&)>;
RechargeRequest rechargeRequestFor(Context& ctx, const CheckoutState& state);
// Offers the recharge of a short card ("储值卡余额不足，不能结帐，要充值吗？"); after one, the
// state shows the card's new balance.
void offerRecharge(Context& ctx, CheckoutState& state, const OpenRechargeFn& openRecharge);

enum class SettleOutcome { NotConfirmed, Refused, FocusMember, FocusPayment, Settled };

// "直接结帐". On Settled the receipt number written is in `written`.
SettleOutcome SettleCheckout(Context& ctx, CheckoutState& state, const OpenRechargeFn& openRecharge,
                             QString* written = nullptr);

namespace syjzText {
inline const QString noTag = QStringLiteral("请选择要结帐的宾客！");
inline const QString roomPage =
    QStringLiteral("不能在包间直接结帐，请找到\r结帐宾客的手牌后进行结帐！");
inline const QString unknownMember = QStringLiteral("没有此会员，请查看会员输入是否有误！");
inline const QString stoppedCard = QStringLiteral("此会员卡已经停用！");
inline const QString expiredCard = QStringLiteral("此会员卡已经过期！");
inline const QString noFreeRatio = QStringLiteral("您没有此打折权限！");
inline const QString confirm = QStringLiteral("确定要结帐吗？");
inline const QString hangNeedsMember = QStringLiteral("请输入要挂帐的会员编号后再选择挂帐！");
inline const QString paymentShort = QStringLiteral("付款金额不足，不能结帐！");
inline const QString changeDue = QStringLiteral("结帐成功，请找零：");
inline const QString depositBack = QStringLiteral("此帐单未收款，请退还顾客押金：");
inline const QString hungDepositBack = QStringLiteral("此帐单已挂帐，请退还顾客押金：");
inline const QString cardShort = QStringLiteral("储值卡余额不足，不能结帐，要充值吗？");
QString dailyLimit(qint64 limit, qint64 used);
}  // namespace syjzText

}  // namespace lanxi
