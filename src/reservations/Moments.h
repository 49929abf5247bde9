#pragma once

#include <QDateTime>
#include <QString>

namespace lanxi::reservations {

// A date box ("yyyy-mm-dd") and a time box ("hh:nn:ss") read as one moment; invalid when
// either does not read ("25:70:00", a blank box).
QDateTime momentOf(const QString& date, const QString& time);
// The two boxes' texts of a moment.
void setMoment(QString& date, QString& time, const QDateTime& at);

}  // namespace lanxi::reservations
