/*
 * Runs the modal check-in dialog in which a cashier gathers tags, a deposit and a remark and opens
 * one bill for them. Both entry points check the operator's right, refill the lists and then block
 * in exec(); the board's entry also places its tag first. The tag lists live in m_lists, whose
 * changed signal refreshes the main tag and the pending count shown here. Confirming hands the
 * fields to OpenTagBills, and the dialog is accepted only when that reports the bill as written.
 */
#include "bills/lbdj.h"
#include "app/kit/Layouts.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "bills/TagTrees.h"
#include "bills/lbdjLogic.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::bills {

TlbdjForm::TlbdjForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("lbdjForm"));
    setWindowTitle(QStringLiteral("来宾登记"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Edit1 = named(new QLineEdit(this), "Edit1");
    // Edit1 has to exist before this line because the lists take it as their search field. The
    // four pointers below are the lists' own widgets, not new ones.
    m_lists = new TagLists(this, m_ctx.prompter, Edit1, QStringLiteral("”不可供或无此手牌！"));
    TreeView1 = m_lists->available;
    TreeView2 = m_lists->pending;
    SpeedButton1 = m_lists->add;
    SpeedButton2 = m_lists->remove;
    Panel4 = new QLabel(pendingHeading(0), this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* freeHeading = new QLabel(QStringLiteral("可供手牌"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter moves from the fields to "确定"; Enter on a button presses it.
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);
    // The main tag is shown only; Tab goes from the search to the deposit, the remark and
    // the buttons, then through the lists.
    Edit2->setFocusPolicy(Qt::NoFocus);

    QGridLayout* lists = m_lists->layout();
    lists->addWidget(freeHeading, 0, 0);
    lists->addWidget(Panel4, 0, 2);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查找手牌："), this));
    search->addWidget(Edit1);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("主单："), Edit2);
    fields->addRow(QStringLiteral("押金："), CurrencyEdit1);
    fields->addRow(QStringLiteral("备注："), Edit3);
    auto* buttons = buttonRow({BitBtn1, BitBtn2});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(lists);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // This connection keeps Edit2 in step with the picker, and BitBtn1Click reads the main tag
    // from Edit2, so it does more than update the display.
    connect(m_lists, &TagLists::changed, this, &TlbdjForm::showLists);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    QWidget* const order[] = {Edit1,     CurrencyEdit1, Edit3,        BitBtn1,  BitBtn2,
                              TreeView1, SpeedButton1,  SpeedButton2, TreeView2};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // Enter moves to the next field; in the search field it looks the tag up.
    m_lists->searchOnEnter(DataEntry::install(this));
}

void TlbdjForm::fill() {
    // Takes the free and reserved tags as they are now. Another station may take one while the
    // dialog is open, so OpenTagBills reads the states again before writing.
    m_lists->reset(loadOpenableTags(m_ctx));
    Edit3->clear();
    CurrencyEdit1->setValue(0);
    Edit1->setFocus();  // the cashier types tag numbers first
}

void TlbdjForm::showLists() {
    Edit2->setText(m_lists->picker().mainTag());
    // A count of 0 gives the plain heading; 3 gives "预备开单手牌：共（3）个".
    Panel4->setText(pendingHeading(m_lists->picker().pendingCount()));
}

void TlbdjForm::placeTag(const QString& tag) {
    m_lists->place(tag);
}

bool TlbdjForm::ToolButton1Click() {
    if (!mayOpenBills(m_ctx)) return false;
    fill();
    return exec() == QDialog::Accepted;
}

bool TlbdjForm::N25Click(const QString& boardCaption, bool reservationAsked) {
    if (!mayOpenBills(m_ctx)) return false;
    // Nothing comes back when the caption is blank, the tag cannot be opened or the reservation
    // question is declined; the operator has been told or asked by then, so the dialog is not
    // shown.
    const std::optional<TagChoice> tag = prepareBoardCheckIn(m_ctx, boardCaption, reservationAsked);
    if (!tag) return false;
    fill();
    // Must follow fill(), which resets the lists.
    placeTag(tag->tag);
    return exec() == QDialog::Accepted;
}

void TlbdjForm::SpeedButton1Click() {
    m_lists->addSelected();
}

void TlbdjForm::SpeedButton2Click() {
    m_lists->removeSelected();
}

void TlbdjForm::TreeView2Click() {
    m_lists->chooseMain();
}

void TlbdjForm::Edit1KeyPress() {
    m_lists->addTyped();
}

bool TlbdjForm::BitBtn1Click() {
    if (!amountsReadable(m_ctx.prompter, {CurrencyEdit1})) return false;
    // The deposit goes to the main tag's head alone: with tags 101 and 102, main tag 101 and
    // deposit 50, 101 gets 50 and 102 gets 0.
    CheckIn in{m_lists->picker().pendingInOrder(), Edit2->text(), CurrencyEdit1->value(),
               Edit3->text()};
    // On failure the dialog stays open with its entries, so the cashier can change them and
    // confirm again.
    if (!OpenTagBills(m_ctx, in, charges)) return false;
    accept();
    return true;
}

}  // namespace lanxi::bills
