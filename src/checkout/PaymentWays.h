#pragma once

#include "checkout/CheckoutState.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace lanxi {
class Connection;
struct Context;

namespace payway {
inline const QString kindMobile = QStringLiteral("移动支付");
inline const QString kindCoupon = QStringLiteral("团购券");
inline const QString kindOther = QStringLiteral("其他");
inline const QString wechat = QStringLiteral("微信支付");
inline const QString alipay = QStringLiteral("支付宝");

inline const QString inactive = QStringLiteral("此支付方式未启用，请选择其他支付方式！");
inline const QString needCode = QStringLiteral("请扫描或输入付款码！");
inline const QString chooseWay = QStringLiteral("无法识别此付款码，请选择支付方式！");
inline const QString codeUsed =
    QStringLiteral("此付款码24小时内已在其他帐单上使用，不能重复收款！");
inline const QString couponUsed = QStringLiteral("此团购券已经核销，不能重复使用！");
inline const QString normalOnly = QStringLiteral("挂帐、免费、退单的帐单不能用此方式收款！");
inline const QString overDue = QStringLiteral("支付金额不能超过结算金额！");
inline const QString kindGone = QStringLiteral("此券种已被其他工作站删除，请重新选择！");
inline const QString priceOverFace = QStringLiteral("售价不能高于面值！");
QString couponLeftMessage(double face, double used);
// Asked before a coupon kind is taken on a bill that lacks items it covers.
QString itemsMissingQuestion(const QStringList& missing);
}  // namespace payway

// A way of payment beyond the four of the receipt's own columns.
struct PaymentWay {
    QString name;
    QString kind;  // payway::kindMobile, kindCoupon or kindOther
    double feeRate = 0;
    bool active = false;
    bool isCoupon() const { return kind == payway::kindCoupon; }
};

// A kind of coupon a group-buy way sells: its face value, the price the guest paid the
// platform, and the goods and services (by 项目编码) it is bought for. The fee of a coupon
// of the kind is the face value less the price, or the way's rate, as the venue sets.
struct CouponKind {
    qint64 id = 0;
    QString way;
    QString name;
    double face = 0;
    double price = 0;
    bool feeByDifference = true;
    QStringList items;
};

QVector<PaymentWay> paymentWays(Connection& db, bool activeOnly);
std::optional<PaymentWay> paymentWay(Connection& db, const QString& name);
// The kinds of one way by name, or of every way (way empty) by way and name.
QVector<CouponKind> couponKinds(Connection& db, const QString& way = {});
std::optional<CouponKind> couponKind(Connection& db, qint64 id);
// The covered items the bill lacks, by name (a code gone from the catalogue by its code).
QStringList itemsMissingFromBill(Connection& db, const CouponKind& kind,
                                 const QVector<PricedItem>& bill);

// The phone-payment provider a payment code belongs to, from its digits: codes of 16 to 24
// digits, 10–15 leading for WeChat Pay, 25–30 for Alipay. Empty when the code names none.
QString providerOfCode(const QString& code);

// What one way took of a settlement, and the code or number it was taken with.
struct WayPayment {
    QString way;
    double amount = 0;
    QString reference;
    // A coupon's fee when its kind or its price sets it; otherwise amount × the way's rate.
    std::optional<double> fee{};
    QString couponKind{};  // the kind's name, for the record of the action
};

// Writes a settlement's payments by the ways, inside its transaction: each way still active,
// a payment code not taken on another receipt within 24 hours, a coupon taken once. False
// (the cashier told why) when one is refused; the caller then writes nothing.
bool writeWayPayments(Context& ctx, const QString& receipt, const QVector<WayPayment>& payments,
                      const QDateTime& now);

// The cashier window's settlement by one way, the rest of the amount to collect in cash
// (`cashTendered`, change given on the cash only). A coupon's face value pays up to what is
// due; its unused part is shown and not given back. A coupon of a kind takes the kind's face
// value; one typed by hand may carry the platform's price. Either way the fee is the face
// value less the price (never more than what the coupon paid) when the price is known.
enum class WayOutcome { Refused, NotConfirmed, ChooseWay, Settled };
struct WaySettlement {
    QString way;  // empty: recognised from the code
    QString reference;
    double amount = 0;  // the phone payment, or the coupon's face value
    double cashTendered = 0;
    qint64 couponKind = 0;  // a kind of the way; 0: face value and price as typed
    double price = 0;       // the platform's price of a coupon typed by hand; 0: not known
};
WayOutcome SettleWithWay(Context& ctx, CheckoutState& state, const WaySettlement& pay,
                         QString* written = nullptr);

}  // namespace lanxi
