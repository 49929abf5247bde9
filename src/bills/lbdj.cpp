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

namespace {

QTreeWidget* makeTree(QWidget* parent, const char* name) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHeaderHidden(true);
    t->setMinimumSize(200, 300);
    return t;
}

QToolButton* makeArrow(QWidget* parent, const char* name, const QString& text,
                       const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(48, 32);
    return b;
}

}  // namespace

TlbdjForm::TlbdjForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("lbdjForm"));
    setWindowTitle(QStringLiteral("来宾登记"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    TreeView1 = makeTree(this, "TreeView1");
    TreeView2 = makeTree(this, "TreeView2");
    SpeedButton1 =
        makeArrow(this, "SpeedButton1", QStringLiteral("→"), QStringLiteral("添加到开单区"));
    SpeedButton2 =
        makeArrow(this, "SpeedButton2", QStringLiteral("←"), QStringLiteral("从开单区删除"));
    Panel4 = new QLabel(pendingHeading(0), this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* freeHeading = new QLabel(QStringLiteral("可供手牌"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto* lists = new QGridLayout;
    lists->addWidget(freeHeading, 0, 0);
    lists->addWidget(Panel4, 0, 2);
    lists->addWidget(TreeView1, 1, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(SpeedButton1);
    arrows->addWidget(SpeedButton2);
    arrows->addStretch();
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(TreeView2, 1, 2);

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

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { shielded(m_ctx.prompter, [&] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { shielded(m_ctx.prompter, [&] { SpeedButton2Click(); }); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            [this] { shielded(m_ctx.prompter, [&] { SpeedButton1Click(); }); });
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this,
            [this] { shielded(m_ctx.prompter, [&] { SpeedButton2Click(); }); });
    connect(TreeView2, &QTreeWidget::itemClicked, this,
            [this] { shielded(m_ctx.prompter, [&] { TreeView2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { shielded(m_ctx.prompter, [&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves to the next field; in the search field it looks the tag up.
    DataEntry::install(this)->onEnter(
        Edit1, [this] { shielded(m_ctx.prompter, [&] { Edit1KeyPress(); }); });
}

void TlbdjForm::fill() {
    m_picker.reset(loadOpenableTags(m_ctx));
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    CurrencyEdit1->setValue(0);
    showLists();
    Panel4->setText(pendingHeading(0));
    Edit1->setFocus();  // the cashier types tag numbers first
}

void TlbdjForm::showLists() {
    showAvailable(TreeView1, m_picker);
    showPending(TreeView2, m_picker);
    Edit2->setText(m_picker.mainTag());
    Panel4->setText(pendingHeading(m_picker.pendingCount()));
}

void TlbdjForm::placeTag(const QString& tag) {
    m_picker.pick(tag);
    showLists();
}

bool TlbdjForm::ToolButton1Click() {
    if (!mayOpenBills(m_ctx)) return false;
    fill();
    return exec() == QDialog::Accepted;
}

bool TlbdjForm::N25Click(const QString& boardCaption, bool reservationAsked) {
    if (!mayOpenBills(m_ctx)) return false;
    const std::optional<TagChoice> tag =
        prepareBoardCheckIn(m_ctx, boardCaption, reservationAsked);
    if (!tag) return false;
    fill();
    placeTag(tag->tag);
    return exec() == QDialog::Accepted;
}

void TlbdjForm::SpeedButton1Click() {
    const QString tag = selectedTag(TreeView1, false);
    if (tag.isEmpty()) return;
    const QString kind = m_picker.availableKind(tag).value_or(QString());
    const int position = m_picker.availableIndex(tag);
    m_picker.pick(tag);
    showLists();
    selectNear(TreeView1, kind, position);
}

void TlbdjForm::SpeedButton2Click() {
    const QString tag = selectedTag(TreeView2, true);
    if (tag.isEmpty()) return;
    m_picker.unpick(tag);
    showLists();
}

void TlbdjForm::TreeView2Click() {
    const QString tag = selectedTag(TreeView2, true);
    if (!tag.isEmpty() && m_picker.setMainTag(tag)) Edit2->setText(tag);
}

void TlbdjForm::Edit1KeyPress() {
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) return;
    const std::optional<QString> kind = m_picker.availableKind(typed);
    if (!kind) {
        m_ctx.prompter.warning(QStringLiteral("手牌“") + Edit1->text() +
                               QStringLiteral("”不可供或无此手牌！"));
        Edit1->setFocus();
        Edit1->selectAll();  // the next number typed replaces it
        return;
    }
    const int position = m_picker.availableIndex(typed);
    Edit1->clear();  // ready for the next tag number
    m_picker.pick(typed);
    showLists();
    selectNear(TreeView1, *kind, position);
}

bool TlbdjForm::BitBtn1Click() {
    CheckIn in{m_picker.pendingInOrder(), Edit2->text(), CurrencyEdit1->value(), Edit3->text()};
    if (!OpenTagBills(m_ctx, in, charges)) return false;
    accept();
    return true;
}

}  // namespace lanxi::bills
