/*
 * Opens a benchmark database on SQLite or PostgreSQL and can add occupied tags with open bills to
 * one. The environment picks the engine; the day count gives the name, so each venue length has
 * its own database. Existence decides whether schema and rows are written: zero days drops the old
 * database first and starts anew, other lengths reuse what is there. The tag filler works on a
 * connection that is already open and whose tables exist.
 */
#include "BenchDb.h"

#include "VenueGenerator.h"
#include "db/Codes.h"
#include "db/DbError.h"
#include "db/Password.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Seed.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace lanxi::bench {

namespace {
// A fixed end date keeps generated rows independent of the day the benchmark runs. With 30 days
// the venue runs from 2026-11-20 to 2026-12-19.
const QDate kUntil(2026, 12, 20);

// Case does not matter; an unset variable or any other value means SQLite.
bool postgres() {
    return qEnvironmentVariable("LANXI_BENCH_ENGINE").toLower() == QStringLiteral("postgresql");
}

ConnectionSettings pgSettings(const QString& database) {
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    s.host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
    // The integer read gives 0 for an unset or non-numeric PGPORT, which selects 5432.
    s.port = qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    s.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    s.database = database;
    return s;
}

// true when the database was created now (and must be filled)
bool ensurePgDatabase(const QString& name, bool fresh) {
    // The work goes through the server's own "postgres" database, since PostgreSQL cannot drop the
    // database a session is connected to, and the target may not exist yet.
    QSqlDatabase admin =
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
    const ConnectionSettings a = pgSettings(QStringLiteral("postgres"));
    admin.setHostName(a.host);
    admin.setPort(a.port);
    admin.setUserName(a.user);
    admin.setDatabaseName(a.database);
    if (!admin.open()) throw DbError(admin.lastError().text());
    QSqlQuery q(admin);
    // FORCE ends sessions still connected to the old database, which would otherwise block the
    // drop.
    if (fresh) q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    // Asked after the drop, so a dropped database counts as missing. PostgreSQL has no IF NOT
    // EXISTS for CREATE DATABASE.
    q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname='%1'").arg(name));
    const bool exists = q.next();
    // template0 accepts UTF8 whatever encoding the server's default template has.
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
        // Removal must precede the existence check, so that the removed file leads to a new
        // database.
        if (days == 0) QFile::remove(cs.sqlitePath);
        create = !QFile::exists(cs.sqlitePath);
        if (create) {
            // A zero-byte file is a valid empty SQLite database, ready for the schema.
            QFile f(cs.sqlitePath);
            f.open(QIODevice::WriteOnly);
        }
    }
    auto c = std::make_unique<Connection>(cs);
    c->open();
    // A reused database keeps its old rows: after a change to the generator, delete it to get new
    // ones.
    if (create) {
        schema::createDatabase(*c, StorePassword(QStringLiteral("bench")), kUntil);
        if (days > 0) generateVenue(*c, days, kUntil);
    }
    return c;
}

// With a count above 0, all four functions must be set, as calling an empty std::function throws.
void addOpenTags(Connection& c, const OpenTags& rows) {
    Transaction t(c);
    // The three statements are built once and bound again for each tag.
    Query place(c, QStringLiteral("INSERT INTO [手牌房间] ([编号], [名称], [性质], [状态], "
                                  "[所在区域], [来宾手牌], [人数]) "
                                  "VALUES (:bh, :mc, :xz, :zt, :qy, '', 0)"));
    Query bill(c, QStringLiteral("INSERT INTO [顾客开单] ([帐单号], [手牌号], [押金金额], "
                                 "[消费金额], [进店日期], [进店时间], [备注], [结帐标志]) VALUES "
                                 "(:zdh, :sph, 0, 0, :rq, :sj, :bz, 0)"));
    Query item(c, QStringLiteral("INSERT INTO [顾客消费] ([帐单号], [手牌号], [消费项目], "
                                 "[项目单价], [打折比例], [消费数量], [消费金额], [消费时间], "
                                 "[服务生], [记帐人], [计费方式]) VALUES (:zdh, :sph, :xm, :dj, "
                                 "1, 1, :je, :sj, :fws, :jzr, :jf)"));
    for (int i = 1; i <= rows.count; ++i) {
        const QString tag = rows.tag(i);
        const QString zdh = rows.bill(i);
        place.bind(QStringLiteral("bh"), tag)
            .bind(QStringLiteral("mc"), rows.kind(i))
            .bind(QStringLiteral("xz"), code::natureTag)
            .bind(QStringLiteral("zt"), code::stateOccupied)
            .bind(QStringLiteral("qy"), QStringLiteral("三楼"))
            .exec();
        // The bill's own amount stays 0; the 26 consumed (20 + 6) stands only in the item rows.
        bill.bind(QStringLiteral("zdh"), zdh)
            .bind(QStringLiteral("sph"), tag)
            .bind(QStringLiteral("rq"), rows.opened.date())
            .bind(QStringLiteral("sj"), rows.opened)
            .bind(QStringLiteral("bz"), code::none)
            .exec();
        // Quantity and discount rate are fixed at 1, so the price is also the amount. Booking
        // times repeat every 50 tags: tag 49 is booked 49 minutes after opening, tag 50 at
        // opening, tag 51 one minute after.
        const auto book = [&](const QString& name, double price, const QString& method) {
            item.bind(QStringLiteral("zdh"), zdh)
                .bind(QStringLiteral("sph"), tag)
                .bind(QStringLiteral("xm"), name)
                .bind(QStringLiteral("dj"), price)
                .bind(QStringLiteral("je"), price)
                .bind(QStringLiteral("sj"), rows.opened.addSecs(60LL * (i % 50)))
                .bind(QStringLiteral("fws"), code::none)
                .bind(QStringLiteral("jzr"), code::superUser)
                .bind(QStringLiteral("jf"), method)
                .exec();
        };
        book(code::itemTagCharge, 20, rows.method(i));
        book(QStringLiteral("可乐"), 6, code::billPreset);
    }
    t.commit();
}

}  // namespace lanxi::bench
