#pragma once

#include "db/Connection.h"
#include "db/DbError.h"

#include <QSqlQuery>
#include <functional>

namespace lanxi {

// Asked again and again while a long statement runs, on the thread that runs it (every few
// milliseconds): true to go on, false to stop the statement.
using KeepGoing = std::function<bool()>;

// A statement stopped because keepGoing said so. What it was part of is undone as after any
// failed statement; a window shows nothing for it.
class StatementsCancelled : public DbError {
public:
    StatementsCancelled() : DbError(QStringLiteral("已取消"), QStringLiteral("cancelled")) {}
};

// A statement started while a watched one runs on the same connection (from an event the
// waiting thread handled meanwhile): nothing ran; what started it may simply try later.
class ConnectionBusy : public DbError {
public:
    ConnectionBusy() : DbError(QStringLiteral("正在查询，请稍候……"), QStringLiteral("busy")) {}
};

// While alive, every statement run through Query on the connection can be stopped midway:
// keepGoing is asked while it runs and a false stops it on the server (SQLite: its progress
// handler interrupts the statement; PostgreSQL: the statement runs on another thread while
// this one asks, and a false sends the server a cancel request). The stopped statement
// throws StatementsCancelled.
class WatchedStatements {
public:
    WatchedStatements(Connection& connection, KeepGoing keepGoing);
    ~WatchedStatements();
    WatchedStatements(const WatchedStatements&) = delete;
    WatchedStatements& operator=(const WatchedStatements&) = delete;

private:
    Connection& m_connection;
    KeepGoing m_keepGoing;
    const KeepGoing* m_outer;
};

// Runs query.exec() under keepGoing; sets cancelled when keepGoing stopped it.
bool execWatched(Connection& connection, QSqlQuery& query, const KeepGoing& keepGoing,
                 bool& cancelled);

}  // namespace lanxi
