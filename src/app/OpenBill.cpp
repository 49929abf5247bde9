/*
 * Holds bill heads of 顾客开单 that are still open, so that a write and a settlement of the same bill
 * cannot overlap. guardOpenBill and holdBillOfItem both go through holdOpenBill, which holds one
 * head; holdOpenBills takes many in one statement. All need a transaction that stays open until
 * the caller's write is done, since the hold ends with it.
 */
#include "app/OpenBill.h"

#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Query.h"

namespace lanxi {

namespace {
// The open test sits in the locking statement itself: at PostgreSQL's default isolation level, a
// row that was waited for is tested again, so a head settled during the wait drops out.
QString holdSql(const Connection& db, bool skipLocked = false) {
    return QStringLiteral(
               "SELECT [帐单号] FROM [顾客开单] WHERE [帐单号]=:zdh AND [手牌号]=:sph "
               "AND [结帐标志]=0") +
           db.dialect().forUpdate(skipLocked);
}
}  // namespace

bool holdOpenBill(Connection& db, const QString& bill, const QString& tag) {
    Q_ASSERT(db.transactionDepth() > 0);
    // An empty bill number counts as not open and is answered without a query.
    if (bill.isEmpty()) return false;
    Query q(db, holdSql(db));
    q.bind(QStringLiteral("zdh"), bill).bind(QStringLiteral("sph"), tag);
    q.exec();
    bool open = false;
    while (q.next()) open = true;
    return open;
}

bool guardOpenBill(Connection& db, Prompter& prompter, const QString& bill, const QString& tag) {
    if (holdOpenBill(db, bill, tag)) return true;
    prompter.error(billSettledMessage);
    return false;
}

// The item only tells which head to hold. Its own row is read without a lock, and the answer comes
// from the head.
bool holdBillOfItem(Connection& db, qint64 itemId) {
    Query q(db, QStringLiteral("SELECT [帐单号], [手牌号] FROM [顾客消费] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), itemId);
    q.exec();
    if (!q.next()) return false;
    const QString bill = q.text(QStringLiteral("帐单号"));
    const QString tag = q.text(QStringLiteral("手牌号"));
    while (q.next()) {
    }
    return holdOpenBill(db, bill, tag);
}

// Heads that are settled or unknown are left out of the result, and a head given twice comes back
// once because EXISTS only tests for a match. Callers must use the returned list, not their own,
// for what they may write.
QVector<BillHead> holdOpenBills(Connection& db, const QVector<BillHead>& heads, BusyHeads busy) {
    Q_ASSERT(db.transactionDepth() > 0);
    QVector<BillHead> open;
    if (heads.isEmpty()) return open;
    JsonRows rows;
    for (const BillHead& h : heads)
        rows.row().text(QLatin1StringView("zdh"), h.first).text(QLatin1StringView("sph"), h.second);
    // One statement, the rows held in the order the database sorts them in: the order in
    // which a settlement holds the heads of its bill.
    Query q(db, QStringLiteral("SELECT h.[帐单号], h.[手牌号] FROM [顾客开单] h WHERE "
                               "h.[结帐标志]=0 AND EXISTS (SELECT 1 FROM %1 WHERE "
                               "v.zdh=h.[帐单号] AND v.sph=h.[手牌号]) ORDER BY h.[帐单号], "
                               "h.[手牌号]")
                        .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                                   {{QStringLiteral("zdh"), Kind::Text},
                                                    {QStringLiteral("sph"), Kind::Text}})) +
                    db.dialect().forUpdate(busy == BusyHeads::SkipBusy));
    // The heads travel as one JSON parameter, so the statement has the same text for one head or a
    // hundred.
    q.bind(QStringLiteral("rows"), rows.json());
    q.exec();
    while (q.next()) open.push_back({q.value(0).toString(), q.value(1).toString()});
    return open;
}

}  // namespace lanxi
