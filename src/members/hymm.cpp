/*
 * Asks for a card password in a modal window and leaves the check to a ThymmLogic, which prepare()
 * creates and AskMemberPassword drops on return. A right entry closes the window; a wrong one
 * keeps it open for another try.
 */
#include "members/hymm.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace lanxi {

ThymmForm::ThymmForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("hymmForm"));
    setWindowTitle(QStringLiteral("会员密码输入窗口"));
    Edit1 = new PasswordEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter moves from the entries to the buttons; Enter on a button presses it.
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("会员卡密码：")), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(BitBtn1, 1, 1);
    grid->addWidget(BitBtn2, 1, 2);
    setMinimumWidth(300);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThymmForm::BitBtn1Click));
    // Cancelling ends in done(), which withdraws the confirmation.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the password confirms it.
    DataEntry::install(this, DataEntry::EnterMoves)
        ->onEnter(Edit1, shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

void ThymmForm::prepare(const QString& stored, const QString& memberNumber) {
    // A fresh logic object starts unconfirmed, so no earlier answer carries over to this card.
    m_logic.emplace(m_ctx, stored, memberNumber);
    Edit1->clear();
    Edit1->setFocus();
}

bool ThymmForm::AskMemberPassword(const QString& stored, const QString& memberNumber) {
    prepare(stored, memberNumber);
    exec();
    // Read before the reset, because confirmed() is false once the logic is gone.
    const bool ok = confirmed();
    m_logic.reset();
    return ok;
}

void ThymmForm::BitBtn1Click() {
    if (!m_logic) return;
    const bool ok = m_logic->confirm(Edit1->text());
    // The typed password is wiped after each try, right or wrong.
    Edit1->wipe();
    if (ok) {
        accept();
        return;
    }
    Edit1->setFocus();
}

// Accepting and rejecting both pass through here, so the entry is emptied however the window is
// closed.
void ThymmForm::done(int result) {
    if (result != QDialog::Accepted && m_logic) m_logic->cancel();
    Edit1->wipe();
    QDialog::done(result);
}

}  // namespace lanxi
