/*
 * Lets another operator take over the session by choosing a name and typing the password.
 * prepare() must fill the list before the dialog is shown. Relogin(), reached from the button or
 * from Enter in the password field, checks the password and then runs the takeover in a fixed
 * order: handover record, session, signal, dataset, handover window, own closing. A refusal at the
 * check or at the record leaves the session's operator as it was and the dialog open.
 */
#include "auth/relogin.h"
#include "app/Action.h"
#include "app/kit/Layouts.h"

#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "auth/loginLogic.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

TreloginForm::TreloginForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("reloginForm"));
    setWindowTitle(QStringLiteral("重新登录"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(180);
    Edit1 = new PasswordEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作人员："), ComboBox1);
    form->addRow(QStringLiteral("用户密码："), Edit1);

    BitBtn1 = new QPushButton(QStringLiteral("登录"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = buttonRow({BitBtn1, BitBtn2});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only when the user picks an entry, so the setCurrentIndex calls in prepare()
    // and Relogin() do not move the focus through this slot.
    connect(ComboBox1, &QComboBox::activated, this,
            shieldedSlot(m_ctx.prompter, [this] { Edit1->setFocus(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { Relogin(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on; Enter in the password logs in.
    DataEntry::install(this, DataEntry::EnterMoves)
        ->onEnter(Edit1, shieldedSlot(m_ctx.prompter, [this] { Relogin(); }));
}

void TreloginForm::prepare(const QStringList& operators) {
    ComboBox1->clear();
    ComboBox1->addItems(operators);
    ComboBox1->setCurrentIndex(operators.isEmpty() ? -1 : 0);
    Edit1->wipe();
    // An operator is already chosen: the password is what is typed first.
    (operators.isEmpty() ? static_cast<QWidget*>(ComboBox1) : Edit1)->setFocus();
}

// Each outcome but Ok returns from inside the switch, so the code below it runs only for a
// verified operator.
bool TreloginForm::Relogin() {
    const QString chosen = ComboBox1->currentText();
    switch (checkOperatorPassword(m_ctx, chosen, Edit1->text())) {
        case LoginCheck::UnknownOperator:
            ComboBox1->setCurrentIndex(-1);
            ComboBox1->setFocus();
            return false;
        case LoginCheck::WrongPassword:
        case LoginCheck::Locked:
        case LoginCheck::Failed:
            Edit1->wipe();
            // The message box has taken the keyboard: give it back to this window's field.
            activateWindow();
            Edit1->setFocus();
            return false;
        case LoginCheck::Ok:
            break;
    }
    Edit1->wipe();
    // Runs while the session still names the old operator. An unset function counts as consent.
    if (writeHandover && !writeHandover()) return false;
    // Set before the signal, so that slots reading the session already find the new name.
    m_ctx.session.currentOperator = chosen;
    emit operatorChanged(chosen);
    m_ctx.dm.ADODS_jbxx.clearFilter();
    m_ctx.dm.ADODS_jbxx.close();
    if (closeHandover) closeHandover();
    accept();
    return true;
}

// accept() and reject() both end here, so the password field is emptied after a cancel as well as
// after a login.
void TreloginForm::done(int result) {
    Edit1->wipe();
    QDialog::done(result);
}

}  // namespace lanxi
