/*
 * Lets an operator replace his password. showFor empties the fields and remembers whose password
 * it is, ChangePassword compares the two new entries and passes the rest to changePassword, and
 * the outcome decides which field is emptied and focused. The window stays open until the change
 * succeeds or the operator cancels, and the typed passwords are wiped when it closes.
 */
#include "auth/changemm.h"
#include "app/Action.h"
#include "app/kit/Layouts.h"

#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "auth/loginLogic.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

TchangemmForm::TchangemmForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("changemmForm"));
    setWindowTitle(QStringLiteral("更改密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Edit1 = new PasswordEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new PasswordEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new PasswordEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("原密码："), Edit1);
    form->addRow(QStringLiteral("新密码："), Edit2);
    form->addRow(QStringLiteral("确认新密码："), Edit3);
    Edit1->setMinimumWidth(180);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = buttonRow({BitBtn1, BitBtn2});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { ChangePassword(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// The window can be shown repeatedly, so the owner is handed over at each showing instead of in
// the constructor. Returns the dialog result, Accepted after a successful change.
int TchangemmForm::showFor(const QString& passwordOwner) {
    Edit1->wipe();
    Edit2->wipe();
    Edit3->wipe();
    m_owner = passwordOwner;
    Edit1->setFocus();
    return exec();
}

bool TchangemmForm::ChangePassword() {
    // A slip in the new password must not lock the operator out.
    if (Edit2->text() != Edit3->text()) {
        m_ctx.prompter.error(QStringLiteral("两次输入的新密码不一致！"));
        Edit2->wipe();
        Edit3->wipe();
        Edit2->setFocus();
        return false;
    }
    // Each refusal keeps what can still be used: after a wrong old password the two matching new
    // entries stay, and after an empty new one the old password stays. Failed leaves all three
    // fields as typed, so "确定" can be pressed again.
    switch (changePassword(m_ctx, m_owner, Edit1->text(), Edit2->text())) {
        case PasswordChange::EmptyNew:
            Edit2->setFocus();
            return false;
        case PasswordChange::WrongOld:
            Edit1->wipe();
            Edit1->setFocus();
            return false;
        case PasswordChange::Failed:
            return false;
        case PasswordChange::Ok:
            break;
    }
    accept();
    return true;
}

// accept, reject, Esc and the title-bar close all end in done, so wiping here covers each way out
// and no password stays in a hidden window.
void TchangemmForm::done(int result) {
    Edit1->wipe();
    Edit2->wipe();
    Edit3->wipe();
    QDialog::done(result);
}

}  // namespace lanxi
