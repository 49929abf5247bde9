/*
 * Builds a modal entry window that does two jobs with the same fields: issuing a numbered range
 * and changing one row. showIssue or showChange first fills the fields and sets m_changing and
 * m_id, then runs the dialog. A press of 确定 reaches BitBtn1Click, which gathers the fields through
 * entry() and uses those two members to pick the function that writes. The dialog closes as
 * accepted after a successful write; a refusal keeps it open and puts the focus on the field to
 * correct.
 */
#include "checkout/ffdjq.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace lanxi {

TffdjqForm::TffdjqForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("ffdjqForm"));
    setWindowTitle(QStringLiteral("发放代金券"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto digits = [this](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        // The pattern also accepts an empty text, so a blank number is not stopped here; its
        // refusal has to come from the function called on 确定. A validator restricts typing but not
        // setText, so prepareChange can show the row's number as it stands.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
        return e;
    };
    Edit1 = digits("Edit1");
    Edit2 = digits("Edit2");
    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    DateEdit1 = named(new DateEdit(this), "DateEdit1");
    MaskEdit1 = named(new QTimeEdit(this), "MaskEdit1");
    MaskEdit1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("有效"), QStringLiteral("无效")});
    Edit3 = named(new QLineEdit(this), "Edit3");
    Edit3->setMaxLength(100);
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("代金券编号："), this), 0, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), 0, 2, Qt::AlignCenter);
    grid->addWidget(Edit2, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("代金券面值："), this), 1, 0, Qt::AlignRight);
    grid->addWidget(CurrencyEdit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("发放时间："), this), 2, 0, Qt::AlignRight);
    grid->addWidget(DateEdit1, 2, 1);
    grid->addWidget(MaskEdit1, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("有效状态："), this), 3, 0, Qt::AlignRight);
    grid->addWidget(ComboBox1, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("说明："), this), 4, 0, Qt::AlignRight);
    grid->addWidget(Edit3, 4, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(420);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// The same window may have served a change before, so both number fields are enabled again as well
// as emptied. Edit1 must be enabled before setFocus, since a disabled widget cannot take the
// focus.
void TffdjqForm::prepareIssue() {
    m_changing = false;
    m_id = 0;
    Edit1->clear();
    Edit1->setEnabled(true);
    Edit2->clear();
    Edit2->setEnabled(true);
    CurrencyEdit1->setValue(0);
    const QDateTime now = m_ctx.clock.now();
    DateEdit1->setDate(now.date());
    MaskEdit1->setTime(now.time());
    ComboBox1->setCurrentIndex(0);
    Edit3->clear();
    Edit1->setFocus();
}

void TffdjqForm::prepareChange(qint64 id, const VoucherEntry& e) {
    m_changing = true;
    m_id = id;
    Edit1->setText(e.start);
    Edit1->setEnabled(false);
    Edit2->clear();
    Edit2->setEnabled(false);
    CurrencyEdit1->setValue(e.faceValue);
    DateEdit1->setDate(e.issued.date());
    MaskEdit1->setTime(e.issued.time());
    // findText returns -1 for a state that is neither of the two entries; max turns that into
    // index 0, 有效, instead of leaving the box with nothing selected.
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(e.state)));
    Edit3->setText(e.note);
    CurrencyEdit1->setFocus();
}

bool TffdjqForm::showIssue() {
    prepareIssue();
    return exec() == QDialog::Accepted;
}

bool TffdjqForm::showChange(qint64 id, const VoucherEntry& e) {
    prepareChange(id, e);
    return exec() == QDialog::Accepted;
}

// After prepareChange, Edit2 is empty and disabled, so end comes back empty and start alone
// carries the number.
VoucherEntry TffdjqForm::entry() const {
    VoucherEntry e;
    e.start = Edit1->text();
    e.end = Edit2->text();
    e.faceValue = CurrencyEdit1->value();
    e.issued = QDateTime(DateEdit1->date(), MaskEdit1->time());
    e.state = ComboBox1->currentText();
    e.note = Edit3->text();
    return e;
}

bool TffdjqForm::BitBtn1Click() {
    // Comes before entry() is read, so an amount that fails the check causes no write and the
    // dialog stays open.
    if (!amountsReadable(m_ctx.prompter, {CurrencyEdit1})) return false;
    const VoucherField field =
        m_changing ? ChangeVoucher(m_ctx, m_id, entry()) : IssueVouchers(m_ctx, entry());
    switch (field) {
        case VoucherField::None:
            accept();
            return true;
        case VoucherField::Start:
            Edit1->setFocus();
            break;
        case VoucherField::End:
            Edit2->setFocus();
            break;
        case VoucherField::Value:
            CurrencyEdit1->setFocus();
            break;
    }
    return false;
}

}  // namespace lanxi
