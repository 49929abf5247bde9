/*
 * Tests which files a restore refuses, what backups and restores leave on disk, and what the next
 * start finds after a stop halfway. Most tests make a backup, change the file or its surroundings,
 * run the operation and then look at the live database, often by opening it again through
 * OpenDatabase as a starting program does. Files and server archives with missing or foreign
 * objects are described by one shared type and measured in the same way. Limits on file size stand
 * for a disk that fails, and forked processes for another program that holds a lock or has ended.
 */
#include "Rows.h"
#include "TestDb.h"

#include "app/LogAction.h"
#include "app/OpenDatabase.h"
#include "db/ActionLog.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/Stations.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/datarestoreLogic.h"
#include "maintenance/sjqlLogic.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>

using namespace lanxi;
using namespace lanxi::maintenance;

namespace {

// Base of the tests on the embedded database: paths of the live file and the backup, a way to add
// members and a way to play the next start.
class RestoreChecks : public test::DbTest {
protected:
    const Signer by{clock, QStringLiteral("前台"), QStringLiteral("超级用户")};
    // Skipping here keeps the test body from running, so the tests of this class and of those
    // derived from it need no engine check of their own.
    void SetUp() override {
        test::DbTest::SetUp();
        if (test::testEngine() != Engine::SQLite)
            GTEST_SKIP() << "the file checks and file modes are the embedded database's";
    }
    // The file in use at the moment, which a restore replaces under the same path.
    QString live() const { return m_db->settings().sqlitePath; }
    QString backupFile() const { return QDir(folder.path()).filePath(backupFileName); }
    int members() { return scalar(QStringLiteral("SELECT count(*) FROM [会员信息]")).toInt(); }
    void addMember(const QString& number) {
        test::addMember(db(), {{"会员编号", number},
                               {"会员姓名", QString("王")},
                               {"会员卡类型", QString("储值卡")},
                               {"储值卡余额", 120.5},
                               {"当前积分", 30}});
    }
    ReopenSteps steps() {
        return {[this] { dm().closeAll(); }, [] {}};
    }
    // The next start, through the program's own opening: the members it finds.
    int membersAtNextStart() {
        // Opening is also the moment when the remains of a stopped run are dealt with, so a count
        // taken here includes what that did to the database.
        AppSettings next;
        next.database = m_db->settings();
        auto c = OpenDatabase(next, clock);
        return Query::scalar(*c, QStringLiteral("SELECT count(*) FROM [会员信息]")).toInt();
    }
    QTemporaryDir folder;
};

// A file to restore, made from a backup of the database (or from nothing) by statements.
struct Made {
    const char* name;
    // True starts with an empty file, false with a full backup that the statements then alter.
    bool fromNothing;
    // Run in order. The text $latest is replaced by the newest schema version, so the cases need
    // no change when a version is added.
    QStringList statements;
    QString problem;  // the whole refusal, or its start when it ends in "…"
};

class RefusedFile : public RestoreChecks, public ::testing::WithParamInterface<Made> {};

// Builds the file, expects the exact refusal and then looks at the database twice, through the
// open connection and through a new start. A refused file must not have touched either.
TEST_P(RefusedFile, IsRefusedByWhatItLacksOrAddsAndTheDatabaseStartsAsItWas) {
    const Made& m = GetParam();
    addMember("A1");
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    if (m.fromNothing) QFile::remove(backupFile());
    {
        // Append mode creates a missing file and leaves an existing one as it is. An empty file is
        // a valid empty database to SQLite, so both kinds of case can go on in the same way.
        QFile touch(backupFile());
        ASSERT_TRUE(touch.open(QIODevice::Append));
    }
    {
        ConnectionSettings s;
        s.sqlitePath = backupFile();
        Connection file(s);
        file.open();
        // Each statement is copied, because replace changes the string in place and the parameter
        // is constant.
        for (QString sql : m.statements)
            file.run(
                sql.replace(QStringLiteral("$latest"), QString::number(schema::latestVersion())));
        // Brings all changes into the one file. Left in a separate log, they would not be part of
        // the file handed to the restore.
        file.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    prompter.clear();
    EXPECT_FALSE(Restore(db(), prompter, backupFile(), {}, steps(), by));
    QString expected = m.problem;
    expected.replace(QStringLiteral("$latest"), QString::number(schema::latestVersion()));
    // The closing "…" is a mark of this test and not part of the message. It is cut off and the
    // rest compared as a prefix, for lists too long to spell out.
    if (expected.endsWith(QStringLiteral("…")))
        EXPECT_TRUE(prompter.last().startsWith(expected.chopped(1)))
            << prompter.last().toStdString();
    else
        EXPECT_EQ(prompter.last().toStdString(), expected.toStdString());
    EXPECT_EQ(members(), 1);
    // The refusal has to come before the current database is set aside, so no kept copy may exist.
    EXPECT_FALSE(QFileInfo::exists(keptCopyOf(live())));
    EXPECT_EQ(membersAtNextStart(), 1);
}

// Foreign objects weigh as much as missing ones, since a trigger in a restored file would go on
// working in the live database: the one in money_trigger would add 1000 to every member's balance
// with each new bill. The case three_tables claims the newest version, so only a look at its
// contents can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        Made{.name = "three_tables",
             .fromNothing = true,
             .statements = {"CREATE TABLE [_schema_version] ([version] INTEGER)",
                            "INSERT INTO [_schema_version] VALUES ($latest)",
                            "CREATE TABLE [手牌房间] ([编号] TEXT)",
                            "CREATE TABLE [结帐单] ([帐单号] TEXT)"},
             .problem = "所选文件缺少本系统数据库版本 $latest 的内容，不能恢复：表 …"},
        Made{.name = "money_trigger",
             .fromNothing = false,
             .statements = {"CREATE TRIGGER [加钱] AFTER INSERT ON [结帐单] BEGIN UPDATE "
                            "[会员信息] SET [储值卡余额] = [储值卡余额] + 1000; END"},
             .problem = "所选文件含有本系统以外的数据库对象，不能恢复：触发器 加钱"},
        Made{.name = "log_eraser_and_view",
             .fromNothing = false,
             .statements = {"CREATE TRIGGER [清日志] AFTER INSERT ON [_操作日志] BEGIN DELETE "
                            "FROM [_操作日志] WHERE [序号] = NEW.[序号]; END",
                            "CREATE VIEW [余额] AS SELECT [储值卡余额] FROM [会员信息]"},
             .problem = "所选文件含有本系统以外的数据库对象，不能恢复：触发器 清日志、视图 余额"},
        Made{.name = "foreign_index_and_table",
             .fromNothing = false,
             .statements = {"CREATE INDEX [ix_外来] ON [会员信息] ([会员姓名])",
                            "CREATE TABLE [外来] ([x] INTEGER)"},
             .problem = "所选文件含有本系统以外的数据库对象，不能恢复：索引 ix_外来、表 外来"},
        Made{.name = "dropped_column",
             .fromNothing = false,
             .statements = {"ALTER TABLE [会员信息] DROP COLUMN [当前积分]"},
             .problem = "所选文件缺少本系统数据库版本 $latest 的内容，不能恢复：表 会员信息 的列 "
                        "当前积分"},
        Made{.name = "dropped_table",
             .fromNothing = false,
             .statements = {"DROP TABLE [操作人员]"},
             .problem = "所选文件缺少本系统数据库版本 $latest 的内容，不能恢复：表 操作人员"}),
    [](const auto& info) { return std::string(info.param.name); });

// The server's backups: an archive made from another database is measured the same way.
class RefusedDump : public test::DbTest, public ::testing::WithParamInterface<Made> {};

// The same idea for the server. The archive is made from a second database, and the live one must
// keep its single member.
TEST_P(RefusedDump, IsRefusedByWhatItLacksOrAddsAndTheDatabaseStaysAsItWas) {
    if (test::testEngine() != Engine::PostgreSQL) GTEST_SKIP() << "the server's archives";
    const Made& m = GetParam();
    const Signer by{clock, QStringLiteral("前台"), QStringLiteral("超级用户")};
    exec("INSERT INTO [会员信息] ([会员编号],[会员姓名]) VALUES ('A1','王')");
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("other.qvb"));
    {
        // A case that starts from nothing asks for a database without the program's tables, and
        // its statements also drop and make the public schema again. The others start complete and
        // are then altered.
        test::TestDatabase other(!m.fromNothing);
        for (QString sql : m.statements)
            other.connection().run(
                sql.replace(QStringLiteral("$latest"), QString::number(schema::latestVersion())));
        // The dump has to be taken inside this block, as the second database ends with it.
        dumpDatabase(other.settings(), file);
    }
    EXPECT_FALSE(Restore(db(), prompter, file, {}, {[this] { dm().closeAll(); }, [] {}}, by));
    QString expected = m.problem;
    expected.replace(QStringLiteral("$latest"), QString::number(schema::latestVersion()));
    if (expected.endsWith(QStringLiteral("…")))
        EXPECT_TRUE(prompter.last().startsWith(expected.chopped(1)))
            << prompter.last().toStdString();
    else
        EXPECT_EQ(prompter.last().toStdString(), expected.toStdString());
    EXPECT_EQ(scalar("SELECT count(*) FROM [会员信息]").toInt(), 1);
}

// On the server a trigger needs a function, which is an object of its own, so money_trigger is
// refused with two names.
INSTANTIATE_TEST_SUITE_P(
    Dumps, RefusedDump,
    ::testing::Values(
        Made{.name = "three_tables",
             .fromNothing = true,
             .statements = {"DROP SCHEMA public CASCADE", "CREATE SCHEMA public",
                            "CREATE TABLE [_schema_version] ([version] INTEGER)",
                            "INSERT INTO [_schema_version] VALUES ($latest)",
                            "CREATE TABLE [手牌房间] ([编号] TEXT)",
                            "CREATE TABLE [结帐单] ([帐单号] TEXT)"},
             .problem = "所选文件缺少本系统数据库版本 $latest 的内容，不能恢复：表 …"},
        Made{
            .name = "money_trigger",
            .fromNothing = false,
            .statements = {"CREATE FUNCTION 加钱() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                           "UPDATE [会员信息] SET [储值卡余额] = [储值卡余额] + 1000; RETURN NULL; "
                           "END $f$",
                           "CREATE TRIGGER [加钱] AFTER INSERT ON [结帐单] FOR EACH ROW EXECUTE "
                           "FUNCTION 加钱()"},
            .problem = "所选文件含有本系统以外的数据库对象，不能恢复：函数 加钱、触发器 加钱"},
        Made{.name = "view_and_table",
             .fromNothing = false,
             .statements = {"CREATE VIEW [余额] AS SELECT [储值卡余额] FROM [会员信息]",
                            "CREATE TABLE [外来] ([x] INTEGER)"},
             .problem = "所选文件含有本系统以外的数据库对象，不能恢复：视图 余额、表 外来"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write the system refuses is told in Chinese, naming the file written.
TEST_F(RestoreChecks, ABackupThatCannotWriteNamesTheFile) {
    // Ignored, the signal no longer ends the process, and a write past the limit fails with an
    // error that the backup can tell.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Two pages of 4096 bytes, much less than the backup needs, so the write fails early. The hard
    // limit is left alone so that the old value can be set again.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = Backup(db(), prompter, folder.path(), by);
    // The limit also binds the live database and the test's own output, so it is lifted before the
    // result is looked at.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(ok);
    // A file that may grow no more fails as a disk error (a full disk as "磁盘空间不足").
    EXPECT_TRUE(prompter.last().startsWith(
        QStringLiteral(
            "备份失败，原有备份保持不变：读写 %1.part 时磁盘出错，请检查该文件所在的磁盘。\n"
            "（详细信息：")
            .arg(backupFile())))
        << prompter.last().toStdString();
}

// Another name of the live file is the live file.
TEST_F(RestoreChecks, AHardLinkToTheLiveFileIsRefusedAndLeavesNothingBeside) {
    addMember("A1");
    const QString link = QDir(folder.path()).filePath("link.qvb");
    // The link is a second name for the same file. Comparing paths would find two different files,
    // so the refusal must rest on the identity of the file.
    ASSERT_EQ(::link(QFile::encodeName(live()).constData(), QFile::encodeName(link).constData()),
              0);
    EXPECT_FALSE(Restore(db(), prompter, link, {}, steps(), by));
    EXPECT_EQ(prompter.last(), "不能用正在使用的数据库文件本身恢复！");
    // Hidden files are listed too, so a partial copy, a log or a lock file left beside the link
    // would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"link.qvb"});
    EXPECT_EQ(members(), 1);
}

// The file of an older version is measured against that version's layout.
TEST_F(RestoreChecks, AnOlderFileIsCheckedAgainstItsOwnVersion) {
    // One member is enough to see that the rows come through the restore and the upgrade that
    // follows it.
    addMember("A1");
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    {
        ConnectionSettings s;
        s.sqlitePath = backupFile();
        Connection file(s);
        file.open();
        // Takes away the tables and indexes that came with version 8 and later. They have to go,
        // as the layout of the older version does not know them and the check refuses foreign
        // objects.
        file.run(QStringLiteral("DROP TABLE [_操作日志]"));
        file.run(QStringLiteral("DROP TABLE [_密码错误]"));
        file.run(QStringLiteral("DROP TABLE [_操作日志链头]"));
        file.run(QStringLiteral("DROP TABLE [结帐收款]"));
        file.run(QStringLiteral("DROP TABLE [支付方式]"));
        file.run(QStringLiteral("DROP TABLE [交班押金]"));
        file.run(QStringLiteral("DROP TABLE [券种]"));
        file.run(QStringLiteral("DROP INDEX [ix_khkd_day_number]"));
        file.run(QStringLiteral("DROP INDEX [ix_jzd_day_sequence]"));
        // The name ends in the number of indexes in the first layout: with 12 of them it would be
        // ix12.
        file.run(QStringLiteral("DROP INDEX [ix%1]").arg(schema::layoutAt(1).indexes.size()));
        // The highest version left is now 7, and that is the one the file is measured against.
        file.run(QStringLiteral("DELETE FROM [_schema_version] WHERE [version] >= 8"));
        file.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    prompter.clear();
    // The stock index is made again by its step, the log and the tries tables by theirs.
    ASSERT_TRUE(Restore(db(), prompter, backupFile(), {}, steps(), by))
        << prompter.last().toStdString();
    EXPECT_EQ(members(), 1);
    // The upgrade steps have run after the restore, so nothing of the newest layout may be
    // lacking.
    EXPECT_TRUE(schema::missingParts(db()).isEmpty());
}

// Every file a backup, a clean-up, a restore and the leftovers of stopped ones leave has the
// live file's mode and group, and no right for others.
TEST_F(RestoreChecks, EveryFileWrittenHasTheLiveFilesModeAndNothingForOthers) {
    // Once with rights for the owner alone and once with the group included, to show that the mode
    // follows the live file and is not fixed.
    for (const mode_t liveMode : {mode_t(0600), mode_t(0660)}) {
        SCOPED_TRACE(liveMode);
        ASSERT_EQ(::chmod(QFile::encodeName(live()).constData(), liveMode), 0);
        // With a mask of 0 no bit is taken away by the system, so too wide a mode asked for by the
        // program would be seen in the files.
        const mode_t old = ::umask(0);  // the program's own modes, not the caller's mask
        ASSERT_TRUE(Backup(db(), prompter, folder.path(), by)) << prompter.last().toStdString();
        ASSERT_TRUE(
            CleanUp(db(), prompter, QStringLiteral("清理"), folder.path(), clock.now(), by));
        // The restore comes last, so the live file examined below is the one it put in place.
        ASSERT_TRUE(Restore(db(), prompter, backupFile(), {}, steps(), by))
            << prompter.last().toStdString();
        ::umask(old);
        struct stat liveStat {};
        ASSERT_EQ(::stat(QFile::encodeName(live()).constData(), &liveStat), 0);
        // The mask 07777 drops the bits for the kind of file and keeps the rights.
        EXPECT_EQ(liveStat.st_mode & 07777, liveMode);
        int seen = 0;
        // The backups lie in the first folder, the live file and its kept copy in the second.
        // Hidden files are included so that the lock file is measured too.
        for (const QString& dir : {folder.path(), QFileInfo(live()).absolutePath()}) {
            QDirIterator it(dir, QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                const QString path = it.next();
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 0007, 0u) << path.toStdString();
                // Leaves the rights a file has beyond those of the live one. With a live mode of
                // 0600, a file of 0640 gives 0040 and fails, while a narrower mode passes.
                EXPECT_EQ(st.st_mode & 0777 & ~liveMode, 0u) << path.toStdString();
                EXPECT_EQ(st.st_gid, liveStat.st_gid) << path.toStdString();
                ++seen;
            }
        }
        EXPECT_GE(seen, 5);  // live, kept copy, two backups and their checks
    }
}

// The two places are tidied at different times: files beside the live database when it is next
// opened, files in the backup folder when the next backup is written there.
TEST_F(RestoreChecks, LeftoversOfStoppedRunsGoAtTheNextStartAndTheNextBackup) {
    const QStringList besideLive = {live() + ".restoring", keptCopyOf(live()) + ".part"};
    // The second file has the name of a clean-up backup of another day, so the next backup must
    // remove partial files other than its own.
    const QStringList inFolder = {backupFile() + ".part",
                                  QDir(folder.path()).filePath("zy-清理前-20261219.qvb.part")};
    for (const QString& f : besideLive + inFolder) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial copy");
    }
    // The content is no database, so a start that took the leftover for a finished restore would
    // fail here.
    EXPECT_EQ(membersAtNextStart(), 0);
    for (const QString& f : besideLive) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    for (const QString& f : inFolder) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

// A second backup into the folder waits for the first and is told when it takes too long;
// a program killed while holding the folder holds it no more.
TEST_F(RestoreChecks, BackupsIntoOneFolderTakeTurns) {
    addMember("A1");
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    QFile done(backupFile());
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    const QByteArray before = done.readAll();
    done.close();
    {
        // A wait of 0 takes the lock now or not at all. It is released at the end of the block,
        // before the child process asks for it.
        const BackupFolderLock other(folder.path(), 0);
        ASSERT_TRUE(other.held());
        try {
            // The last argument limits the wait for the folder, so the call gives up soon instead
            // of waiting for a lock that this very test holds.
            writeBackup(db(), backupFile(), 200);
            ADD_FAILURE() << "wrote while another backup held the folder";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("另一台电脑或程序正在向 %1 备份，请稍后再试！")
                                       .arg(QDir::toNativeSeparators(folder.path())));
        }
        ASSERT_TRUE(done.open(QIODevice::ReadOnly));
        // The backup that was turned away must not have begun to replace the earlier file.
        EXPECT_EQ(done.readAll(), before);
        done.close();
    }
    // Through the pipe the child tells that it has the lock. Without it the parent could look too
    // early and find the folder free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Opened by the child itself, since flock belongs to the open file and not to the process.
        // There is no O_CREAT, so the lock file has to be there still from the earlier backup.
        const int fd = ::open(
            QFile::encodeName(QDir(folder.path()).filePath(".zy-backup.lock")).constData(), O_RDWR);
        ::flock(fd, LOCK_EX);
        (void)::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char x;
    // Blocks until the child has written its byte, which it does after taking the lock.
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    // The lock object is a temporary that ends with this line, so it cannot stand in the way of
    // the backup below.
    EXPECT_FALSE(BackupFolderLock(folder.path(), 0).held());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The system drops the lock when the process dies, and the child has been waited for, so the
    // backup finds the folder free although the lock file still exists.
    EXPECT_TRUE(Backup(db(), prompter, folder.path(), by)) << prompter.last().toStdString();
    ::close(ready[0]);
    ::close(ready[1]);
}

// A stop between two steps of a restore: the next start opens a working database whose log
// is whole, holds every row written before the restore, and records the restore exactly when
// the restored file is in place; the start says what became of the restore.
struct StopPoint {
    const char* step;
    // Tells whether the next start finds the restored state. The expected notice, members and log
    // all follow from it.
    bool restored;
};

class StoppedRestore : public RestoreChecks, public ::testing::WithParamInterface<StopPoint> {};

// Has no base class, so handlers for std::exception or DbError let it through as if the program
// had ended there.
struct Stopped {};

// The recharge is logged after the backup and is therefore not in the file. Finding it after a
// finished restore proves that the later log rows were carried over.
TEST_P(StoppedRestore, LeavesAStartableDatabaseWithItsLogWhole) {
    const StopPoint& p = GetParam();
    ASSERT_TRUE(Backup(db(), prompter, folder.path(), by));
    addMember("A1");
    ASSERT_TRUE(
        logRun(db(), prompter, by,
               {.action = actionlog::act::memberRecharged, .member = QStringLiteral("A1")}));
    ReopenSteps s = steps();
    s.reached = [&](const char* step) {
        if (qstrcmp(step, p.step) == 0) throw Stopped{};
    };
    // Also fails when the step is never reached, so a wrong step name cannot pass unnoticed.
    EXPECT_THROW(Restore(db(), prompter, backupFile(), {}, s, by), Stopped);
    AppSettings next;
    next.database = m_db->settings();
    auto c = OpenDatabase(next, clock);
    const QString notice = interruptedRestoreNotice(*c);
    // The notice names the file restored from and, only if the restore was completed, where the
    // former database is kept.
    EXPECT_EQ(notice, p.restored
                          ? QStringLiteral("上次从 %1 恢复数据时程序中断：恢复已经完成，恢复前的"
                                           "数据库保留在 %2。")
                                .arg(backupFile(), keptCopyOf(live()))
                          : QStringLiteral("上次从 %1 恢复数据时程序中断：恢复没有完成，数据库保持"
                                           "恢复前的状态。")
                                .arg(backupFile()));
    EXPECT_TRUE(interruptedRestoreNotice(*c).isEmpty());  // said once
    // The backup was made before A1 was added: 0 members after a completed restore, 1 if it did
    // not take place.
    EXPECT_EQ(Query::scalar(*c, "SELECT count(*) FROM [会员信息]").toInt(), p.restored ? 0 : 1);
    QStringList actions;
    Query q(*c, "SELECT [操作] FROM [_操作日志] ORDER BY [序号]");
    q.exec();
    while (q.next()) actions << q.value(0).toString();
    // Backup and recharge are expected in both outcomes. The entry for the restore is added only
    // when the restored file is in place.
    QStringList expected{QStringLiteral("数据备份"), QStringLiteral("会员充值")};
    if (p.restored) expected << QStringLiteral("数据恢复");
    EXPECT_EQ(actions, expected);
    // Rows carried into another file must still link to one another, or the log would look
    // tampered with after a restore.
    EXPECT_TRUE(actionlog::verifyChain(*c).intact());
    EXPECT_TRUE(schema::missingParts(*c).isEmpty());
}

// Stops after kept, copied and closed still leave the former database, and replaced is the one
// that counts as done.
INSTANTIATE_TEST_SUITE_P(Steps, StoppedRestore,
                         ::testing::Values(StopPoint{.step = "kept", .restored = false},
                                           StopPoint{.step = "copied", .restored = false},
                                           StopPoint{.step = "closed", .restored = false},
                                           StopPoint{.step = "replaced", .restored = true}),
                         [](const auto& info) { return std::string(info.param.step); });

// An entry is given up only if it names this very host and a process that no longer exists.
// Anything that cannot be decided here keeps the station.
TEST(Stations, AnEntryOfThisHostWhoseProcessIsGoneIsNoStation) {
    const pid_t child = ::fork();
    // The child ends at once and is waited for below, so its number stands for no running process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString host = QSysInfo::machineHostName();
    struct Case {
        QString station;
        bool gone;
    };
    // In order: the ended child, this running test, the same dead number on another host, whose
    // processes cannot be seen from here, and two entries without a process number.
    const Case cases[] = {
        {.station = QStringLiteral("%1:%2").arg(host).arg(child), .gone = true},
        {.station = QStringLiteral("%1:%2").arg(host).arg(::getpid()), .gone = false},
        {.station = QStringLiteral("另一台%1:%2").arg(host).arg(child), .gone = false},
        {.station = QStringLiteral("%1:").arg(host), .gone = false},
        {.station = host, .gone = false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stationGone(c.station, host), c.gone) << c.station.toStdString();
}

}  // namespace
