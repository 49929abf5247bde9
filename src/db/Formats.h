#pragma once

#include <QDateTime>
#include <QString>

namespace lanxi {

// The date and time patterns the front desk uses, in one place (Qt pattern letters).
namespace fmt {
inline const QString dateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");  // "yyyy-mm-dd hh:nn:ss"
inline const QString monthDayTime = QStringLiteral("MM-dd HH:mm");      // "mm-dd hh:nn"
inline const QString shortDateTime = QStringLiteral("yy-MM-dd HH:mm");  // "yy-mm-dd hh:nn"
inline const QString compactDate = QStringLiteral("yyyyMMdd");          // "yyyymmdd"
inline const QString time = QStringLiteral("HH:mm:ss");                 // "hh:nn:ss"
inline const QString date = QStringLiteral("yyyy-MM-dd");
}  // namespace fmt

QString formatDateTime(const QDateTime& t);  // "yyyy-mm-dd hh:nn:ss"
QString formatTime(const QTime& t);          // "hh:nn:ss"
QString formatCompactDate(const QDate& d);   // "yyyymmdd"

// Parses the stored or typed forms: "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd", "hh:nn:ss",
// and ISO forms with 'T'. A time alone gets the zero date 1899-12-30. Invalid on failure.
QDateTime parseDateTime(const QString& text);
QTime parseTime(const QString& text);

// Whole minutes from a to b (negative when b is earlier).
qint64 minutesBetween(const QDateTime& a, const QDateTime& b);

}  // namespace lanxi
