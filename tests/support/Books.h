#pragma once

#include <QStringList>

namespace lanxi {
class Connection;

namespace test {

// What the checkout never writes into the receipts (结帐单 with their 结帐状态 rows), one line
// per kind of fault found, with the number of receipts: a hung bill without a member, a hung,
// free or voided bill holding money, a cashier who is not an operator, a receipt without its
// state row, stored value paid from a card that holds none.
QStringList receiptFaults(Connection& db);

}  // namespace test
}  // namespace lanxi
