/*
 * Checks how AppSettings locates, reads and partly rewrites its INI file, and how passwords are
 * stored and compared. Files are read and written in a temporary directory, so each test starts
 * from known contents.
 */
#include "app/AppSettings.h"
#include "db/Password.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace lanxi;

TEST(AppSettings, FileNextToTheProgramAndDefaults) {
    EXPECT_EQ(AppSettings::settingsFileFor(QStringLiteral("/opt/岚汐 足浴/lanxi")),
              QStringLiteral("/opt/岚汐 足浴/lanxi.INI"));
    QTemporaryDir dir;
    // The file does not exist, so read falls back to SQLite, with the database path built from the
    // directory given as second argument.
    const AppSettings s =
        AppSettings::read(dir.filePath(QStringLiteral("missing.INI")), dir.path());
    EXPECT_EQ(s.inputMethod, QString());
    EXPECT_EQ(s.database.engine, Engine::SQLite);
    EXPECT_EQ(s.database.sqlitePath, dir.filePath(QStringLiteral("data/zy.qvd")));
    EXPECT_TRUE(s.initialPassword.isEmpty());
}

TEST(AppSettings, ReadsEngineAndWritesInputMethod) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("lanxi.INI"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[database]\nEngine=postgresql\nHost=db1\nPort=5433\nName=venue\nUser=desk\n"
        "[setup]\nInitialPassword=abc\n");
    // The text must have left QFile's buffer before the file is opened again by its path.
    f.close();
    // The blanks around the name are trimmed, and the sections already in the file survive the
    // write.
    AppSettings::writeInputMethod(ini, QStringLiteral("  fcitx5-pinyin "));
    const AppSettings s = AppSettings::read(ini, dir.path());
    EXPECT_EQ(s.inputMethod, QStringLiteral("fcitx5-pinyin"));
    EXPECT_EQ(s.database.engine, Engine::PostgreSQL);
    EXPECT_EQ(s.database.host, QStringLiteral("db1"));
    EXPECT_EQ(s.database.port, 5433);
    EXPECT_EQ(s.database.database, QStringLiteral("venue"));
    EXPECT_EQ(s.database.user, QStringLiteral("desk"));
    EXPECT_EQ(s.initialPassword, QStringLiteral("abc"));
}

TEST(Password, HashedPlainAndExact) {
    const QString stored = StorePassword(QStringLiteral("秘密 1"));
    EXPECT_TRUE(isHashedPassword(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("秘密")));
    EXPECT_TRUE(VerifyPassword(stored, QStringLiteral("秘密 1")));
    EXPECT_FALSE(VerifyPassword(stored, QStringLiteral("秘密 1 ")));
    EXPECT_NE(StorePassword(QStringLiteral("x")), StorePassword(QStringLiteral("x")));  // salted
    // A stored value that is not hashed is compared as it stands, and there too a trailing blank
    // makes the password wrong.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("8888"), QStringLiteral("8888")));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("8888"), QStringLiteral("8888 ")));
    EXPECT_FALSE(isHashedPassword(QStringLiteral("8888")));
}
