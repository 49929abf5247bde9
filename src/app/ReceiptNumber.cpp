#include "app/ReceiptNumber.h"

#include "app/NumberSeries.h"
#include "db/Codes.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Formats.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace lanxi {

namespace {
NumberSeries seriesOf(const QDate& date) {
    return {code::settlementPrefix + formatCompactDate(date)};
}

// The highest sequence among the receipts collected that day, a hung receipt settled that
// day (which keeps the number of the day it was hung) included.
int highestSequence(Connection& db, const QDate& date) {
    const QVariant top = Query::scalar(
        db,
        QStringLiteral("SELECT max(substr([帐单号],11,4)) FROM [结帐单] WHERE [收款日期]=:skrq "
                       "AND substr([帐单号],1,2)=:qz AND length([帐单号])=14"),
        {{QStringLiteral("skrq"), date}, {QStringLiteral("qz"), code::settlementPrefix}});
    if (top.isNull()) return 0;
    return top.toString().toInt();  // 0 for a malformed number
}

bool numberTaken(Connection& db, const QString& number) {
    return Query::scalar(db, QStringLiteral("SELECT count(*) FROM [结帐单] WHERE [帐单号]=:zdh"),
                         {{QStringLiteral("zdh"), number}})
               .toInt() > 0;
}
}  // namespace

QString NextCheckoutNumber(Connection& db, const QDate& date) {
    const int next = highestSequence(db, date) + 1;
    return next > NumberSeries::last ? QString() : seriesOf(date).number(next);
}

QString nextCheckoutNumberSource(Engine engine) {
    // The day's highest sequence. Inside the statement that writes the receipt, SQLite reads one
    // entry of the day's index only for the first in descending order, and walks all of them
    // for max(); PostgreSQL took several times longer with the descending form under eight
    // stations than with max(), so each engine has the form it runs fastest.
    const QString highest =
        engine == Engine::SQLite
            ? QStringLiteral(
                  "SELECT (SELECT substr([帐单号],11,4) FROM [结帐单] WHERE "
                  "[收款日期]=:nrrq AND substr([帐单号],1,2)=:nrq2 AND "
                  "length([帐单号])=14 ORDER BY substr([帐单号],11,4) DESC LIMIT 1) AS m")
            : QStringLiteral(
                  "SELECT max(substr([帐单号],11,4)) AS m FROM [结帐单] WHERE "
                  "[收款日期]=:nrrq AND substr([帐单号],1,2)=:nrq2 AND "
                  "length([帐单号])=14");
    // A sequence that is not four digits counts as 0, as highestSequence reads it.
    return QStringLiteral(
               "(SELECT :nrqz || substr(CAST(10001 + top AS TEXT), 2) AS [帐单号] FROM (SELECT "
               "CASE WHEN m IS NULL THEN 0 WHEN ltrim(m, '0123456789')='' THEN CAST(m AS INTEGER) "
               "ELSE 0 END AS top FROM (%1) x) s WHERE top < :nrmax) nr")
        .arg(highest);
}

void bindNextCheckoutNumber(Query& q, const QDate& date) {
    q.bind(QStringLiteral("nrqz"), seriesOf(date).prefix)
        .bind(QStringLiteral("nrrq"), date)
        .bind(QStringLiteral("nrq2"), code::settlementPrefix)
        .bind(QStringLiteral("nrmax"), NumberSeries::last);
}

QString checkoutNumbersExhaustedMessage() {
    return QStringLiteral("今天的结帐单号已经用完（每天最多9999张），不能再结帐！");
}

QString ClaimCheckoutNumber(Connection& db, const QDate& date,
                            const std::function<void(const QString&)>& insert) {
    const auto claim = [&](const QString& number) {
        try {
            Transaction step(db);
            insert(number);
            step.commit();
            return true;
        } catch (const DbError&) {
            // The savepoint is rolled back; only a number taken meanwhile is retried.
            if (!numberTaken(db, number)) throw;
            return false;
        }
    };
    return seriesOf(date).claim(highestSequence(db, date) + 1, claim,
                                [](int sequence) { return sequence + 1; });
}

}  // namespace lanxi
