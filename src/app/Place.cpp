/*
 * Links the board's caption text to the rows of [手牌房间]. occupiedPlace splits the caption with
 * fromCaption, asks placeState for the row's current state and gives the place back only when that
 * state is the occupied one.
 */
#include "app/Place.h"

#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi {

QString Place::caption() const {
    return kind + QLatin1Char(' ') + number;
}

Place Place::fromCaption(const QString& caption) {
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    if (blank < 0) return {caption, QString()};
    // Only the first blank splits: "A 1 2" gives the kind "A" and the number "1 2".
    return {caption.left(blank), caption.mid(blank + 1)};
}

std::optional<QString> placeState(Connection& db, const QString& nature, const QString& kind,
                                  const QString& number) {
    Query q(db, QStringLiteral("SELECT [状态] FROM [手牌房间] WHERE [性质]=:xz AND [名称]=:mc AND "
                               "[编号]=:bh ORDER BY [ID]"));
    q.bind(QStringLiteral("xz"), nature);
    q.bind(QStringLiteral("mc"), kind);
    q.bind(QStringLiteral("bh"), number);
    q.exec();
    // If several rows match, the one with the lowest [ID] decides.
    if (!q.next()) return std::nullopt;
    return q.text(QStringLiteral("状态"));
}

std::optional<Place> occupiedPlace(const Context& ctx, const QString& nature,
                                   const QString& caption, const QString& noSelection,
                                   void (Prompter::*tell)(const QString&)) {
    // The trimming serves this test alone; the caption is split below as it stands.
    if (caption.trimmed().isEmpty()) {
        (ctx.prompter.*tell)(noSelection);
        return std::nullopt;
    }
    const Place place = Place::fromCaption(caption);
    const std::optional<QString> state = placeState(ctx.db(), nature, place.kind, place.number);
    if (!state) return std::nullopt;
    if (*state != code::stateOccupied) {
        (ctx.prompter.*tell)(notOccupiedMessage);
        return std::nullopt;
    }
    return place;
}

}  // namespace lanxi
