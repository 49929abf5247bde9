/*
 * Reads and changes what the database knows about tags and rooms: their state, their reservations
 * and the prices of their kinds. State changes and reservations are separate steps, so a caller
 * that occupies a reserved place must also call endReservation. The price lookups answer a missing
 * row with zeros, and found or hourlyTypeExists tells that apart from a real zero.
 */
#include "bills/Places.h"

#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::bills {

// The expected state is part of the WHERE clause, so test and change are one statement. If two
// stations both try to take the same free place, the first changes the row; the second matches
// nothing and gets false.
bool changePlaceState(Connection& db, const QString& nature, const QString& kind,
                      const QString& number, const QString& from, const QString& to) {
    Query q(db, QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt WHERE [性质]=:xz AND [名称]=:mc "
                               "AND [编号]=:bh AND [状态]=:old"));
    q.bind(QStringLiteral("zt"), to);
    q.bind(QStringLiteral("xz"), nature);
    q.bind(QStringLiteral("mc"), kind);
    q.bind(QStringLiteral("bh"), number);
    q.bind(QStringLiteral("old"), from);
    return q.exec() > 0;
}

std::optional<Reservation> activeReservation(Connection& db, const QString& kind,
                                             const QString& number) {
    Query q(db, QStringLiteral("SELECT [宾客姓名], [预抵时间] FROM [预订包间] WHERE "
                               "[预订房间类型]=:bjlx AND [预订房间编号]=:bjbh AND [预订状态]='是' "
                               "ORDER BY [编号]"));
    q.bind(QStringLiteral("bjlx"), kind);
    q.bind(QStringLiteral("bjbh"), number);
    q.exec();
    // With several active reservations, the one with the lowest 编号 is returned.
    if (!q.next()) return std::nullopt;
    return Reservation{q.text(QStringLiteral("宾客姓名")), q.dateTime(QStringLiteral("预抵时间"))};
}

// Ends each active reservation of the place, not just the one activeReservation returns. With none
// active it changes nothing.
void endReservation(Connection& db, const QString& kind, const QString& number) {
    Query q(db, QStringLiteral("UPDATE [预订包间] SET [预订状态]='否' WHERE [预订房间类型]=:bjlx "
                               "AND [预订房间编号]=:bjbh AND [预订状态]='是'"));
    q.bind(QStringLiteral("bjlx"), kind);
    q.bind(QStringLiteral("bjbh"), number);
    q.exec();
}

KindTerms kindTerms(Connection& db, const QString& nature, const QString& kind) {
    Query q(db,
            QStringLiteral("SELECT [计费方式], [最低消费], [容纳人数], [全天房价], [超员费] FROM "
                           "[房间类型] WHERE [项目名称]=:xmmc AND [项目性质]=:xmxz ORDER BY "
                           "[编号]"));
    q.bind(QStringLiteral("xmmc"), kind);
    q.bind(QStringLiteral("xmxz"), nature);
    q.exec();
    KindTerms t;
    // found is still false here, and the other fields keep their defaults.
    if (!q.next()) return t;
    t.found = true;
    t.billing = q.text(QStringLiteral("计费方式"));
    t.minimum = q.decimal(QStringLiteral("最低消费"));
    t.capacity = int(q.integer(QStringLiteral("容纳人数")));
    t.fullDayPrice = q.decimal(QStringLiteral("全天房价"));
    t.excessFee = q.decimal(QStringLiteral("超员费"));
    return t;
}

// A result of 0 can mean a missing type or a price of zero; ask hourlyTypeExists where the
// difference matters.
double hourlyUnitPrice(Connection& db, const QString& billingType) {
    return Query::scalar(db,
                         QStringLiteral("SELECT [单位价格(元)] FROM [钟点计费] WHERE "
                                        "[包厢计费类型]=:lx"),
                         {{QStringLiteral("lx"), billingType}})
        .toDouble();
}

bool hourlyTypeExists(Connection& db, const QString& billingType) {
    return Query::scalar(db,
                         QStringLiteral("SELECT count(*) FROM [钟点计费] WHERE [包厢计费类型]=:lx"),
                         {{QStringLiteral("lx"), billingType}})
               .toInt() > 0;
}

}  // namespace lanxi::bills
