#pragma once

#include "app/Context.h"
#include "members/xgmmLogic.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lanxi {
class PasswordEdit;

// The password change window ("修改密码") for the member selected in the member window.
class TxgmmForm final : public QDialog {
    Q_OBJECT
public:
    explicit TxgmmForm(const Context& ctx, QWidget* parent = nullptr);

    // Presets the member number, empties the three entries and shows the window modally;
    // true when the password was changed.
    bool ChangeMemberPassword(const QString& memberNumber);
    void prepare(const QString& memberNumber);

    void done(int result) override;

private:
    void BitBtn1Click();

    Context m_ctx;
    std::optional<TxgmmLogic> m_logic;
    QLineEdit* Edit1;
    PasswordEdit* Edit2;
    PasswordEdit* Edit3;
    PasswordEdit* Edit4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi
