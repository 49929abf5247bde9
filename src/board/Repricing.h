#pragma once

#include "board/TimeCharge.h"
#include "db/Dialect.h"

#include <QDateTime>

namespace lanxi {

class Connection;

// The condition "column holds a moment in the common form yyyy-mm-dd hh:nn:ss".
QString CommonStartCondition(const Dialect& d, const QString& column);

// The repricing of every time-billed item of the open bills done in the database itself: the
// rules of TimeCharge.h (the hourly rule, the day rule and the switch to it, the cents rule)
// written once more in SQL, one statement pricing and writing a range of the items' key, and
// one the totals of the tags it changed. An item is written only while its bill is still
// open and not held by another station (that one is repriced next time). An item whose start
// is not stored in the common form "yyyy-mm-dd hh:nn:ss" is priced by PriceTimeCharges and
// written by WriteTimeCharges instead.
//
// On SQLite, whose one writer at a time is every station's, the key is cut into ranges, each
// written in a transaction of its own, sized from the time the ranges before took so that a
// station's own action waits for one short transaction at most. A server takes the whole key
// in one transaction (its row locks hold only the repriced tags).
//
// Kept across ticks on one connection: the statements stay prepared and the ranges keep the
// pace measured so far.
class Repricing {
public:
    explicit Repricing(Connection& db) : m_db(db) {}
    // Ranges of this many keys each, on either engine, instead of ranges paced by time.
    Repricing(Connection& db, qint64 keysPerTransaction)
        : m_db(db), m_fixedKeys(keysPerTransaction) {}

    RefreshResult run(const QDateTime& now);

    // The transactions the last run wrote in.
    int transactions() const { return m_transactions; }

private:
    Connection& m_db;
    qint64 m_fixedKeys = 0;
    double m_keysPerMs = 0;  // how many keys a range of the target time covers; 0: not known
    double m_lastMs = 0;     // how long the last run took
    int m_transactions = 0;
};

}  // namespace lanxi
