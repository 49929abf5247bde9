#pragma once

#include "db/Dialect.h"

#include <QDate>
#include <QString>
#include <functional>

namespace lanxi {
class Connection;
class Query;

// The next settlement number of the day: "ZD" + "yyyymmdd" + a four-digit sequence that
// continues from the day's highest receipt (settlements and recharge receipts alike). Empty
// when the day's 9999 numbers are used up.
QString NextCheckoutNumber(Connection& db, const QDate& date);

// The message shown when the day's numbers are used up.
QString checkoutNumbersExhaustedMessage();

// The day's next settlement number worked out inside the statement that writes the receipt
// (INSERT ... SELECT ... FROM this), as NextCheckoutNumber works it out: the FROM item `nr`
// with the one column [帐单号], no row when the day's numbers are used up. Its parameters
// are bound by bindNextCheckoutNumber.
QString nextCheckoutNumberSource(Engine engine);
void bindNextCheckoutNumber(Query& q, const QDate& date);

// Claims a settlement number by writing the receipt with it: insert(number) runs in a
// savepoint; when another station took the number meanwhile (the number is unique) the
// next one is tried. Returns the number written, or empty when the day has no number left.
// Other database errors are thrown as they are.
QString ClaimCheckoutNumber(Connection& db, const QDate& date,
                            const std::function<void(const QString&)>& insert);

}  // namespace lanxi
