/*
 * Builds the SQL test for a shift that may cross midnight, and lists the four names under which
 * the one time is bound.
 */
#include "db/ShiftRule.h"

namespace lanxi {

QString onShiftCondition(const QString& start, const QString& end) {
    return QStringLiteral(
               "((%1<=%2 AND %1<=:bcsj1 AND %2>=:bcsj2) OR (%1>%2 AND (%1<=:bcsj3 OR "
               "%2>=:bcsj4)))")
        .arg(start, end);
}

const QStringList& onShiftParams() {
    // These must match the placeholders in onShiftCondition; a name changed in one place must
    // change in both.
    static const QStringList names = {QStringLiteral("bcsj1"), QStringLiteral("bcsj2"),
                                      QStringLiteral("bcsj3"), QStringLiteral("bcsj4")};
    return names;
}

}  // namespace lanxi
