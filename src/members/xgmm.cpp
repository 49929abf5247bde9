/*
 * Runs the modal window in which a member's card password is replaced. prepare() creates a
 * TxgmmLogic bound to one member and empties the entries, the confirm button passes the three
 * texts to it, and the outcome either closes the window or sends the operator back to the entry at
 * fault. The logic object exists only from prepare() until ChangeMemberPassword() returns, and a
 * click without it is ignored. Closing by any result clears the typed passwords.
 */
#include "members/xgmm.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lanxi {

TxgmmForm::TxgmmForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xgmmForm"));
    setWindowTitle(QStringLiteral("修改密码"));
    Edit1 = new QLineEdit;
    // The member is chosen by the caller, so the number is for display only.
    Edit1->setReadOnly(true);
    Edit2 = new PasswordEdit;
    Edit3 = new PasswordEdit;
    Edit4 = new PasswordEdit;
    BitBtn1 = new QPushButton(QStringLiteral("确定"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4->setObjectName(QStringLiteral("Edit4"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter moves from the entries to the buttons; Enter on a button presses it.
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);

    auto* grid = new QGridLayout(this);
    const char* labels[] = {"会员编号：", "旧密码：", "新密码：", "确认新密码："};
    // Must stay in the same order as the labels, since the loop pairs the two arrays by index.
    QLineEdit* edits[] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i])), i, 0, Qt::AlignRight);
        // Entries span two columns because the two buttons share that width in the row below.
        grid->addWidget(edits[i], i, 1, 1, 2);
    }
    grid->addWidget(BitBtn1, 4, 1);
    grid->addWidget(BitBtn2, 4, 2);
    setMinimumWidth(320);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TxgmmForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void TxgmmForm::prepare(const QString& memberNumber) {
    // Replaces any logic left from an earlier member, so the number shown and the number changed
    // are the same.
    m_logic.emplace(m_ctx, memberNumber);
    Edit1->setText(memberNumber);
    Edit2->wipe();
    Edit3->wipe();
    Edit4->wipe();
    Edit2->setFocus();
}

bool TxgmmForm::ChangeMemberPassword(const QString& memberNumber) {
    prepare(memberNumber);
    const bool changed = exec() == QDialog::Accepted;
    m_logic.reset();
    return changed;
}

void TxgmmForm::BitBtn1Click() {
    if (!m_logic) return;
    switch (m_logic->confirm(Edit2->text(), Edit3->text(), Edit4->text())) {
        case TxgmmLogic::Outcome::Changed:
            accept();
            break;
        case TxgmmLogic::Outcome::WrongOld:
            // Only the old password is retyped; the new pair is kept.
            Edit2->wipe();
            Edit2->setFocus();
            break;
        case TxgmmLogic::Outcome::Differ:
            // Both new entries are cleared, as there is no telling which one was mistyped.
            Edit3->wipe();
            Edit4->wipe();
            Edit3->setFocus();
            break;
        case TxgmmLogic::Outcome::Stopped:
            break;
    }
}

// QDialog routes accept() and reject() through here, Escape included, so the passwords are wiped
// on success and on cancel alike.
void TxgmmForm::done(int result) {
    Edit2->wipe();
    Edit3->wipe();
    Edit4->wipe();
    QDialog::done(result);
}

}  // namespace lanxi
