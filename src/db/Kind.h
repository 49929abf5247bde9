#pragma once

#include <QVariant>

namespace lanxi {

// The kinds of value a column holds. Every kind is stored so that both engines compare it
// the same way: yes/no as 0/1, dates and times as fixed-width text.
enum class Kind { Text, Integer, Decimal, YesNo, Date, DateTime, Time, AutoNumber };

// The value as it is bound to a statement: QDateTime → "yyyy-mm-dd hh:nn:ss", QDate →
// "yyyy-mm-dd 00:00:00", QTime → "hh:nn:ss", bool → 0/1; everything else unchanged.
QVariant toStorage(const QVariant& value);

}  // namespace lanxi
