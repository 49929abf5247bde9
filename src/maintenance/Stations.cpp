/*
 * Keeps one row per running program in a shared table and reads that table to tell which other
 * programs are at work on the database. A program refreshes its row under its station key and
 * deletes it on leaving. A row whose time has gone stale stops counting, so a program that ended
 * without deleting its row is soon ignored. On PostgreSQL the list comes from the server's
 * sessions instead.
 */
#include "maintenance/Stations.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "maintenance/PgTools.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace lanxi::maintenance {

QString thisStation() {
    return QStringLiteral("%1:%2")
        .arg(QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid());
}

void noteStation(Connection& c, const QString& station, const QString& operatorName,
                 const QDateTime& now) {
    Transaction t(c);
    Query up(c, QStringLiteral("UPDATE [_工作站] SET [操作人员] = :czry, [最后时间] = :zhsj "
                               "WHERE [站点] = :zd"));
    up.bind(QStringLiteral("czry"), operatorName)
        .bind(QStringLiteral("zhsj"), now)
        .bind(QStringLiteral("zd"), station);
    // No row changed means this station has none yet, or has left and come back, so it is inserted
    // in the same transaction.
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

QStringList otherStations(Connection& c, const QString& station, const QDateTime& now) {
    if (c.engine() == Engine::PostgreSQL) return otherSessions(c);
    Query q(c, QStringLiteral("SELECT [站点], [操作人员] FROM [_工作站] WHERE [站点] <> :zd "
                              "AND [最后时间] >= :since ORDER BY [站点]"));
    // With now at 10:00:00, rows noted from 09:58:30 on still count.
    q.bind(QStringLiteral("zd"), station).bind(QStringLiteral("since"), now.addSecs(-90));
    q.exec();
    QStringList out;
    while (q.next()) {
        const QString who = q.text(QStringLiteral("操作人员"));
        out << (who.isEmpty()
                    ? q.text(QStringLiteral("站点"))
                    : QStringLiteral("%1（%2）").arg(q.text(QStringLiteral("站点")), who));
    }
    return out;
}

}  // namespace lanxi::maintenance
