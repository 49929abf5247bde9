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
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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
// transaction, so this goes straight through QSqlQuery), on the named connection of the
// calling thread.
void adminRun(const QString& sql, const QString& name = QStringLiteral("lanxi-test-admin")) {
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

void dropDatabase(const QString& database, const QString& connection) {
    try {
        adminRun(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database),
                 connection);
    } catch (const DbError&) {
    }
}

QString nextPgName(const char* kind) {
    return QStringLiteral("lanxi_%1_%2_%3")
        .arg(QLatin1String(kind))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

// The databases a test process makes on the PostgreSQL server. Building the schema and
// starter rows costs far more there than copying a database, so each kind (seeded or empty)
// is built once, as a template closed to every connection, and each case gets a copy of it.
// Dropping a copy waits for a checkpoint, about a tenth of a second that no case needs to
// wait for: during a GoogleTest run the used copies are dropped on a thread of their own, and
// at the end of the run the drops are waited for and the templates go. (Making the next copy
// ahead on that thread as well made the parallel run several times slower.)
class ServerDatabases : public ::testing::Environment {
public:
    // A copy of the kind's template for one case; empty outside a GoogleTest run (a program
    // of its own builds its one database itself).
    QString take(bool withStarterRows) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_running) return {};
        }
        const QString copy = nextPgName("t");
        adminRun(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                     .arg(copy, templateOf(withStarterRows)));
        return copy;
    }

    void drop(const QString& name) {
        bool later = false;
        {
            std::lock_guard lock(m_mutex);
            later = m_running;
            if (later) {
                m_unused.push_back(name);
                if (!m_worker.joinable()) m_worker = std::thread([this] { work(); });
            }
        }
        if (later)
            m_wake.notify_one();
        else
            dropDatabase(name, QStringLiteral("lanxi-test-admin"));
    }

    void SetUp() override {
        std::lock_guard lock(m_mutex);
        m_running = true;
    }

    void TearDown() override {
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_wake.notify_one();
        if (m_worker.joinable()) m_worker.join();
        for (QString& name : m_templates) {
            if (!name.isEmpty()) dropDatabase(name, QStringLiteral("lanxi-test-admin"));
            name.clear();
        }
    }

private:
    QString templateOf(bool withStarterRows) {
        std::lock_guard building(m_building);
        QString& name = m_templates[withStarterRows ? 1 : 0];
        if (name.isEmpty()) {
            const QString made = nextPgName("tpl");
            adminRun(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(made));
            try {
                ConnectionSettings s = pgAdmin();
                s.database = made;
                Connection c(s);
                c.open();
                if (withStarterRows)
                    schema::createDatabase(c, storedSuperPassword(), QDate(2026, 12, 20));
                else
                    schema::createTables(c);
            } catch (...) {
                dropDatabase(made, QStringLiteral("lanxi-test-admin"));
                throw;
            }
            name = made;
        }
        return name;
    }

    // The thread: drops the used copies until the run is over and none is left.
    void work() {
        const QString connection = QStringLiteral("lanxi-test-worker");
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_running || !m_unused.empty(); });
            if (m_unused.empty()) break;
            const QString name = m_unused.front();
            m_unused.pop_front();
            lock.unlock();
            dropDatabase(name, connection);
            lock.lock();
        }
        lock.unlock();
        QSqlDatabase::removeDatabase(connection);
    }

    std::mutex m_building;  // guards m_templates
    QString m_templates[2];
    std::mutex m_mutex;  // guards what follows, shared with the thread
    std::condition_variable m_wake;
    bool m_running = false;
    std::deque<QString> m_unused;
    std::thread m_worker;
};

// Registered before main, as GoogleTest asks; it owns the object.
ServerDatabases* const serverDatabases =
    static_cast<ServerDatabases*>(::testing::AddGlobalTestEnvironment(new ServerDatabases));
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
        QFile f(m_settings.sqlitePath);
        f.open(QIODevice::WriteOnly);
        f.close();
    } else {
        m_settings = pgAdmin();
        m_pgName = serverDatabases->take(withStarterRows);
        if (!m_pgName.isEmpty()) {
            m_settings.database = m_pgName;
            m_connection = std::make_unique<Connection>(m_settings);
            m_connection->open();
            return;
        }
        m_pgName = nextPgName("t");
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
    if (!m_pgName.isEmpty()) serverDatabases->drop(m_pgName);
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
