/*
 * Checks the database that the schema code sets up: its columns, its starter rows, and how an
 * older one is brought up to date. The fixture's database is already at the latest version, so the
 * upgrade tests make it old by undoing a change and deleting the version rows from that change on.
 * They then run schema::upgrade, as a rule twice, since a second run must add nothing. The last
 * test opens the program's named datasets on the same tables, which catches SQL that no longer
 * fits the schema.
 */
#include "Rights.h"
#include "TestDb.h"
#include "Text.h"

#include "db/Codes.h"
#include "db/Password.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/ShiftRule.h"

using namespace lanxi;
using namespace lanxi::test;

class Schema : public DbTest {};

TEST_F(Schema, EveryTableHasItsColumnsInOrder) {
    // SELECT * returns the columns in the order the table itself has them, so a column declared in
    // another place fails here even when its name is right.
    for (const schema::Table& t : schema::tables()) {
        Dataset ds(db(), t.name);
        ds.setSql(QStringLiteral("SELECT * FROM [%1]").arg(t.name));
        ds.open();
        EXPECT_EQ(ds.fieldNames(), schema::columnNames(t.name)) << t.name.toStdString();
    }
}

TEST_F(Schema, NewDatabaseHasItsStarterRows) {
    // These tables start with exactly one row each, unlike the lists further down, which only need
    // a minimum and may grow.
    for (const char* single : {"全天计费", "消费设置", "会员设置", "技师状态", "用户信息"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(s(single))).toInt(), 1)
            << single;
    EXPECT_EQ(listedRights(db()), starterRightNames());
    // Counting distinct names shows that no right is hidden behind a duplicate.
    EXPECT_EQ(scalar(s("SELECT count(DISTINCT [系统功能名称]) FROM [操作权限集合表]")).toInt(),
              rightsCount());
    const QString stored =
        scalar(s("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]=:n"), {{"n", code::superUser}})
            .toString();
    // The starter password has to be stored hashed and still verify against the plain one.
    EXPECT_TRUE(isHashedPassword(stored));
    EXPECT_TRUE(VerifyPassword(stored, superPassword));
    EXPECT_GE(scalar(s("SELECT count(*) FROM [手牌房间] WHERE [性质]='手牌'")).toInt(), 30);
    EXPECT_GE(scalar(s("SELECT count(*) FROM [手牌房间] WHERE [性质]='包间'")).toInt(), 6);
    EXPECT_GE(scalar(s("SELECT count(*) FROM [商品信息]")).toInt(), 12);
    EXPECT_EQ(
        scalar(s("SELECT count(*) FROM [商品类别] WHERE [是否需要服务生提供服务]='需要'")).toInt(),
        2);
    EXPECT_GE(scalar(s("SELECT count(DISTINCT [服务班次]) FROM [技师]")).toInt(), 2);
    // every service item has a commission rule for every technician type
    EXPECT_EQ(
        scalar(s("SELECT count(*) FROM [商品信息] AS g, [技师类型] AS t WHERE g.[项目类别] IN "
                 "(SELECT [商品类别] FROM [商品类别] WHERE [是否需要服务生提供服务]='需要') AND "
                 "NOT EXISTS "
                 "(SELECT 1 FROM [提成设置] AS r WHERE r.[项目编码]=g.[项目编码] AND "
                 "r.[技师类型]=t.[技师类型] "
                 "AND r.[项目类别]=g.[项目类别])"))
            .toInt(),
        0);
    // every kind refers to a real row
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [手牌房间] WHERE [名称] NOT IN (SELECT [项目名称] "
                       "FROM [房间类型])"))
                  .toInt(),
              0);
    // A room type may have an empty billing kind or the all-day one without a row in 钟点计费. Any
    // other kind must name a row there.
    EXPECT_EQ(
        scalar(
            s("SELECT count(*) FROM [房间类型] WHERE [计费方式]<>'' AND [计费方式]<>'按全天计费' "
              "AND [计费方式] NOT IN (SELECT [包厢计费类型] FROM [钟点计费])"))
            .toInt(),
        0);
}

TEST_F(Schema, UpgradeRunsTwiceSafely) {
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
    schema::upgrade(db());
    schema::upgrade(db());
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
    // One row is kept for each version applied, so the row count equals the latest number. This is
    // why the tests below can go back by deleting rows from a version up.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_schema_version]")).toInt(), schema::latestVersion());
    // The super user is a starter row, and running the upgrade again must not add him a second
    // time.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [操作人员]")).toInt(), 1);
}

// An up-to-date database takes no write transaction on SQLite, where each start would queue
// behind the other stations' writers; PostgreSQL's one replaces the change feed.
TEST_F(Schema, AnUpToDateDatabaseIsUpgradedInAtMostOneTransaction) {
    struct Count final : StatementObserver {
        int begun = 0;
        void sent(const QString&) override {}
        void transactionBegun() override { ++begun; }
    } count;
    // The connection keeps a pointer to the local observer, so the former one is put back before
    // count goes out of scope, and before the version query below.
    StatementObserver* const before = db().observer();
    db().setObserver(&count);
    schema::upgrade(db());
    db().setObserver(before);
    EXPECT_EQ(count.begun, db().engine() == Engine::SQLite ? 0 : 1);
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
}

// A database made before the stock movements' date index existed gets it on its next start.
TEST_F(Schema, OlderDatabaseGetsTheMovementDateIndex) {
    const bool lite = db().engine() == Engine::SQLite;
    const QString where =
        lite ? s(" FROM sqlite_master WHERE type='index' AND tbl_name='商品进退单' AND sql LIKE "
                 "'%日期%'")
             : s(" FROM pg_indexes WHERE tablename='商品进退单' AND indexdef LIKE '%日期%'");
    const QString count = s("SELECT count(*)") + where;
    // Exactly one index may match, because the statements below take the name to drop from a
    // single row.
    ASSERT_EQ(scalar(count).toInt(), 1);
    // The name is read from the engine's own catalogue, so the test does not depend on what the
    // index is called.
    const QString name = (lite ? s("SELECT name") : s("SELECT indexname")) + where;
    db().run(QStringLiteral("DROP INDEX [%1]").arg(scalar(name).toString()));
    // Later versions go too, so their steps run again on a database that already has their
    // results. Each step from 8 on must bear that.
    db().run(s("DELETE FROM [_schema_version] WHERE [version]>=8"));
    ASSERT_EQ(scalar(count).toInt(), 0);
    schema::upgrade(db());
    EXPECT_EQ(scalar(count).toInt(), 1);
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
    schema::upgrade(db());
    EXPECT_EQ(scalar(count).toInt(), 1);
}

// "开钱箱" reaches an older database once: in the list of rights, and unset for every operator
// but the super user.
TEST_F(Schema, OlderDatabaseGetsTheCashDrawerRightUnset) {
    // He is added without any rows of rights, so a row found for him afterwards can only come from
    // the upgrade.
    exec(s("INSERT INTO [操作人员] ([操作人员], [操作密码]) VALUES ('张三', 'x')"));
    exec(s("DELETE FROM [操作权限集合表] WHERE [系统功能名称]='开钱箱'"));
    db().run(s("DELETE FROM [_schema_version] WHERE [version]>=9"));
    const QString rights = s("SELECT count(*) FROM [操作权限集合表] WHERE [系统功能名称]='开钱箱'");
    const QString rows = s("SELECT count(*) FROM [工作人员操作权限] WHERE [系统功能名称]='开钱箱'");
    for (int run = 0; run < 2; ++run) {
        schema::upgrade(db());
        EXPECT_EQ(scalar(rights).toInt(), 1);
        // The one row is 张三's. The super user gets none, and a second pass that inserted again
        // would make it two.
        EXPECT_EQ(scalar(rows).toInt(), 1);
        // An unset right is a row holding false, not a missing row.
        EXPECT_EQ(scalar(s("SELECT [操作人员] FROM [工作人员操作权限] WHERE "
                           "[系统功能名称]='开钱箱' AND [操作权限]=:no"),
                         {{"no", false}})
                      .toString(),
                  s("张三"));
    }
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
}

// The right to the owner's page: in a new database's list once, last of the queries; an older
// database gets it on its next start, once.
TEST_F(Schema, TheRemoteViewRightIsListedOnce) {
    // Sorted backwards and without a limit: scalar reads the first row, which is the right listed
    // last.
    const QString last = s("SELECT [系统功能名称] FROM [操作权限集合表] ORDER BY [_seq] DESC");
    const QString count =
        s("SELECT count(*) FROM [操作权限集合表] WHERE [系统功能名称]='远程查看'");
    EXPECT_EQ(scalar(last).toString(), s("远程查看"));
    EXPECT_EQ(scalar(count).toInt(), 1);
    db().run(s("DELETE FROM [操作权限集合表] WHERE [系统功能名称]='远程查看'"));
    db().run(s("DELETE FROM [_schema_version] WHERE [version]>=12"));
    schema::upgrade(db());
    schema::upgrade(db());
    EXPECT_EQ(scalar(count).toInt(), 1);
    EXPECT_EQ(
        scalar(s("SELECT [系统功能类别] FROM [操作权限集合表] WHERE [系统功能名称]='远程查看'"))
            .toString(),
        s("查询统计"));
}

// A database from before the import had a right of its own gets it, once, after its others;
// the operators it had keep no right to it until it is given.
TEST_F(Schema, OlderDatabaseGetsTheImportRight) {
    const QString right =
        s("SELECT count(*) FROM [操作权限集合表] WHERE [系统功能名称]='数据导入'");
    db().run(s("DELETE FROM [操作权限集合表] WHERE [系统功能名称]='数据导入'"));
    db().run(s("DELETE FROM [_schema_version] WHERE [version]>=13"));
    schema::upgrade(db());
    schema::upgrade(db());
    EXPECT_EQ(scalar(right).toInt(), 1);
    // In an upgraded database the added right gets the highest _seq and so stands last, whereas a
    // new database ends with 远程查看.
    EXPECT_EQ(scalar(s("SELECT [系统功能名称] FROM [操作权限集合表] ORDER BY [_seq] DESC LIMIT 1"))
                  .toString(),
              s("数据导入"));
    // Rows are counted whatever they hold, so even an unset one fails here. The cash drawer's
    // upgrade differs: it writes an unset row.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [工作人员操作权限] WHERE [系统功能名称]='数据导入'"))
                  .toInt(),
              0);
}

// A station whose login may read and write the tables but does not own them (it may not
// replace the notifying triggers) still opens an up-to-date database.
TEST_F(Schema, AStationThatDoesNotOwnTheTablesStillOpens) {
    if (db().engine() != Engine::PostgreSQL) GTEST_SKIP() << "a SQLite file has no logins";
    // PostgreSQL roles belong to the whole server, not to one database, so the database's name
    // keeps logins of different test databases apart.
    const QString clerk = s("lanxi_clerk_") + db().settings().database;
    // The role has no password, so the test server must let it in without checking one.
    db().run(s("CREATE ROLE ") + clerk + s(" LOGIN"));
    // This covers only the tables that exist now, and gives no right to alter them or replace
    // their triggers.
    db().run(s("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO ") + clerk);
    db().run(s("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO ") + clerk);
    {
        ConnectionSettings settings = m_db->settings();
        settings.user = clerk;
        // Lives in its own block so that it is gone before its login is dropped.
        Connection station(settings);
        station.open();
        EXPECT_NO_THROW(schema::upgrade(station));
        EXPECT_EQ(schema::storedVersion(station), schema::latestVersion());
        EXPECT_EQ(Query::scalar(station, s("SELECT count(*) FROM [操作人员]")).toInt(), 1);
    }
    // The station's attempt to replace the triggers must leave the existing six in place.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM pg_trigger WHERE tgname='lanxi_feed'")).toInt(), 6);
    // PostgreSQL refuses to drop a role that still holds grants, so these go first.
    db().run(s("DROP OWNED BY ") + clerk);
    db().run(s("DROP ROLE ") + clerk);
}

TEST(SchemaEmpty, TablesWithoutStarterRows) {
    // The argument leaves out the starter rows; the tables and the version are still there.
    TestDatabase empty(false);
    EXPECT_EQ(Query::scalar(empty.connection(), s("SELECT count(*) FROM [操作人员]")).toInt(), 0);
    EXPECT_EQ(schema::storedVersion(empty.connection()), schema::latestVersion());
}

TEST_F(Schema, EveryNamedDatasetOpens) {
    // Sample values by parameter name, each of the type its column needs. A dataset with a new
    // parameter needs an entry here.
    const QVariantMap params = {{"czry", code::superUser},
                                {"gnmc", s("顾客开单")},
                                {"xmmc", s("小型包间")},
                                {"xmxz", code::natureRoom},
                                {"zdh", s("KD")},
                                {"sph", s("101")},
                                {"xmbm", s("001")},
                                {"xmlb", s("足疗服务")},
                                {"hydj", s("普通会员")},
                                {"hybh", s("1")},
                                {"bcsj1", s("12:00:00")},
                                {"bcsj2", s("12:00:00")},
                                {"bcsj3", s("12:00:00")},
                                {"bcsj4", s("12:00:00")},
                                {"famc", s("x")},
                                {"xfje", 100.0},
                                {"begintime", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
                                {"endtime", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))},
                                {"jsbh", s("01")},
                                {"xfxm", s("足疗")},
                                {"jsrq", QDate(2026, 12, 20)},
                                {"sksj", QDateTime(QDate(2026, 1, 1), QTime(0, 0))}};
    for (Dataset* ds : dm().namedDatasets()) {
        // Without SQL there is nothing to open yet.
        if (ds->sql().isEmpty()) continue;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (ds->sql().contains(QLatin1Char(':') + it.key())) ds->setParam(it.key(), it.value());
        EXPECT_NO_THROW(ds->open()) << ds->name().toStdString();
    }
    // Opening proves only that the SQL is valid, so two datasets are also checked for their rows:
    // one room type found by name and nature, and three technicians on shift at noon.
    dm().ADOQ_fjlxxx.setParam(s("xmmc"), s("小型包间")).setParam(s("xmxz"), code::natureRoom);
    dm().ADOQ_fjlxxx.open();
    EXPECT_EQ(dm().ADOQ_fjlxxx.recordCount(), 1);
    for (const QString& p : onShiftParams()) dm().ADOQ_xzfws.setParam(p, s("12:00:00"));
    dm().ADOQ_xzfws.open();
    EXPECT_EQ(dm().ADOQ_xzfws.recordCount(), 3);
}
