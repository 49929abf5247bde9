/*
 * Shows the login window, keeps the chosen operator in the session and lets the operator in once
 * the password check succeeds. The window can be built before there is a context; `attach` then
 * stores one and fills the operator list, and until that happens `Login` refuses. A successful
 * login hides the window and emits `loggedIn`, while closing it emits `closeSystem`. Choosing a
 * name writes it to `session.currentOperator`, and the password is checked against that value, so
 * the session and the combo box have to be kept in step.
 */
#include "auth/login.h"
#include "app/Action.h"
#include "app/kit/Layouts.h"

#include "app/kit/Edits.h"
#include "auth/loginLogic.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

namespace {
// A label's text colour and the room around its text.
void tinted(QLabel* label, const QColor& colour, int room) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setMargin(room);
}
}  // namespace

// Builds the window through the other constructor and attaches at once, for callers that already
// have a context.
TLoginForm::TLoginForm(const Context& ctx, QWidget* parent) : TLoginForm(ctx.prompter, parent) {
    attach(ctx);
}

TLoginForm::TLoginForm(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("欢迎使用岚汐足浴管理系统"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* heading = new QLabel(QStringLiteral("岚汐足浴管理系统"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setAlignment(Qt::AlignCenter);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    heading->setFont(f);
    // Colour and room by palette and margin: a style sheet costs the start several milliseconds.
    tinted(heading, QColor(0x1f, 0x4e, 0x8c), 12);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(200);
    Edit1 = new PasswordEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("操作人员："), ComboBox1);
    form->addRow(QStringLiteral("用户密码："), Edit1);

    BitBtn1 = new QPushButton(QStringLiteral("用户登陆"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("关闭系统"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // In a dialog a push button is auto-default and would answer Enter when it has the focus; this
    // keeps Enter from closing the system.
    BitBtn2->setAutoDefault(false);
    auto* buttons = buttonRow({BitBtn1, BitBtn2});
    buttons->addStretch();

    Panel2 = new QLabel(
        QStringLiteral("提示：超级用户初次登录后，请立即通过“更改密码”修改初始密码！"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    tinted(Panel2, QColor(0xb0, 0x00, 0x00), 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(Panel2);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            shieldedSlot(m_prompter, this, &TLoginForm::ComboBox1Change));
    // `activated` comes only from a choice made by the user, so filling the list from code does
    // not move the focus; `currentIndexChanged` above fires for both.
    connect(ComboBox1, &QComboBox::activated, this,
            shieldedSlot(m_prompter, [this] { Edit1->setFocus(); }));
    connect(BitBtn1, &QPushButton::clicked, this, shieldedSlot(m_prompter, [this] { Login(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &TLoginForm::close);
}

void TLoginForm::attach(const Context& ctx) {
    // The context must be in place first, since `FormCreate` reads the operators and writes the
    // session through it.
    m_ctx.emplace(ctx);
    FormCreate();
}

void TLoginForm::FormCreate() {
    // Clearing and refilling would otherwise fire `ComboBox1Change` and put passing selections
    // into the session.
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(operatorNames(m_ctx->dm));
    ComboBox1->blockSignals(false);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // Set directly because the signal cannot be relied on: adding items to an empty combo box
    // already selects the first while signals are blocked, so the call above changes nothing and
    // emits nothing. With no operators this stores an empty name.
    m_ctx->session.currentOperator = ComboBox1->currentText();
    Edit1->wipe();
    // The operator is already chosen: the password is what is typed first.
    if (ComboBox1->currentIndex() >= 0)
        Edit1->setFocus();
    else
        ComboBox1->setFocus();
}

void TLoginForm::showAgain() {
    FormCreate();
    show();
    raise();
    // Asked for again now that the window is visible and raised; this also puts the focus here
    // when the list is empty.
    Edit1->setFocus();
}

void TLoginForm::ComboBox1Change(int index) {
    // An index of -1 means no selection and leaves the session's operator as it was. Before
    // `attach` there is no session to write to.
    if (index >= 0 && m_ctx) m_ctx->session.currentOperator = ComboBox1->itemText(index);
}

bool TLoginForm::Login() {
    if (!m_ctx) return false;  // not before the database is ready
    switch (checkOperatorPassword(*m_ctx, m_ctx->session.currentOperator, Edit1->text())) {
        case LoginCheck::UnknownOperator:
            ComboBox1->blockSignals(true);
            ComboBox1->setCurrentIndex(-1);
            ComboBox1->blockSignals(false);
            ComboBox1->setFocus();
            return false;
        case LoginCheck::WrongPassword:
        case LoginCheck::Locked:
        case LoginCheck::Failed:
            // These three outcomes are handled alike: the operator stays selected and only the
            // password has to be typed again.
            Edit1->wipe();
            // The message box has taken the keyboard: give it back to this window's field.
            activateWindow();
            Edit1->setFocus();
            return false;
        case LoginCheck::Ok:
            break;
    }
    // The window lives on after the login, so the password is removed from its field. It is hidden
    // before the signal, so whatever answers `loggedIn` runs with it out of sight.
    Edit1->wipe();
    hide();
    emit loggedIn();
    return true;
}

void TLoginForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Reached from the close box and from BitBtn2, which calls `close`. A login uses `hide`
    // instead and so does not end the program.
    emit closeSystem();
}

void TLoginForm::keyPressEvent(QKeyEvent* event) {
    // Escape does not hide the first window; only "关闭系统" and the close box end the run.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace lanxi
