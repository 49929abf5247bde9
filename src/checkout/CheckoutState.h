#pragma once

#include "checkout/CheckoutRules.h"

#include <QDateTime>
#include <QString>

namespace lanxi {

// How the bill ends: a normal settlement or one of the three boxes of the cashier window.
enum class Ending { Normal, Hang, Free, Void };

// Everything the cashier window shows and holds for one checkout. Amounts are kept as the
// window shows them: rounded to cents ("0.00"). Preparation fills it completely; the
// cashier's actions change it; the settlement reads it.
struct CheckoutState {
    QString settlementNumber;  // Label17, provisional
    QString tagDisplay;        // Label18: the tag, or "多个手牌"
    double minimum = 0;        // Label19, M
    double amount = 0;         // Label20, A
    QString memberName;        // Label21: "普通宾客" or name + "(折扣卡)"/"(储值卡)"
    QString memberLevel;       // Label22
    QString pointsCaption;     // Label8: "当前积分：" or "卡内余额："
    QString pointsOrBalance;   // Label23
    QString ratioText;         // Label24: the shown ratio or "无"
    double due = 0;            // Label25, T = A − Q
    double deposit = 0;        // Label26, D
    double discount = 0;       // Label27, Q
    double change = 0;         // Label28

    QString memberEntry;  // Edit1
    bool memberEntryEnabled = true;
    QString remark;  // Edit2

    double collect = 0;  // CurrencyEdit1, R
    bool collectEnabled = true;
    double payment = 0;  // CurrencyEdit2, P
    bool paymentEnabled = true;
    QString paymentCaption;  // Label14: "宾客支付：" (cash) or "扣除储值：" (stored value)

    Ending ending = Ending::Normal;
    bool hangEnabled = true;
    QString listHeading;  // Panel9
    bool signOffEnabled = true;
    bool ratioPanelVisible = false;  // Panel4
    QString caption;                 // window caption

    QString billNumber;
    QString tagNumber;
    QDateTime arrivalTime;
    QString signOffOperator;
    double signOffAmount = 0;
    double goodsDiscountRatio = 1;
    double roomDiscountRatio = 1;
    bool hungBillMode = false;

    // The identified member (empty number for an ordinary guest).
    QString memberNumber;
    QString memberCardKind;
    double cardBalance = 0;  // B as shown in stored-value mode
    bool storedValueDiscount = false;

    // The bill items the amounts were computed from; the settlement writes only while the
    // bill still holds exactly these.
    QVector<PricedItem> priced;

    bool storedValueMode() const;
    bool coversAllTags() const;
    bool isMember() const;
    // The member's name without the card-kind suffix.
    QString plainMemberName() const;
    QString statusText() const;  // "已结帐", "挂帐", "免费", "退单"
};

// Captions and fixed texts of the cashier window.
namespace syjz {
inline const QString ordinaryGuest = QStringLiteral("普通宾客");
inline const QString manyTags = QStringLiteral("多个手牌");
inline const QString none = QStringLiteral("无");
inline const QString cashCaption = QStringLiteral("宾客支付：");
inline const QString cardCaption = QStringLiteral("扣除储值：");
inline const QString pointsCaption = QStringLiteral("当前积分：");
inline const QString balanceCaption = QStringLiteral("卡内余额：");
inline const QString listSuffix = QStringLiteral(" 消费清单  合计：");
inline const QString caption = QStringLiteral("收银结帐");
inline const QString hungCaption = QStringLiteral("挂帐单结帐");
}  // namespace syjz

// The ratio as Label24 shows it: "无" for 1, otherwise the shortest decimal form ("0.85").
QString ratioDisplay(double ratio);

}  // namespace lanxi
