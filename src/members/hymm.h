#pragma once

#include "app/Context.h"
#include "members/hymmLogic.h"

#include <QDialog>
#include <optional>

class QPushButton;

namespace lanxi {
class PasswordEdit;

// The member password window ("会员密码输入窗口"), shown by the cashier when a card carries
// a password.
class ThymmForm final : public QDialog, public MemberPasswordAsker {
    Q_OBJECT
public:
    explicit ThymmForm(const Context& ctx, QWidget* parent = nullptr);

    // Empties the entry, clears the confirmed flag and shows the window modally; yes when
    // the member gave the right password.
    bool AskMemberPassword(const QString& stored, const QString& memberNumber = {}) override;

    // For AskMemberPassword and for tests that drive the window without its loop.
    void prepare(const QString& stored, const QString& memberNumber = {});
    bool confirmed() const { return m_logic && m_logic->confirmed(); }

    void done(int result) override;

private:
    void BitBtn1Click();

    Context m_ctx;
    std::optional<ThymmLogic> m_logic;
    PasswordEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi
