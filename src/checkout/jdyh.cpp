/*
 * Builds and runs the dialog in which an operator signs a reduction of the amount to collect. The
 * widgets mirror one record, m_signOff, while the arithmetic and the checks are left to the
 * functions of jdyhLogic. showFor fills the record from the checkout and runs the dialog, the mode
 * buttons and typing update record and figures, and BitBtn1Click passes both record and checkout
 * to ApplySignOff. The checkout is held by pointer, so it must outlive the modal run.
 */
#include "checkout/jdyh.h"
#include "app/kit/Layouts.h"

#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "db/Money.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lanxi {

TjdyhForm::TjdyhForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("jdyhForm"));
    setWindowTitle(QStringLiteral("签单优惠"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    Edit1 = named(new PasswordEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    auto* who = new QFormLayout;
    who->addRow(QStringLiteral("切换签单员工："), ComboBox1);
    who->addRow(QStringLiteral("输入密码："), Edit1);
    who->addRow(QStringLiteral("签单优惠说明："), Edit2);

    RadioButton1 = named(new QRadioButton(QStringLiteral("按金额签单优惠"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("按折扣签单优惠"), this), "RadioButton2");
    RadioButton3 =
        named(new QRadioButton(QStringLiteral("直接输入最终金额"), this), "RadioButton3");
    auto* modes = new QGroupBox(this);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->addWidget(RadioButton1);
    modeRow->addWidget(RadioButton2);
    modeRow->addWidget(RadioButton3);

    Label6 = named(new QLabel(this), "Label6");
    Edit3 = named(new QLineEdit(this), "Edit3");
    // Letters and signs cannot be typed, but an empty text or one like 1.2.3 still passes, so the
    // entry has to be parsed again on confirming.
    Edit3->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit3));
    Label11 = named(new QLabel(QStringLiteral("注：0.8即为8折，0为免费！"), this), "Label11");
    Label11->setStyleSheet(QStringLiteral("color: red;"));
    auto* entry = new QHBoxLayout;
    entry->addWidget(Label6);
    entry->addWidget(Edit3);
    entry->addWidget(Label11);

    Label8 = named(new QLabel(this), "Label8");
    Label9 = named(new QLabel(this), "Label9");
    Label10 = named(new QLabel(this), "Label10");
    auto* figures = new QFormLayout;
    figures->addRow(QStringLiteral("当前顾客消费金额："), Label8);
    figures->addRow(QStringLiteral("签单优惠后实际金额："), Label9);
    figures->addRow(QStringLiteral("实际优惠："), Label10);
    for (QLabel* l : {Label8, Label9, Label10})
        l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));

    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    auto* buttons = buttonRow({BitBtn1, BitBtn2});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(who);
    layout->addWidget(modes);
    layout->addLayout(entry);
    layout->addLayout(figures);
    layout->addLayout(buttons);

    connect(ComboBox1, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { m_signOff.chosen = t; });
    // The clicked signal is not sent for setChecked, so presetting the mode in showFor does not
    // run modeChosen.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { modeChosen(SignOff::ByAmount); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { modeChosen(SignOff::ByRatio); });
    connect(RadioButton3, &QRadioButton::clicked, this,
            [this] { modeChosen(SignOff::FinalAmount); });
    // textChanged also fires when the program changes the text, so an entry emptied by a mode
    // change passes through here too.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_signOff.entry = t;
        SignOffEntryChanged(m_signOff);
        Label9->setText(formatMoney(m_signOff.after));
        Label10->setText(formatMoney(m_signOff.reduction));
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void TjdyhForm::showSignOff() {
    Label6->setText(m_signOff.entryCaption);
    Label11->setVisible(m_signOff.ratioNoteVisible);
    // A changed text runs the textChanged handler, which recalculates after and reduction in the
    // record; the labels below are then set from those values.
    Edit3->setText(m_signOff.entry);
    Label8->setText(formatMoney(m_signOff.current));
    Label9->setText(formatMoney(m_signOff.after));
    Label10->setText(formatMoney(m_signOff.reduction));
}

// A mode change starts with an empty entry, because the same number means something else in
// another mode: 0.8 is a ratio in one and an amount of money in the others.
void TjdyhForm::modeChosen(SignOff::Mode mode) {
    SetSignOffMode(m_signOff, mode);
    showSignOff();
    Edit3->setFocus();
}

bool TjdyhForm::showFor(CheckoutState& state) {
    m_state = &state;
    m_signOff = OpenSignOff(m_ctx, state);
    const QString chosen = m_signOff.chosen;
    // Unblocked, clearing and refilling the box would fire currentTextChanged and overwrite the
    // preset signer in the record.
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(m_signOff.operators);
    // findText gives -1 for a name that is not in the list. The box then has no selection and the
    // chosen signer becomes empty.
    ComboBox1->setCurrentIndex(ComboBox1->findText(chosen));
    ComboBox1->blockSignals(false);
    m_signOff.chosen = ComboBox1->currentText();
    Edit1->wipe();
    Edit2->clear();
    // Matches the ByAmount mode that a newly opened SignOff starts in.
    RadioButton1->setChecked(true);
    showSignOff();
    Edit1->setFocus();
    return exec() == QDialog::Accepted;
}

void TjdyhForm::BitBtn1Click() {
    // No checkout is attached until showFor has run.
    if (!m_state) return;
    m_signOff.chosen = ComboBox1->currentText();
    m_signOff.password = Edit1->text();
    m_signOff.entry = Edit3->text();
    const SignOffOutcome outcome = ApplySignOff(m_ctx, *m_state, m_signOff);
    // The record drops the password as soon as it was checked, whatever the outcome.
    m_signOff.password.clear();
    switch (outcome) {
        case SignOffOutcome::FocusPassword:
            Edit1->wipe();
            Edit1->setFocus();
            return;
        case SignOffOutcome::FocusEntry:
            Edit3->setFocus();
            return;
        // The dialog stays open with the entry as typed, so the operator can change it or cancel.
        case SignOffOutcome::Silent:
        case SignOffOutcome::Cancelled:
            return;
        case SignOffOutcome::Applied:
            break;
    }
    // The dialog object can be shown again, so the password does not stay in the field after
    // closing.
    Edit1->wipe();
    accept();
}

}  // namespace lanxi
