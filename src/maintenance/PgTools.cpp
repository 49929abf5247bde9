#include "maintenance/PgTools.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QProcess>
#include <QStandardPaths>

namespace lanxi::maintenance {

namespace {

QString findTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        // Debian keeps the versioned tools here when no wrapper is installed.
        const QStringList dirs = {QStringLiteral("/usr/lib/postgresql/17/bin"),
                                  QStringLiteral("/usr/lib/postgresql/16/bin"),
                                  QStringLiteral("/usr/lib/postgresql/15/bin")};
        path = QStandardPaths::findExecutable(name, dirs);
    }
    if (path.isEmpty())
        throw DbError(
            QStringLiteral("找不到 PostgreSQL 工具 %1，请先安装 postgresql-client。").arg(name));
    return path;
}

QStringList connectionArgs(const ConnectionSettings& s) {
    QStringList a;
    if (!s.host.isEmpty()) a << QStringLiteral("--host=") + s.host;
    a << QStringLiteral("--port=%1").arg(s.port);
    if (!s.user.isEmpty()) a << QStringLiteral("--username=") + s.user;
    a << QStringLiteral("--no-password");
    return a;
}

void runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(findTool(tool), args);
    if (!p.waitForStarted(10000)) throw DbError(QStringLiteral("无法启动 %1").arg(tool));
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString out = QString::fromLocal8Bit(p.readAll()).trimmed();
        throw DbError(QStringLiteral("%1 失败：%2").arg(tool, out));
    }
}

}  // namespace

void dumpDatabase(const ConnectionSettings& s, const QString& file) {
    runTool(QStringLiteral("pg_dump"), connectionArgs(s)
                                           << QStringLiteral("--format=custom")
                                           << QStringLiteral("--file=") + file
                                           << QStringLiteral("--dbname=") + s.database);
    checkDump(file);
}

void restoreDatabase(const ConnectionSettings& s, const QString& file) {
    runTool(QStringLiteral("pg_restore"),
            connectionArgs(s) << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                              << QStringLiteral("--no-owner")
                              << QStringLiteral("--single-transaction")
                              << QStringLiteral("--exit-on-error")
                              << QStringLiteral("--dbname=") + s.database << file);
}

void checkDump(const QString& file) {
    runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
}

QStringList otherSessions(Connection& connection) {
    Query q(connection,
            QStringLiteral("SELECT coalesce(client_addr::text, 'local') || ' ' || "
                           "coalesce(application_name, '') FROM pg_stat_activity "
                           "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    q.exec();
    QStringList out;
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
}

}  // namespace lanxi::maintenance
