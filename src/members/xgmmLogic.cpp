/*
 * Changes one member's password after checking the old one. confirm reads the stored password,
 * compares the old entry with it, compares the two new entries with each other, and only then
 * writes through runAction. Its outcome tells the window which entries to empty.
 */
#include "members/xgmmLogic.h"

#include "app/Action.h"
#include "db/Query.h"
#include "members/MemberPassword.h"

namespace lanxi {

TxgmmLogic::TxgmmLogic(const Context& ctx, QString memberNumber)
    : m_ctx(ctx), m_number(std::move(memberNumber)) {}

TxgmmLogic::Outcome TxgmmLogic::confirm(const QString& oldEntry, const QString& newEntry,
                                        const QString& confirmation) {
    Query find = m_ctx.dm.ADOQ_change(
        QStringLiteral("SELECT [密码] FROM [会员信息] WHERE [会员编号]=:hybh"));
    find.bind(QStringLiteral("hybh"), m_number);
    find.exec();
    if (!find.next()) return Outcome::Stopped;
    const QString stored = find.text(QStringLiteral("密码"));

    // An empty stored password only matches an empty old entry.
    if (checkCardPassword(m_ctx, m_number, stored, oldEntry,
                          QStringLiteral("您输入的旧密码不正确，请重新输入！")) !=
        CardPassword::Right)
        return Outcome::WrongOld;
    // Spaces around the entries are ignored in this comparison, so "12 " and "12" agree.
    if (newEntry.trimmed() != confirmation.trimmed()) {
        m_ctx.prompter.error(QStringLiteral("两次输入的密码不一致，请重新输入！"));
        return Outcome::Differ;
    }
    const bool written = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        Query q = m_ctx.dm.ADOQ_change(
            QStringLiteral("UPDATE [会员信息] SET [密码]=:mm WHERE [会员编号]=:hybh"));
        // The entry goes through storedMemberPassword, so the column receives that function's
        // result and not the raw text.
        q.bind(QStringLiteral("mm"), storedMemberPassword(newEntry));
        q.bind(QStringLiteral("hybh"), m_number);
        // No row updated means the member vanished after the read above; the action then reports
        // false and confirm ends as Stopped.
        return q.exec() > 0;
    });
    if (!written) return Outcome::Stopped;
    m_ctx.prompter.information(QStringLiteral("密码修改成功！"));
    return Outcome::Changed;
}

}  // namespace lanxi
