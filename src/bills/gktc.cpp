/*
 * Shows the dialog that takes back part or all of one booked row. showFor gets a snapshot of the
 * row from prepareReturn, fill displays and keeps it, and the OK button passes it with the typed
 * text to ReturnItem, which does the checking and writing. The dialog is accepted only after that
 * call succeeded.
 */
#include "bills/gktc.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "db/Money.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lanxi::bills {

TgktcForm::TgktcForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("gktcForm"));
    setWindowTitle(QStringLiteral("退单窗口"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Label1 = named(new QLabel(this), "Label1");
    Label3 = named(new QLabel(this), "Label3");
    Label3->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    Edit1 = named(new QLineEdit(this), "Edit1");
    // Keeps out letters and signs but does not ensure a number: an empty field or 1.2.3 still
    // passes, and reading the text is left to ReturnItem.
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit1));
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("退单项目："), Label1);
    form->addRow(QString(), Label3);
    form->addRow(QStringLiteral("退单数量："), Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(300);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

bool TgktcForm::showFor(qint64 itemId) {
    const std::optional<ReturnSource> source = prepareReturn(m_ctx, itemId);
    // Either there is nothing to return or prepareReturn has already warned, so the window is not
    // shown.
    if (!source) return false;
    fill(*source);
    return exec() == QDialog::Accepted;
}

void TgktcForm::fill(const ReturnSource& source) {
    // Kept for the OK button. It may be out of date by then, which is why ReturnItem reads the row
    // again.
    m_source = source;
    Label1->setText(source.name + QStringLiteral("  ￥") + formatMoney(source.unitPrice));
    Label3->setText(returnableCaption(source.returnable));
    Edit1->setText(QStringLiteral("1"));
    Edit1->setFocus();
    Edit1->selectAll();
}

bool TgktcForm::BitBtn1Click() {
    // After a refusal the window stays open with the text selected, so the next figure typed
    // replaces it.
    if (!ReturnItem(m_ctx, m_source, Edit1->text())) {
        Edit1->setFocus();
        Edit1->selectAll();
        return false;
    }
    accept();
    return true;
}

}  // namespace lanxi::bills
