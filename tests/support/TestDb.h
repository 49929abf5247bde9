#pragma once

#include "app/Clock.h"
#include "app/Prompter.h"
#include "app/kavoDM.h"
#include "db/Connection.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

namespace lanxi::test {

// The engine a database test runs on: LANXI_TEST_ENGINE=sqlite (default) or postgresql;
// for PostgreSQL, LANXI_TEST_PGPORT with PGHOST/PGUSER names the server (the test script's
// throwaway one, or one a developer names explicitly).
Engine testEngine();
const char* engineName();

// The super user's password in every test database.
inline const QString superPassword = QStringLiteral("test-pass");

// A fresh database per test on the chosen engine, with schema and starter rows (or empty).
class TestDatabase {
public:
    explicit TestDatabase(bool withStarterRows = true);
    ~TestDatabase();

    Connection& connection() { return *m_connection; }
    // A second, independent connection to the same database (another workstation).
    std::unique_ptr<Connection> openAnother() const;
    const ConnectionSettings& settings() const { return m_settings; }
    // The engine of the tests and, for PostgreSQL, its server (no database named).
    static ConnectionSettings serverSettings();

private:
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    QString m_pgName;
    std::unique_ptr<Connection> m_connection;
};

// A fixture with a fresh seeded database, its data module, a scripted prompter and a clock.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Connection& db() { return m_db->connection(); }
    TkavoDMForm& dm() { return *m_dm; }
    // Runs a statement (bracket form) with parameters, for arranging and checking.
    void exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TkavoDMForm> m_dm;
    ScriptedPrompter prompter;
    ManualClock clock{QDateTime(QDate(2026, 12, 20), QTime(14, 0, 0))};
};

// The stored form of superPassword, hashed once per test process.
QString storedSuperPassword();

}  // namespace lanxi::test
