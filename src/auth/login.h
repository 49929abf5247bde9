#pragma once

#include "app/Context.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace lanxi {
class PasswordEdit;

// 欢迎使用岚汐足浴管理系统: the first window of the run. Closing it ends the program; after a
// successful login it stays alive, hidden.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(const Context& ctx, QWidget* parent = nullptr);
    // The window without its operator list, built before the database is ready; attach
    // fills it. The prompter is the one of the context attached later.
    explicit TLoginForm(Prompter& prompter, QWidget* parent = nullptr);
    // The database is open and checked: the window works on it, its operator list read.
    void attach(const Context& ctx);

    // "用户登陆"; true when the operator got in.
    bool Login();
    // After the database was replaced: the operator list anew, and the window shown again.
    void showAgain();

    QComboBox* ComboBox1;
    PasswordEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Panel2;

signals:
    // The operator is in (currentOperator is set); the frame shows the main window.
    void loggedIn();
    // "关闭系统" or the close box: the program ends.
    void closeSystem();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void ComboBox1Change(int index);

    Prompter& m_prompter;
    std::optional<Context> m_ctx;  // from attach on
};

}  // namespace lanxi
