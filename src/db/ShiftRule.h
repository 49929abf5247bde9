#pragma once

#include <QString>
#include <QStringList>

namespace lanxi {

// When a technician is on shift. Shift times are "hh:nn:ss" texts compared as text. A shift
// runs from its start to its end; one whose end is earlier than its start runs over midnight
// (20:00:00 to 02:00:00 is on duty at 23:00:00 and at 01:00:00).
//
// The rule as a condition on a row's start and end columns, for a time bound to each of
// onShiftParams():
//     "SELECT ... FROM [技师] WHERE " + onShiftCondition(QStringLiteral("[起始时间]"),
//                                                         QStringLiteral("[终止时间]"))
QString onShiftCondition(const QString& startColumn, const QString& endColumn);
// The parameter names of the time in onShiftCondition (bind the same "hh:nn:ss" to each).
const QStringList& onShiftParams();

}  // namespace lanxi
