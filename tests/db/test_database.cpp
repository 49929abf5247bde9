/*
 * Checks the database layer end to end by writing rows with SQL or through a Dataset and reading
 * them back along the other path, so a value held only in memory cannot pass for a stored one.
 * Most tests use the DbTest fixture, whose exec and scalar run plain SQL while dm() supplies
 * ready-made datasets. The last two tests build their own TestDatabase, because each concerns one
 * engine and is skipped on the other. Tests that count round trips attach a local observer to the
 * connection and detach it at the end.
 */
#include "Rights.h"
#include "TestDb.h"
#include "Text.h"

#include "app/Action.h"
#include "db/Codes.h"
#include "db/DbError.h"
#include "db/Formats.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"

#include <atomic>
#include <thread>

using namespace lanxi;
using namespace lanxi::test;

class Database : public DbTest {};

TEST_F(Database, EveryKindRoundTrips) {
    // The seconds are not zero, so a store that kept only the date or the minute would fail the
    // comparison below.
    const QDateTime when(QDate(2026, 12, 20), QTime(23, 59, 58));
    // The name holds a quote and a whole SQL statement: it comes back unchanged only if values are
    // bound, not pasted into the text. [永久会员] is left out on purpose, to be read later as a column
    // nobody wrote.
    exec(s("INSERT INTO [会员信息] "
           "([会员编号],[会员姓名],[储值卡余额],[储值卡打折],[当前积分],[生日],[备注]) "
           "VALUES (:a,:b,:c,:d,:e,:f,:g)"),
         {{"a", s("*")},
          {"b", s("张三'; DROP TABLE x;--")},
          {"c", 1234.56},
          {"d", true},
          {"e", 42},
          {"f", QDate(1990, 2, 28)},
          {"g", QString()}});
    exec(s("INSERT INTO [结帐单] ([帐单号],[收款时间],[收款日期],[签单/抹零]) VALUES "
           "('ZD1',:t,:d,:m)"),
         {{"t", when}, {"d", when.date()}, {"m", 0.1 + 0.2}});
    // There is no WHERE and no INSERT before it, so this relies on the new database already
    // holding a row in this table.
    exec(s("UPDATE [全天计费] SET [全天计费]=:t"), {{"t", QTime(5, 30, 0)}});
    // No [编号] is given, so the database has to number the row itself; the max() check further down
    // looks for that number.
    exec(s("INSERT INTO [顾客消费] ([帐单号]) VALUES ('KD')"));

    Dataset& ds = dm().ADODS_list;
    ds.setSql(s("SELECT * FROM [会员信息]"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text(s("会员编号")), s("*"));
    EXPECT_EQ(ds.text(s("会员姓名")), s("张三'; DROP TABLE x;--"));
    EXPECT_DOUBLE_EQ(ds.decimal(s("储值卡余额")), 1234.56);
    EXPECT_TRUE(ds.yesNo(s("储值卡打折")));
    EXPECT_FALSE(ds.yesNo(s("永久会员")));  // never written
    EXPECT_EQ(ds.integer(s("当前积分")), 42);
    // A column written with a plain date reads back as that day at midnight.
    EXPECT_EQ(ds.dateTime(s("生日")), QDateTime(QDate(1990, 2, 28), QTime(0, 0)));
    // Qt treats a null and an empty QString as equal, so this passes whichever of the two comes
    // back.
    EXPECT_EQ(ds.text(s("备注")), QString());

    ds.setSql(s("SELECT * FROM [结帐单]"));
    ds.open();
    EXPECT_EQ(ds.dateTime(s("收款时间")), when);
    EXPECT_EQ(ds.dateTime(s("收款日期")).date(), when.date());
    // The sum is not exactly 0.3 in binary. EXPECT_DOUBLE_EQ allows a few units in the last place,
    // so this checks double precision, not identical bits.
    EXPECT_DOUBLE_EQ(ds.decimal(s("签单/抹零")), 0.1 + 0.2);
    EXPECT_EQ(ds.dateTime(s("收款时间")).time(), when.time());

    dm().ADODS_qtjf.open();
    EXPECT_EQ(parseTime(dm().ADODS_qtjf.text(s("全天计费"))), QTime(5, 30));
    EXPECT_GT(scalar(s("SELECT max([编号]) FROM [顾客消费]")).toLongLong(), 0);
    // yes/no compares with 0 and dates compare as times on both engines
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [会员信息] WHERE [永久会员]=0")).toInt(), 1);
    // One bound value serves both places where :t appears. It is 23:59:57, so the stored 23:59:58
    // is later, and the stored date, being midnight of that day, is earlier.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [结帐单] WHERE [收款时间]>:t AND [收款日期]<=:t"),
                     {{"t", when.addSecs(-1)}})
                  .toInt(),
              1);
}

TEST_F(Database, NavigationCountsAndColumnsWithParentheses) {
    Dataset& ds = dm().ADODS_zdjf;
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    ds.first();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.integer(s("计费单位(分钟)")), 60);
    EXPECT_DOUBLE_EQ(ds.decimal(s("单位价格(元)")), 30.0);
    ds.next();
    EXPECT_EQ(ds.text(s("包厢计费类型")), s("半小时计费"));
    // Row 1 is already the last, so this step sets eof without moving. That is why prior() below
    // lands on row 0 and not on row 1 again.
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.text(s("包厢计费类型")), s("半小时计费"));  // stays on the last row
    ds.prior();
    EXPECT_EQ(ds.text(s("包厢计费类型")), s("按小时计费"));
    // The column that keeps the stored order is internal and must not show up among the fields
    // offered to callers.
    EXPECT_FALSE(ds.fieldNames().contains(schema::orderColumn));
    // A misspelt column name raises an error instead of reading as an empty value.
    EXPECT_THROW(ds.value(s("没有这一列")), DbError);
}

TEST_F(Database, StoredOrderIsInsertionOrderAfterUpdates) {
    // The names go in unsorted, so neither sorting by name nor luck gives the expected list.
    for (const char* name : {"丙", "甲", "乙", "丁"})
        exec(s("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES (:n,'x')"), {{"n", s(name)}});
    // PostgreSQL writes an updated row as a new version, so an unordered SELECT could return 乙, 丁,
    // 丙, 甲 after these two updates. The dataset has to ask for its order explicitly.
    exec(s("UPDATE [操作人员] SET [操作密码]='y' WHERE [操作人员]='丙'"));
    exec(s("UPDATE [操作人员] SET [操作密码]='z' WHERE [操作人员]='甲'"));
    Dataset& ds = dm().ADODS_gzry;
    ds.open();
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next()) names << ds.text(s("操作人员"));
    // A new database already has one operator, as ReconnectKeepsWorking counts, yet only the four
    // added names are expected: the dataset's own statement leaves that one out.
    EXPECT_EQ(names, (QStringList{s("丙"), s("甲"), s("乙"), s("丁")}));
}

TEST_F(Database, PostDeleteAndPositionalAppend) {
    Dataset& ds = dm().ADODS_listspfj;
    ds.open();
    const int before = ds.recordCount();
    // locate makes the found row current, and setValue, post and deleteCurrent all act on the
    // current row. If it failed, the lines below would change some other room, hence the ASSERT.
    ASSERT_TRUE(ds.locate(s("编号"), s("101")));
    ds.setValue(s("状态"), code::stateOccupied);
    ds.post();
    // Asks the database itself, which shows that post wrote the change at once and did not only
    // alter the row in memory.
    EXPECT_EQ(scalar(s("SELECT [状态] FROM [手牌房间] WHERE [编号]='101'")).toString(),
              code::stateOccupied);
    ds.deleteCurrent();
    EXPECT_EQ(ds.recordCount(), before - 1);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [手牌房间] WHERE [编号]='101'")).toInt(), 0);

    Dataset& w = dm().ADODS_jstx;
    w.open();
    // Values are matched to columns by position alone, so their order here has to follow the
    // column order of the table.
    w.appendPositional({1, s("10:00:00"), s("T001包间已到时")});
    w.appendPositional({2, s("10:05:00"), s("技师03服务结束")});
    ASSERT_EQ(w.recordCount(), 2);
    w.first();
    EXPECT_EQ(w.integer(s("序号")), 1);
    w.last();
    EXPECT_EQ(w.text(s("提醒内容")), s("技师03服务结束"));
    // A list of four values is refused with an exception instead of being cut to fit.
    EXPECT_THROW(w.appendPositional({1, 2, 3, 4}), DbError);
}

TEST_F(Database, FiltersNarrowInMemoryAndClear) {
    // The times sit on the edges of 20 December: one second before it, its first second, noon, and
    // the first second of the next day.
    exec(
        s("INSERT INTO [结帐单] ([帐单号],[手牌号],[收款时间],[收款人]) VALUES "
          "('ZD01','101','2026-12-19 23:59:59','甲'),('ZD02','102','2026-12-20 00:00:00','乙'),"
          "('ZD03','1*3','2026-12-20 12:00:00','甲'),('ZD04','104','2026-12-21 00:00:00','丙')"));
    Dataset& ds = dm().ADODS_jzd;
    ds.open();
    ASSERT_EQ(ds.recordCount(), 4);
    const QDateTime from(QDate(2026, 12, 20), QTime(0, 0)),
        to(QDate(2026, 12, 20), QTime(23, 59, 59));
    // Both ends are included, so ZD02 at 00:00:00 and ZD03 at noon stay, while ZD01 and ZD04 miss
    // by one second each.
    ds.setFilter(Filter::ge(s("收款时间"), from) && Filter::le(s("收款时间"), to));
    EXPECT_EQ(ds.recordCount(), 2);
    // A new filter replaces the last one: ZD01, ZD03 and ZD04 match, though two of them were
    // hidden a moment ago.
    ds.setFilter(Filter::eq(s("收款人"), s("甲")) || Filter::eq(s("收款人"), s("丙")));
    EXPECT_EQ(ds.recordCount(), 3);
    // The star is an ordinary character here. Taken as a wildcard it would match all four rows
    // instead of only 1*3.
    ds.setFilter(Filter::contains(s("手牌号"), s("*")));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text(s("帐单号")), s("ZD03"));
    // Both ZD01 and ZD03 belong to 甲, but only tag 101 contains "10"; 1*3 does not.
    ds.setFilter(Filter::eq(s("收款人"), s("甲")) && (Filter::contains(s("手牌号"), s("10"))));
    EXPECT_EQ(ds.recordCount(), 1);
    ds.clearFilter();
    EXPECT_EQ(ds.recordCount(), 4);
    ds.first();
    EXPECT_EQ(ds.text(s("帐单号")), s("ZD04"));  // ordered by 收款时间 descending
}

// A list read page by page: each page once, in order, nothing repeated or left out; a filter
// reads the rest first; a page boundary falling on the last row leaves nothing more to read.
TEST_F(Database, PagesAreReadInOrderAndAFilterReadsTheRest) {
    for (int i = 1; i <= 7; ++i)
        exec(s("INSERT INTO [结帐单] ([帐单号],[收款人]) VALUES (:n,:r)"),
             {{"n", QStringLiteral("ZD%1").arg(i)}, {"r", i % 2 ? s("甲") : s("乙")}});
    Dataset ds(db(), s("paged"));
    QVector<QPair<int, int>> appended;
    QObject::connect(&ds, &Dataset::rowsAppended, [&](int first, int last) {
        appended.push_back({first, last});
    });
    // Ordering by [_seq] gives the pages a fixed sequence to continue from. The page size must be
    // set after this call, because setSql puts it back to 0.
    ds.setSql(s("SELECT [帐单号], [收款人], [_seq] FROM [结帐单] ORDER BY [_seq]"), s("结帐单"));
    ds.setPageRows(3);
    ds.open();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_TRUE(ds.canFetchMore());
    EXPECT_EQ(ds.text(s("帐单号")), s("ZD1"));
    ds.fetchMore();
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(ds.recNo(), 0);  // the current row stays where it was
    ds.fetchMore();
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_FALSE(ds.canFetchMore());
    ds.fetchMore();  // nothing more: no change
    // The signal gives zero-based first and last rows, both included: the second page is rows 3 to
    // 5, the third is row 6 alone. The first page and the empty fetch send none.
    EXPECT_EQ(appended, (QVector<QPair<int, int>>{{3, 5}, {6, 6}}));
    QStringList numbers;
    for (int r = 0; r < ds.recordCount(); ++r) numbers << ds.valueAt(r, s("帐单号")).toString();
    EXPECT_EQ(numbers, s("ZD1,ZD2,ZD3,ZD4,ZD5,ZD6,ZD7").split(QLatin1Char(',')));

    // Row numbers start at 0, so row 5 is ZD6.
    ds.setRecNo(5);
    ds.requery();  // reads again every row it had and stays on the same row
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_EQ(ds.text(s("帐单号")), s("ZD6"));
    EXPECT_FALSE(ds.canFetchMore());

    // Unlike requery, open forgets how far the list had been read and starts again with three
    // rows.
    ds.open();  // the first page again
    ASSERT_EQ(ds.recordCount(), 3);
    // Odd numbers belong to 甲, so ZD1, ZD3, ZD5 and ZD7 match. Filtering just the loaded page
    // would have found two.
    ds.setFilter(Filter::eq(s("收款人"), s("甲")));
    EXPECT_FALSE(ds.canFetchMore());
    EXPECT_EQ(ds.recordCount(), 4);

    ds.setPageRows(7);  // exactly one page
    ds.clearFilter();
    ds.open();
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_FALSE(ds.canFetchMore());

    // Even the same text counts as a new statement. A page size of 0 means no paging, so the next
    // open reads all seven rows.
    ds.setSql(ds.sql());  // a new statement reads every row again
    EXPECT_EQ(ds.pageRows(), 0);
    ds.open();
    EXPECT_EQ(ds.recordCount(), 7);
}

TEST_F(Database, CachedChangesAreWrittenInOneBatch) {
    // Gives 甲 one row for each entry of the rights table, all switched off, so any nonzero value
    // found later comes from this test.
    exec(
        s("INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
          "SELECT '甲', [系统功能类别], [系统功能名称], 0 FROM [操作权限集合表]"));
    Dataset& ds = dm().ADOQ_czqx;
    // The statement takes the operator as a parameter, so it has to be set before open.
    ds.setParam(s("czry"), s("甲"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), rightsCount());
    ds.setRecNo(0);
    ds.setValue(s("操作权限"), true);
    // On this dataset post only queues the change in memory, unlike the room list above, where
    // post writes straight away.
    ds.post();
    ds.setRecNo(5);
    ds.setValue(s("操作权限"), true);
    ds.post();
    EXPECT_TRUE(ds.hasPendingUpdates());
    // Still 0 in the database while two changes are pending; applyUpdates below writes both and
    // empties the queue.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [工作人员操作权限] WHERE [操作权限]<>0")).toInt(), 0);
    ds.applyUpdates();
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [工作人员操作权限] WHERE [操作权限]<>0")).toInt(), 2);
    // Opening again drops the rows in memory, so the value checked next, on the first row, was
    // read from the database.
    ds.setParam(s("czry"), s("甲"));
    ds.open();
    EXPECT_TRUE(ds.yesNo(s("操作权限")));
}

TEST_F(Database, FailedStatementInsideAnActionLeavesNothingWritten) {
    // Two good statements come before the one that fails on a missing table, so there is real work
    // to undo. runAction catches the error, rolls back, shows one message and returns false.
    const bool committed = runAction(db(), prompter, [&] {
        exec(s("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='101'"));
        exec(s("INSERT INTO [顾客消费] ([帐单号]) VALUES ('KD1')"));
        exec(s("INSERT INTO [没有的表] ([x]) VALUES (1)"));
        return true;
    });
    EXPECT_FALSE(committed);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastKind(), QStringLiteral("error"));
    EXPECT_FALSE(prompter.last().isEmpty());  // the driver's text
    EXPECT_EQ(scalar(s("SELECT [状态] FROM [手牌房间] WHERE [编号]='101'")).toString(),
              code::stateFree);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [顾客消费]")).toInt(), 0);
    // the connection is usable afterwards
    EXPECT_TRUE(runAction(db(), prompter, [&] {
        exec(s("INSERT INTO [顾客消费] ([帐单号]) VALUES ('KD2')"));
        return true;
    }));
    // Just KD2 is there: the KD1 row did not linger and get committed along with the second
    // action.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [顾客消费]")).toInt(), 1);
}

TEST_F(Database, NestedStepRollsBackAloneAndUniqueKeysHold) {
    Transaction outer(db());
    exec(s("INSERT INTO [结帐单] ([帐单号]) VALUES ('ZD202612200001')"));
    {
        // Never committed, so leaving the scope undoes only this inner step. On PostgreSQL a
        // failed statement blocks the rest of its transaction until such a rollback, and the next
        // insert would fail without it.
        Transaction inner(db());
        EXPECT_THROW(exec(s("INSERT INTO [结帐单] ([帐单号]) VALUES ('ZD202612200001')")), DbError);
    }
    exec(s("INSERT INTO [结帐单] ([帐单号]) VALUES ('ZD202612200002')"));
    outer.commit();
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [结帐单]")).toInt(), 2);
}

TEST_F(Database, OneOpenBillPerTag) {
    // Tag 101 may repeat among rows with [结帐标志] 1, but only one row per tag may have 0. KD3 takes
    // that place, so KD4 is refused.
    exec(
        s("INSERT INTO [顾客开单] ([帐单号],[手牌号],[结帐标志]) VALUES "
          "('KD1','101',1),('KD2','101',1),('KD3','101',0)"));
    EXPECT_THROW(
        exec(s("INSERT INTO [顾客开单] ([帐单号],[手牌号],[结帐标志]) VALUES ('KD4','101',0)")),
        DbError);
}

TEST_F(Database, WorkingTablesArePrivateToEachConnection) {
    auto other = m_db->openAnother();
    exec(s("INSERT INTO [临时结帐单] ([编号],[手牌号],[消费金额]) VALUES (1,'101','12.50')"));
    // Uses [编号] 1 as the first connection just did; there is no clash because each connection has
    // its own copy of the table.
    Query q(*other, s("INSERT INTO [临时结帐单] ([编号],[手牌号]) VALUES (1,'202')"));
    q.exec();
    Query q2(*other, s("INSERT INTO [临时结帐单] ([编号],[手牌号]) VALUES (2,'203')"));
    q2.exec();
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [临时结帐单]")).toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar(s("SELECT [消费金额] FROM [临时结帐单]")).toDouble(), 12.5);
    EXPECT_EQ(Query::scalar(*other, s("SELECT count(*) FROM [临时结帐单]")).toInt(), 2);
    // Has no WHERE, yet it empties only this connection's copy; the other still counts its two
    // rows.
    exec(s("DELETE FROM [临时结帐单]"));
    EXPECT_EQ(Query::scalar(*other, s("SELECT count(*) FROM [临时结帐单]")).toInt(), 2);
    // lasting tables are shared
    Query q3(*other, s("UPDATE [用户信息] SET [用户名称]='新店'"));
    q3.exec();
    EXPECT_EQ(scalar(s("SELECT [用户名称] FROM [用户信息]")).toString(), s("新店"));
}

TEST_F(Database, ReconnectKeepsWorking) {
    db().reconnect();
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [操作人员]")).toInt(), 1);
    exec(s("INSERT INTO [即时提醒] ([序号]) VALUES (1)"));
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [即时提醒]")).toInt(), 1);
}

TEST_F(Database, FailuresCarryTheDriversText) {
    // EXPECT_THROW could not look at the message, so the error is caught by hand, and FAIL covers
    // the case where nothing is thrown.
    try {
        exec(s("SELECT [没有的列] FROM [操作人员]"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(s("没有的列"))) << e.message().toStdString();
    }
}

TEST_F(Database, StatementsRunWhileAnotherResultIsBeingRead) {
    // This result stays open while the loop updates the same table on the same connection. The
    // updates touch [所在区域], which the WHERE and ORDER BY do not use, so they cannot change which
    // rows are still to come.
    Query tags(db(), s("SELECT [编号] FROM [手牌房间] WHERE [性质]='手牌' ORDER BY [编号]"));
    tags.exec();
    int n = 0;
    while (tags.next()) {
        Query u(db(), s("UPDATE [手牌房间] SET [所在区域]=:a WHERE [编号]=:b"));
        u.bind("a", s("三楼")).bind("b", tags.text(s("编号")));
        // exec returns the number of rows changed, here exactly one per tag.
        EXPECT_EQ(u.exec(), 1);
        ++n;
    }
    EXPECT_EQ(n, 30);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [手牌房间] WHERE [所在区域]='三楼'")).toInt(), 30);
}

namespace {
// Counts what the connection sends and ignores the text, so a test can tell a reused statement
// from a newly prepared one.
class Sent final : public StatementObserver {
public:
    void sent(const QString&) override { ++count; }
    int count = 0;
};
}  // namespace

// A statement run again on the same connection is one round trip: on a server its prepared
// form is kept for the next Query of the same text. A kept statement answers as a new one:
// two of one text at once, after a failure and its rollback, after a reconnect.
TEST_F(Database, AStatementRunAgainIsOneRoundTripAndAnswersAsNew) {
    // On PostgreSQL the first run costs two trips, one to prepare and one to execute; later runs
    // execute only. SQLite reports one each time.
    const int first = db().engine() == Engine::PostgreSQL ? 2 : 1;
    Sent sent;
    db().setObserver(&sent);
    const QString find = s("SELECT [编号] FROM [手牌房间] WHERE [编号]=:bh");
    // Clears the counter first, so the pair holds the value found and the trips of this one call.
    const auto found = [&](const char* number) {
        sent.count = 0;
        const QString n = Query::scalar(db(), find, {{"bh", s(number)}}).toString();
        return std::pair{n, sent.count};
    };
    EXPECT_EQ(found("101"), std::pair(s("101"), first));
    EXPECT_EQ(found("102"), std::pair(s("102"), 1));
    EXPECT_EQ(found("none"), std::pair(QString(), 1));
    // Both queries are open together, so they cannot share one kept statement without mixing up
    // their rows. The second pass repeats this with whatever the first left behind.
    for (int twice = 0; twice < 2; ++twice) {
        Query a(db(), find), b(db(), find);
        a.bind("bh", s("103")).exec();
        b.bind("bh", s("104")).exec();
        ASSERT_TRUE(a.next() && b.next());
        EXPECT_EQ(a.text(s("编号")), s("103"));
        EXPECT_EQ(b.text(s("编号")), s("104"));
        EXPECT_FALSE(a.next() || b.next());
    }
    const QString insert = s("INSERT INTO [结帐单] ([帐单号]) VALUES (:n)");
    const QString held = s("SELECT count(*) FROM [结帐单] WHERE [帐单号]=:n");
    {
        // Left without a commit: the duplicate key fails the second insert and the scope end rolls
        // back the first, so ZD1 counts 0 afterwards.
        Transaction t(db());
        Query(db(), insert).bind("n", s("ZD1")).exec();
        EXPECT_EQ(Query::scalar(db(), held, {{"n", s("ZD1")}}).toInt(), 1);
        EXPECT_THROW(Query(db(), insert).bind("n", s("ZD1")).exec(), DbError);
    }
    EXPECT_EQ(Query::scalar(db(), held, {{"n", s("ZD1")}}).toInt(), 0);
    EXPECT_EQ(Query(db(), insert).bind("n", s("ZD2")).exec(), 1);
    EXPECT_EQ(Query::scalar(db(), held, {{"n", s("ZD2")}}).toInt(), 1);
    db().reconnect();
    // Prepared statements on PostgreSQL end with their session, so the first run after a reconnect
    // pays for preparing again and the next does not.
    EXPECT_EQ(found("101"), std::pair(s("101"), first));
    EXPECT_EQ(found("101"), std::pair(s("101"), 1));
    db().setObserver(nullptr);
}

// Many texts run once each (pages, filters) do not keep a later statement from being kept.
TEST_F(Database, AStatementAfterManyOneOffTextsIsStillKept) {
    // Each number makes a different text, 600 in all. The observer is attached afterwards, so
    // these runs are not counted.
    for (int i = 0; i < 600; ++i) scalar(QStringLiteral("SELECT %1 + 0").arg(i));
    Sent sent;
    db().setObserver(&sent);
    // Expected trips for three runs of one text. If the one-off texts had used up the room for
    // good, PostgreSQL would show 2 every time.
    for (const int expected : {db().engine() == Engine::PostgreSQL ? 2 : 1, 1, 1}) {
        sent.count = 0;
        EXPECT_EQ(scalar(s("SELECT count(*) FROM [操作人员]")).toInt(), 1);
        EXPECT_EQ(sent.count, expected);
    }
    db().setObserver(nullptr);
}

namespace {

TEST(LostConnection, IsShownThenOpenedAgainByTheNextAction) {
    if (lanxi::test::testEngine() != lanxi::Engine::PostgreSQL)
        GTEST_SKIP() << "a SQLite file does not go away";
    using namespace lanxi;
    test::TestDatabase database;
    Connection& db = database.connection();
    // Identifies the server process behind this connection, both to end it and to show at the end
    // that a different one has taken over.
    const qint64 pid = Query::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    {
        auto other = database.openAnother();
        Query kill(*other, QStringLiteral("SELECT pg_terminate_backend(:pid)"));
        kill.bind(QStringLiteral("pid"), pid);
        kill.exec();
    }
    ScriptedPrompter prompter;
    // guarded turns the failure into a message and returns the fallback -1. It does not reconnect,
    // so the connection still counts as lost; runAction below opens it again.
    const int shown = guarded(prompter, -1, [&] {
        return Query::scalar(db, QStringLiteral("SELECT count(*) FROM [顾客开单]")).toInt();
    });
    EXPECT_EQ(shown, -1);
    EXPECT_EQ(prompter.lastKind(), QStringLiteral("error"));
    EXPECT_TRUE(db.isLost());
    // The next action works on a new connection and keeps what it wrote.
    EXPECT_TRUE(runAction(db, prompter, [&] {
        Query(db, QStringLiteral("INSERT INTO [顾客开单] ([帐单号],[手牌号],[结帐标志]) VALUES "
                                 "('KD1','101',0)"))
            .exec();
        return true;
    }));
    EXPECT_EQ(Query::scalar(db, QStringLiteral("SELECT count(*) FROM [顾客开单]")).toInt(), 1);
    EXPECT_NE(Query::scalar(db, QStringLiteral("SELECT pg_backend_pid()")).toLongLong(), pid);
}

// SQLite writers of other connections wait their turn for the write lock however long the
// one ahead takes, instead of failing after the busy timeout; a second connection of the
// thread that holds the lock cannot wait for it and fails after its timeout as before.
TEST(WriterQueue, AWriterWaitsItsTurnPastTheBusyTimeout) {
    using namespace lanxi;
    if (test::testEngine() != Engine::SQLite)
        GTEST_SKIP() << "a server waits for row locks, not for the file";
    test::TestDatabase database;
    ConnectionSettings quick = database.settings();
    // Only the connections made from this copy give up after 20 ms; the first one keeps the normal
    // settings.
    quick.busyTimeoutMs = 20;
    Connection& first = database.connection();

    std::atomic<bool> holding = false;
    // Starts with a text so that a thread that never finished cannot look like success, which is
    // the empty string. It is read only after join, so it needs no lock.
    QString failure = QStringLiteral("not run");
    // Held by pointer so that the lock can be released in the middle of the test, before the other
    // thread is joined.
    auto ahead = std::make_unique<Transaction>(first);
    Query(first, QStringLiteral("INSERT INTO [顾客开单] ([帐单号],[手牌号],[结帐标志]) VALUES "
                                "('KD1','101',0)"))
        .exec();
    std::thread other([&] {
        try {
            Connection second(quick);
            second.open();
            // Must be set before the Transaction, whose constructor is where the thread waits. Set
            // after it, the main thread would spin forever while still holding the lock.
            holding = true;
            Transaction t(second);
            Query(second, QStringLiteral("UPDATE [顾客开单] SET [手牌号]='102' WHERE "
                                         "[帐单号]='KD1'"))
                .exec();
            t.commit();
            failure.clear();
        } catch (const DbError& e) {
            failure = e.message();
        }
    });
    while (!holding) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // 15 times its timeout
    {
        // This thread holds the lock itself through ahead, so waiting in turn would never end; the
        // error after 20 ms is the way out.
        Connection sameThread(quick);
        sameThread.open();
        EXPECT_THROW(Transaction t(sameThread), DbError);
    }
    // The commit has to come before join: the other thread finishes only once the lock is free.
    ahead->commit();
    ahead.reset();
    other.join();
    EXPECT_EQ(failure, QString());
    // The waiter came after the first and found its row.
    EXPECT_EQ(Query::scalar(first, QStringLiteral("SELECT [手牌号] FROM [顾客开单]")).toString(),
              QStringLiteral("102"));
}

}  // namespace
