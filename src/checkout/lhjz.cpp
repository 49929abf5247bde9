/*
 * Splits one settlement over four ticked kinds of payment and one further way with a payment code,
 * then settles it. The figures live in m_payment: readBack takes them from the controls and
 * showPayment writes them back, so a handler reads first, changes them, then shows. showFor has to
 * run first, because it supplies the checkout state, the preset amounts and the recharge callback.
 * Only a settled outcome accepts the window, and the receipt number then waits in m_written for
 * the caller.
 */
#include "checkout/lhjz.h"
#include "app/kit/Layouts.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "checkout/PaymentWays.h"
#include "db/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

TlhjzForm::TlhjzForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("lhjzForm"));
    setWindowTitle(QStringLiteral("联合结帐方式"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    CurrencyEdit1->setReadOnly(true);
    CheckBox1 = named(new QCheckBox(QStringLiteral("用现金支付"), this), "CheckBox1");
    CurrencyEdit2 = named(new CurrencyEdit(this), "CurrencyEdit2");
    CheckBox2 = named(new QCheckBox(QStringLiteral("代金券支付"), this), "CheckBox2");
    CurrencyEdit3 = named(new CurrencyEdit(this), "CurrencyEdit3");
    CheckBox3 = named(new QCheckBox(QStringLiteral("信用卡支付"), this), "CheckBox3");
    CurrencyEdit4 = named(new CurrencyEdit(this), "CurrencyEdit4");
    Edit1 = named(new QLineEdit(this), "Edit1");
    CheckBox4 = named(new QCheckBox(QStringLiteral("储值卡支付"), this), "CheckBox4");
    CurrencyEdit5 = named(new CurrencyEdit(this), "CurrencyEdit5");
    Edit2 = named(new QLineEdit(this), "Edit2");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("结算金额："), this), 0, 0);
    grid->addWidget(CurrencyEdit1, 0, 1);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(CurrencyEdit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), this), 1, 2);
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(CurrencyEdit3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), this), 2, 2);
    grid->addWidget(CheckBox3, 3, 0);
    grid->addWidget(CurrencyEdit4, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("元，卡号："), this), 3, 2);
    grid->addWidget(Edit1, 3, 3);
    grid->addWidget(CheckBox4, 4, 0);
    grid->addWidget(CurrencyEdit5, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), this), 4, 2);
    PayWayBox = named(new QComboBox(this), "PayWayBox");
    PayAmountEdit = named(new CurrencyEdit(this), "PayAmountEdit");
    PayCodeEdit = named(new QLineEdit(this), "PayCodeEdit");
    grid->addWidget(PayWayBox, 5, 0);
    grid->addWidget(PayAmountEdit, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("元，付款码："), this), 5, 2);
    grid->addWidget(PayCodeEdit, 5, 3);
    grid->addWidget(new QLabel(QStringLiteral("结帐备注："), this), 6, 0);
    grid->addWidget(Edit2, 6, 1, 1, 3);

    BitBtn3 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn3");
    BitBtn4 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn4");
    auto* buttons = buttonRow({BitBtn3, BitBtn4});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // One index serves as CombinedPayment::Kind, as the place in ticked and amounts, and as the
    // place in box() and field(), so all of them must keep the same order. The clicked signal
    // comes from the user only, so setChecked in showPayment does not lead back here.
    for (int k = 0; k < 4; ++k) {
        connect(box(k), &QCheckBox::clicked, this, [this, k](bool ticked) {
            // Typed amounts must reach m_payment before the new tick is filled, or showPayment
            // would overwrite them with old ones. With 100 to settle and 30 typed as cash, ticking
            // the voucher puts 70 in its field.
            readBack();
            TogglePayment(m_payment, static_cast<CombinedPayment::Kind>(k), ticked);
            showPayment();
            if (ticked) field(k)->setFocus();
        });
    }
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// The kind runs from 0 to 3: cash, voucher, credit card, stored-value card.
CurrencyEdit* TlhjzForm::field(int kind) const {
    CurrencyEdit* const fields[4] = {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5};
    return fields[kind];
}

QCheckBox* TlhjzForm::box(int kind) const {
    QCheckBox* const boxes[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
    return boxes[kind];
}

// Ticks are taken from m_payment and not from the boxes, so a box clicked a moment ago still
// counts with its former state until TogglePayment records the new one. An unticked kind counts as
// 0.
void TlhjzForm::readBack() {
    for (int k = 0; k < 4; ++k)
        m_payment.amounts[k] = m_payment.ticked[k] ? field(k)->value() : 0.0;
    m_payment.creditCardNumber = Edit1->text();
    m_payment.remark = Edit2->text();
    m_payment.ways.clear();
    // The list is rebuilt from one row of controls, so it holds one entry or none; an amount of
    // zero cents gives none, even with a code typed. The first item of the box leaves the way to
    // be derived from the code.
    if (!Cents(PayAmountEdit->value()).isZero())
        m_payment.ways.push_back({PayWayBox->currentIndex() > 0
                                      ? PayWayBox->currentText()
                                      : providerOfCode(PayCodeEdit->text()),
                                  PayAmountEdit->value(), PayCodeEdit->text().trimmed()});
}

// The row of the further way is not written here, so what was typed there survives a click on one
// of the boxes.
void TlhjzForm::showPayment() {
    CurrencyEdit1->setValue(m_payment.settlement);
    for (int k = 0; k < 4; ++k) {
        box(k)->setChecked(m_payment.ticked[k]);
        field(k)->setValue(m_payment.amounts[k]);
        field(k)->setEnabled(m_payment.ticked[k]);
    }
    CheckBox4->setEnabled(m_payment.cardAllowed);
    Edit1->setText(m_payment.creditCardNumber);
    Edit1->setEnabled(m_payment.ticked[CombinedPayment::Credit]);
    Edit2->setText(m_payment.remark);
}

bool TlhjzForm::showFor(CheckoutState& state, const CombinedPayment& payment,
                        OpenRechargeFn openRecharge) {
    // Only the address is kept: the caller's state must live until exec returns, and settling
    // works on that very object.
    m_state = &state;
    m_payment = payment;
    m_openRecharge = std::move(openRecharge);
    // The ways as they stand when the window opens.
    PayWayBox->clear();
    // Must stay the first item, because readBack takes an index above 0 as a way chosen by hand.
    PayWayBox->addItem(QStringLiteral("自动识别"));
    for (const PaymentWay& w : paymentWays(m_ctx.db(), true)) PayWayBox->addItem(w.name);
    showPayment();
    CheckBox1->setFocus();
    return exec() == QDialog::Accepted;
}

void TlhjzForm::BitBtn3Click() {
    if (!m_state) return;
    if (!amountsReadable(m_ctx.prompter,
                         {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5}))
        return;
    if (!amountsReadable(m_ctx.prompter, {PayAmountEdit})) return;
    readBack();
    // The name is empty when the code did not reveal its provider; the cashier then has to pick
    // the way before anything is settled.
    if (!m_payment.ways.isEmpty() && m_payment.ways.front().way.isEmpty()) {
        m_ctx.prompter.warning(payway::chooseWay);
        PayWayBox->setFocus();
        return;
    }
    m_written.clear();
    // Each outcome but Settled leaves the window open with its entries, so they can be corrected
    // and confirmed again.
    switch (SettleCombined(m_ctx, *m_state, m_payment, m_openRecharge, &m_written)) {
        case CombinedOutcome::FocusCardNumber:
            Edit1->setFocus();
            return;
        case CombinedOutcome::NotConfirmed:
        case CombinedOutcome::Refused:
            return;
        case CombinedOutcome::Settled:
            break;
    }
    accept();
}

}  // namespace lanxi
