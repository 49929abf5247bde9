/*
 * Shows the recharge dialog, previews the credit while the amount is typed and hands the confirmed
 * amount to ThyczLogic, which does the writing. Both entry points obtain a RechargeCard and pass
 * it to run(), which prepares the window, executes it modally and then prints or previews the
 * receipt. m_receipt is the sign of success: it is cleared before each showing and set once a
 * recharge has been written.
 */
#include "members/hycz.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "db/Money.h"
#include "members/MemberForms.h"
#include "members/MemberReports.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPreview.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

ThyczForm::ThyczForm(const Context& ctx, FilePicker* picker, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx), m_picker(picker) {
    setObjectName(QStringLiteral("hyczForm"));
    setWindowTitle(QStringLiteral("会员储值卡充值"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    using namespace memberforms;
    Label7 = figure("Label7");
    Label8 = figure("Label8");
    Label9 = figure("Label9");
    Label10 = figure("Label10");
    CurrencyEdit1 = named(new CurrencyEdit, "CurrencyEdit1");
    CurrencyEdit2 = named(new CurrencyEdit, "CurrencyEdit2");
    // The credited amount follows the payment; it is never typed.
    CurrencyEdit2->setReadOnly(true);
    // Read-only alone would still let the field take the focus; this keeps Tab and clicks on the
    // amount and the buttons.
    CurrencyEdit2->setFocusPolicy(Qt::NoFocus);
    std::tie(BitBtn1, BitBtn2) = okAndCancel();
    QGridLayout* grid = captionedFields({{"会员卡编号：", Label7},
                                         {"持卡人姓名：", Label8},
                                         {"储值卡余额：", Label9},
                                         {"折对现金比例：", Label10},
                                         {"本次充值金额：", CurrencyEdit1},
                                         {"折对现金金额：", CurrencyEdit2}});
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(340);

    // Recomputed at each change of the text: with a ratio of 1.2, typing 100 shows 120. Between
    // two runs no card is set, and a change then computes nothing.
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_card) CurrencyEdit2->setValue(ThyczLogic::creditFor(*m_card, text));
    });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyczForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void ThyczForm::prepare(const RechargeCard& card) {
    // The card is set before the amounts are reset below, because resetting them can fire
    // textChanged, which computes with the ratio of m_card.
    m_card = card;
    // A receipt left from the previous run would make a cancelled dialog look like a completed
    // recharge.
    m_receipt.reset();
    m_writing = false;
    // A successful recharge leaves the button held for closing, so a window used again has to
    // release it here.
    BitBtn1->setEnabled(true);
    Label7->setText(card.memberNumber);
    Label8->setText(card.memberName);
    Label9->setText(formatMoney(card.balance));
    Label10->setText(QString::number(card.ratio));
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    CurrencyEdit1->setFocus();
    CurrencyEdit1->selectAll();
}

std::optional<double> ThyczForm::run(const RechargeCard& card) {
    prepare(card);
    // The dialog's own result is not needed: cancel and close leave m_receipt empty, and that
    // decides below.
    exec();
    m_card.reset();
    if (!m_receipt) return std::nullopt;
    // The receipt is previewed over the window that opened the recharge (the cashier window
    // or the member window), so it can be printed while that window stays open.
    QWidget* over = QApplication::activeModalWidget();
    // A recharge is paid in cash: the drawer opens with its receipt.
    printOrPreview(hyczreportForm(*m_receipt), m_ctx.session.receipts, over ? over : parentWidget(),
                   m_receipt->paid > 0, m_picker);
    return m_receipt->newBalance;
}

bool ThyczForm::RechargeFromMemberWindow(const QString& memberNumber) {
    if (memberNumber.isEmpty()) return false;
    const std::optional<RechargeCard> card = m_logic.openFromMemberWindow(memberNumber);
    // run() is entered only with a card; a refusal by the logic has shown its message already and
    // returns false here.
    return card && run(*card).has_value();
}

std::optional<double> ThyczForm::RechargeFromCheckout(const QString& memberNumber,
                                                      const QString& memberName,
                                                      double shownBalance, double ratio) {
    // No lookup is made first: the window shows the cashier's figures, and the logic works on the
    // stored balance when it writes.
    return run(ThyczLogic::fromCheckout(memberNumber, memberName, shownBalance, ratio));
}

void ThyczForm::BitBtn1Click() {
    // One recharge per click: a second click while the first is writing (or showing its
    // message) does nothing.
    if (!m_card || m_writing) return;
    DisabledWhile writing(BitBtn1, &m_writing);
    RechargeReceipt receipt;
    // The outcome decides what the window does next: close, return to the amount, or stay open as
    // it is. The local receipt is copied to m_receipt only for Recharged, so a refused attempt
    // leaves no trace there.
    switch (m_logic.recharge(*m_card, CurrencyEdit1->text(), &receipt)) {
        case ThyczLogic::Outcome::Recharged:
            m_receipt = receipt;
            // Keeps the button held after this scope ends, so that no further click can recharge
            // again while the window closes.
            writing.keep();
            accept();
            return;
        case ThyczLogic::Outcome::FocusAmount:
            CurrencyEdit1->setFocus();
            CurrencyEdit1->selectAll();
            break;
        case ThyczLogic::Outcome::Stopped:
            break;
    }
}

}  // namespace lanxi
