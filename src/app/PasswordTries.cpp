/*
 * Counts wrong passwords in a row for an operator or a member card and locks the name for a time.
 * The state is one row of _密码错误 per kind and name, kept in the database, so every station on it
 * sees the same count and lock. noteMiss adds to the row and sets the lock, standing reads it,
 * noteSuccess and lift delete it. Only liftLock opens a transaction and writes the action record
 * itself; lockEntry and liftEntry just build the entries.
 */
#include "app/PasswordTries.h"

#include "app/Action.h"
#include "app/Context.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::tries {

namespace {

// These words are the stored 类别 as well as message text; changing one would cut off the rows
// already written.
QString kindOf(Subject s) {
    return s == Subject::Operator ? QStringLiteral("操作人员") : QStringLiteral("会员卡");
}

}  // namespace

bool isLocked(Connection& c, Subject s, const QString& name, const QDateTime& now) {
    return standing(c, s, name, now).locked;
}

Standing standing(Connection& c, Subject s, const QString& name, const QDateTime& now) {
    // Without GROUP BY the query gives one row even when nothing matches, and both counts are then
    // 0. An empty 锁定至 is not counted as a lock, nor is one that ends exactly at `now`.
    Query q(c, QStringLiteral("SELECT count(*), count(CASE WHEN [锁定至] > :now THEN 1 END) FROM "
                              "[_密码错误] WHERE [类别] = :lb AND [名称] = :mc"));
    q.bind(QStringLiteral("lb"), kindOf(s))
        .bind(QStringLiteral("mc"), name)
        .bind(QStringLiteral("now"), now);
    q.exec();
    if (!q.next()) return {};
    return {.noted = q.value(0).toInt() > 0, .locked = q.value(1).toInt() > 0};
}

bool noteMiss(Connection& c, Subject s, const QString& name, const QDateTime& now) {
    // The database does the adding, so misses from two stations both count. When no row was
    // updated, this is the first miss and the row starts at 1.
    Query up(c, QStringLiteral("UPDATE [_密码错误] SET [连续错误] = [连续错误] + 1 "
                               "WHERE [类别] = :lb AND [名称] = :mc"));
    up.bind(QStringLiteral("lb"), kindOf(s)).bind(QStringLiteral("mc"), name);
    if (up.exec() == 0) {
        Query in(c, QStringLiteral("INSERT INTO [_密码错误] ([类别], [名称], [连续错误]) "
                                   "VALUES (:lb, :mc, 1)"));
        in.bind(QStringLiteral("lb"), kindOf(s)).bind(QStringLiteral("mc"), name);
        in.exec();
    }
    // The miss that brings the count to allowedMisses sets the lock and puts the count back to 0,
    // so counting starts afresh at 1 with the next miss. Only that miss returns true.
    Query lock(c, QStringLiteral("UPDATE [_密码错误] SET [连续错误] = 0, [锁定至] = :until "
                                 "WHERE [类别] = :lb AND [名称] = :mc AND [连续错误] >= :n"));
    lock.bind(QStringLiteral("until"), now.addSecs(lockSeconds))
        .bind(QStringLiteral("lb"), kindOf(s))
        .bind(QStringLiteral("mc"), name)
        .bind(QStringLiteral("n"), allowedMisses);
    return lock.exec() > 0;
}

// Deletes the whole row, and with it a lock still running as well as the count.
void noteSuccess(Connection& c, Subject s, const QString& name) {
    Query q(c, QStringLiteral("DELETE FROM [_密码错误] WHERE [类别] = :lb AND [名称] = :mc"));
    q.bind(QStringLiteral("lb"), kindOf(s)).bind(QStringLiteral("mc"), name);
    q.exec();
}

bool lift(Connection& c, Subject s, const QString& name, const QDateTime& now) {
    // Must be read before the row is deleted. Misses short of a lock are cleared too, though the
    // result is then false.
    const bool locked = isLocked(c, s, name, now);
    noteSuccess(c, s, name);
    return locked;
}

bool liftLock(const Context& ctx, Subject s, const QString& name) {
    if (ctx.session.currentOperator != code::superUser) {
        ctx.prompter.error(QStringLiteral("只有超级用户才能解除密码锁定！"));
        return false;
    }
    bool lifted = false;
    const bool ok = runAction(ctx.db(), ctx.prompter, [&] {
        lifted = lift(ctx.db(), s, name, ctx.clock.now());
        // Recorded in the same transaction as the deletion, so neither is kept without the other;
        // when there was no lock, nothing is recorded.
        if (lifted) logAction(ctx, liftEntry(s, name));
        return true;
    });
    // `lifted` may already be true when the transaction fails, so it counts only after `ok`.
    if (!ok) return false;
    if (lifted)
        ctx.prompter.information(QStringLiteral("已解除%1 %2 的密码锁定。").arg(kindOf(s), name));
    else
        ctx.prompter.information(QStringLiteral("%1 %2 没有被锁定。").arg(kindOf(s), name));
    return lifted;
}

actionlog::Entry lockEntry(Subject s, const QString& name) {
    actionlog::Entry e{.action = actionlog::act::passwordLocked,
                       .detail = QStringLiteral("%1 %2 连续%3次密码错误，锁定%4分钟")
                                     .arg(kindOf(s), name)
                                     .arg(allowedMisses)
                                     .arg(lockSeconds / 60)};
    // The locked name goes in the field for its kind: a card's number as the member, an operator's
    // name as the operator.
    if (s == Subject::Card)
        e.member = name;
    else
        e.operatorName = name;
    return e;
}

actionlog::Entry liftEntry(Subject s, const QString& name) {
    actionlog::Entry e{.action = actionlog::act::passwordUnlocked,
                       .detail = QStringLiteral("解除%1 %2 的密码锁定").arg(kindOf(s), name)};
    // For an operator the name appears in the detail only; operatorName is left unset, as the one
    // who lifts the lock is the signer's operator.
    if (s == Subject::Card) e.member = name;
    return e;
}

}  // namespace lanxi::tries
