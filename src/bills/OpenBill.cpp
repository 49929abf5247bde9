/*
 * Guards actions on a bill or tag that must still be open or occupied when they start.
 */
#include "bills/OpenBill.h"

#include "bills/Places.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::bills {

// The update changes no value. Its row count tells whether the head is still open, and inside a
// transaction the write also holds the row against other writers.
bool holdOpenHead(Connection& db, const QString& bill, const QString& tag) {
    Query q(db, QStringLiteral("UPDATE [顾客开单] SET [结帐标志]=0 WHERE [帐单号]=:zdh AND "
                               "[手牌号]=:sph AND [结帐标志]=0"));
    q.bind(QStringLiteral("zdh"), bill).bind(QStringLiteral("sph"), tag);
    return q.exec() == 1;
}

std::optional<PlaceRef> occupiedTag(const Context& ctx, const QString& caption,
                                    const QString& noTagMessage) {
    if (caption.trimmed().isEmpty()) {
        ctx.prompter.warning(noTagMessage);
        return std::nullopt;
    }
    const PlaceRef ref = splitCaption(caption);
    const std::optional<QString> state =
        placeState(ctx.db(), code::natureTag, ref.kind, ref.number);
    // Returns without a message of its own, unlike the two refusals around it.
    if (!state) return std::nullopt;
    if (*state != code::stateOccupied) {
        ctx.prompter.warning(notOccupiedTagMessage);
        return std::nullopt;
    }
    return ref;
}

}  // namespace lanxi::bills
