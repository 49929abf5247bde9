#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

namespace lanxi::web {

// The figures of the owner's page, each read by the reports' and the board's own logic in
// one read transaction on the caller's connection. Amounts are yuan to the cent.

// The takings of today so far and of yesterday: what came in each payment way, what was
// received and consumed, and how many bills were settled, hung and voided.
QJsonObject todayFigures(Connection& db, const QDate& today);
// Tags and rooms by state (occupied, free, reserved, out of service) and the open bills with
// what they have run up so far.
QJsonObject placeFigures(Connection& db);
// The technicians on duty: busy ones with whom and until when, and the idle ones.
QJsonObject technicianFigures(Connection& db);
// What was received on each of the last 30 days (today the last), the month so far, and
// last month to the same day and in all.
QJsonObject dayFigures(Connection& db, const QDate& today);
// Today's ten items with the largest amounts.
QJsonObject itemFigures(Connection& db, const QDate& today);

}  // namespace lanxi::web
