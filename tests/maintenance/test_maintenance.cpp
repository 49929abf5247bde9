/*
 * Runs backup, restore, compaction, clean-up, the backup schedule and the station list against a
 * real database, embedded or server, and reads the outcome from return values, the last message of
 * the prompter, row counts and the files in a temporary folder. Restore and compaction take a
 * ReopenSteps value: its first callback closes the connections while the work runs, its second
 * follows, and its reached hook lets a test stop the run between two steps. Many tests change the
 * database after a backup, so that the row count alone tells whether the earlier or the current
 * state is in place. Checks on database files and their temporary names run on the embedded
 * engine, as a server backup is an archive and not a database file.
 */
#include "Rows.h"
#include "TestDb.h"

#include "app/OpenDatabase.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/SqliteFile.h"
#include "maintenance/Stations.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/datarestoreLogic.h"
#include "maintenance/sjqlLogic.h"
#include "maintenance/sjysLogic.h"

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <thread>

using namespace lanxi;
using namespace lanxi::maintenance;

namespace {

// Common ground of the tests: one backup folder, one signer and short ways to add rows. The
// database itself, the clock and the prompter come from the base class.
class MaintenanceTest : public test::DbTest {
protected:
    bool sqlite() const { return test::testEngine() == Engine::SQLite; }
    // The name is the same for each backup into the folder, so a second backup lands on the path
    // of the first.
    QString backupFile() const { return QDir(folder.path()).filePath(backupFileName); }
    // The table name is put into the text because a bound parameter can stand for a value but not
    // for an identifier.
    int count(const QString& table) {
        return scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    // The balance of 120.5 matters later: the clean-up test expects to find it unchanged.
    void addMember(const QString& number) {
        test::addMember(db(), {{"会员编号", number},
                               {"会员姓名", QString("王")},
                               {"会员卡类型", QString("储值卡")},
                               {"储值卡余额", 120.5},
                               {"当前积分", 30}});
    }
    void openBill(const QString& tag) {
        test::openTag(db(), {.bill = QString("KD202612200001"), .tag = tag, .opened = clock.now()});
    }
    // The signer reads the same clock as the tests.
    Signer by{clock, "前台:1", "管理员"};
    // The second callback may stay empty: after a restore db() answers again without help from it.
    ReopenSteps steps() {
        return {[this] { dm().closeAll(); }, [] {}};
    }
    // Removed with all its content when the fixture is destroyed, so no test sees the backups of
    // another.
    QTemporaryDir folder;
};

// Two backups go to one path, and the restore at the end proves by the number of members which of
// them the file holds.
TEST_F(MaintenanceTest, BackupIsVerifiedAndReplacesTheEarlierOne) {
    addMember("A1");
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by)) << prompter.last().toStdString();
    EXPECT_EQ(prompter.last(), "恭喜，您已经备份数据成功！");
    ASSERT_TRUE(QFileInfo(backupFile()).isFile());
    // The backup is written under the .part name and takes its final name when finished, so no
    // .part file may be left after success.
    EXPECT_FALSE(QFileInfo::exists(backupFile() + ".part"));
    // The mask keeps just the read bits of group and others, and an empty set means that neither
    // may read the members' data.
    EXPECT_EQ(
        QFileInfo(backupFile()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
        QFileDevice::Permissions());
    if (sqlite()) {
        const FileCheck check = checkDatabaseFile(backupFile(), schema::latestVersion());
        EXPECT_TRUE(check.ok) << check.problem.toStdString();
    }
    addMember("A2");
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    // The second backup holds both members: it replaced the first without asking.
    prompter.clear();
    // With the table emptied first, the count of 2 can come only from the file.
    exec("DELETE FROM [会员信息]");
    ASSERT_TRUE(Restore(db(), prompter, backupFile(), {}, steps(), by));
    EXPECT_EQ(count("会员信息"), 2);
}

// Both refusals, a blank path and a folder that cannot be made, must leave an existing backup byte
// for byte as it was.
TEST_F(MaintenanceTest, BackupRefusalsKeepThePreviousBackup) {
    // A path of spaces counts as empty.
    EXPECT_FALSE(Backup(db(), prompter, "  ", by));
    EXPECT_EQ(prompter.last(), "备份路径不能为空！");
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    // The whole content is kept, not just size or time, so that a rewrite of equal length would
    // show too.
    const QByteArray before = [&] {
        QFile f(backupFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A folder that cannot be made (a file stands in its way).
    const QString blocked = QDir(folder.path()).filePath("file");
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    prompter.clear();
    // The path goes through an ordinary file, so making the folder fails whatever rights the user
    // has.
    EXPECT_FALSE(Backup(db(), prompter, blocked + "/sub", by));
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_TRUE(prompter.last().startsWith("备份失败，原有备份保持不变："));
    QFile again(backupFile());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
}

// A writer thread commits pairs of rows while three backups are taken. A backup that mixed two
// moments could hold a receipt without its line, which the equal counts rule out.
TEST_F(MaintenanceTest, BackupWhileAnotherStationSettlesIsConsistent) {
    // Both values are shared between the two threads, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    // A copy of the settings lets the thread open a connection of its own, so its transactions
    // stay apart from those of db().
    const ConnectionSettings settings = m_db->settings();
    std::thread other([&] {
        Connection c(settings);
        c.open();
        // The upper bound ends the writer even if the stop flag comes very late.
        for (int i = 0; !stop && i < 100000; ++i) {
            // Each "settlement" writes a receipt and its line together.
            c.begin();
            Query a(c, "INSERT INTO [结帐单] ([帐单号],[实收金额]) VALUES (:n, 10)");
            // Padded to twelve digits, i = 7 gives ZD000000000007. The line below must use the
            // same number, as the two rows form one settlement.
            a.bind("n", QStringLiteral("ZD%1").arg(i, 12, 10, QLatin1Char('0')));
            a.exec();
            Query b(c, "INSERT INTO [结帐清单] ([帐单号],[应收金额]) VALUES (:n, 10)");
            b.bind("n", QStringLiteral("ZD%1").arg(i, 12, 10, QLatin1Char('0')));
            b.exec();
            c.commit();
            // Counted after the commit, so once the main thread sees 50, at least 50 whole
            // settlements are there for the first backup to find. That is the lower bound checked
            // on each file.
            ++written;
        }
    });
    while (written < 50) std::this_thread::yield();
    QStringList files;
    for (int k = 0; k < 3; ++k) {
        files << QDir(folder.path()).filePath(QStringLiteral("b%1.qvb").arg(k));
        writeBackup(db(), files.last());
    }
    // Set after the last backup, so that the writer stays busy during all three. The join must
    // come before the files are judged, since the server branch restores over the live database.
    stop = true;
    other.join();
    // More than 50 shows that the writer went on past the number the main thread waited for.
    EXPECT_GT(written.load(), 50);
    // Each backup holds whole settlements: as many receipts as lines, and some of them.
    for (const QString& file : files) {
        // An embedded backup can be opened as a database by itself, while a server archive has to
        // be restored before its rows can be counted.
        if (sqlite()) {
            const FileCheck check = checkDatabaseFile(file, schema::latestVersion());
            EXPECT_TRUE(check.ok) << check.problem.toStdString();
            ConnectionSettings s;
            s.sqlitePath = file;
            Connection copy(s);
            copy.open();
            EXPECT_GE(Query::scalar(copy, "SELECT count(*) FROM [结帐单]").toInt(), 50);
            EXPECT_EQ(Query::scalar(copy, "SELECT count(*) FROM [结帐单]").toInt(),
                      Query::scalar(copy, "SELECT count(*) FROM [结帐清单]").toInt());
        } else {
            ASSERT_TRUE(Restore(db(), prompter, file, {}, steps(), by))
                << prompter.last().toStdString();
            EXPECT_GE(count("结帐单"), 50);
            EXPECT_EQ(count("结帐单"), count("结帐清单"));
        }
    }
}

// Damages one page on purpose and expects both the checked copy and the direct check to report it.
TEST_F(MaintenanceTest, ACopyOfADamagedDatabaseFailsItsCheck) {
    if (!sqlite()) GTEST_SKIP() << "the file check is the embedded database's";
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    // A table's page overwritten in a copy of the database.
    const QString damaged = QDir(folder.path()).filePath("damaged.qvd");
    ASSERT_TRUE(QFile::copy(backupFile(), damaged));
    ConnectionSettings s;
    s.sqlitePath = damaged;
    int root = 0, pageSize = 0;
    {
        // The connection lives in this inner block so that it is closed before the file is
        // overwritten by hand.
        Connection c(s);
        c.open();
        // The number of the page where the table's tree begins, counted from 1.
        root =
            Query::scalar(c, "SELECT rootpage FROM sqlite_master WHERE name = '手牌房间'").toInt();
        pageSize = Query::scalar(c, "PRAGMA page_size").toInt();
        // Leaving write-ahead mode moves all pages into the main file and drops the log. Otherwise
        // a page in the log could hide the bytes overwritten below.
        c.run("PRAGMA journal_mode=DELETE");
    }
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Page 1 starts at offset 0, so root page 5 with pages of 4096 bytes starts at 4 * 4096 =
    // 16384.
    ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
    // The first byte of a table page tells its kind, and 0x7f is no kind SQLite knows, so the
    // check cannot take the page for a valid one.
    f.write(QByteArray(64, '\x7f'));
    f.close();
    const QString copy = QDir(folder.path()).filePath("copy.qvb");
    // The copy carries the damage along, and the check of the finished copy is what must find it.
    const FileCheck check = writeCheckedCopy(damaged, copy, schema::latestVersion());
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.problem.startsWith("数据库文件已损坏：")) << check.problem.toStdString();
    EXPECT_FALSE(checkDatabaseFile(damaged, schema::latestVersion()).ok);
}

// A copy of some megabytes (rows that span pages, so the copy writes many pages in runs and
// out of order) holds every row of every table of the source.
TEST_F(MaintenanceTest, ACopyHoldsEveryRowOfALargerDatabase) {
    if (!sqlite()) GTEST_SKIP() << "the file copy is the embedded database's";
    exec("CREATE TABLE [_filler] ([n] INTEGER PRIMARY KEY, [t] TEXT)");
    // The printf format repeats the x as often as the length says. Row 1 gets 1 + 37 = 38
    // characters and row 250 gets 1 + 9250 % 9000 = 251, so lengths vary between 1 and 9000 and
    // the longer rows do not fit on a small page.
    exec(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 3000) "
        "INSERT INTO [_filler] SELECT n, printf('%.*c', 1 + (n * 37) % 9000, 'x') FROM k");
    exec("DELETE FROM [_filler] WHERE [n] % 7 = 0");  // free pages inside the file
    const QString copy = QDir(folder.path()).filePath("copy.qvb");
    const FileCheck check =
        writeCheckedCopy(m_db->settings().sqlitePath, copy, schema::latestVersion());
    ASSERT_TRUE(check.ok) << check.problem.toStdString();
    // Attached under its own schema name, the copy can be compared with the source inside single
    // statements.
    exec("ATTACH DATABASE :f AS [c]", {{"f", copy}});
    const QStringList tables = [&] {
        QStringList out;
        Query q(db(), "SELECT name FROM main.sqlite_schema WHERE type = 'table'");
        q.exec();
        while (q.next()) out << q.text("name");
        return out;
    }();
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_TRUE(tables.contains("_filler"));
    for (const QString& t : tables) {
        SCOPED_TRACE(t.toStdString());
        const QString both = QStringLiteral(
                                 "SELECT * FROM main.[%1] EXCEPT SELECT * FROM c.[%1] "
                                 "UNION ALL SELECT * FROM c.[%1] EXCEPT "
                                 "SELECT * FROM main.[%1]")
                                 .arg(t);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(both)).toInt(), 0);
        // EXCEPT works on sets and does not see duplicates, so the plain counts are compared as
        // well: a row that is missing or written twice changes them.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM c.[%1]").arg(t)),
                  scalar(QStringLiteral("SELECT count(*) FROM main.[%1]").arg(t)));
    }
    exec("DETACH DATABASE [c]");
}

// The disk fills up while the backup is written, early or at its very last write: the backup
// fails with the system's error (not as a copy that fails its check) and the earlier one stays.
TEST_F(MaintenanceTest, ABackupThatRunsOutOfRoomFailsAndKeepsThePreviousOne) {
    if (!sqlite()) GTEST_SKIP() << "the file copy is the embedded database's";
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    QFile done(backupFile());
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    const QByteArray before = done.readAll();
    done.close();
    const qint64 pageSize = scalar("PRAGMA page_size").toLongLong();
    // The file must be far larger than 16 pages, or the two limits below would not test an early
    // and a late failure.
    ASSERT_GT(before.size(), 64 * pageSize);
    // Files of this process cannot grow past the limit: writes beyond it fail as on a full disk.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The first limit stops the copy after 16 pages, 65536 bytes with pages of 4096. The second
    // lets everything through but the last page.
    for (const qint64 room : {16 * pageSize, qint64(before.size()) - pageSize}) {
        SCOPED_TRACE(room);
        prompter.clear();
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        rlimit small = saved;
        small.rlim_cur = static_cast<rlim_t>(room);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = Backup(db(), prompter, folder.path(), by);
        // The limit holds for every file of the process, so it is lifted before anything is
        // checked. The result waits in a variable until then.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(prompter.last().startsWith("备份失败，原有备份保持不变："))
            << prompter.last().toStdString();
        // The message must not speak of damage, as the copy failed for lack of room and not in its
        // check.
        EXPECT_FALSE(prompter.last().contains("损坏")) << prompter.last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(backupFile() + ".part"));
        // Opened anew in each round, so that the file now found under the name is read and not an
        // earlier one.
        ASSERT_TRUE(done.open(QIODevice::ReadOnly));
        EXPECT_EQ(done.readAll(), before);
        done.close();
    }
    std::signal(SIGXFSZ, oldSignal);
}

// Each case pairs a path with the start of its refusal. One member is in the database throughout,
// and the count after each case shows that nothing was replaced.
TEST_F(MaintenanceTest, RestoreRefusesWhatIsNoBackupAndLeavesTheDatabase) {
    addMember("A1");
    const QString text = QDir(folder.path()).filePath("notes.qvb");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("这不是数据库");
    t.close();
    struct Case {
        QString file;
        QString startsWith;
    };
    QList<Case> cases = {
        {"", "还原文件名称不能为空！"},
        {folder.path(), "“" + folder.path() + "”是文件夹，请选择要还原的备份文件！"},
        {folder.filePath("none.qvb"), "还原文件不存在："},
        {text, sqlite() ? "所选文件不是本系统的数据库文件：" : "所选文件不是本系统的备份文件："},
    };
    // A backup written by a newer program.
    if (sqlite()) {
        ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
        ConnectionSettings s;
        s.sqlitePath = backupFile();
        Connection newer(s);
        newer.open();
        // The row is written straight into the backup, which then claims version 999, above any
        // version the program knows.
        newer.run("INSERT INTO [_schema_version] ([version]) VALUES (999)");
    } else {
        // An archive cannot be edited like a database file, so the row goes into the live
        // database, is dumped with it and then removed. If it stayed, the live database itself
        // would claim version 999.
        exec("INSERT INTO [_schema_version] ([version]) VALUES (999)");
        ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
        exec("DELETE FROM [_schema_version] WHERE [version] = 999");
    }
    cases.push_back({backupFile(), "所选文件来自较新版本的程序（数据库版本 999，"});
    if (sqlite())
        cases.push_back({m_db->settings().sqlitePath, "不能用正在使用的数据库文件本身恢复！"});
    for (const Case& c : cases) {
        prompter.clear();
        EXPECT_FALSE(Restore(db(), prompter, c.file, {}, steps(), by)) << c.file.toStdString();
        EXPECT_TRUE(prompter.last().startsWith(c.startsWith)) << prompter.last().toStdString();
        EXPECT_EQ(count("会员信息"), 1);
    }
}

// A station named in the list is enough for a refusal, and the message repeats its name. The
// member added after the backup would be gone if the restore had run anyway.
TEST_F(MaintenanceTest, RestoreWaitsForTheOtherStations) {
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    addMember("A1");
    EXPECT_FALSE(Restore(db(), prompter, backupFile(), {"收银台:4711（小王）"}, steps(), by));
    EXPECT_EQ(prompter.last(),
              "其他电脑正在使用数据库（收银台:4711（小王）），请先退出这些电脑上的程序再恢复！");
    EXPECT_EQ(count("会员信息"), 1);
}

TEST_F(MaintenanceTest, RestoreBringsBackTheEarlierStateAndKeepsTheCurrentOne) {
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    addMember("A1");
    int closed = 0, opened = 0;
    // The callbacks count their calls, and the first must still close the connections as the usual
    // steps do.
    ReopenSteps s{[&] {
                      ++closed;
                      dm().closeAll();
                  },
                  [&] { ++opened; }};
    ASSERT_TRUE(Restore(db(), prompter, backupFile(), {}, s, by));
    EXPECT_EQ(prompter.last(), "恭喜，您已经恢复数据成功！");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 1);
    // The backup was made before A1 was added, so the restored state has no member.
    EXPECT_EQ(count("会员信息"), 0);
    // The connection works for writing again.
    addMember("B1");
    EXPECT_EQ(count("会员信息"), 1);
    if (sqlite()) {
        const QString live = m_db->settings().sqlitePath;
        EXPECT_FALSE(QFileInfo::exists(live + ".restoring"));
        ConnectionSettings k;
        // The state before the restore is kept in a file beside the live one, so A1 must still be
        // found there.
        k.sqlitePath = keptCopyOf(live);
        Connection kept(k);
        kept.open();
        EXPECT_EQ(Query::scalar(kept, "SELECT count(*) FROM [会员信息]").toInt(), 1);
    }
}

// Of 300 members only M7 stays, which leaves much free space for the compaction to remove.
TEST_F(MaintenanceTest, CompactionRewritesInPlace) {
    for (int i = 0; i < 300; ++i) addMember(QStringLiteral("M%1").arg(i));
    exec("DELETE FROM [会员信息] WHERE [会员编号] <> 'M7'");
    ASSERT_TRUE(Compact(db(), prompter, steps(), by));
    EXPECT_EQ(prompter.last(), "恭喜，您已经压缩数据成功！");
    EXPECT_EQ(count("会员信息"), 1);
    if (sqlite()) {
        const QString live = m_db->settings().sqlitePath;
        // A missing file also reports size 0, so the check accepts a log that is gone as well as
        // an empty one.
        EXPECT_EQ(QFileInfo(live + "-wal").size(), 0);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(live).dir().filePath("zy1.qvd")));
    }
}

// A crash between two steps of a restore or a compaction: the next start finds a working
// database, as it was before or as restored, never none or an empty one.
struct CrashPoint {
    const char* action;  // "restore" or "compact"
    const char* step;    // the step after which the program stops
    bool sqliteOnly;     // a step of the file copies
    int members;         // what the next start finds: 1 as before, 0 as restored
};

class Crash : public MaintenanceTest, public ::testing::WithParamInterface<CrashPoint> {};

// Derives from nothing, so that a handler for std::exception or a database error does not take it.
struct Stopped {};

TEST_P(Crash, BetweenTheStepsLeavesAWorkingDatabase) {
    const CrashPoint& p = GetParam();
    if (p.sqliteOnly && !sqlite()) GTEST_SKIP() << "the server restores in one transaction";
    // The backup holds no member and A1 comes after it, so 1 at the next start means the former
    // state and 0 the restored one.
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    addMember("A1");
    bool stopped = false;
    ReopenSteps s = steps();
    s.reached = [&](const char* step) {
        // The text is compared, since equal literals in different places need not share an
        // address.
        if (qstrcmp(step, p.step) != 0) return;
        stopped = true;
        throw Stopped{};  // past every handler of the logic, as a crash
    };
    try {
        if (qstrcmp(p.action, "restore") == 0)
            Restore(db(), prompter, backupFile(), {}, s, by);
        else
            Compact(db(), prompter, s, by);
    } catch (const Stopped&) {
    }
    // Without this a step name that is never reported would let the test pass with no crash at
    // all.
    ASSERT_TRUE(stopped);
    // The next start, through the program's own opening.
    AppSettings next;
    next.database = m_db->settings();
    auto c = OpenDatabase(next, clock);
    if (sqlite()) {
        EXPECT_EQ(Query::scalar(*c, "PRAGMA quick_check").toString(), QStringLiteral("ok"));
    }
    EXPECT_EQ(Query::scalar(*c, "SELECT count(*) FROM [会员信息]").toInt(), p.members);
    // Reading alone would not show a database that refuses changes, so one row is changed and read
    // back.
    c->run("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='101'");
    EXPECT_EQ(Query::scalar(*c, "SELECT [状态] FROM [手牌房间] WHERE [编号]='101'").toString(),
              QStringLiteral("停用"));
}

// For a restore, the step named replaced is the one after which the restored content counts. A
// compaction changes no rows, so it must leave 1 member.
INSTANTIATE_TEST_SUITE_P(
    Steps, Crash,
    ::testing::Values(
        CrashPoint{.action = "restore", .step = "kept", .sqliteOnly = true, .members = 1},
        CrashPoint{.action = "restore", .step = "copied", .sqliteOnly = true, .members = 1},
        CrashPoint{.action = "restore", .step = "closed", .sqliteOnly = false, .members = 1},
        CrashPoint{.action = "restore", .step = "replaced", .sqliteOnly = false, .members = 0},
        CrashPoint{.action = "compact", .step = "vacuumed", .sqliteOnly = false, .members = 1}),
    [](const auto& info) {
        return std::string(info.param.action) + "_" + std::string(info.param.step);
    });

// The refusals are met one at a time: the wrong word, then an open bill, then a bill left on
// account. The rows must still be there after a refusal.
TEST_F(MaintenanceTest, CleanUpAsksForTheWordAndRefusesOpenBills) {
    EXPECT_FALSE(CleanUp(db(), prompter, "好", folder.path(), clock.now(), by));
    EXPECT_EQ(prompter.last(), "请在确认栏中输入“清理”后再开始清理。");
    openBill("101");
    EXPECT_FALSE(CleanUp(db(), prompter, "清理", folder.path(), clock.now(), by));
    EXPECT_EQ(prompter.last(), "还有宾客未结帐，请先结帐后再清理数据！");
    EXPECT_EQ(count("顾客开单"), 1);
    // With the bill marked as settled, the next refusal can come only from the bill on account.
    exec("UPDATE [顾客开单] SET [结帐标志]=1");
    exec("INSERT INTO [结帐单] ([帐单号],[结帐状态]) VALUES ('ZD202612200001','挂帐')");
    EXPECT_FALSE(CleanUp(db(), prompter, "清理", folder.path(), clock.now(), by));
    EXPECT_EQ(prompter.last(), "还有挂帐单未结帐，请先结帐后再清理数据！");
    EXPECT_EQ(count("结帐单"), 1);
}

// Fills record tables and master data side by side, then checks that the first are emptied while
// members, balances and used bill numbers stay.
TEST_F(MaintenanceTest, CleanUpDeletesTheRecordsAfterABackupAndKeepsTheMasterData) {
    addMember("A1");
    exec("INSERT INTO [结帐单] ([帐单号],[结帐状态]) VALUES ('ZD202612200001','已结帐')");
    exec(
        "INSERT INTO [结帐收款] ([帐单号],[支付方式],[金额],[收款时间]) VALUES "
        "('ZD202612200001','微信支付',30,'2026-12-20 13:00:00')");
    exec("INSERT INTO [员工提成] ([技师编号]) VALUES ('01')");
    exec("INSERT INTO [_开单号] ([帐单号]) VALUES ('KD202612200001')");
    exec("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='102'");
    exec("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='103'");
    const int technicians = count("技师");
    // One technician is off work and the rest are busy. After the clean-up the first must be
    // unchanged and the others free, which gives technicians - 1.
    exec("UPDATE [技师] SET [当前状态]='停工' WHERE [编号] = (SELECT min([编号]) FROM [技师])");
    exec("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='101' WHERE [当前状态] <> '停工'");
    // Blanks around the word are ignored.
    ASSERT_TRUE(CleanUp(db(), prompter, " 清理 ", folder.path(), clock.now(), by));
    EXPECT_EQ(prompter.last(), "数据清理完毕！");
    for (const QString& t : cleanUpTables()) EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(count("会员信息"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT [储值卡余额] FROM [会员信息]").toDouble(), 120.5);
    EXPECT_EQ(count("_开单号"), 1);
    EXPECT_EQ(scalar("SELECT [状态] FROM [手牌房间] WHERE [编号]='102'").toString(), "停用");
    // A reservation goes with the records and the room becomes free, whereas room 102, put out of
    // use, keeps its state.
    EXPECT_EQ(scalar("SELECT [状态] FROM [手牌房间] WHERE [编号]='103'").toString(), "可供");
    EXPECT_EQ(scalar("SELECT count(*) FROM [技师] WHERE [当前状态]='停工'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM [技师] WHERE [当前状态]='闲'").toInt(), technicians - 1);
    // The name of the backup made first carries the time handed in, here 14:00:00 on 20 December
    // 2026.
    const QStringList backups =
        QDir(folder.path()).entryList({"zy-清理前-20261220140000.qvb"}, QDir::Files);
    EXPECT_EQ(backups.size(), 1);
}

// A non-empty result stands for a backup made, an empty one for none due. On the 20th the first
// start makes one, 22:59 is too early for the next, 23:00 makes it and 23:30 finds it done.
TEST_F(MaintenanceTest, ScheduledBackupsOneADayAfterTheTimeKeptForTheirDays) {
    const BackupSchedule schedule{folder.path(), QTime(23, 0), 3};
    const auto at = [](int day, int hour, int minute = 0) {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
    };
    EXPECT_FALSE(runScheduledBackup(db(), schedule, at(20, 8), by).isEmpty());  // first start
    EXPECT_TRUE(runScheduledBackup(db(), schedule, at(20, 9), by).isEmpty());
    EXPECT_TRUE(runScheduledBackup(db(), schedule, at(20, 22, 59), by).isEmpty());
    EXPECT_FALSE(runScheduledBackup(db(), schedule, at(20, 23), by).isEmpty());  // the daily time
    EXPECT_TRUE(runScheduledBackup(db(), schedule, at(20, 23, 30), by).isEmpty());
    // The 21st is due at 10:00 although a backup was made at 23:00 the evening before, so a new
    // day is enough by itself.
    for (int day = 21; day <= 26; ++day)
        EXPECT_FALSE(runScheduledBackup(db(), schedule, at(day, 10), by).isEmpty());
    const QVector<BackupInfo> kept = listBackups(folder.path());
    QStringList names;
    for (const BackupInfo& b : kept) {
        names << QFileInfo(b.file).fileName();
        EXPECT_EQ(b.check, "已校验");
        EXPECT_GT(b.bytes, 0);
    }
    // Newest first. Backups were made on seven days, the 20th to the 26th, and keeping three days
    // leaves the 24th to the 26th.
    EXPECT_EQ(names, (QStringList{"zy-20261226.qvb", "zy-20261225.qvb", "zy-20261224.qvb"}));
    // Keeping 0 days switches the schedule off, even on a day without a backup.
    EXPECT_FALSE(scheduledBackupDue({folder.path(), QTime(23, 0), 0}, at(27, 10)));
}

// The second entry was last seen 200 seconds ago and no longer counts. The third replaces the
// operator of the first, so the station is listed once, with the later name.
TEST_F(MaintenanceTest, StationsSeenLatelyAreTheOthers) {
    noteStation(db(), "前台:1", "小王", clock.now());
    noteStation(db(), "收银:2", "小李", clock.now().addSecs(-200));
    noteStation(db(), "前台:1", "小张", clock.now());
    if (sqlite()) {
        EXPECT_EQ(otherStations(db(), "本机:9", clock.now()), QStringList{"前台:1（小张）"});
        EXPECT_TRUE(otherStations(db(), "前台:1", clock.now()).isEmpty());
        leaveStation(db(), "前台:1");
        EXPECT_TRUE(otherStations(db(), "本机:9", clock.now()).isEmpty());
    } else {
        // The server's session list: this test's own connection is not another station.
        EXPECT_TRUE(otherStations(db(), "本机:9", clock.now()).isEmpty());
        // The session counts as long as this object lives, so it must be held until the list has
        // been read.
        auto other = m_db->openAnother();
        EXPECT_EQ(otherStations(db(), "本机:9", clock.now()).size(), 1);
    }
}

}  // namespace
