/*
 * Keeps one row per running program in a table, so that each can tell who else works on the
 * database. noteStation refreshes the caller's row, leaveStation deletes it, and otherStations
 * lists the rows still fresh enough to count. All of them share the key made by thisStation, and
 * stationGone takes that key apart again to drop rows left behind by a program that ended without
 * leaving.
 */
#include "maintenance/Stations.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "maintenance/PgTools.h"

#include <signal.h>
#include <QCoreApplication>
#include <QSysInfo>
#include <cerrno>

namespace lanxi::maintenance {

QString thisStation() {
    return QStringLiteral("%1:%2")
        .arg(QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid());
}

// Updates first and inserts only when no row was touched; the transaction makes the two steps one,
// and nothing is kept unless commit() is reached.
void noteStation(Connection& c, const QString& station, const QString& operatorName,
                 const QDateTime& now) {
    Transaction t(c);
    Query up(c, QStringLiteral("UPDATE [_工作站] SET [操作人员] = :czry, [最后时间] = :zhsj "
                               "WHERE [站点] = :zd"));
    up.bind(QStringLiteral("czry"), operatorName)
        .bind(QStringLiteral("zhsj"), now)
        .bind(QStringLiteral("zd"), station);
    if (up.exec() == 0) {
        Query in(c, QStringLiteral("INSERT INTO [_工作站] ([站点], [操作人员], [最后时间]) "
                                   "VALUES (:zd, :czry, :zhsj)"));
        in.bind(QStringLiteral("zd"), station)
            .bind(QStringLiteral("czry"), operatorName)
            .bind(QStringLiteral("zhsj"), now);
        in.exec();
    }
    t.commit();
}

void leaveStation(Connection& c, const QString& station) {
    Query q(c, QStringLiteral("DELETE FROM [_工作站] WHERE [站点] = :zd"));
    q.bind(QStringLiteral("zd"), station);
    q.exec();
}

bool stationGone(const QString& station, const QString& host) {
    // Splits at the last colon: "pc1:4321" gives host "pc1" and process 4321. A missing colon (-1)
    // or an empty host (0) counts as not gone, so a key that cannot be read still blocks.
    const qsizetype colon = station.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || station.left(colon) != host) return false;
    bool number = false;
    const qint64 pid = station.mid(colon + 1).toLongLong(&number);
    // Zero and negative numbers would address process groups in kill(), not one process.
    if (!number || pid <= 0) return false;
    // Signal 0 sends nothing and only tests for existence. Only ESRCH proves the process is gone;
    // EPERM means that it lives under another user.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

QStringList otherStations(Connection& c, const QString& station, const QDateTime& now) {
    if (c.engine() == Engine::PostgreSQL) return otherSessions(c);
    Query q(c, QStringLiteral("SELECT [站点], [操作人员] FROM [_工作站] WHERE [站点] <> :zd "
                              "AND [最后时间] >= :since ORDER BY [站点]"));
    // The limit is inclusive: at 10:05:00 a row noted at 10:03:30 still counts.
    q.bind(QStringLiteral("zd"), station).bind(QStringLiteral("since"), now.addSecs(-90));
    q.exec();
    QStringList out;
    const QString host = QSysInfo::machineHostName();
    while (q.next()) {
        if (stationGone(q.text(QStringLiteral("站点")), host)) continue;
        const QString who = q.text(QStringLiteral("操作人员"));
        out << (who.isEmpty()
                    ? q.text(QStringLiteral("站点"))
                    : QStringLiteral("%1（%2）").arg(q.text(QStringLiteral("站点")), who));
    }
    return out;
}

}  // namespace lanxi::maintenance
