#pragma once

#include "db/Money.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace lanxi {
class Connection;

// The checkout switches of 消费设置 (one row).
struct ConsumptionSettings {
    bool truncate = false;               // 结帐取整
    bool roundHalfEven = false;          // 结帐四舍五入
    bool wholeHouse = false;             // 启用全场打折
    double wholeHouseRatio = 1;          // 全场打折比率
    bool amountDiscount = false;         // 启用消费打折
    double amountDiscountFrom = 0;       // 消费打折金额
    double amountDiscountRatio = 1;      // 消费打折
    bool amountDiscountMembers = false;  // 会员打折
    bool amountDiscountOthers = false;   // 非会员打折
    bool reduction = false;              // 启用消费优惠
    double reductionFrom = 0;            // 消费优惠金额
    double reductionAmount = 0;          // 优惠金额
    bool reductionMembers = false;       // 会员优惠
    bool reductionOthers = false;        // 非会员优惠
    bool schemes = false;                // 启用消费打折方案
    bool freeRatio = false;              // 任意打折
};
ConsumptionSettings readConsumptionSettings(Connection& db);

// One row of the checkout work list 临时结帐单.
struct WorkRow {
    qint64 seq = 0;  // stored order
    qint64 itemId = 0;
    QString tag;
    QString item;
    double price = 0;
    double ratio = 1;
    double quantity = 0;
    double amount = 0;
    QString attendant;
    QDateTime bookedAt;
    QString bookedBy;

    bool isReserved() const;  // "最低消费" or "最低消费补差"
    bool isRoomFee() const;   // the name contains "包间"
    // Gives the row this ratio and prices it at it, to the cent.
    void reprice(double newRatio);
};

// A bill item as preparation priced it: what the settlement checks is still there.
struct PricedItem {
    qint64 itemId = 0;
    QString name;
    Cents quantity;  // hundredths, as the list shows it
    Cents amount;
    bool running = false;  // a time charge still running: its amount moves on by itself
};
// Whether the bill's items now are the ones priced: the same items, names, quantities and
// amounts (a running time charge only by item and name).
bool samePricedItems(QVector<PricedItem> priced, QVector<PricedItem> now);
// The items of the bill (tag empty) or of one of its tags as they are now.
QVector<PricedItem> pricedItemsOf(Connection& db, const QString& billNumber, const QString& tag);

QVector<WorkRow> readWorkList(Connection& db);
// Writes the priced columns (name, price, ratio, amount) of every row back.
void writeWorkList(Connection& db, const QVector<WorkRow>& rows);
// Empties the work list and copies the covered bill items into it; tag empty = every tag.
// Returns the items copied, as they were read.
QVector<PricedItem> fillWorkList(Connection& db, const QString& billNumber, const QString& tag);

// Who the guest is for the member flags of rules 2, 3 and the schemes.
enum class Guest { Ordinary, Member };

// Gives every row other than the reserved items back the ratio and amount its bill item has
// in 顾客消费 (a row whose item is gone keeps what it has).
void restoreBillPricing(Connection& db, QVector<WorkRow>& rows);
// A scheme ratio as it is applied: the stored ratio to four decimals.
double schemeRatio(double stored);
// Sets one ratio on every row except the reserved items and reprices them.
void applyRatio(QVector<WorkRow>& rows, double ratio);
// The goods name of a bill item: the name without its "(退)" / "(赠)" suffix.
QString goodsName(const QString& item);
// A scheme's listed goods and their stored ratios.
using SchemeRatios = QHash<QString, double>;
// Rule 4's choice: the scheme with the highest amount not above A that applies to the guest.
std::optional<SchemeRatios> schemeFor(Connection& db, double amount, Guest guest);
// Gives the listed rows their scheme ratio and reprices every row, the reserved items
// included; a returned or given row matches by its goods name.
void applySchemeRatios(QVector<WorkRow>& rows, const SchemeRatios& ratios);
// Rule 4 read and applied. False when no scheme applies.
bool applyScheme(Connection& db, QVector<WorkRow>& rows, double amount, Guest guest);

// The ratios a member's level gives, as they apply to the member's card.
struct LevelRatios {
    double goods = 1;
    double room = 1;  // rows whose name contains "包间"
};
// What the pricing reads from the database: the rows' own bill pricing, and the scheme.
struct PricingSource {
    std::function<void(QVector<WorkRow>&)> restoreBilled;
    std::function<std::optional<SchemeRatios>(double amount, Guest guest)> scheme;
};
PricingSource pricingSource(Connection& db);
// What the rules gave besides the rows' ratios.
struct RulePricing {
    double shownRatio = 1;  // the ratio the checkout shows
    double reduction = 0;   // money off the bill
    bool byLevel = false;   // the member's level priced the rows
};
// The checkout's pricing of the work rows of a bill of this amount: the whole-house ratio,
// else the amount discount, else the money-off, else the scheme; a member for whom none of
// them is switched on gets the level's ratios. A member's rows start from the bill's own
// pricing, so a rule flagged for ordinary guests that priced them before never stays.
RulePricing priceWorkRows(QVector<WorkRow>& rows, const ConsumptionSettings& settings, Guest guest,
                          Cents amount, const LevelRatios& level, const PricingSource& source);
// The minimum-charge step: reserved rows at zero, the shortfall of the other rows against M
// on the first top-up row (or on the first "最低消费" row, renamed to the top-up).
void applyMinimumCharge(QVector<WorkRow>& rows, double minimum);
// Σ quantity × price × (1 − ratio) over the rows other than the reserved items.
double rowDiscounts(const QVector<WorkRow>& rows);
// The amount to collect after the deposit: truncated toward zero to whole yuan, or rounded
// half-to-even to cents; truncation wins; otherwise to cents as shown.
double roundCollect(const ConsumptionSettings& settings, double collect);

// Whether a rule with these member flags applies to the guest.
bool ruleApplies(bool memberFlag, bool otherFlag, Guest guest);

}  // namespace lanxi
