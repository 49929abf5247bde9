#pragma once

#include "app/Context.h"

#include <QString>

namespace lanxi {

// Member card passwords: typed text is trimmed before it is stored or checked; an empty
// password is stored empty (the card has none).
QString storedMemberPassword(const QString& typed);
bool memberPasswordMatches(const QString& stored, const QString& typed);

// After a successful check against a plain value from an older database, the member's row
// gets the hashed form instead (only while it still holds that plain value).
void upgradePlainMemberPassword(const Context& ctx, const QString& memberNumber,
                                const QString& stored, const QString& typed);

}  // namespace lanxi
