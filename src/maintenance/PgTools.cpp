/*
 * Runs PostgreSQL's command-line tools as child processes and turns their failures into DbError.
 * Dump, restore and archive check all go through runTool, which finds the program, waits for it
 * and returns its output. dumpDatabase finishes by reading its own archive back through checkDump,
 * so a dump that cannot be listed counts as failed. otherSessions is separate and asks the server
 * through the open connection.
 */
#include "maintenance/PgTools.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace lanxi::maintenance {

namespace {

// The search path wins; after it the directories are tried in the order listed, so the newest
// installed version is taken.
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

// An empty host or user is left out so that libpq applies its own default. With --no-password a
// missing password makes the tool fail instead of waiting at a prompt. The database is not
// included: callers add it themselves.
QStringList connectionArgs(const ConnectionSettings& s) {
    QStringList a;
    if (!s.host.isEmpty()) a << QStringLiteral("--host=") + s.host;
    a << QStringLiteral("--port=%1").arg(s.port);
    if (!s.user.isEmpty()) a << QStringLiteral("--username=") + s.user;
    a << QStringLiteral("--no-password");
    return a;
}

// Runs the tool and returns what it wrote on its standard output.
QByteArray runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(findTool(tool), args);
    // Starting may take ten seconds, but the run itself has no limit, as a large database can take
    // long. The calling thread is blocked throughout.
    if (!p.waitForStarted(10000)) throw DbError(QStringLiteral("无法启动 %1").arg(tool));
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw DbError(QStringLiteral("%1 失败：%2").arg(tool, err));
    }
    return p.readAllStandardOutput();
}

}  // namespace

void dumpDatabase(const ConnectionSettings& s, const QString& file) {
    runTool(QStringLiteral("pg_dump"), connectionArgs(s)
                                           << QStringLiteral("--format=custom")
                                           << QStringLiteral("--file=") + file
                                           << QStringLiteral("--dbname=") + s.database);
    checkDump(file);
}

// With a single transaction and a stop at the first error, a failed restore leaves the database as
// it was, although --clean drops the existing objects first. --no-owner gives the restored objects
// to the connecting user.
void restoreDatabase(const ConnectionSettings& s, const QString& file) {
    runTool(QStringLiteral("pg_restore"),
            connectionArgs(s) << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                              << QStringLiteral("--no-owner")
                              << QStringLiteral("--single-transaction")
                              << QStringLiteral("--exit-on-error")
                              << QStringLiteral("--dbname=") + s.database << file);
}

int checkDump(const QString& file) {
    const QString list =
        QString::fromUtf8(runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}));
    for (const char* table : {"_schema_version", "手牌房间", "结帐单"}) {
        // The spaces around the name make it match whole, so a table whose name merely begins with
        // 结帐单 does not count. An archive of the schema alone fails too, having no TABLE DATA
        // entries.
        if (!list.contains(QStringLiteral(" TABLE DATA public %1 ").arg(QString::fromUtf8(table))))
            throw DbError(QStringLiteral("备份中没有本系统的数据表"));
    }
    // The version rows, as the archive's COPY block of that table.
    const QString rows = QString::fromUtf8(runTool(
        QStringLiteral("pg_restore"), {QStringLiteral("--data-only"),
                                       QStringLiteral("--table=_schema_version"),
                                       QStringLiteral("--file=-"), file}));
    // Stays 0 when the table has no rows.
    int version = 0;
    bool inCopy = false;
    for (const QString& line : rows.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("COPY "))) {
            inCopy = true;
        } else if (inCopy && line == QStringLiteral("\\.")) {
            inCopy = false;
        } else if (inCopy) {
            // The version is the first tab-separated field, and the highest one counts: rows
            // starting with 1, 2 and 3 give 3. Text outside the COPY block is skipped.
            version = std::max(version, line.section(QLatin1Char('\t'), 0, 0).toInt());
        }
    }
    return version;
}

// Leaves out this connection's own backend. A session over a Unix socket has no client address and
// shows as "local".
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
