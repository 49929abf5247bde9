/*
 * Opens the configured database, creating its contents first when there are none. OpenDatabase
 * treats a missing SQLite file as new only if nothing beside it shows that it existed, then
 * connects and either creates or upgrades the schema by its stored version. Failures leave as
 * exceptions, so a caller that gets a connection has passed all these steps.
 */
#include "app/OpenDatabase.h"

#include "auth/Password.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lanxi {

namespace {

QString requirePassword(const QString& initialPassword) {
    if (initialPassword.isEmpty())
        throw DbError(QStringLiteral(
            "未设置超级用户的初始密码（设置文件 [setup] InitialPassword），无法建立新数据库！"));
    return StorePassword(initialPassword);
}

void createEmptyFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // NewOnly makes the open fail if the file has appeared since the caller's check, so existing
    // data is not truncated.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(QStringLiteral("无法建立数据库文件：%1（%2）").arg(path, f.errorString()));
    f.close();
    // Asks for owner-only access while the file is still empty, before the schema and starter rows
    // go in.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// What beside a missing database file says that it existed: its write-ahead log, the copy
// a restore kept, or a backup in the program's backup folder.
QString traceOfMissingFile(const QString& path) {
    const QFileInfo fi(path);
    // For /srv/data/a.db the last candidate is /srv/data/../backup/zy.qvb, reported as
    // /srv/backup/zy.qvb.
    const QStringList traces = {path + QStringLiteral("-wal"),
                                path + QStringLiteral(".before-restore"),
                                fi.dir().filePath(QStringLiteral("../backup/zy.qvb"))};
    for (const QString& t : traces)
        if (QFileInfo::exists(t)) return QDir::cleanPath(t);
    return {};
}

}  // namespace

void CreateDatabaseFile(const QString& path, const QString& initialPassword, const Clock& clock) {
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("数据库文件已存在：%1").arg(path));
    // Comes before the file is made, so a missing password leaves no empty file behind.
    const QString stored = requirePassword(initialPassword);
    createEmptyFile(path);
    ConnectionSettings cs;
    cs.engine = Engine::SQLite;
    cs.sqlitePath = path;
    try {
        Connection c(cs);
        c.open();
        schema::createDatabase(c, stored, clock.today());
    } catch (...) {
        // The connection lives inside the try block, so it is already destroyed here; removing the
        // half-built file lets the next start create it afresh.
        QFile::remove(path);
        throw;
    }
}

std::unique_ptr<Connection> OpenDatabase(const AppSettings& settings, const Clock& clock) {
    const QString file = settings.database.sqlitePath;
    if (settings.database.engine == Engine::SQLite && !QFileInfo::exists(file)) {
        // A file that was there and is gone is never silently replaced by an empty one.
        const QString trace = traceOfMissingFile(file);
        if (!trace.isEmpty())
            throw DbError(
                QStringLiteral(
                    "数据库文件 %1 不见了，但找到了 %2。为免丢失数据，程序没有建立新的空数据库："
                    "请找回该文件，或把备份复制为该文件后再启动。")
                    .arg(file, trace));
        CreateDatabaseFile(file, settings.initialPassword, clock);
    }
    auto c = std::make_unique<Connection>(settings.database);
    c->open();
    // Version 0 stands for a database without a schema, the case of an empty server database; the
    // password is demanded only on this branch.
    if (schema::storedVersion(*c) == 0)
        schema::createDatabase(*c, requirePassword(settings.initialPassword), clock.today());
    else
        schema::upgrade(*c);
    return c;
}

}  // namespace lanxi
