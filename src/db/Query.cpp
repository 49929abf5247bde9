/*
 * Runs one SQL statement at a time on a Connection and reads its rows by column. prepare()
 * translates the text for the engine and takes an already prepared statement from the connection
 * if there is one; bind(), exec() and next() follow in that order. On destruction or the next
 * prepare(), the old statement goes back to the connection, either for reuse or to be held until
 * rollback. Failures of prepare() and exec() go through fail(), which marks the connection and
 * throws DbError.
 */
#include "db/Query.h"

#include "db/DbError.h"
#include "db/FailureText.h"
#include "db/Formats.h"
#include "db/Interrupt.h"
#include "db/Kind.h"

#include <QSqlError>
#include <QSqlRecord>

namespace lanxi {

namespace {
QString errorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}
}  // namespace

// The comma makes recovery run before fresh() asks for the database handle. m_connection has to be
// initialised before m_query for this.
Query::Query(Connection& connection)
    : m_connection((connection.recoverIfLost(), connection)), m_query(fresh()) {}

QSqlQuery Query::fresh() const {
    QSqlQuery q(m_connection.database());
    // Forward-only results on PostgreSQL are streamed row by row and block every other
    // statement on the connection until read to the end; a whole result lets a caller run
    // statements while it walks the rows, as it can on SQLite.
    q.setForwardOnly(m_connection.engine() == Engine::SQLite);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    return q;
}

Query::Query(Connection& connection, const QString& sql) : Query(connection) {
    prepare(sql);
}

Query::~Query() {
    if (m_moved) return;
    if (m_connection.keepsStatements())
        m_connection.keepUntilRollback(std::move(m_query));
    else
        release();
}

// The prepared statement goes back to the connection for the next Query of the same text.
void Query::release() {
    // Only a statement that was prepared successfully and has not failed since is given back.
    // finish() ends its result first, so it does not sit in the store with an open cursor. The
    // move leaves m_query unusable, hence the fresh one.
    if (!m_reusable) return;
    m_reusable = false;
    m_query.finish();
    m_connection.keepPrepared(m_text, std::move(m_query));
    m_query = fresh();
}

void Query::fail() {
    m_reusable = false;
    // Copied before the connection is told of the failure, so the message does not depend on what
    // those calls do to the query.
    const QSqlError e = m_query.lastError();
    m_connection.markFailed();
    m_connection.noticeFailure();
    throw DbError(failureText(m_connection.settings(), errorText(e), e.nativeErrorCode()),
                  e.nativeErrorCode());
}

Query& Query::prepare(const QString& sql) {
    m_connection.refuseWhileWatched();
    if (m_connection.keepsStatements()) {
        m_connection.keepUntilRollback(std::move(m_query));
        m_query = fresh();
    } else {
        // Must run before m_text changes, because release() files the old statement under that
        // text.
        release();
    }
    m_sql = sql;
    m_text = m_connection.dialect().translate(sql);
    m_query.finish();
    if (m_connection.keepsPrepared()) {
        if (std::optional<QSqlQuery> kept = m_connection.takePrepared(m_text)) {
            m_query = std::move(*kept);
            m_reusable = true;
            return *this;
        }
    }
    // Preparing on PostgreSQL is a message to the server of its own, so the observer hears of it;
    // a reused statement returns above without one.
    if (m_connection.observer() && m_connection.engine() == Engine::PostgreSQL)
        m_connection.observer()->sent(sql);
    if (!m_query.prepare(m_text)) fail();
    m_reusable = m_connection.keepsPrepared();
    return *this;
}

Query& Query::bind(const QString& name, const QVariant& value) {
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    m_query.bindValue(key, toStorage(value));
    return *this;
}

int Query::exec() {
    m_connection.refuseWhileWatched();
    if (m_connection.observer()) m_connection.observer()->sent(m_sql);
    if (const KeepGoing* keepGoing = m_connection.keepGoing()) {
        bool cancelled = false;
        const bool ok = execWatched(m_connection, m_query, *keepGoing, cancelled);
        // Checked before ok, since a stopped statement also fails and would otherwise be reported
        // as a driver error.
        if (cancelled) {
            m_connection.markFailed();
            throw StatementsCancelled();
        }
        if (!ok) fail();
    } else if (!m_query.exec()) {
        fail();
    }
    // A SELECT gives -1 instead of a row count.
    return m_query.isSelect() ? -1 : m_query.numRowsAffected();
}

bool Query::next() {
    return m_query.next();
}

QVariant Query::value(const QString& column) const {
    // An unknown column throws, while a NULL does not: text() turns it into an empty string, the
    // number readers into 0 and yesNo() into false.
    const int i = m_query.record().indexOf(column);
    if (i < 0) throw DbError(QStringLiteral("找不到字段：%1").arg(column));
    return m_query.value(i);
}

QVariant Query::value(int index) const {
    return m_query.value(index);
}

QString Query::text(const QString& column) const {
    return value(column).toString();
}

double Query::decimal(const QString& column) const {
    return value(column).toDouble();
}

qint64 Query::integer(const QString& column) const {
    return value(column).toLongLong();
}

bool Query::yesNo(const QString& column) const {
    return value(column).toInt() != 0;
}

QDateTime Query::dateTime(const QString& column) const {
    return parseDateTime(value(column).toString());
}

qint64 Query::lastInsertId() const {
    return m_query.lastInsertId().toLongLong();
}

QVariant Query::scalar(Connection& connection, const QString& sql, const QVariantMap& params) {
    Query q(connection, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    // No row gives an invalid QVariant; a row holding NULL gives whatever the driver returns for
    // it.
    if (!q.next()) return {};
    return q.value(0);
}

}  // namespace lanxi
