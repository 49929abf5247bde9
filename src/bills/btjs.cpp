/*
 * Builds the dialog for merging bills and hands its clicks to the merge-area functions. prepare()
 * has to run before the window is shown: it empties the fields and opens the two datasets behind
 * the grids, and done() closes them again. Edit2 is the only place where the dialog keeps the main
 * tag; moves between the lists and clicks in the right-hand grid write it, and the merge reads it
 * from there.
 */
#include "bills/btjs.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"
#include "bills/btjsLogic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::bills {

namespace {

void setUpGrid(DbGrid* grid) {
    grid->setRowSelect(true);
    grid->setColumnWidths({{QStringLiteral("帐单号"), 120},
                           {QStringLiteral("手牌号"), 60},
                           {QStringLiteral("进店时间"), 140}});
    grid->setMinimumSize(340, 320);
}
}  // namespace

TbtjsForm::TbtjsForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("btjsForm"));
    setWindowTitle(QStringLiteral("合并帐单"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    // Read-only, so that the main tag comes from a row of the lists and not from typed text.
    Edit2->setReadOnly(true);
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    // The grid is given the dataset, not its rows; those come when prepare() opens it.
    DBGrid1->setDataset(&m_ctx.dm.ADODS_hbq1);
    setUpGrid(DBGrid1);
    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setDataset(&m_ctx.dm.ADODS_hbq2);
    setUpGrid(DBGrid2);
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("添加到合并区 >>"));
    SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("<< 从合并区删除"));
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("搜索手牌编号："), this));
    top->addWidget(Edit1);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("合并后主单号："), this));
    top->addWidget(Edit2);
    auto* left = new QVBoxLayout;
    left->addWidget(captionBar(QStringLiteral("在店宾客"), this));
    left->addWidget(DBGrid1, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(SpeedButton1);
    middle->addWidget(SpeedButton2);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(captionBar(QStringLiteral("合并区"), this));
    right->addWidget(DBGrid2, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));

    connect(Edit1, &QLineEdit::textChanged, this,
            shieldedSlot(m_ctx.prompter, [this] { filterMergeArea(m_ctx, Edit1->text()); }));
    connect(SpeedButton1, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton1Click(); }));
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton2Click(); }));
    connect(DBGrid2, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton2Click(); }));
    // A click on a chosen tag makes it the main tag. Without a current row there is no number to
    // read, and Edit2 keeps what it has.
    connect(DBGrid2, &DbGrid::cellClicked, this, [this] {
        Dataset& area = m_ctx.dm.ADODS_hbq2;
        if (!area.isEmpty() && area.recNo() >= 0)
            Edit2->setText(area.text(QStringLiteral("手牌号")));
    });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this, DataEntry::FocusColour);
}

void TbtjsForm::prepare() {
    // Clearing the field would emit textChanged and filter a list that is about to be refilled.
    // The old filter is not left behind, since openMergeArea removes it.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    Edit2->clear();
    openMergeArea(m_ctx);
}

bool TbtjsForm::N22Click() {
    prepare();
    // Within this class only BitBtn1Click calls accept(), after a successful merge, so Accepted
    // means that bills were merged.
    return exec() == QDialog::Accepted;
}

void TbtjsForm::SpeedButton1Click() {
    Edit2->setText(addToMergeArea(m_ctx, Edit2->text()));
}

void TbtjsForm::SpeedButton2Click() {
    // The main tag is taken from the row current after the removal, whatever Edit2 showed before,
    // so it can change even when a different tag was removed.
    Edit2->setText(removeFromMergeArea(m_ctx));
}

bool TbtjsForm::BitBtn1Click() {
    // A refused or declined merge leaves the window open with both lists unchanged, so the choice
    // can be corrected and tried again.
    if (!MergeBills(m_ctx, Edit2->text())) return false;
    accept();
    return true;
}

// accept() and reject() both end in done(), so closing the lists here covers either way out.
void TbtjsForm::done(int result) {
    closeMergeArea(m_ctx);
    QDialog::done(result);
}

}  // namespace lanxi::bills
