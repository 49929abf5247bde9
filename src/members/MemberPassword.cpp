/*
 * Turns typed card passwords into their stored form and checks them against it under a limit on
 * wrong tries. Storing and checking trim the text the same way, so spaces typed at either end make
 * no difference. A check reads the card's standing, compares, and then writes the success or the
 * miss in its own action.
 */
#include "members/MemberPassword.h"

#include "app/Action.h"
#include "app/PasswordTries.h"
#include "db/Password.h"
#include "db/Query.h"

namespace lanxi {

QString storedMemberPassword(const QString& typed) {
    const QString t = typed.trimmed();
    // Blank text returns before StorePassword, so a card without a password holds an empty string,
    // not a hash of one.
    if (t.isEmpty()) return QStringLiteral("");
    return StorePassword(t);
}

bool memberPasswordMatches(const QString& stored, const QString& typed) {
    return VerifyPassword(stored, typed.trimmed());
}

CardPassword checkCardPassword(const Context& ctx, const QString& number, const QString& stored,
                               const QString& typed, const QString& wrongMessage) {
    using tries::Subject;
    const tries::Standing standing =
        number.isEmpty() ? tries::Standing{}
                         : tries::standing(ctx.db(), Subject::Card, number, ctx.clock.now());
    // The lock is tested before the password is compared, so the answer for a locked card does not
    // tell whether the typed password was right.
    if (standing.locked) {
        ctx.prompter.error(tries::lockedMessage);
        return CardPassword::Locked;
    }
    if (memberPasswordMatches(stored, typed)) {
        // Only a card with misses noted has a count to start again: the others take no
        // write lock for it.
        if (standing.noted)
            runAction(ctx.db(), ctx.prompter, [&] {
                tries::noteSuccess(ctx.db(), Subject::Card, number);
                return true;
            });
        return CardPassword::Right;
    }
    bool locked = false;
    if (!number.isEmpty())
        runAction(ctx.db(), ctx.prompter, [&] {
            // The miss and its log entries go into one action. The result tells whether this very
            // miss caused the lock, which then gets a second entry.
            locked = tries::noteMiss(ctx.db(), Subject::Card, number, ctx.clock.now());
            logAction(ctx, {.action = actionlog::act::cardPasswordWrong, .member = number});
            if (locked) logAction(ctx, tries::lockEntry(Subject::Card, number));
            return true;
        });
    ctx.prompter.error(wrongMessage);
    return CardPassword::Wrong;
}

void upgradePlainMemberPassword(const Context& ctx, const QString& memberNumber,
                                const QString& stored, const QString& typed) {
    if (memberNumber.isEmpty() || stored.isEmpty() || isHashedPassword(stored)) return;
    runAction(ctx.db(), ctx.prompter, [&] {
        // The old value stands in the WHERE clause: if the password was changed meanwhile, no row
        // matches and the newer one stays.
        Query q = ctx.dm.ADOQ_change(QStringLiteral(
            "UPDATE [会员信息] SET [密码]=:mm WHERE [会员编号]=:hybh AND [密码]=:jmm"));
        q.bind(QStringLiteral("mm"), storedMemberPassword(typed));
        q.bind(QStringLiteral("hybh"), memberNumber);
        q.bind(QStringLiteral("jmm"), stored);
        q.exec();
        return true;
    });
}

}  // namespace lanxi
