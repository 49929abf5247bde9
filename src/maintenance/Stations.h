#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QStringList>

namespace lanxi::maintenance {

// The stations working on one database. Each running program notes itself every 30 seconds;
// a restore is refused while another one was seen lately. On PostgreSQL the server's own
// session list says the same.
QString thisStation();  // host name and process id
void noteStation(Connection& connection, const QString& station, const QString& operatorName,
                 const QDateTime& now);
void leaveStation(Connection& connection, const QString& station);
// Whether station ("host:pid") is a program of host whose process no longer exists.
bool stationGone(const QString& station, const QString& host);
// The other stations seen within the last 90 seconds (or connected to the server); an entry of
// this host whose process no longer exists is not one.
QStringList otherStations(Connection& connection, const QString& station, const QDateTime& now);

}  // namespace lanxi::maintenance
