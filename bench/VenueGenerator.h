#pragma once

#include <QDate>

namespace lanxi {
class Connection;

// Fills a database (schema and starter rows already there) with `days` days of a busy venue
// ending the day before `until`: about `billsPerDay` bills on an ordinary day (fewer on
// weekdays, more on Fridays, weekends and public holidays), each on a hand tag free at the
// guest's arrival (the generator adds tags 126–270, so a busy evening fits) and some with a
// private room charged by the hour; their items (now and then one sent back or given),
// settlements, status rows and commissions; every settlement state (paid, hung and settled
// days later, still hung, free, voided) and payment way (cash, card, voucher, credit card,
// combined, part signed off); daily recharges with their receipts, card transfers, points
// exchanges, room reservations, both shift handovers, weekly deliveries and returns of the
// stocked goods, and each member's total and points. Deterministic for the same arguments.
void generateVenue(Connection& connection, int days, const QDate& until, int billsPerDay = 400);

}  // namespace lanxi
