#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace lanxi::test {

// Rows written directly, to arrange a test without going through the front desk's logic.

// A bill head on a tag (or room), the tag then occupied.
struct OpenTag {
    QString bill;
    QString tag;
    QDateTime opened;
    double deposit = 0;
    QDate day;  // the opening day written; null writes opened's
};
void openTag(Connection& db, const OpenTag& t);

// A consumption row on an open tag; returns its number.
struct BookedItem {
    QString bill;
    QString tag;
    QString item;
    double price = 0;
    double quantity = 1;
    double amount = 0;
    QDateTime at;
    QString method;  // the billing method; null writes none
    QString attendant = QStringLiteral("*");
};
qint64 addItem(Connection& db, const BookedItem& i);

// A member row with the columns named (bracket names without brackets); the rest as the
// table's defaults have them.
void addMember(Connection& db, const QVariantMap& columns);

}  // namespace lanxi::test
