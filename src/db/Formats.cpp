/*
 * Converts dates and times between Qt types and the fixed patterns in fmt. Formatting is a single
 * pattern each way out, while parsing tries the strictest form first and then looser ones,
 * returning an invalid value when none fits.
 */
#include "db/Formats.h"

namespace lanxi {

QString formatDateTime(const QDateTime& t) {
    return t.toString(fmt::dateTime);
}

QString formatTime(const QTime& t) {
    return t.toString(fmt::time);
}

QString formatCompactDate(const QDate& d) {
    return d.toString(fmt::compactDate);
}

// "9:05" fails the two-digit patterns and is read by H:mm; a full stored date-time gives its time
// part.
QTime parseTime(const QString& text) {
    const QString s = text.trimmed();
    for (const QString& p :
         {fmt::time, QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm")}) {
        const QTime t = QTime::fromString(s, p);
        if (t.isValid()) return t;
    }
    const QDateTime dt = QDateTime::fromString(s, fmt::dateTime);
    if (dt.isValid()) return dt.time();
    return {};
}

QDateTime parseDateTime(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty()) return {};
    QDateTime dt = QDateTime::fromString(s, fmt::dateTime);
    if (dt.isValid()) return dt;
    // Cutting to 19 characters drops fractions and zone, so "2024-05-01T09:05:30.250Z" reads as
    // 09:05:30 with no conversion.
    dt = QDateTime::fromString(s.left(19), Qt::ISODate);
    if (dt.isValid()) return QDateTime(dt.date(), dt.time().addMSecs(-dt.time().msec()));
    const QDate d = QDate::fromString(s.left(10), fmt::date);
    if (d.isValid() && s.size() == 10) return QDateTime(d, QTime(0, 0));
    const QTime t = parseTime(s);
    if (t.isValid() && s.size() <= 8) return QDateTime(QDate(1899, 12, 30), t);
    return {};
}

// Division truncates toward zero: 119 seconds give 1, -119 give -1.
qint64 minutesBetween(const QDateTime& a, const QDateTime& b) {
    return a.secsTo(b) / 60;
}

}  // namespace lanxi
