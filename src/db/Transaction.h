#pragma once

#include "db/Connection.h"

namespace lanxi {

// One operator action that writes: everything inside is written or nothing is. Leaving the
// scope without commit() (an early return or a DbError) rolls back. Nested guards become
// savepoints, so a step can be retried without losing the outer work.
class Transaction {
public:
    explicit Transaction(Connection& connection) : m_connection(connection) {
        m_connection.begin();
        m_depth = m_connection.transactionDepth();
    }
    ~Transaction() {
        if (!m_done && m_connection.transactionDepth() == m_depth) m_connection.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        if (!m_done) {
            m_done = true;
            m_connection.commit();
        }
    }
    void rollback() {
        if (!m_done) {
            m_done = true;
            m_connection.rollback();
        }
    }

private:
    Connection& m_connection;
    int m_depth = 0;
    bool m_done = false;
};

// Reads that must agree with each other (a list and its totals): every statement inside sees
// the database as it was at the first one, whatever another station commits meanwhile.
// Ends without writing anything.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection) : m_tx(connection) {
        if (connection.transactionDepth() == 1) {
            const QString snapshot = connection.dialect().snapshotStatement();
            if (!snapshot.isEmpty()) connection.run(snapshot);
        }
    }
    void done() { m_tx.commit(); }

private:
    Transaction m_tx;
};

}  // namespace lanxi
