#include "reports/QueryPeriod.h"

namespace lanxi {

QueryPeriod QueryPeriod::ofBoxes(const QDate& fromDate, const QTime& fromTime, const QDate& toDate,
                                 const QTime& toTime) {
    if (!fromDate.isValid() || !fromTime.isValid() || !toDate.isValid() || !toTime.isValid())
        return {};
    return {QDateTime(fromDate, fromTime), QDateTime(toDate, toTime).addSecs(1)};
}

QueryPeriod QueryPeriod::ofDays(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid()) return {};
    return {QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))};
}

QueryPeriod QueryPeriod::monthToDate(const QDate& today) {
    return ofDays(QDate(today.year(), today.month(), 1), today);
}

bool checkPeriod(Prompter& prompter, const QueryPeriod& period) {
    if (!period.isValid()) {
        prompter.error(badPeriodMessage);
        return false;
    }
    if (period.isBackwards()) {
        prompter.error(backwardsPeriodMessage);
        return false;
    }
    return true;
}

}  // namespace lanxi
