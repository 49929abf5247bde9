#pragma once

#include "app/LogAction.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QString>

// Limits on guessing passwords: after too many wrong passwords in a row for one operator or
// one member card, that operator or card is locked for a while. The misses are counted in
// the database, so every station sees them; a right password clears the count.
namespace lanxi {
struct Context;
}

namespace lanxi::tries {

inline constexpr int allowedMisses = 5;
inline constexpr int lockSeconds = 5 * 60;
inline const QString lockedMessage = QStringLiteral("密码错误次数过多，请5分钟后再试！");

enum class Subject { Operator, Card };

// Whether the subject is locked at `now`.
bool isLocked(Connection& connection, Subject subject, const QString& name, const QDateTime& now);

// The subject's record of misses at `now`: whether there is one (a right password then starts
// the count again) and whether it locks the subject.
struct Standing {
    bool noted = false;
    bool locked = false;
};
Standing standing(Connection& connection, Subject subject, const QString& name,
                  const QDateTime& now);

// A wrong password, counted inside the caller's transaction; true when this miss locks the
// subject (the last one allowed in a row).
bool noteMiss(Connection& connection, Subject subject, const QString& name, const QDateTime& now);

// A right password: the count starts again.
void noteSuccess(Connection& connection, Subject subject, const QString& name);

// Lifts a lock (and the count), inside the caller's transaction; false when there was none.
bool lift(Connection& connection, Subject subject, const QString& name, const QDateTime& now);

// The super user's "解除密码锁定" of an operator or a card, logged; anyone else is refused.
// False when nothing was lifted (the operator is told why).
bool liftLock(const Context& ctx, Subject subject, const QString& name);

// The log entry of a lock or of its lift.
actionlog::Entry lockEntry(Subject subject, const QString& name);
actionlog::Entry liftEntry(Subject subject, const QString& name);

}  // namespace lanxi::tries
