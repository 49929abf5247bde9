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
// the database as it was at the first one, whatever another station commits meanwhile, and
// no writer waits for it. Ends without writing anything.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection) : m_connection(connection) {
        m_connection.beginRead();
        m_depth = m_connection.transactionDepth();
    }
    ~ReadTransaction() {
        if (!m_done && m_connection.transactionDepth() == m_depth) m_connection.rollback();
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    void done() {
        if (!m_done) {
            m_done = true;
            m_connection.commit();
        }
    }

private:
    Connection& m_connection;
    int m_depth = 0;
    bool m_done = false;
};

}  // namespace lanxi
