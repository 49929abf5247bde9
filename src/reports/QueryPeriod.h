#pragma once

#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <initializer_list>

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

// Long lists (bills, days, lines of a period) are read this many rows at a time.
inline constexpr int queryPageRows = 200;

// The condition that keeps a list read page by page to the rows `table` held when its first
// page (and its totals) were read: " AND [<prefix>_seq]<=:lastseq" (prefix "l." for an
// alias), the parameter added to params. Rows written later never shift the pages nor
// disagree with the totals read with the first page.
QString rowsSoFar(Connection& db, const QString& table, QVariantMap& params,
                  const QString& prefix = {});

// Leaving a query window: its lists' filters removed and the lists closed.
void closeLists(std::initializer_list<Dataset*> lists);

// The messages of a period that cannot be queried.
inline const QString badPeriodMessage = QStringLiteral("请输入正确的日期和时间！");
inline const QString backwardsPeriodMessage = QStringLiteral("终止时间不能早于起始时间！");

// True for a period that can be queried; otherwise tells the operator why (error box).
bool checkPeriod(Prompter& prompter, const QueryPeriod& period);

}  // namespace lanxi
