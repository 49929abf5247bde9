#include "TestDb.h"

#include "auth/Password.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace lanxi::test {

namespace {
QAtomicInt counter;

ConnectionSettings pgAdmin() {
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    s.host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("LANXI_TEST_PGPORT");
    s.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    s.database = QStringLiteral("postgres");
    return s;
}

// Runs a statement on the maintenance database (CREATE/DROP DATABASE cannot run in a
// transaction, so this goes straight through QSqlQuery).
void adminRun(const QString& sql) {
    const QString name = QStringLiteral("lanxi-test-admin");
    {
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const ConnectionSettings s = pgAdmin();
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setDatabaseName(s.database);
        if (!db.isOpen() && !db.open()) throw DbError(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql)) throw DbError(q.lastError().text());
    }
}
}  // namespace

Engine testEngine() {
    return qEnvironmentVariable("LANXI_TEST_ENGINE").toLower() == QStringLiteral("postgresql")
               ? Engine::PostgreSQL
               : Engine::SQLite;
}

const char* engineName() {
    return testEngine() == Engine::PostgreSQL ? "postgresql" : "sqlite";
}

QString storedSuperPassword() {
    static const QString stored = StorePassword(superPassword);
    return stored;
}

TestDatabase::TestDatabase(bool withStarterRows) {
    if (testEngine() == Engine::SQLite) {
        m_settings.engine = Engine::SQLite;
        m_settings.sqlitePath = m_dir.filePath(QStringLiteral("zy.qvd"));
        // As the program makes its database: for its owner alone.
        QFile f(m_settings.sqlitePath);
        f.open(QIODevice::WriteOnly);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        m_settings = pgAdmin();
        m_pgName = QStringLiteral("lanxi_t_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(counter.fetchAndAddRelaxed(1));
        adminRun(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_pgName));
        m_settings.database = m_pgName;
    }
    m_connection = std::make_unique<Connection>(m_settings);
    m_connection->open();
    if (withStarterRows)
        schema::createDatabase(*m_connection, storedSuperPassword(), QDate(2026, 12, 20));
    else
        schema::createTables(*m_connection);
}

TestDatabase::~TestDatabase() {
    m_connection.reset();
    if (!m_pgName.isEmpty()) {
        try {
            adminRun(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (const DbError&) {
        }
    }
}

ConnectionSettings TestDatabase::serverSettings() {
    if (testEngine() == Engine::PostgreSQL) {
        ConnectionSettings s = pgAdmin();
        s.database.clear();
        return s;
    }
    return ConnectionSettings{};
}

std::unique_ptr<Connection> TestDatabase::openAnother() const {
    auto c = std::make_unique<Connection>(m_settings);
    c->open();
    return c;
}

void DbTest::SetUp() {
    m_db = std::make_unique<TestDatabase>();
    m_dm = std::make_unique<TkavoDMForm>(m_db->connection());
}

void DbTest::TearDown() {
    m_dm.reset();
    m_db.reset();
}

void DbTest::exec(const QString& sql, const QVariantMap& params) {
    Query q(db(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

QVariant DbTest::scalar(const QString& sql, const QVariantMap& params) {
    return Query::scalar(db(), sql, params);
}

}  // namespace lanxi::test
