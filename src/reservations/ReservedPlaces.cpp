/*
 * Looks up a tag or room and releases its reserved state. Both functions identify the place by
 * type and number together.
 */
#include "reservations/ReservedPlaces.h"

#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::reservations {

std::optional<ReservedPlace> placeOf(Connection& db, const QString& type, const QString& number) {
    // Should several rows share type and number, the one with the lowest ID is taken.
    Query q(db, QStringLiteral("SELECT [性质], [状态] FROM [手牌房间] WHERE [名称]=:mc AND "
                               "[编号]=:bh ORDER BY [ID]"));
    q.bind(QStringLiteral("mc"), type).bind(QStringLiteral("bh"), number).exec();
    if (!q.next()) return std::nullopt;
    return ReservedPlace{q.text(QStringLiteral("性质")), q.text(QStringLiteral("状态"))};
}

bool freeWhenUnheld(Connection& db, const QString& type, const QString& number) {
    // Test and change are one statement, so no reservation can slip in between a separate check
    // and the update. A caller ending a reservation must change that reservation's own state
    // first, or it still counts as a holder here.
    Query q(db,
            QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt WHERE [名称]=:mc AND [编号]=:bh AND "
                           "[状态]=:dqzt AND NOT EXISTS (SELECT 1 FROM [预订包间] WHERE "
                           "[预订房间类型]=:bjlx AND [预订房间编号]=:bjbh AND [预订状态]=:ydzt)"));
    q.bind(QStringLiteral("zt"), code::stateFree)
        .bind(QStringLiteral("mc"), type)
        .bind(QStringLiteral("bh"), number)
        .bind(QStringLiteral("dqzt"), code::stateReserved)
        .bind(QStringLiteral("bjlx"), type)
        .bind(QStringLiteral("bjbh"), number)
        .bind(QStringLiteral("ydzt"), code::reservationActive);
    // No row changed means the place was not in the reserved state or is still held.
    return q.exec() > 0;
}

}  // namespace lanxi::reservations
