#pragma once

#include "app/Context.h"

#include <QDialog>

class QPushButton;

namespace lanxi {
class PasswordEdit;

// 更改密码: the current operator changes his own password.
class TchangemmForm : public QDialog {
    Q_OBJECT
public:
    explicit TchangemmForm(const Context& ctx, QWidget* parent = nullptr);

    // The tool button "更改密码": empties the fields, takes the owner and shows the window.
    int showFor(const QString& passwordOwner);
    // "确定"; true when the password was changed.
    bool ChangePassword();

    PasswordEdit* Edit1;
    PasswordEdit* Edit2;
    PasswordEdit* Edit3;  // "确认新密码": must repeat the new password
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void done(int result) override;

private:
    Context m_ctx;
    QString m_owner;
};

}  // namespace lanxi
