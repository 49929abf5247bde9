#pragma once

#include "app/Prompter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace lanxi {

// The period of a query, half-open: from `from` up to, not including, `until`, compared on
// the stored "yyyy-mm-dd hh:nn:ss" texts. A settlement at exactly midnight therefore belongs
// to the day it starts, and two adjacent periods never both count it.
struct QueryPeriod {
    QDateTime from;
    QDateTime until;

    // The windows' boxes: start date and time, end date and time, the end second included
    // (an end of 23:59:59 runs up to midnight).
    static QueryPeriod ofBoxes(const QDate& fromDate, const QTime& fromTime, const QDate& toDate,
                               const QTime& toTime);
    // Whole days from the first to the last date, both included.
    static QueryPeriod ofDays(const QDate& first, const QDate& last);
    static QueryPeriod day(const QDate& d) { return ofDays(d, d); }
    // The first of today's month up to the end of today.
    static QueryPeriod monthToDate(const QDate& today);

    bool isValid() const { return from.isValid() && until.isValid(); }
    bool isBackwards() const { return isValid() && until <= from; }
    // The last second inside the period, as the windows show an end.
    QDateTime lastSecond() const { return until.addSecs(-1); }
};

// The messages of a period that cannot be queried.
inline const QString badPeriodMessage = QStringLiteral("请输入正确的日期和时间！");
inline const QString backwardsPeriodMessage = QStringLiteral("终止时间不能早于起始时间！");

// True for a period that can be queried; otherwise tells the operator why (error box).
bool checkPeriod(Prompter& prompter, const QueryPeriod& period);

}  // namespace lanxi
