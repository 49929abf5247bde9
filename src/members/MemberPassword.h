#pragma once

#include "app/Context.h"

#include <QString>

namespace lanxi {

// Member card passwords: typed text is trimmed before it is stored or checked; an empty
// password is stored empty (the card has none).
QString storedMemberPassword(const QString& typed);
bool memberPasswordMatches(const QString& stored, const QString& typed);

// A card password typed at the desk, checked against the card's stored one under the
// guessing limit: a card locked after too many wrong passwords in a row is refused with
// "密码错误次数过多，请5分钟后再试！" even for the right one; each wrong one is counted and
// logged (and the lock the last allowed one causes), and `wrongMessage` is shown.
// A right one clears the count. Without a member number nothing is counted.
enum class CardPassword { Right, Wrong, Locked };
CardPassword checkCardPassword(const Context& ctx, const QString& memberNumber,
                               const QString& stored, const QString& typed,
                               const QString& wrongMessage);

// After a successful check against a plain value from an older database, the member's row
// gets the hashed form instead (only while it still holds that plain value).
void upgradePlainMemberPassword(const Context& ctx, const QString& memberNumber,
                                const QString& stored, const QString& typed);

}  // namespace lanxi
