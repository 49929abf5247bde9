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
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(QStringLiteral("无法建立数据库文件：%1（%2）").arg(path, f.errorString()));
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

void CreateDatabaseFile(const QString& path, const QString& initialPassword, const Clock& clock) {
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("数据库文件已存在：%1").arg(path));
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
        QFile::remove(path);
        throw;
    }
}

std::unique_ptr<Connection> OpenDatabase(const AppSettings& settings, const Clock& clock) {
    if (settings.database.engine == Engine::SQLite &&
        !QFileInfo::exists(settings.database.sqlitePath))
        CreateDatabaseFile(settings.database.sqlitePath, settings.initialPassword, clock);
    auto c = std::make_unique<Connection>(settings.database);
    c->open();
    if (schema::storedVersion(*c) == 0)
        schema::createDatabase(*c, requirePassword(settings.initialPassword), clock.today());
    else
        schema::upgrade(*c);
    return c;
}

}  // namespace lanxi
