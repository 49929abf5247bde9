/*
 * Builds half-open periods from dates, checks them for querying, and ties a paged list to the rows
 * present at its start.
 */
#include "reports/QueryPeriod.h"

#include "db/Query.h"

namespace lanxi {

QueryPeriod QueryPeriod::ofBoxes(const QDate& fromDate, const QTime& fromTime, const QDate& toDate,
                                 const QTime& toTime) {
    // One invalid box makes both ends invalid, so checkPeriod reports a bad date and not a wrong
    // order.
    if (!fromDate.isValid() || !fromTime.isValid() || !toDate.isValid() || !toTime.isValid())
        return {};
    // The added second makes the end exclusive: 10:00:00 to 10:00:00 is a period of one second and
    // not backwards.
    return {QDateTime(fromDate, fromTime), QDateTime(toDate, toTime).addSecs(1)};
}

QueryPeriod QueryPeriod::ofDays(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid()) return {};
    return {QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))};
}

QueryPeriod QueryPeriod::monthToDate(const QDate& today) {
    return ofDays(QDate(today.year(), today.month(), 1), today);
}

QString rowsSoFar(Connection& db, const QString& table, QVariantMap& params,
                  const QString& prefix) {
    // max is null on an empty table; coalesce turns it into 0, so a number is bound either way.
    params.insert(
        QStringLiteral("lastseq"),
        Query::scalar(db, QStringLiteral("SELECT coalesce(max([_seq]),0) FROM [%1]").arg(table))
            .toLongLong());
    // Begins with AND, so it must follow another condition in the WHERE clause.
    return QStringLiteral(" AND %1[_seq]<=:lastseq").arg(prefix);
}

void closeLists(std::initializer_list<Dataset*> lists) {
    for (Dataset* ds : lists) {
        ds->clearFilter();
        ds->close();
    }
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
