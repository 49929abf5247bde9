/*
 * Runs a modal window that adds a top-up to one tag's deposit and edits its remark. N18Click gets
 * the registration from prepareRegistration and, when there is one, fills the widgets and runs the
 * dialog. Confirming passes the typed texts and the kept registration to ModifyRegistration, and
 * the window is accepted only when that returns true, so N18Click's true means the change was
 * written.
 */
#include "bills/xgdj.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::bills {

TxgdjForm::TxgdjForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xgdjForm"));
    setWindowTitle(QStringLiteral("修改登记"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Label1 = named(new QLabel(this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e8c; font-size: 16px;"));
    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    CurrencyEdit1->setReadOnly(true);
    // Display only, so it is kept out of the focus order and typing starts in the top-up.
    CurrencyEdit1->setFocusPolicy(Qt::NoFocus);
    CurrencyEdit2 = named(new CurrencyEdit(this), "CurrencyEdit2");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMaxLength(100);
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("已交押金："), CurrencyEdit1);
    form->addRow(QStringLiteral("续交押金："), CurrencyEdit2);
    form->addRow(QStringLiteral("备注信息："), Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(340);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

bool TxgdjForm::N18Click(bool roomPageShown, const QString& tagCaption) {
    const std::optional<Registration> r = prepareRegistration(m_ctx, roomPageShown, tagCaption);
    if (!r) return false;
    fill(*r);
    return exec() == QDialog::Accepted;
}

void TxgdjForm::fill(const Registration& registration) {
    // The copy is kept because confirming needs the bill and tag found before the window opened.
    // The top-up starts at 0, so confirming it untouched leaves the deposit's amount as it is.
    m_registration = registration;
    Label1->setText(registration.caption);
    CurrencyEdit1->setValue(registration.deposit);
    CurrencyEdit2->setValue(0);
    Edit1->setText(registration.remark);
    CurrencyEdit2->setFocus();
    CurrencyEdit2->selectAll();
}

bool TxgdjForm::BitBtn1Click() {
    if (!ModifyRegistration(m_ctx, m_registration, CurrencyEdit2->text(), Edit1->text())) {
        // The typed values stay in place, so the user can correct them and confirm again.
        CurrencyEdit2->setFocus();
        return false;
    }
    accept();
    return true;
}

}  // namespace lanxi::bills
