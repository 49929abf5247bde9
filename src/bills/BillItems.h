#pragma once

#include "db/Codes.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QSet>
#include <QString>

namespace lanxi::bills {

// One row of 顾客消费 as the front desk books it.
struct BillItem {
    QString bill;
    QString tag;
    QString name;
    double unitPrice = 0;
    double discount = 1;
    double quantity = 0;
    double amount = 0;
    QDateTime time;
    QString staff = code::none;
    QString clerk;
    QString billing;  // 计费方式; empty for ordinary items
};

// Inserts the item and returns the 编号 the database gave it.
qint64 insertItem(Connection& db, const BillItem& item);

// Adds the item to the list of this visit's additions (新增消费), which the consumption
// ticket prints; itemId (its 顾客消费.编号, 0 if none) links the two, so a give-away in the
// same visit changes that row instead of listing the item twice.
void addToVisit(Connection& db, const BillItem& item, qint64 itemId = 0);

// Sets 顾客开单.消费金额 of the bill and tag to the sum of that tag's items. Every change of
// a tag's items ends with this.
void recomputeTagTotal(Connection& db, const QString& bill, const QString& tag);

// After items moved from `fromTag` to `toTag` of `bill`: the service reminders still to
// come of the items now there name the tag they are on.
void retagServiceReminders(Connection& db, const QString& bill, const QString& fromTag,
                           const QString& toTag);

// The bill and tag pairs an action touched, recomputed together at its end.
class TouchedTotals {
public:
    void add(const QString& bill, const QString& tag) { m_pairs.insert({bill, tag}); }
    void recompute(Connection& db) const;

private:
    QSet<std::pair<QString, QString>> m_pairs;
};

// 帐单号 of the tag's open bill; empty when the tag has none.
QString openBillOf(Connection& db, const QString& tag);

// Largest quantity the front desk accepts as typed; anything above is a typing mistake, not
// a sale (amounts: maxAmount).
inline constexpr double maxQuantity = 99999;

}  // namespace lanxi::bills
