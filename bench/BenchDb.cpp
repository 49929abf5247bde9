#include "BenchDb.h"

#include "VenueGenerator.h"
#include "db/Password.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace lanxi::bench {

namespace {
const QDate kUntil(2026, 12, 20);

bool postgres() {
    return qEnvironmentVariable("LANXI_BENCH_ENGINE").toLower() == QStringLiteral("postgresql");
}

ConnectionSettings pgSettings(const QString& database) {
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    s.host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    s.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    s.database = database;
    return s;
}

// true when the database was created now (and must be filled)
bool ensurePgDatabase(const QString& name, bool fresh) {
    QSqlDatabase admin =
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
    const ConnectionSettings a = pgSettings(QStringLiteral("postgres"));
    admin.setHostName(a.host);
    admin.setPort(a.port);
    admin.setUserName(a.user);
    admin.setDatabaseName(a.database);
    if (!admin.open()) throw DbError(admin.lastError().text());
    QSqlQuery q(admin);
    if (fresh) q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname='%1'").arg(name));
    const bool exists = q.next();
    if (!exists &&
        !q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name)))
        throw DbError(q.lastError().text());
    return !exists;
}
}  // namespace

std::unique_ptr<Connection> openBenchDatabase(int days) {
    const QString name = days == 0 ? QStringLiteral("lanxi_bench_empty")
                                   : QStringLiteral("lanxi_bench_%1d").arg(days);
    ConnectionSettings cs;
    bool create = false;
    if (postgres()) {
        cs = pgSettings(name);
        create = ensurePgDatabase(name, days == 0);
    } else {
        QDir().mkpath(QStringLiteral("bench-data"));
        cs.sqlitePath =
            QDir(QStringLiteral("bench-data")).absoluteFilePath(name + QStringLiteral(".qvd"));
        if (days == 0) QFile::remove(cs.sqlitePath);
        create = !QFile::exists(cs.sqlitePath);
        if (create) {
            QFile f(cs.sqlitePath);
            f.open(QIODevice::WriteOnly);
        }
    }
    auto c = std::make_unique<Connection>(cs);
    c->open();
    if (create) {
        schema::createDatabase(*c, StorePassword(QStringLiteral("bench")), kUntil);
        if (days > 0) generateVenue(*c, days, kUntil);
    }
    return c;
}

}  // namespace lanxi::bench
