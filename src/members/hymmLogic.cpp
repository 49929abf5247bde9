/*
 * Checks an entry against a card's stored password and keeps the result, for the window and for a
 * scripted asker alike.
 */
#include "members/hymmLogic.h"

#include "members/MemberPassword.h"

namespace lanxi {

ThymmLogic::ThymmLogic(const Context& ctx, QString stored, QString memberNumber)
    : m_ctx(ctx), m_stored(std::move(stored)), m_memberNumber(std::move(memberNumber)) {}

bool ThymmLogic::confirm(const QString& entry) {
    if (checkCardPassword(m_ctx, m_memberNumber, m_stored, entry, wrongCardPasswordMessage) !=
        CardPassword::Right)
        return false;
    // Runs only after a right entry, so a wrong one can never replace the stored value.
    upgradePlainMemberPassword(m_ctx, m_memberNumber, m_stored, entry);
    m_confirmed = true;
    return true;
}

bool ScriptedMemberPassword::AskMemberPassword(const QString& stored, const QString& memberNumber) {
    ++m_shown;
    ThymmLogic window(m_ctx, stored, memberNumber);
    // Entries after a right one stay queued for the next call.
    while (!m_entries.isEmpty()) {
        const std::optional<QString> entry = m_entries.takeFirst();
        if (!entry) break;
        if (window.confirm(*entry)) return true;
    }
    window.cancel();
    return false;
}

}  // namespace lanxi
