/*
 * Converts between a pair of date and time texts and one QDateTime, using the same date format in
 * both directions.
 */
#include "reservations/Moments.h"

#include "db/Formats.h"

namespace lanxi::reservations {

QDateTime momentOf(const QString& date, const QString& time) {
    const QDate d = QDate::fromString(date.trimmed(), fmt::date);
    const QTime t = QTime::fromString(time.trimmed(), fmt::time);
    // One unreadable half voids the whole moment; the null QDateTime returned reports isValid() as
    // false.
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

void setMoment(QString& date, QString& time, const QDateTime& at) {
    date = at.date().toString(fmt::date);
    time = formatTime(at.time());
}

}  // namespace lanxi::reservations
