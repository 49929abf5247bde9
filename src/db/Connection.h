#pragma once

#include "db/Dialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace lanxi {

struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString sqlitePath;  // the database file
    // PostgreSQL. The password is never kept in the settings file: libpq takes it from its
    // password file, service file or environment when this is empty.
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    int busyTimeoutMs = 15000;  // a second program on the same SQLite file waits this long
};

// Sees what a connection sends to its database: the benchmarks count round trips with it,
// and time transactions. Every call is one round trip on a server.
class StatementObserver {
public:
    virtual ~StatementObserver() = default;
    // A statement executed (or, on PostgreSQL, prepared); its text as written.
    virtual void sent(const QString& sql) = 0;
    // The outermost transaction began (its BEGIN is also sent()) and ended.
    virtual void transactionBegun() {}
    virtual void transactionEnded() {}
};

// The one connection of a program run. Opening it also creates this connection's private
// working tables. Failures throw DbError with the driver's text.
class Connection {
public:
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open();
    void close();
    // After the file was replaced or compacted.
    void reconnect();
    bool isOpen() const;

    QSqlDatabase database() const;
    const Dialect& dialect() const { return m_dialect; }
    Engine engine() const { return m_dialect.engine(); }
    const ConnectionSettings& settings() const { return m_settings; }
    QString connectionName() const { return m_name; }
    // A scratch SQLite database that lives in memory only (its path ":memory:").
    bool inMemory() const {
        return m_settings.engine == Engine::SQLite &&
               m_settings.sqlitePath == QLatin1String(":memory:");
    }

    // Transaction nesting, used by Transaction; nested levels are savepoints.
    void begin();
    // A transaction that only reads, every statement on the snapshot of its first one and
    // no lock held against writers (SQLite: a deferred BEGIN in WAL mode). Inside another
    // transaction it is a savepoint like begin().
    void beginRead();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Runs a statement without parameters (schema work, pragmas); throws on failure.
    void run(const QString& sql);

    // A statement failed inside the transaction: on PostgreSQL the transaction (or the
    // savepoint) accepts nothing more until it is rolled back, not even the release of a
    // prepared statement. Statements that end meanwhile are kept until the rollback and
    // released after it.
    void markFailed() {
        if (m_depth > 0) m_failed = true;
    }
    bool keepsStatements() const { return m_failed; }

    // A statement failed outside a transaction (or a rollback failed): if the server no
    // longer answers (restarted, a network break), the connection is marked lost and the
    // next statement or action opens it again.
    void noticeFailure();
    // Opens the connection again when it was lost; called before a statement or an action
    // starts outside a transaction. Throws DbError when the server is still away.
    void recoverIfLost();
    bool isLost() const { return m_lost; }
    void keepUntilRollback(QSqlQuery&& statement);

    // A prepared statement is kept when its Query ends and given to the next Query of the
    // same text. On PostgreSQL a statement run again costs one round trip (its execution)
    // instead of a prepare, an execution and a release; on SQLite it is not compiled again,
    // which shortens the time a writer holds the file's one write lock.
    std::optional<QSqlQuery> takePrepared(const QString& sql);
    void keepPrepared(const QString& sql, QSqlQuery&& statement);
    bool keepsPrepared() const { return true; }

    // Null for none (the program runs without one).
    void setObserver(StatementObserver* observer) { m_observer = observer; }
    StatementObserver* observer() const { return m_observer; }

    // What statements ask while they run (see WatchedStatements); null for none.
    void setKeepGoing(const std::function<bool()>* keepGoing) { m_keepGoing = keepGoing; }
    const std::function<bool()>* keepGoing() const { return m_keepGoing; }
    // While a watched statement runs, the thread that asks keepGoing runs its events: any
    // other statement it would start on the connection meanwhile throws ConnectionBusy.
    void setRunningWatched(bool running) { m_runningWatched = running; }
    void refuseWhileWatched() const;

private:
    ConnectionSettings m_settings;
    Dialect m_dialect;
    QString m_name;
    int m_depth = 0;
    bool m_failed = false;
    bool m_lost = false;
    bool answers();
    std::vector<QSqlQuery> m_kept;
    StatementObserver* m_observer = nullptr;
    struct KeptStatements {
        std::vector<QSqlQuery> idle;
        quint64 used = 0;  // when last given or kept
    };
    QHash<QString, KeptStatements> m_prepared;
    qsizetype m_preparedCount = 0;
    quint64 m_preparedUses = 0;
    const std::function<bool()>* m_keepGoing = nullptr;
    bool m_runningWatched = false;
    void releaseKept();
    // SQLite: the stations' writers queue for the file's one write lock in the kernel, in
    // the order they came, instead of each trying again every millisecond (a waiter that
    // keeps missing the moment the lock is free can wait for seconds).
    int m_writerQueue = -1;  // a descriptor of the file of its own; -1 without one
    bool m_inWriterQueue = false;
    void joinWriterQueue();
    void leaveWriterQueue();
};

}  // namespace lanxi
