/*
 * Takes password, amount and receiver for a card transfer in a modal window, while ThyzzLogic
 * finds the members and carries the transfer out. prepare() has to find the source member before
 * the window is shown, and m_source holds it until TransferBalance ends. The outcome of each
 * attempt closes the window, names the entry to correct or leaves everything as it is.
 */
#include "members/hyzz.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "members/MemberForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

ThyzzForm::ThyzzForm(const Context& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx) {
    setObjectName(QStringLiteral("hyzzForm"));
    setWindowTitle(QStringLiteral("储值卡转帐"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    using namespace memberforms;
    Label7 = figure("Label7");
    Label8 = figure("Label8");
    Edit1 = named(new PasswordEdit, "Edit1");
    CurrencyEdit1 = named(new CurrencyEdit, "CurrencyEdit1");
    Edit2 = named(new QLineEdit, "Edit2");
    Edit3 = named(new QLineEdit, "Edit3");
    // Filled only by the lookup on Edit2, so it takes neither typing nor focus.
    Edit3->setReadOnly(true);
    Edit3->setFocusPolicy(Qt::NoFocus);
    std::tie(BitBtn1, BitBtn2) = okAndCancel();
    QGridLayout* grid = captionedFields({{"转帐编号：", Label7},
                                         {"当前余额：", Label8},
                                         {"转帐密码：", Edit1},
                                         {"转帐金额：", CurrencyEdit1},
                                         {"接收转帐人编号：", Edit2},
                                         {"接收转帐人姓名：", Edit3}});
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(340);

    connect(Edit2, &QLineEdit::textChanged, this,
            shieldedSlot(m_ctx.prompter, [this](const QString& number) {
                // Looked up again on each change of the number, so the name always belongs to the
                // number as typed so far.
                Edit3->setText(m_logic.receiverName(number));
            }));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyzzForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

bool ThyzzForm::prepare(const QString& memberNumber) {
    m_source = m_logic.open(memberNumber);
    // The controls are not touched on failure, and the empty m_source makes BitBtn1Click do
    // nothing.
    if (!m_source) return false;
    m_writing = false;
    BitBtn1->setEnabled(true);
    Label7->setText(m_source->memberNumber);
    Label8->setText(QString::number(m_source->balance));
    Edit1->wipe();
    CurrencyEdit1->setValue(0);
    Edit2->clear();
    // Cleared after Edit2, whose own clearing can trigger the name lookup and write here.
    Edit3->clear();
    Edit1->setFocus();
    return true;
}

bool ThyzzForm::TransferBalance(const QString& memberNumber) {
    if (memberNumber.isEmpty() || !prepare(memberNumber)) return false;
    const bool done = exec() == QDialog::Accepted;
    m_source.reset();
    return done;
}

void ThyzzForm::BitBtn1Click() {
    // One transfer per click, however often the button is pressed while it writes.
    if (!m_source || m_writing) return;
    // The amount is passed as typed, leaving its checking to the logic.
    const TransferInput input{Edit1->text(), CurrencyEdit1->text(), Edit2->text()};
    const ThyzzLogic::Outcome outcome = [&] {
        // Lives only inside the lambda, so the button is usable again before the outcome is
        // handled and a refused transfer can be retried.
        const DisabledWhile writing(BitBtn1, &m_writing);
        return m_logic.transfer(*m_source, input);
    }();
    switch (outcome) {
        case ThyzzLogic::Outcome::Transferred:
            Edit1->wipe();
            accept();
            return;
        case ThyzzLogic::Outcome::FocusPassword:
            // Only the password is emptied; the amount and receiver typed stay for the next try.
            Edit1->wipe();
            Edit1->setFocus();
            return;
        case ThyzzLogic::Outcome::FocusAmount:
            CurrencyEdit1->setFocus();
            CurrencyEdit1->selectAll();
            return;
        case ThyzzLogic::Outcome::FocusReceiver:
            Edit2->setFocus();
            Edit2->selectAll();
            return;
        case ThyzzLogic::Outcome::Stopped:
            return;
    }
}

}  // namespace lanxi
