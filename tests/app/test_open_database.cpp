/*
 * Checks how the database is opened at program start and how the log's key file is kept.
 * OpenDatabase runs on temporary folders for a first and a second start, for a lost or damaged
 * file and for a missing password, and on a server database without its version table. Refusals
 * arrive as DbError. The engine under test decides what runs: the server test needs PostgreSQL,
 * the others skip unless it is SQLite.
 */
#include "Rights.h"
#include "TestDb.h"

#include "app/LogKey.h"
#include "app/OpenDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace lanxi;
using namespace lanxi::test;

namespace {
// No test writes x.INI, so the database path follows from the folder: data/zy.qvd below it. The
// password is set because creating a database without one is refused.
AppSettings sqliteIn(const QString& dir) {
    AppSettings s = AppSettings::read(QDir(dir).filePath(QStringLiteral("x.INI")), dir);
    s.initialPassword = QStringLiteral("init");
    return s;
}
}  // namespace

TEST(OpenDatabase, FirstStartCreatesTheFileBelowAFolderWithSpacesAndChinese) {
    if (testEngine() != Engine::SQLite)
        GTEST_SKIP() << "file creation is for the embedded database";
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("岚汐 程序"));
    // Only the program folder is made here; the data folder below it has to come from the code
    // under test.
    QDir().mkpath(dir);
    ManualClock clock;
    auto c = OpenDatabase(sqliteIn(dir), clock);
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QStringLiteral("data/zy.qvd"))));
    EXPECT_EQ(listedRights(*c), starterRightNames());
    // Lets go of the first connection before the file is opened again. One operator afterwards
    // shows that the second start did not add the starter rows twice.
    c.reset();
    auto again = OpenDatabase(sqliteIn(dir), clock);  // second start opens the same file
    EXPECT_EQ(Query::scalar(*again, QStringLiteral("SELECT count(*) FROM [操作人员]")).toInt(), 1);
}

TEST(OpenDatabase, AMissingFileWithTracesIsNotReplacedByAnEmptyOne) {
    if (testEngine() != Engine::SQLite)
        GTEST_SKIP() << "file handling is for the embedded database";
    ManualClock clock;
    // Each trace gets a fresh folder, so a write-ahead log, a backup or a file set aside must each
    // be enough to show that a database was there.
    for (const QString& trace : {QStringLiteral("data/zy.qvd-wal"), QStringLiteral("backup/zy.qvb"),
                                 QStringLiteral("data/zy.qvd.before-restore")}) {
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath(QStringLiteral("data")));
        QDir().mkpath(tmp.filePath(QStringLiteral("backup")));
        QFile f(tmp.filePath(trace));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // EXPECT_THROW could not look at the message, which has to name the trace found.
        try {
            OpenDatabase(sqliteIn(tmp.path()), clock);
            ADD_FAILURE() << "opened without the file, beside " << trace.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(tmp.filePath(trace)).fileName()))
                << e.message().toStdString();
        }
        // An empty database left behind would be taken for the real one at the next start.
        EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("data/zy.qvd"))));
    }
}

TEST(OpenDatabase, DamagedFileOrMissingPasswordIsRefused) {
    if (testEngine() != Engine::SQLite)
        GTEST_SKIP() << "file handling is for the embedded database";
    QTemporaryDir tmp;
    ManualClock clock;
    AppSettings s = sqliteIn(tmp.path());
    QDir().mkpath(tmp.filePath(QStringLiteral("data")));
    QFile f(s.database.sqlitePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes lack the header of an SQLite file. SQLite reads the header at first access, not
    // when the file is opened, so the refusal depends on OpenDatabase really reading from it.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(OpenDatabase(s, clock), DbError);

    QTemporaryDir tmp2;
    AppSettings noPass = sqliteIn(tmp2.path());
    noPass.initialPassword.clear();
    EXPECT_THROW(OpenDatabase(noPass, clock), DbError);
    // The password is checked before anything is written, so a refused start leaves no half-made
    // file.
    EXPECT_FALSE(QFile::exists(noPass.database.sqlitePath));
    EXPECT_THROW(CreateDatabaseFile(tmp2.filePath(QStringLiteral("a.qvd")), QString(), clock),
                 DbError);
}

TEST(OpenDatabase, EmptyServerDatabaseGetsItsSchema) {
    if (testEngine() != Engine::PostgreSQL) GTEST_SKIP() << "server databases only";
    TestDatabase empty(false);
    empty.connection().run(QStringLiteral("DROP TABLE [_schema_version]"));
    AppSettings s;
    s.database = empty.settings();
    s.initialPassword = QStringLiteral("init");
    // tables exist but no version: creation is idempotent and adds the starter rows
    ManualClock clock;
    auto c = OpenDatabase(s, clock);
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT count(*) FROM [操作人员]")).toInt(), 1);
}

TEST(OpenDatabase, ReconnectAfterTheFileWasReplaced) {
    if (testEngine() != Engine::SQLite)
        GTEST_SKIP() << "file replacement is for the embedded database";
    QTemporaryDir tmp;
    ManualClock clock;
    const QString path = tmp.filePath(QStringLiteral("zy.qvd"));
    const QString other = tmp.filePath(QStringLiteral("other.qvd"));
    CreateDatabaseFile(path, QStringLiteral("a"), clock);
    CreateDatabaseFile(other, QStringLiteral("b"), clock);
    {
        // The inner scope ends this connection before the copy. When the last connection closes,
        // SQLite moves a write-ahead log into the main file, and only that file is copied.
        ConnectionSettings cs;
        cs.sqlitePath = other;
        Connection c(cs);
        c.open();
        Query(c, QStringLiteral("UPDATE [用户信息] SET [用户名称]='恢复的店'")).exec();
    }
    ConnectionSettings cs;
    cs.sqlitePath = path;
    Connection c(cs);
    c.open();
    c.close();  // a restore closes, replaces the file, and connects again
    ASSERT_TRUE(QFile::remove(path));
    // These side files belong to the removed database and must not meet the new one. They may
    // already be gone after the close, so the result is not checked.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::copy(other, path));
    // The same Connection object is opened again and must read the venue name from the replaced
    // file.
    c.open();
    EXPECT_EQ(Query::scalar(c, QStringLiteral("SELECT [用户名称] FROM [用户信息]")).toString(),
              QStringLiteral("恢复的店"));
}

TEST(LogKey, IsMadeOnceForItsOwnerAloneAndReadAgain) {
    if (testEngine() != Engine::SQLite) GTEST_SKIP() << "a file of this station";
    QTemporaryDir tmp;
    const QString file = logKeyFileFor(tmp.filePath(QStringLiteral("lanxi.INI")));
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(tmp.path()).absoluteFilePath());
    const QByteArray key = loadOrCreateLogKey(file);
    EXPECT_EQ(key.size(), 32);
    // Masks out the read bits of group and others; an empty set means that neither may read the
    // key.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(loadOrCreateLogKey(file), key);
    // Opens the file to other readers on purpose: the next load must return the same key and also
    // take those rights away again.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(loadOrCreateLogKey(file), key);
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a key");
    damaged.close();
    // A file that holds no key is refused and not quietly replaced by a new key.
    EXPECT_THROW(loadOrCreateLogKey(file), DbError);
}
