#pragma once

#include "app/Clock.h"
#include "app/Prompter.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariantMap>

namespace lanxi {

class Dataset;
class Query;

// A period of the venue's wall clock, half-open: from `from` up to, not including, `until`.
// Stored times are "yyyy-mm-dd hh:nn:ss" texts in byte order on both engines, and the bounds
// are bound as the same texts, so `[时间]>=:begintime AND [时间]<:endtime` selects the period:
// a time at exactly midnight belongs to the day it starts, two adjacent periods never both
// count it, and a stamp after the last whole second of a day (23:59:59.5) is still that day's.
// The bounds are wall-clock readings (kept as UTC): no time zone is looked up and no
// daylight-saving gap moves them.
struct Period {
    QDateTime from;
    QDateTime until;

    // The date pickers: from the first day's 00:00:00 up to the day after the last, both days
    // included.
    static Period ofDays(const QDate& first, const QDate& last);
    static Period day(const QDate& d) { return ofDays(d, d); }
    // The first of the month of `day` up to the end of `day`.
    static Period monthTo(const QDate& day);
    // This month so far: the first of the clock's month up to the end of its today.
    static Period monthSoFar(const Clock& clock) { return monthTo(clock.today()); }
    // Start and end boxes of a date and a time each, the end second included (an end of
    // 23:59:59 runs up to midnight). Invalid when a box is.
    static Period ofBoxes(const QDate& fromDate, const QTime& fromTime, const QDate& toDate,
                          const QTime& toTime);
    // From the first second to the last, both included.
    static Period ofSeconds(const QDateTime& first, const QDateTime& last);

    bool isValid() const { return from.isValid() && until.isValid(); }
    // Ends before it starts (a to-day before the from-day, an end second before the start).
    bool isBackwards() const { return isValid() && until <= from; }
    // The last second inside the period, as the windows show an end.
    QDateTime lastSecond() const { return until.addSecs(-1); }
    // Whether the wall-clock reading t falls inside.
    bool contains(const QDateTime& t) const;

    // The bound texts, "yyyy-mm-dd hh:nn:ss": the first second in, the first second after.
    QString fromText() const;
    QString untilText() const;
    // ":begintime" and ":endtime" of a statement that selects the period.
    QVariantMap params() const;
    Query& bindTo(Query& q) const;
    void setParamsOf(Dataset& ds) const;
    // The condition on a stored time column: "[column]>=:begintime AND [column]<:endtime".
    static QString condition(const QString& column);
};

// The messages of a period that cannot be queried.
inline const QString badPeriodMessage = QStringLiteral("请输入正确的日期和时间！");
inline const QString backwardsPeriodMessage = QStringLiteral("终止时间不能早于起始时间！");

// True for a period that can be queried; otherwise tells the operator why (error box).
bool checkPeriod(Prompter& prompter, const Period& period);

}  // namespace lanxi
