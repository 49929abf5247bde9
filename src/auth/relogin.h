#pragma once

#include "app/Context.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace lanxi {
class PasswordEdit;

// 重新登录: the operator who takes over the shift identifies himself. Opened by the shift
// handover window, which fills the list and supplies the handover record.
class TreloginForm : public QDialog {
    Q_OBJECT
public:
    explicit TreloginForm(const Context& ctx, QWidget* parent = nullptr);

    // Fills the list (the handover window passes the operators) and empties the password.
    void prepare(const QStringList& operators);

    // Written once the new operator's password is right and before he takes over: the
    // handover window sets it to write its record; returning false stops the change.
    std::function<bool()> writeHandover;
    // Closes the handover window after the change.
    std::function<void()> closeHandover;

    // "登录"; true when the operator changed.
    bool Relogin();

    QComboBox* ComboBox1;
    PasswordEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

signals:
    // currentOperator is now the new operator (the main window's status bar follows).
    void operatorChanged(const QString& name);

protected:
    void done(int result) override;

private:
    Context m_ctx;
};

}  // namespace lanxi
