/*
 * Turns dates and times into a half-open range and hands both bounds to statements as text. Each
 * builder ends in wallClock, and one bad input makes the whole result an empty, invalid Period
 * rather than half a range. Binding does not look at the bounds, so checkPeriod has to run before
 * a query.
 */
#include "app/Period.h"

#include "db/Dataset.h"
#include "db/Formats.h"
#include "db/Query.h"

#include <QTimeZone>

namespace lanxi {

namespace {

QDateTime wallClock(const QDate& d, const QTime& t) {
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t, QTimeZone::utc());
}

}  // namespace

Period Period::ofDays(const QDate& first, const QDate& last) {
    if (!first.isValid() || !last.isValid()) return {};
    // For 3 to 5 March this runs from 3 March 00:00:00 up to 6 March 00:00:00. A last day before
    // the first, say 5 and 4 March, gives two equal bounds, which isBackwards() counts as
    // backwards too.
    return {wallClock(first, QTime(0, 0)), wallClock(last.addDays(1), QTime(0, 0))};
}

Period Period::monthTo(const QDate& day) {
    if (!day.isValid()) return {};
    return ofDays(QDate(day.year(), day.month(), 1), day);
}

Period Period::ofBoxes(const QDate& fromDate, const QTime& fromTime, const QDate& toDate,
                       const QTime& toTime) {
    const QDateTime from = wallClock(fromDate, fromTime);
    const QDateTime last = wallClock(toDate, toTime);
    if (!from.isValid() || !last.isValid()) return {};
    return {from, last.addSecs(1)};
}

Period Period::ofSeconds(const QDateTime& first, const QDateTime& last) {
    if (!first.isValid() || !last.isValid()) return {};
    return ofBoxes(first.date(), first.time(), last.date(), last.time());
}

bool Period::contains(const QDateTime& t) const {
    // Drops the zone t came with: its date and clock reading alone are compared, as with the
    // bounds.
    const QDateTime at = wallClock(t.date(), t.time());
    return isValid() && at.isValid() && from <= at && at < until;
}

QString Period::fromText() const {
    return formatDateTime(from);
}

QString Period::untilText() const {
    return formatDateTime(until);
}

QVariantMap Period::params() const {
    return {{QStringLiteral("begintime"), fromText()}, {QStringLiteral("endtime"), untilText()}};
}

Query& Period::bindTo(Query& q) const {
    return q.bind(QStringLiteral("begintime"), fromText())
        .bind(QStringLiteral("endtime"), untilText());
}

void Period::setParamsOf(Dataset& ds) const {
    ds.setParam(QStringLiteral("begintime"), fromText());
    ds.setParam(QStringLiteral("endtime"), untilText());
}

QString Period::condition(const QString& column) {
    return QStringLiteral("[%1]>=:begintime AND [%1]<:endtime").arg(column);
}

bool checkPeriod(Prompter& prompter, const Period& period) {
    if (!period.isValid()) {
        prompter.error(badPeriodMessage);
        return false;
    }
    // Has to follow the validity check: isBackwards() is false for an invalid period and would let
    // it pass.
    if (period.isBackwards()) {
        prompter.error(backwardsPeriodMessage);
        return false;
    }
    return true;
}

}  // namespace lanxi
