#pragma once

#include "app/Context.h"

#include <QList>
#include <QString>
#include <optional>

namespace lanxi {

// The member password window ("会员密码输入窗口"): it holds the card's stored password and a
// confirmed flag, and stays open until the right password is given or it is cancelled.
class ThymmLogic {
public:
    // memberNumber, when given, lets a plain stored value be replaced by its hash after a
    // successful check.
    ThymmLogic(const Context& ctx, QString stored, QString memberNumber = {});

    // "确定": true when the password is right (the window closes with the flag set); false
    // after "密码错误，请重新输入！" (the window stays open, the entry focused).
    bool confirm(const QString& entry);
    // "取消" or closing the window.
    void cancel() { m_confirmed = false; }
    bool confirmed() const { return m_confirmed; }

private:
    Context m_ctx;
    QString m_stored;
    QString m_memberNumber;
    bool m_confirmed = false;
};

inline const QString wrongCardPasswordMessage = QStringLiteral("密码错误，请重新输入！");

// How the cashier asks for a card password: yes when the member gave it. The window does
// it for real; tests type a script of entries.
class MemberPasswordAsker {
public:
    virtual ~MemberPasswordAsker() = default;
    virtual bool AskMemberPassword(const QString& stored, const QString& memberNumber = {}) = 0;
};

// Types each entry into the password window and presses "确定"; std::nullopt (or the end of
// the script) presses "取消".
class ScriptedMemberPassword final : public MemberPasswordAsker {
public:
    explicit ScriptedMemberPassword(const Context& ctx) : m_ctx(ctx) {}
    void type(const std::optional<QString>& entry) { m_entries.push_back(entry); }
    bool AskMemberPassword(const QString& stored, const QString& memberNumber = {}) override;
    int timesShown() const { return m_shown; }

private:
    Context m_ctx;
    QList<std::optional<QString>> m_entries;
    int m_shown = 0;
};

}  // namespace lanxi
