/*
 * Checks operators' passwords against 操作人员 and writes the outcome back. A login reads the stored
 * password, asks whether the operator is locked, verifies what was typed, and then runs one action
 * for the miss or for the success. A password change verifies the old password first and only then
 * opens its action. No state is kept here between calls: everything comes in through the data
 * module or the context.
 */
#include "auth/loginLogic.h"

#include "app/Action.h"
#include "app/LogAction.h"
#include "app/PasswordTries.h"
#include "db/Password.h"
#include "db/Query.h"

namespace lanxi {

namespace {

// Used both as the message shown and as the detail of the log entry for a failed login.
const QString kNoSuchOperator = QStringLiteral("查无此人！");
const QString kWrongPassword = QStringLiteral("您输入的密码不对，不能登录！");

// The stored password of one operator; false when there is no such operator.
bool storedPassword(TkavoDMForm& dm, const QString& name, QString& stored) {
    Query q =
        dm.ADOQ_change(QStringLiteral("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]=:czry"));
    q.bind(QStringLiteral("czry"), name);
    q.exec();
    if (!q.next()) return false;
    stored = q.text(QStringLiteral("操作密码"));
    return true;
}

}  // namespace

QStringList operatorNames(TkavoDMForm& dm) {
    Dataset& list = dm.ADODS_list;
    // The dataset belongs to dm, so whatever it held is closed before its SQL is replaced, and it
    // is closed again once the names are copied out.
    list.close();
    list.setSql(QStringLiteral("SELECT [操作人员] FROM [操作人员] ORDER BY [_seq]"));
    list.open();
    QStringList names;
    for (list.first(); !list.eof(); list.next()) names << list.text(QStringLiteral("操作人员"));
    list.close();
    return names;
}

LoginCheck checkOperatorPassword(const Context& ctx, const QString& name, const QString& typed) {
    QString stored;
    const bool known = storedPassword(ctx.dm, name, stored);
    // Tested before the password, so even a right one is refused while the lock lasts, and a
    // refused try adds no further miss. An unknown name skips the lookup.
    if (known && tries::isLocked(ctx.db(), tries::Subject::Operator, name, ctx.clock.now())) {
        ctx.prompter.error(tries::lockedMessage);
        return LoginCheck::Locked;
    }
    if (!known || !VerifyPassword(stored, typed)) {
        // The failed attempt is recorded, and counted, in a transaction of its own.
        bool locked = false;
        // The result is ignored because the login is refused either way. The miss that brings the
        // lock still returns WrongPassword; Locked is the answer from the next try on.
        runAction(ctx.db(), ctx.prompter, [&] {
            if (known)
                locked = tries::noteMiss(ctx.db(), tries::Subject::Operator, name, ctx.clock.now());
            logAction(ctx, {.action = actionlog::act::loginFailed,
                            .detail = known ? kWrongPassword : kNoSuchOperator,
                            .operatorName = name});
            if (locked) logAction(ctx, tries::lockEntry(tries::Subject::Operator, name));
            return true;
        });
        ctx.prompter.error(known ? kWrongPassword : kNoSuchOperator);
        return known ? LoginCheck::WrongPassword : LoginCheck::UnknownOperator;
    }
    const bool logged = runAction(ctx.db(), ctx.prompter, [&] {
        if (!isHashedPassword(stored)) {
            // Only the row still holding the plain value is changed, so a password another
            // station has changed meanwhile is kept.
            Query u =
                ctx.dm.ADOQ_change(QStringLiteral("UPDATE [操作人员] SET [操作密码]=:czmm WHERE "
                                                  "[操作人员]=:czry AND [操作密码]=:old"));
            // Hashes the text exactly as typed, since that is what was just verified. If no row
            // matches any more, the login still goes on.
            u.bind(QStringLiteral("czmm"), StorePassword(typed));
            u.bind(QStringLiteral("czry"), name);
            u.bind(QStringLiteral("old"), stored);
            u.exec();
        }
        tries::noteSuccess(ctx.db(), tries::Subject::Operator, name);
        logAction(ctx, {.action = actionlog::act::login, .operatorName = name});
        return true;
    });
    return logged ? LoginCheck::Ok : LoginCheck::Failed;
}

PasswordChange changePassword(const Context& ctx, const QString& owner, const QString& oldTyped,
                              const QString& newTyped) {
    // Trimmed before the empty test, so a password of blanks only counts as empty and " ab1 " is
    // stored as "ab1".
    const QString fresh = newTyped.trimmed();
    if (fresh.isEmpty()) {
        ctx.prompter.error(QStringLiteral("操作密码不能为空！"));
        return PasswordChange::EmptyNew;
    }
    QString stored;
    // An owner without a row gets the same answer as a wrong old password.
    if (!storedPassword(ctx.dm, owner, stored) || !VerifyPassword(stored, oldTyped)) {
        ctx.prompter.error(QStringLiteral("您输入的原密码不正确，无法更改！"));
        return PasswordChange::WrongOld;
    }
    const bool ok = runAction(ctx.db(), ctx.prompter, [&] {
        Query u = ctx.dm.ADOQ_change(
            QStringLiteral("UPDATE [操作人员] SET [操作密码]=:czmm WHERE [操作人员]=:czry"));
        u.bind(QStringLiteral("czmm"), StorePassword(fresh));
        u.bind(QStringLiteral("czry"), owner);
        u.exec();
        return true;
    });
    return ok ? PasswordChange::Ok : PasswordChange::Failed;
}

}  // namespace lanxi
