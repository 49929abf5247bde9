/*
 * Dumps and restores a PostgreSQL database by running pg_dump and pg_restore as child processes,
 * and judges an archive by its contents. Each command goes through runTool, which finds the
 * program, blocks until it ends and turns a failure into DbError. dumpDatabase passes its new file
 * straight to checkDump; restoreDatabase checks nothing itself, so its caller has to ask checkDump
 * first. otherSessions stands apart and queries an open connection.
 */
#include "maintenance/PgTools.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Schema.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace lanxi::maintenance {

namespace {

// The search path wins over the fixed folders, which are tried newest first. It throws instead of
// returning an empty path, so runTool has a program to start.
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

// An empty host or user is left out, and libpq then falls back on its own defaults (its
// environment variables, the local socket, the system user).
QStringList connectionArgs(const ConnectionSettings& s) {
    QStringList a;
    if (!s.host.isEmpty()) a << QStringLiteral("--host=") + s.host;
    a << QStringLiteral("--port=%1").arg(s.port);
    if (!s.user.isEmpty()) a << QStringLiteral("--username=") + s.user;
    // The tool fails instead of asking for a password. runTool waits without a limit, so a prompt
    // nobody can answer would hang the program.
    a << QStringLiteral("--no-password");
    return a;
}

// Runs the tool and returns what it wrote on its standard output.
QByteArray runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(findTool(tool), args);
    // Ten seconds apply to the start alone. The run below has no limit, since a large database may
    // take long.
    if (!p.waitForStarted(10000)) throw DbError(QStringLiteral("无法启动 %1").arg(tool));
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        throw DbError(QStringLiteral("%1 失败：%2").arg(tool, err));
    }
    return p.readAllStandardOutput();
}

// The names of a short list, the first few of a long one.
QString listed(const QStringList& names) {
    // Ten names give the first eight followed by the total, 10.
    constexpr int shown = 8;
    if (names.size() <= shown) return names.join(QStringLiteral("、"));
    return QStringLiteral("%1 等 %2 项")
        .arg(names.mid(0, shown).join(QStringLiteral("、")))
        .arg(names.size());
}

// The archive's table of contents against the layout of version.
QString listProblem(const QString& list, int version) {
    const schema::Layout& layout = schema::layoutAt(version);
    const QStringList feed = schema::changeFeedObjects();
    // An entry reads "215; 1259 16402 TABLE public 结帐单 owner": the captures are type, schema, name
    // and owner. The name may hold spaces, so it takes all that lies between schema and owner.
    // Header lines and other entry types do not match and are passed over.
    static const QRegularExpression entry(QStringLiteral(
        "^\\d+; \\d+ \\d+ (MATERIALIZED VIEW|EVENT TRIGGER|TRIGGER|VIEW|RULE|FUNCTION|PROCEDURE|"
        "AGGREGATE|POLICY|TABLE|INDEX) (\\S+) (.*) (\\S+)$"));
    QStringList foreign;
    QStringList tables;
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        // Such a line would match as a TABLE in a schema "DATA" with the name "public 结帐单", and
        // the program's own table would be reported as foreign.
        if (line.contains(QStringLiteral(" TABLE DATA "))) continue;
        const QRegularExpressionMatch m = entry.match(line.trimmed());
        if (!m.hasMatch()) continue;
        const QString type = m.captured(1);
        QString name = m.captured(3);
        // An event trigger belongs to no table, so its name already stands alone and is not cut.
        if (type == QLatin1String("TRIGGER") || type == QLatin1String("RULE") ||
            type == QLatin1String("POLICY"))
            name = name.section(QLatin1Char(' '), -1);  // "<table> <name>"
        // The list gives the argument types too: "f(integer, text)" becomes "f", the form in which
        // the feed's names are compared.
        if (type == QLatin1String("FUNCTION") || type == QLatin1String("PROCEDURE") ||
            type == QLatin1String("AGGREGATE"))
            name = name.section(QLatin1Char('('), 0, 0);
        // The layout's own indexes and the change feed's triggers and functions belong here.
        const bool ours =
            (type == QLatin1String("INDEX") && layout.indexes.contains(name)) ||
            ((type == QLatin1String("TRIGGER") || type == QLatin1String("FUNCTION")) &&
             feed.contains(name));
        if (type == QLatin1String("TABLE") && layout.tables.contains(name)) {
            tables << name;
        } else if (!ours) {
            static const QHash<QString, QString> kinds = {
                {QStringLiteral("TABLE"), QStringLiteral("表")},
                {QStringLiteral("INDEX"), QStringLiteral("索引")},
                {QStringLiteral("TRIGGER"), QStringLiteral("触发器")},
                {QStringLiteral("EVENT TRIGGER"), QStringLiteral("触发器")},
                {QStringLiteral("VIEW"), QStringLiteral("视图")},
                {QStringLiteral("MATERIALIZED VIEW"), QStringLiteral("视图")},
                {QStringLiteral("RULE"), QStringLiteral("规则")},
                {QStringLiteral("POLICY"), QStringLiteral("规则")},
            };
            // Functions, procedures and aggregates have no entry in kinds and take the default
            // word.
            foreign << QStringLiteral("%1 %2").arg(kinds.value(type, QStringLiteral("函数")), name);
        }
    }
    if (!foreign.isEmpty())
        return QStringLiteral("所选文件含有本系统以外的数据库对象，不能恢复：%1")
            .arg(listed(foreign));
    // Only tables are required: an index of the layout that the archive lacks is not reported.
    QStringList missing;
    for (auto it = layout.tables.cbegin(); it != layout.tables.cend(); ++it)
        if (!tables.contains(it.key())) missing << QStringLiteral("表 %1").arg(it.key());
    if (!missing.isEmpty())
        return QStringLiteral("所选文件缺少本系统数据库版本 %1 的内容，不能恢复：%2")
            .arg(version)
            .arg(listed(missing));
    return {};
}

}  // namespace

// The custom format is one that pg_restore can list, which checkDump needs. On a throw nothing
// here removes what was already written to file.
void dumpDatabase(const ConnectionSettings& s, const QString& file) {
    runTool(QStringLiteral("pg_dump"), connectionArgs(s)
                                           << QStringLiteral("--format=custom")
                                           << QStringLiteral("--file=") + file
                                           << QStringLiteral("--dbname=") + s.database);
    checkDump(file);
}

// All runs in one transaction, so a failure leaves the database as it was. --clean drops the old
// objects first, and --if-exists keeps an object that is not there yet from ending the run as an
// error. --no-owner gives the objects to the connecting user, as the archive's owner may not exist
// on this server.
void restoreDatabase(const ConnectionSettings& s, const QString& file) {
    runTool(QStringLiteral("pg_restore"),
            connectionArgs(s) << QStringLiteral("--clean") << QStringLiteral("--if-exists")
                              << QStringLiteral("--no-owner")
                              << QStringLiteral("--single-transaction")
                              << QStringLiteral("--exit-on-error")
                              << QStringLiteral("--dbname=") + s.database << file);
}

int checkDump(const QString& file, QString* layoutProblem) {
    const QString list =
        QString::fromUtf8(runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}));
    for (const char* table : {"_schema_version", "手牌房间", "结帐单"}) {
        // The space after the name keeps a longer table name that begins the same way from passing
        // for this one.
        if (!list.contains(QStringLiteral(" TABLE DATA public %1 ").arg(QString::fromUtf8(table))))
            throw DbError(QStringLiteral("备份中没有本系统的数据表"));
    }
    // The version rows, as the archive's COPY block of that table.
    const QString rows = QString::fromUtf8(
        runTool(QStringLiteral("pg_restore"),
                {QStringLiteral("--data-only"), QStringLiteral("--table=_schema_version"),
                 QStringLiteral("--file=-"), file}));
    // The block runs from the COPY line to a line holding only "\."; its columns are separated by
    // tabs and the version is the first. The highest is taken, so row order does not matter: rows
    // 1, 12 and 3 give 12, and no rows give 0.
    int version = 0;
    bool inCopy = false;
    for (const QString& line : rows.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("COPY "))) {
            inCopy = true;
        } else if (inCopy && line == QStringLiteral("\\.")) {
            inCopy = false;
        } else if (inCopy) {
            version = std::max(version, line.section(QLatin1Char('\t'), 0, 0).toInt());
        }
    }
    if (layoutProblem) *layoutProblem = listProblem(list, version);
    return version;
}

// Sessions are not merged: two from one machine and program give two equal entries. A null in
// either column would make the whole text null, hence the coalesce; a null client_addr means a
// local socket. The trim drops the space left by an empty application name.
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
