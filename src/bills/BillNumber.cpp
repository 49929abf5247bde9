#include "bills/BillNumber.h"

#include "app/NumberSeries.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Query.h"

namespace lanxi::bills {

namespace {

// The sequence after the newest bill opened today: characters 11 to 14 of the first
// number in descending text order, so a day whose rows all carry an older (merged) number
// continues from that number's digits.
int sequenceFromOpenedToday(Connection& db, const QDate& today) {
    const QString last =
        Query::scalar(db,
                      QStringLiteral("SELECT [帐单号] FROM [顾客开单] WHERE [进店日期]=:jdrq ORDER "
                                     "BY [帐单号] DESC"),
                      {{QStringLiteral("jdrq"), today}})
            .toString();
    bool ok = false;
    const int n = last.mid(10, 4).toInt(&ok);
    return (ok ? n : 0) + 1;
}

// The sequence after the highest number of today ever handed out (including numbers whose
// rows were later merged away).
int sequenceAfterReserved(Connection& db, const NumberSeries& series) {
    const QString last = Query::scalar(db,
                                       QStringLiteral("SELECT max([帐单号]) FROM [_开单号] WHERE "
                                                      "[帐单号]>=:lo AND [帐单号]<=:hi"),
                                       {{QStringLiteral("lo"), series.number(0)},
                                        {QStringLiteral("hi"), series.number(NumberSeries::last)}})
                             .toString();
    return last.isEmpty() ? 1 : last.mid(10, 4).toInt() + 1;
}

// Claims the number; false when another action (here or at another station) holds it.
bool reserve(Connection& db, const QString& number) {
    Query q(db, QStringLiteral(
                    "INSERT INTO [_开单号] ([帐单号]) VALUES (:zdh) ON CONFLICT DO NOTHING"));
    q.bind(QStringLiteral("zdh"), number);
    return q.exec() == 1;
}

}  // namespace

QString billNumbersExhaustedMessage() {
    return QStringLiteral("今天的开单数量已达到9999张的上限，不能再开新帐单！");
}

std::optional<QString> NextBillNumber(const Context& ctx) {
    Connection& db = ctx.db();
    const QDate today = ctx.clock.today();
    const NumberSeries series{code::billPrefix + formatCompactDate(today)};
    const QString number = series.claim(
        sequenceFromOpenedToday(db, today), [&](const QString& n) { return reserve(db, n); },
        // Taken (by a station that opened meanwhile, or by a bill merged away): go past
        // every number of today handed out so far.
        [&](int sequence) { return std::max(sequence + 1, sequenceAfterReserved(db, series)); });
    if (!number.isEmpty()) return number;
    ctx.prompter.error(billNumbersExhaustedMessage());
    return std::nullopt;
}

}  // namespace lanxi::bills
