#pragma once

#include "app/Prompter.h"
#include "db/Connection.h"

#include <QString>
#include <QVector>
#include <utility>

namespace lanxi {

// Told when a write meant for an open bill finds it settled.
inline const QString billSettledMessage = QStringLiteral("此帐单已经结帐，不能再增加消费！");

// One bill head of 顾客开单: a bill number and one of its tags.
using BillHead = std::pair<QString, QString>;

// The total of the bill head being updated ("SET [消费金额]=" this, in an UPDATE of 顾客开单):
// the sum of its items of 顾客消费, each counted in whole cents.
inline const QString headTotalOfItems = QStringLiteral(
    "(SELECT COALESCE(SUM(ROUND(i.[消费金额] * 100)), 0) / 100.0 FROM [顾客消费] i WHERE "
    "i.[帐单号]=[顾客开单].[帐单号] AND i.[手牌号]=[顾客开单].[手牌号])");

// Every write that adds to, changes or removes from an open bill calls this inside its
// transaction before it writes: it holds the bill head of the tag while it is still open
// (a row lock on PostgreSQL, kept to the end of the transaction; SQLite's transaction holds
// the write lock from its start). A settlement closes the heads under the same lock, so it
// either sees the item or the item is refused. False when the bill was settled meanwhile
// (or never had this tag): then nothing may be written.
bool holdOpenBill(Connection& db, const QString& bill, const QString& tag);

// holdOpenBill that tells the operator "此帐单已经结帐，不能再增加消费！" when the bill is
// no longer open.
bool guardOpenBill(Connection& db, Prompter& prompter, const QString& bill, const QString& tag);

// holdOpenBill for the bill and tag the item of 顾客消费 (its 编号) is booked on; false when
// the item is gone or its bill is settled.
bool holdBillOfItem(Connection& db, qint64 itemId);

// Holds several heads in the one lock order of every action (by bill number, then tag, as the
// database sorts them: a settlement holds its bill's heads by tag in the same order) and
// returns the ones still open, in that order. A periodic job passes SkipBusy: heads another
// station holds right now are left out (and left for its next run) instead of waited for,
// so it can never wait in a circle with that station.
enum class BusyHeads { Wait, SkipBusy };
QVector<BillHead> holdOpenBills(Connection& db, const QVector<BillHead>& heads,
                                BusyHeads busy = BusyHeads::Wait);

}  // namespace lanxi
