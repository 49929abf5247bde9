#include "bills/BillNumber.h"

#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Query.h"

namespace lanxi::bills {

namespace {

constexpr int lastSequence = 9999;

QString numberOf(const QString& prefix, int sequence) {
    return prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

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
int sequenceAfterReserved(Connection& db, const QString& prefix) {
    const QString last = Query::scalar(db,
                                       QStringLiteral("SELECT max([帐单号]) FROM [_开单号] WHERE "
                                                      "[帐单号]>=:lo AND [帐单号]<=:hi"),
                                       {{QStringLiteral("lo"), numberOf(prefix, 0)},
                                        {QStringLiteral("hi"), numberOf(prefix, lastSequence)}})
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
    const QString prefix = code::billPrefix + formatCompactDate(today);
    int sequence = sequenceFromOpenedToday(db, today);
    while (sequence <= lastSequence) {
        const QString number = numberOf(prefix, sequence);
        if (reserve(db, number)) return number;
        // Taken (by a station that opened meanwhile, or by a bill merged away): go past
        // every number of today handed out so far.
        sequence = std::max(sequence + 1, sequenceAfterReserved(db, prefix));
    }
    ctx.prompter.error(billNumbersExhaustedMessage());
    return std::nullopt;
}

}  // namespace lanxi::bills
