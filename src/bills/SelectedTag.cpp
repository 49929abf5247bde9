/*
 * Turns the caption of the selected tag into a place reference, and gives it out only while the
 * database has that tag's state as occupied.
 */
#include "bills/SelectedTag.h"

#include "bills/Places.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::bills {

std::optional<PlaceRef> occupiedTag(const Context& ctx, const QString& caption,
                                    const QString& noTagMessage) {
    if (caption.trimmed().isEmpty()) {
        ctx.prompter.warning(noTagMessage);
        return std::nullopt;
    }
    // Split only after the blank check, so a blank caption gets the caller's message instead of a
    // database lookup.
    const PlaceRef ref = splitCaption(caption);
    const std::optional<QString> state =
        placeState(ctx.db(), code::natureTag, ref.kind, ref.number);
    if (!state) return std::nullopt;
    if (*state != code::stateOccupied) {
        ctx.prompter.warning(notOccupiedTagMessage);
        return std::nullopt;
    }
    return ref;
}

}  // namespace lanxi::bills
