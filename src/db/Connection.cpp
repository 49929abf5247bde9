#include "db/Connection.h"

#include "db/DbError.h"
#include "db/FailureText.h"
#include "db/Interrupt.h"
#include "db/Schema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>

namespace lanxi {

namespace {
QAtomicInt connectionCounter;

QString errorText(const QSqlError& e) {
    QString t = e.text().trimmed();
    if (t.isEmpty()) t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    return t;
}

// Waits for another station's write lock a millisecond at a time, up to the timeout (in
// ms). SQLite's own timed wait sleeps up to 100 ms at once and so wakes late.
int busyWait(void* timeoutMs, int retries) {
    if (retries >= *static_cast<const int*>(timeoutMs)) return 0;
    sqlite3_sleep(1);
    return 1;
}

// The byte the writers queue on: in SQLite's lock page (the file's 1 GB mark, never holding
// data), above the bytes SQLite itself locks there. An open file description's lock (not a
// process's) so that two connections of one program queue too, and the kernel lets the
// waiters in in turn; a station killed while it holds it leaves the queue with its process.
constexpr off_t kWriterQueueByte = 0x40000000 + 1024;

bool lockWriterQueue(int fd, short type) {
#ifdef F_OFD_SETLKW
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWriterQueueByte;
    lock.l_len = 1;
    int rc;
    do rc = ::fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
#else
    (void)fd, (void)type;
    return false;
#endif
}

// Connections of this thread now in the queue: a second connection of the same thread must
// not wait there for the first (it would wait for ever); it waits in SQLite's steps instead.
thread_local int queuedInThisThread = 0;

void waitInShortSteps(QSqlDatabase& db, int* timeoutMs) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
    if (sqlite3* h = *static_cast<sqlite3* const*>(handle.constData()))
        sqlite3_busy_handler(h, busyWait, timeoutMs);
}
}  // namespace

Connection::Connection(ConnectionSettings settings)
    : m_settings(std::move(settings)),
      m_dialect(m_settings.engine),
      m_name(QStringLiteral("lanxi-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

Connection::~Connection() {
    // close() also drops the kept statements: no query may still use the connection when its name
    // is removed.
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Connection::database() const {
    // The false keeps Qt from opening the connection by itself, which would skip the session setup
    // in open().
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isOpen() const {
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

void Connection::open() {
    if (isOpen()) return;
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(m_dialect.driverName(), m_name);
    if (!db.isValid())
        throw DbError(QStringLiteral("数据库驱动 %1 不可用").arg(m_dialect.driverName()));
    if (m_settings.engine == Engine::SQLite) {
        // A missing file is an error, never an empty new database (a scratch database in
        // memory aside).
        if (!inMemory() && !QFileInfo::exists(m_settings.sqlitePath))
            throw DbError(QStringLiteral("数据库文件不存在：%1").arg(m_settings.sqlitePath));
        db.setDatabaseName(m_settings.sqlitePath);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_settings.busyTimeoutMs));
    } else {
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.database);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!db.open())
        throw DbError(
            failureText(m_settings, errorText(db.lastError()), db.lastError().nativeErrorCode()),
            db.lastError().nativeErrorCode());
    if (m_settings.engine == Engine::SQLite) {
        waitInShortSteps(db, &m_settings.busyTimeoutMs);
        if (m_writerQueue < 0 && !inMemory())
            m_writerQueue =
                ::open(QFile::encodeName(m_settings.sqlitePath).constData(), O_RDWR | O_CLOEXEC);
    }
    m_depth = 0;
    try {
        for (const QString& s : m_dialect.sessionSetup()) run(s);
        if (m_settings.engine == Engine::SQLite) {
            // An empty or foreign file opens fine in SQLite; reading it tells.
            run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        schema::createWorkingTables(*this);
    } catch (...) {
        db.close();
        throw;
    }
}

void Connection::keepUntilRollback(QSqlQuery&& statement) {
    m_kept.push_back(std::move(statement));
}

void Connection::releaseKept() {
    m_failed = false;
    std::vector<QSqlQuery> kept;
    kept.swap(m_kept);
    for (QSqlQuery& q : kept) q.finish();
}

bool Connection::answers() {
    // Uses a plain query because run() would call noticeFailure() on an error, and that would come
    // back here.
    QSqlQuery probe(database());
    return probe.exec(QStringLiteral("SELECT 1"));
}

void Connection::noticeFailure() {
    // Inside a failed PostgreSQL transaction even SELECT 1 is refused, so the probe tells
    // something about the server only at depth 0.
    if (m_depth == 0 && m_settings.engine == Engine::PostgreSQL && !answers()) m_lost = true;
}

void Connection::recoverIfLost() {
    if (!m_lost || m_depth != 0) return;
    // Cleared first so that a begin() reached while reopening would not start another reconnect;
    // set again on failure so the next caller retries.
    m_lost = false;
    try {
        reconnect();
    } catch (...) {
        m_lost = true;
        throw;
    }
}

std::optional<QSqlQuery> Connection::takePrepared(const QString& sql) {
    const auto it = m_prepared.find(sql);
    if (it == m_prepared.end() || it->idle.empty()) return std::nullopt;
    std::optional<QSqlQuery> q(std::move(it->idle.back()));
    it->idle.pop_back();
    it->used = ++m_preparedUses;
    --m_preparedCount;
    return q;
}

void Connection::keepPrepared(const QString& sql, QSqlQuery&& statement) {
    // Texts made up on the fly (a filter, a page of a list) are not kept without end: past
    // the limit the statement used longest ago is released.
    constexpr qsizetype kMaxKept = 256, kMaxKeptOfOneText = 4;
    if (const auto it = m_prepared.constFind(sql);
        it != m_prepared.cend() && qsizetype(it->idle.size()) >= kMaxKeptOfOneText)
        return;
    if (m_preparedCount >= kMaxKept) {
        auto oldest = m_prepared.end();
        for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it)
            if (!it->idle.empty() && (oldest == m_prepared.end() || it->used < oldest->used))
                oldest = it;
        if (oldest == m_prepared.end()) return;
        oldest->idle.pop_back();
        --m_preparedCount;
        if (oldest->idle.empty() && oldest.key() != sql) m_prepared.erase(oldest);
    }
    KeptStatements& kept = m_prepared[sql];
    kept.used = ++m_preparedUses;
    kept.idle.push_back(std::move(statement));
    ++m_preparedCount;
}

void Connection::joinWriterQueue() {
    if (m_writerQueue < 0 || m_inWriterQueue || queuedInThisThread > 0) return;
    m_inWriterQueue = lockWriterQueue(m_writerQueue, F_WRLCK);
    if (m_inWriterQueue) ++queuedInThisThread;
}

void Connection::leaveWriterQueue() {
    if (!m_inWriterQueue) return;
    lockWriterQueue(m_writerQueue, F_UNLCK);
    m_inWriterQueue = false;
    --queuedInThisThread;
}

void Connection::close() {
    leaveWriterQueue();
    if (m_writerQueue >= 0) ::close(m_writerQueue);
    m_writerQueue = -1;
    m_prepared.clear();
    m_preparedCount = 0;
    m_kept.clear();
    m_failed = false;
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = database();
        if (db.isOpen()) db.close();
    }
    m_depth = 0;
}

void Connection::reconnect() {
    close();
    open();
}

void Connection::refuseWhileWatched() const {
    if (m_runningWatched) throw ConnectionBusy();
}

void Connection::run(const QString& sql) {
    refuseWhileWatched();
    if (m_observer) m_observer->sent(sql);
    QSqlQuery q(database());
    if (!q.exec(m_dialect.translate(sql))) {
        markFailed();
        noticeFailure();
        const QSqlError e = q.lastError();
        if (m_failed) keepUntilRollback(std::move(q));
        throw DbError(failureText(m_settings, errorText(e), e.nativeErrorCode()),
                      e.nativeErrorCode());
    }
}

void Connection::beginRead() {
    refuseWhileWatched();
    if (m_depth > 0) {
        begin();
        return;
    }
    if (m_observer) m_observer->transactionBegun();
    if (m_settings.engine == Engine::SQLite) {
        run(QStringLiteral("BEGIN"));
    } else {
        if (m_observer) m_observer->sent(QStringLiteral("BEGIN"));
        QSqlDatabase db = database();
        if (!db.transaction())
            throw DbError(failureText(m_settings, errorText(db.lastError()),
                                      db.lastError().nativeErrorCode()),
                          db.lastError().nativeErrorCode());
        run(m_dialect.snapshotStatement());
    }
    ++m_depth;
}

void Connection::begin() {
    refuseWhileWatched();
    if (m_depth == 0) {
        recoverIfLost();
        if (m_observer) m_observer->transactionBegun();
        if (m_settings.engine == Engine::SQLite) {
            // Take the write lock at the start: an action that read first and wrote later
            // could otherwise act on what another station has changed meanwhile.
            joinWriterQueue();
            try {
                run(QStringLiteral("BEGIN IMMEDIATE"));
            } catch (...) {
                leaveWriterQueue();
                throw;
            }
        } else {
            if (m_observer) m_observer->sent(QStringLiteral("BEGIN"));
            QSqlDatabase db = database();
            if (!db.transaction())
                throw DbError(failureText(m_settings, errorText(db.lastError()),
                                          db.lastError().nativeErrorCode()),
                              db.lastError().nativeErrorCode());
        }
    } else {
        run(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::commit() {
    if (m_depth <= 0) return;
    --m_depth;
    if (m_depth == 0) {
        if (m_observer) m_observer->sent(QStringLiteral("COMMIT"));
        QSqlDatabase db = database();
        const bool committed = db.commit();
        if (m_observer) m_observer->transactionEnded();
        if (!committed) {
            const QSqlError e = db.lastError();
            db.rollback();
            leaveWriterQueue();
            releaseKept();
            throw DbError(failureText(m_settings, errorText(e), e.nativeErrorCode()),
                          e.nativeErrorCode());
        }
        leaveWriterQueue();
        releaseKept();
    } else {
        run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth));
    }
}

void Connection::rollback() {
    if (m_depth <= 0) return;
    --m_depth;
    if (m_depth == 0) {
        if (m_observer) m_observer->sent(QStringLiteral("ROLLBACK"));
        if (!database().rollback()) noticeFailure();
        leaveWriterQueue();
        if (m_observer) m_observer->transactionEnded();
    } else {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth));
        q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth));
    }
    // The statements that ended while the transaction or savepoint was failed are released
    // now that it accepts statements again.
    releaseKept();
}

}  // namespace lanxi
