/*
 * This dialog collects a new discount scheme in `m_draft` and saves it. Goods picked on the left
 * are added with a typed ratio, and the grid on the right is redrawn from the draft after each
 * addition; name, amount and audience are copied into the draft only at "确定". Call prepare()
 * before showing the window: it empties the draft and opens the goods dataset, which done() closes
 * again.
 */
#include "settings/yhfa.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lanxi::settings {

TyhfaForm::TyhfaForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("yhfaForm"));
    setWindowTitle(QStringLiteral("按消费金额优惠"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    auto* goods = new QGroupBox(QStringLiteral("消费项目"), this);
    Edit1 = named(new QLineEdit(goods), "Edit1");
    DBGrid1 = named(new DbGrid(goods), "DBGrid1");
    DBGrid1->setRowSelect(true);
    // This only attaches the dataset; its rows appear once prepare() opens it.
    DBGrid1->setDataset(&m_ctx.dm.ADODS_xfyhsp);
    DBGrid1->setMoneyColumns({QStringLiteral("单价")});
    DBGrid1->setMinimumSize(320, 300);
    Edit3 = named(new QLineEdit(goods), "Edit3");
    acceptNumberTyping(Edit3, 8);
    BitBtn1 = named(new QPushButton(QStringLiteral("添加到优惠项目"), goods), "BitBtn1");
    auto* gl = new QGridLayout(goods);
    gl->addWidget(new QLabel(QStringLiteral("编码/名称："), goods), 0, 0);
    gl->addWidget(Edit1, 0, 1);
    gl->addWidget(DBGrid1, 1, 0, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("打折比例："), goods), 2, 0);
    gl->addWidget(Edit3, 2, 1);
    gl->addWidget(BitBtn1, 3, 1);

    auto* scheme = new QGroupBox(QStringLiteral("优惠方案包含的项目"), this);
    Edit2 = named(new QLineEdit(scheme), "Edit2");
    CurrencyEdit1 = named(new CurrencyEdit(scheme), "CurrencyEdit1");
    CheckBox1 = named(new QCheckBox(QStringLiteral("此方案仅作用于会员"), scheme), "CheckBox1");
    CheckBox2 = named(new QCheckBox(QStringLiteral("此方案仅作用于非会员"), scheme), "CheckBox2");
    DBGrid2 = named(new QTableWidget(0, 3, scheme), "DBGrid2");
    DBGrid2->setHorizontalHeaderLabels(
        {QStringLiteral("项目编码"), QStringLiteral("项目名称"), QStringLiteral("打折比例")});
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->setMinimumSize(320, 220);
    auto* sl = new QGridLayout(scheme);
    sl->addWidget(new QLabel(QStringLiteral("方案名称："), scheme), 0, 0);
    sl->addWidget(Edit2, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("消费金额："), scheme), 1, 0);
    sl->addWidget(CurrencyEdit1, 1, 1);
    sl->addWidget(
        new QLabel(QStringLiteral("(注1：达到以上消费金额后可对以下项目进行优惠)"), scheme), 2, 0,
        1, 2);
    sl->addWidget(new QLabel(QStringLiteral("(注2：不要重复添加消费金额相等的优惠方案)"), scheme),
                  3, 0, 1, 2);
    sl->addWidget(CheckBox1, 4, 0, 1, 2);
    sl->addWidget(CheckBox2, 5, 0, 1, 2);
    sl->addWidget(DBGrid2, 6, 0, 1, 2);

    BitBtn2 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn3");
    // Push buttons in a QDialog are auto-default, so Enter in an edit box could press one of them.
    // Switching that off keeps Enter from adding an item or saving the scheme by accident.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) b->setAutoDefault(false);
    auto* panes = new QHBoxLayout;
    panes->addWidget(goods);
    panes->addWidget(scheme);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(buttonRow({BitBtn2, BitBtn3}));
    DataEntry::install(this);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // The two boxes exclude each other, yet both may be clear, which radio buttons would not
    // allow. `clicked` fires for the operator's clicks but not for setChecked(), so neither
    // handler sets off the other.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        if (on) CheckBox2->setChecked(false);
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) {
        if (on) CheckBox1->setChecked(false);
    });
}

void TyhfaForm::prepare() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    CurrencyEdit1->setValue(0);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    // Without this, items collected during an earlier use of the window would end up in the new
    // scheme.
    m_draft = {};
    Dataset& ds = m_ctx.dm.ADODS_xfyhsp;
    // Closing first makes open() read the goods anew, and dropping the filter brings back the full
    // list to match the emptied search box.
    ds.close();
    ds.clearFilter();
    ds.open();
    showDraft();
}

// Keeps the goods whose code or name contains the trimmed text: "12" finds a code 0125 as well as
// a name with 12 in it. prepare() may clear the box while the dataset is closed, hence the test
// for open.
void TyhfaForm::Edit1Change() {
    Dataset& ds = m_ctx.dm.ADODS_xfyhsp;
    if (!ds.isOpen()) return;
    const QString t = Edit1->text().trimmed();
    if (t.isEmpty())
        ds.clearFilter();
    else
        ds.setFilter(Filter::contains(QStringLiteral("项目编码"), t) ||
                     Filter::contains(QStringLiteral("项目名称"), t));
}

bool TyhfaForm::BitBtn1Click() {
    Dataset& ds = m_ctx.dm.ADODS_xfyhsp;
    // Both the button and a double click end here, so there may be no current record to add; then
    // nothing happens and no message appears.
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return false;
    // The ratio is passed as text because addSchemeItem also checks how it was typed, such as the
    // number of decimals. It tells the operator the reason itself.
    if (!addSchemeItem(m_ctx, m_draft, ds.text(QStringLiteral("项目编码")),
                       ds.text(QStringLiteral("项目名称")), Edit3->text())) {
        Edit3->setFocus();
        return false;
    }
    showDraft();
    return true;
}

bool TyhfaForm::BitBtn2Click() {
    // The amount has to be readable before value() is taken from the box below.
    if (!amountsReadable(m_ctx.prompter, {CurrencyEdit1})) return false;
    // The fields are copied at each attempt. After a failed save the window stays open with its
    // items, so the operator can correct a field and press again.
    m_draft.name = Edit2->text();
    m_draft.amount = CurrencyEdit1->value();
    m_draft.members = CheckBox1->isChecked();
    m_draft.others = CheckBox2->isChecked();
    if (!saveScheme(m_ctx, m_draft)) {
        Edit2->setFocus();
        return false;
    }
    accept();
    return true;
}

// Redraws every row from the draft. The row count is set first because setItem() needs an existing
// row; the table owns the items and deletes the ones replaced. A ratio typed as 0.8500 shows as
// 0.85.
void TyhfaForm::showDraft() {
    DBGrid2->setRowCount(int(m_draft.items.size()));
    for (int i = 0; i < m_draft.items.size(); ++i) {
        const SchemeItem& it = m_draft.items[i];
        DBGrid2->setItem(i, 0, new QTableWidgetItem(it.code));
        DBGrid2->setItem(i, 1, new QTableWidgetItem(it.name));
        DBGrid2->setItem(i, 2, new QTableWidgetItem(QString::number(it.ratio)));
    }
}

// accept(), reject(), Escape and the window's close button all pass through here, so the dataset
// is released whichever way the dialog ends. The filter goes too, since the dataset lives in the
// data module and outlasts this window.
void TyhfaForm::done(int result) {
    m_ctx.dm.ADODS_xfyhsp.clearFilter();
    m_ctx.dm.ADODS_xfyhsp.close();
    QDialog::done(result);
}

}  // namespace lanxi::settings
