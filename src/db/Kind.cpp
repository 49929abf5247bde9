/*
 * Picks the stored form by the variant's own type, not by a column's Kind; dates gain midnight so
 * they compare as text with date-times.
 */
#include "db/Kind.h"

#include "db/Formats.h"

namespace lanxi {

QVariant toStorage(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return formatDateTime(value.toDateTime());
        case QMetaType::QDate:
            return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)));
        case QMetaType::QTime:
            return formatTime(value.toTime());
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        default:
            return value;
    }
}

}  // namespace lanxi
