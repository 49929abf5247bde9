#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace lanxi {

// Rounds an amount in yuan to cents: 100 × value to the nearest integer, exact halves to the
// even neighbour. A value whose binary form lies just off a half (1.005, 2.675) counts as the
// half it was written as.
double roundCents(double yuan);

// Comparing amounts as the windows show them: in whole cents.
qint64 cents(double yuan);

// The amount as the counter shows it: "0.00".
QString formatMoney(double yuan);

// Reads an amount back from its text ("12.50", " 3 ", "-1.2"); nothing for text that is not
// a number.
std::optional<double> parseMoney(const QString& text);

// Reads an amount from text, treating anything that is not a number as 0.
double moneyOrZero(const QString& text);

}  // namespace lanxi
