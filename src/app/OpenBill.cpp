/*
 * Decides whether a bill head is still open by selecting its row with the dialect's lock clause,
 * so that the answer stays true until the caller's transaction ends. The other functions build on
 * that statement: one adds a message, one finds the head from an item, one works through a list.
 */
#include "app/OpenBill.h"

#include "db/Query.h"

#include <algorithm>

namespace lanxi {

namespace {
// The open flag is tested in the locking statement itself, so a settled head yields no row.
QString holdSql(const Connection& db, bool skipLocked = false) {
    return QStringLiteral(
               "SELECT [帐单号] FROM [顾客开单] WHERE [帐单号]=:zdh AND [手牌号]=:sph "
               "AND [结帐标志]=0") +
           db.dialect().forUpdate(skipLocked);
}
}  // namespace

bool holdOpenBill(Connection& db, const QString& bill, const QString& tag) {
    Q_ASSERT(db.transactionDepth() > 0);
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

bool holdBillOfItem(Connection& db, qint64 itemId) {
    Query q(db, QStringLiteral("SELECT [帐单号], [手牌号] FROM [顾客消费] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), itemId);
    q.exec();
    if (!q.next()) return false;
    const QString bill = q.text(QStringLiteral("帐单号"));
    const QString tag = q.text(QStringLiteral("手牌号"));
    // Reads the lookup to its end before the next statement runs on this connection.
    while (q.next()) {
    }
    return holdOpenBill(db, bill, tag);
}

QVector<BillHead> holdOpenBills(Connection& db, QVector<BillHead> heads, BusyHeads busy) {
    Q_ASSERT(db.transactionDepth() > 0);
    // std::unique drops only neighbouring duplicates, so it needs the sort: (B2,1), (B1,7), (B2,1)
    // becomes (B1,7), (B2,1).
    std::sort(heads.begin(), heads.end());
    heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
    QVector<BillHead> open;
    Query q(db, holdSql(db, busy == BusyHeads::SkipBusy));
    for (const BillHead& h : heads) {
        q.bind(QStringLiteral("zdh"), h.first).bind(QStringLiteral("sph"), h.second);
        q.exec();
        bool found = false;
        while (q.next()) found = true;
        if (found) open.push_back(h);
    }
    return open;
}

}  // namespace lanxi
