#pragma once

#include <QDate>

namespace lanxi {
class Connection;

// Fills a database (schema and starter rows already there) with `days` days of a busy venue
// ending the day before `until`: about 400 settled bills a day with their tags, items,
// settlements, settled items, status rows and commissions, plus members and recharges.
// Deterministic for the same arguments.
void generateVenue(Connection& connection, int days, const QDate& until, int billsPerDay = 400);

}  // namespace lanxi
