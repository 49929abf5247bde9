// The reference for the start benchmark: a bare Qt program that shows one dialog with the
// login window's captions, controls and font, and nothing else.
#include "app/kit/LookAndFeel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    lanxi::speakChineseToQt();
    QApplication app(argc, argv);
    lanxi::applyLookAndFeel(app);
    QApplication::setApplicationName(QStringLiteral("岚汐足浴管理系统"));

    // Lives on the stack and owns its child widgets, so they are freed when main returns.
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("欢迎使用岚汐足浴管理系统"));
    auto* heading = new QLabel(QStringLiteral("岚汐足浴管理系统"), &dialog);
    // The heading grows from the application's font, so 9 points become 17. This needs a font
    // sized in points: pointSize() is -1 for one sized in pixels.
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    heading->setFont(f);
    auto* who = new QComboBox(&dialog);
    who->addItem(QStringLiteral("超级用户"));
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作人员："), who);
    form->addRow(QStringLiteral("用户密码："), password);
    // Nothing is connected to either button, so a click runs no login code. Both inner layouts
    // start without a parent and get one from addLayout below.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("用户登陆"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("关闭系统"), &dialog));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(
        QStringLiteral("提示：超级用户初次登录后，请立即通过“更改密码”修改初始密码！"), &dialog));
    password->setFocus();
    // show() returns at once; the event loop then runs in app.exec() until the dialog, the only
    // window, is closed.
    dialog.show();
    return app.exec();
}
