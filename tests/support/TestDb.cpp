#include "TestDb.h"

#include "db/DbError.h"
#include "db/Password.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace lanxi::test {

namespace {
// Numbers the databases within one process; the process id in the name keeps parallel test
// processes apart.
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
// starter rows costs far more there than anything else a case does, so each kind (seeded or
// empty) is built once, as a template closed to every connection. A case gets the kind's
// database of the case before, put back as the template left it (its rows deleted, the
// template's rows inserted and its sequences set, in one statement), or a copy of the
// template when that one is in use or no longer has the template's tables, columns,
// functions and triggers, or another session is still on it. Dropping a database waits until
// every session of the server has closed its files, which slows every parallel test process,
// so a database is dropped only when it cannot be put back; during a GoogleTest run that
// happens on a thread of its own, and at the end of the run the drops are waited for and the
// kept databases and the templates go.
class ServerDatabases : public ::testing::Environment {
public:
    // The database for one case: the kind's kept one (`*kept` is then true: it is to be put
    // back first) or a new copy of its template; empty outside a GoogleTest run (a program of
    // its own builds its one database itself).
    QString take(bool withStarterRows, bool* kept) {
        *kept = false;
        if (!running()) return {};
        const int kind = withStarterRows ? 1 : 0;
        {
            std::lock_guard<std::recursive_mutex> building(m_building);
            if (!m_kept[kind].isEmpty()) {
                *kept = true;
                return std::exchange(m_kept[kind], QString());
            }
        }
        return copy(withStarterRows);
    }

    QString copy(bool withStarterRows) {
        const QString from = templateOf(withStarterRows).name;
        const QString made = nextPgName("t");
        adminRun(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(made, from));
        std::lock_guard<std::recursive_mutex> building(m_building);
        m_kinds.insert(made, withStarterRows);
        return made;
    }

    // Puts a database taken before back as the template left it, on the case's own
    // connection; false when it cannot be (the case then gets a copy of the template).
    bool putBack(Connection& c, bool withStarterRows) {
        const Template& from = templateOf(withStarterRows);
        QSqlQuery q(c.database());
        if (!q.exec(fingerprintSql) || !q.next() || q.value(0).toString() != from.fingerprint ||
            q.value(1).toInt() != 0)
            return false;
        return q.exec(from.reset);
    }

    // After a case: the database is kept for the next case of its kind, or dropped.
    void release(const QString& name) {
        if (running()) {
            std::lock_guard<std::recursive_mutex> building(m_building);
            QString& kept = m_kept[m_kinds.value(name) ? 1 : 0];
            if (kept.isEmpty()) {
                kept = name;
                return;
            }
        }
        drop(name);
    }

    bool running() {
        std::lock_guard lock(m_mutex);
        return m_running;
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
        for (QString& name : m_kept) {
            if (!name.isEmpty()) dropDatabase(name, QStringLiteral("lanxi-test-admin"));
            name.clear();
        }
        for (Template& t : m_templates) {
            if (!t.name.isEmpty()) dropDatabase(t.name, QStringLiteral("lanxi-test-admin"));
            t = {};
        }
    }

private:
    struct Template {
        QString name;
        QString fingerprint;  // of its objects (fingerprintSql)
        QString reset;        // the statement that puts a copy back
    };

    // What a copy must still have to be put back: the objects of its schemas with their
    // identities, and no other session on it.
    static inline const QString fingerprintSql = QStringLiteral(
        "SELECT md5(coalesce(string_agg(x, ',' ORDER BY x), '')), "
        "(SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid()) FROM ("
        "SELECT concat_ws(' ', c.oid, c.relname, c.relkind, n.nspname) AS x "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema' "
        "UNION ALL SELECT concat_ws(' ', a.attrelid, a.attname, a.atttypid, a.attnum, "
        "a.attnotnull) "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = 'public' AND a.attnum > 0 AND NOT a.attisdropped "
        "UNION ALL SELECT concat_ws(' ', d.adrelid, d.adnum, pg_get_expr(d.adbin, d.adrelid)) "
        "FROM pg_attrdef d "
        "UNION ALL SELECT concat_ws(' ', p.oid, p.proname, md5(p.prosrc)) FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' "
        "UNION ALL SELECT concat_ws(' ', t.oid, t.tgname, t.tgenabled) FROM pg_trigger t "
        "WHERE NOT t.tgisinternal "
        "UNION ALL SELECT concat_ws(' ', o.oid, o.conname) FROM pg_constraint o "
        "JOIN pg_namespace n ON n.oid = o.connamespace WHERE n.nspname = 'public' "
        "UNION ALL SELECT concat_ws(' ', n.oid, n.nspname) FROM pg_namespace n "
        "WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema') s");

    // One statement that deletes every row of the public tables, inserts the template's
    // rows and sets each sequence as the template has it (triggers and foreign keys off
    // meanwhile), read from the template just built.
    static QString resetStatement(Connection& c) {
        QStringList body{
            QStringLiteral("PERFORM set_config('session_replication_role', 'replica', true);")};
        QSqlQuery tables(c.database());
        if (!tables.exec(QStringLiteral("SELECT quote_ident(tablename) FROM pg_tables "
                                        "WHERE schemaname = 'public' ORDER BY tablename")))
            throw DbError(tables.lastError().text());
        while (tables.next()) {
            const QString t = QStringLiteral("public.") + tables.value(0).toString();
            body << QStringLiteral("DELETE FROM %1;").arg(t);
            QSqlQuery rows(c.database());
            if (!rows.exec(
                    QStringLiteral("SELECT quote_literal(json_agg(r)::text) FROM %1 r").arg(t)) ||
                !rows.next())
                throw DbError(rows.lastError().text());
            if (!rows.value(0).isNull())
                body << QStringLiteral(
                            "INSERT INTO %1 SELECT * FROM json_populate_recordset(NULL::%1, %2);")
                            .arg(t, rows.value(0).toString());
        }
        QSqlQuery sequences(c.database());
        if (!sequences.exec(QStringLiteral(
                "SELECT format('PERFORM setval(%L, %s, %s);', quote_ident(schemaname) || '.' || "
                "quote_ident(sequencename), coalesce(last_value, start_value), "
                "CASE WHEN last_value IS NULL THEN 'false' ELSE 'true' END) "
                "FROM pg_sequences WHERE schemaname = 'public'")))
            throw DbError(sequences.lastError().text());
        while (sequences.next()) body << sequences.value(0).toString();
        return QStringLiteral("DO $lanxi_reset$ BEGIN ") + body.join(QLatin1Char(' ')) +
               QStringLiteral(" END $lanxi_reset$");
    }

    const Template& templateOf(bool withStarterRows) {
        std::lock_guard<std::recursive_mutex> building(m_building);
        Template& t = m_templates[withStarterRows ? 1 : 0];
        if (t.name.isEmpty()) {
            const QString made = nextPgName("tpl");
            adminRun(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(made));
            Template built{made, {}, {}};
            try {
                ConnectionSettings s = pgAdmin();
                s.database = made;
                Connection c(s);
                c.open();
                if (withStarterRows)
                    schema::createDatabase(c, storedSuperPassword(), QDate(2026, 12, 20));
                else
                    schema::createTables(c);
                QSqlQuery q(c.database());
                if (!q.exec(fingerprintSql) || !q.next()) throw DbError(q.lastError().text());
                built.fingerprint = q.value(0).toString();
                built.reset = resetStatement(c);
            } catch (...) {
                dropDatabase(made, QStringLiteral("lanxi-test-admin"));
                throw;
            }
            t = built;
        }
        return t;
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

    std::recursive_mutex m_building;  // guards m_templates and m_kept
    Template m_templates[2];
    QString m_kept[2];             // the database of the last case of each kind, to be put back
    QHash<QString, bool> m_kinds;  // of each copy: seeded or not
    std::mutex m_mutex;            // guards what follows, shared with the thread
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
    // Hashed on the first call only, as the same stored form serves every seeded database.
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
        bool kept = false;
        m_pgName = serverDatabases->take(withStarterRows, &kept);
        if (!m_pgName.isEmpty()) {
            m_settings.database = m_pgName;
            m_connection = std::make_unique<Connection>(m_settings);
            m_connection->open();
            if (!kept || serverDatabases->putBack(*m_connection, withStarterRows)) return;
            m_connection.reset();  // not as the template left it: a fresh copy instead
            serverDatabases->drop(m_pgName);
            m_pgName = serverDatabases->copy(withStarterRows);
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
    if (!m_pgName.isEmpty()) serverDatabases->release(m_pgName);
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
    // Keys carry no colon: "bh" fills :bh.
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
}

QVariant DbTest::scalar(const QString& sql, const QVariantMap& params) {
    return Query::scalar(db(), sql, params);
}

}  // namespace lanxi::test
