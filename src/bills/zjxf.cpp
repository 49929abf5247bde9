/*
 * Drives the window that books, returns, gives away, transfers and prints items on one tag's open
 * bill. The controls feed one remembered pick, m_picked, and every write goes to the bill
 * remembered in m_target. Booking, gifts and the ticket check are done by the free functions of
 * zjxfLogic, while returns and transfers go to child windows that are handed the 编号 of the current
 * bill row. Both grids show datasets of m_ctx.dm: fill must open them before the window is used,
 * and done closes them. After a write that succeeded the bill is queried again, as the grid's
 * dataset does not take part in it.
 */
#include "bills/zjxf.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "bills/RowColours.h"
#include "bills/gktc.h"
#include "bills/xfzd.h"
#include "bills/xzjs.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::bills {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in an edit field could press one of
    // them. Enter is handled by connectControls here.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Only builds the controls; the datasets are attached here but opened in fill. The three child
// windows have this dialog as parent, so Qt deletes them with it.
TzjxfForm::TzjxfForm(const Context& ctx, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_xzjs(new TxzjsForm(ctx, this)),
      m_gktc(new TgktcForm(ctx, this)),
      m_xfzd(new TxfzdForm(ctx, this)) {
    setObjectName(QStringLiteral("zjxfForm"));
    setWindowTitle(QStringLiteral("增加消费"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_ctx.dm.ADODS_xmqd);
    // Hidden but still needed: selectListRow reads 项目类别 from the dataset to find a room's price.
    DBGrid1->hideColumns({QStringLiteral("项目类别")});
    DBGrid1->setMoneyColumns({QStringLiteral("单价")});
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("加单"));
    auto* treePage = new QWidget(this);
    auto* treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(TreeView1);
    treeLayout->addWidget(BitBtn1, 0, Qt::AlignRight);
    PageControl1->addTab(DBGrid1, QStringLiteral("消费项目（清单）"));
    PageControl1->addTab(treePage, QStringLiteral("消费项目（列表）"));
    PageControl1->setMinimumSize(360, 380);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Keeps out signs and letters while typing, but still lets through an empty field or "1.2.3".
    // The real check is parseQuantity, when the item is booked.
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit2));
    Edit2->setMaximumWidth(90);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    DBGrid2 = new DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_ctx.dm.ADOQ_gkxf);
    // currentBillRow reads the hidden 编号 to tell the return, gift and transfer steps which row is
    // meant.
    DBGrid2->hideColumns({QStringLiteral("编号")});
    DBGrid2->setMoneyColumns({QStringLiteral("单价"), QStringLiteral("金额")});
    DBGrid2->setMinimumSize(520, 300);
    DBGrid2->setColumnWidths({{QStringLiteral("手牌号"), 60},
                              {QStringLiteral("消费项目"), 110},
                              {QStringLiteral("单价"), 60},
                              {QStringLiteral("打折比例"), 60},
                              {QStringLiteral("数量"), 50},
                              {QStringLiteral("金额"), 70},
                              {QStringLiteral("消费时间"), 150}});
    // An amount of -38 is drawn red. A given item has the amount 0 and stays black.
    new RowColours(DBGrid2, [](const DatasetModel& m, int row) {
        return moneyOrZero(m.cellText(row, QStringLiteral("金额"))) < 0 ? QColor(Qt::red)
                                                                        : QColor(Qt::black);
    });

    BitBtn7 = button(this, "BitBtn7", QStringLiteral("加单"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("退单"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("赠单"));
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("打印"));
    BitBtn5 = button(this, "BitBtn5", QStringLiteral("转单"));
    BitBtn6 = button(this, "BitBtn6", QStringLiteral("退出"));

    auto* left = new QVBoxLayout;
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("项目搜索："), this));
    search->addWidget(Edit1);
    left->addLayout(search);
    left->addWidget(PageControl1);
    auto* right = new QVBoxLayout;
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(new QLabel(QStringLiteral("消费手牌："), this));
    tagRow->addWidget(Label3);
    tagRow->addStretch();
    tagRow->addWidget(new QLabel(QStringLiteral("消费数量："), this));
    tagRow->addWidget(Edit2);
    right->addLayout(tagRow);
    right->addWidget(Label4);
    right->addWidget(DBGrid2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn7, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        buttons->addWidget(b);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    // Must stay last: it connects the controls created above, whose pointers are not set before
    // that.
    connectControls();
}

void TzjxfForm::connectControls() {
    connect(Edit1, &QLineEdit::textChanged, this,
            shieldedSlot(m_ctx.prompter, [this] { Edit1Change(); }));
    connect(DBGrid1, &DbGrid::cellClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { selectListRow(); }));
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, shieldedSlot(m_ctx.prompter, [this] {
                selectListRow();
                AddItem();
            }));
    connect(TreeView1, &QTreeWidget::itemPressed, this,
            shieldedSlot(m_ctx.prompter, [this](QTreeWidgetItem* item) { selectTreeItem(item); }));
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this](QTreeWidgetItem* item) {
                selectTreeItem(item);
                // Double-clicking a category also folds or unfolds it, so it must not end in the
                // message asking for an item. Only a leaf leaves m_picked set.
                if (m_picked) AddItem();
            }));
    connect(BitBtn7, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { AddItem(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { AddItem(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn2Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn5Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn4Click(); }));
    // QDialog::reject goes through done, so leaving by this button closes the datasets too.
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the search takes the first item found and goes on to the quantity; Enter in
    // the quantity books the item.
    DataEntry::install(this, DataEntry::FocusColour)
        ->onEnter(Edit1, shieldedSlot(m_ctx.prompter, [this] { Edit1Enter(); }))
        ->onEnter(Edit2, shieldedSlot(m_ctx.prompter, [this] {
                      // After a refusal the quantity and the focus stay as they are, so the
                      // operator can correct the number and press Enter again.
                      if (!AddItem()) return;
                      Edit2->setText(QStringLiteral("1"));  // the next item starts from one again
                      Edit1->setFocus(Qt::TabFocusReason);
                      Edit1->selectAll();
                  }));
}

void TzjxfForm::Edit1Enter() {
    Dataset& items = m_ctx.dm.ADODS_xmqd;
    if (!items.isOpen() || items.isEmpty()) return;
    // AddItem takes its item from the page shown, so the list must be in front or the tree's
    // current item would be booked instead.
    PageControl1->setCurrentIndex(0);
    // Records count from 0, and the search filter is in force, so this is the first match and not
    // the first item of the whole list.
    items.setRecNo(0);
    selectListRow();
    Edit2->setFocus(Qt::TabFocusReason);
    Edit2->selectAll();
}

// True means the window was shown, not that anything was booked. Once its checks pass,
// prepareConsumption also empties 新增消费, so the ticket covers this visit only.
bool TzjxfForm::ToolButton4Click(bool roomPageShown, const QString& tagCaption) {
    const std::optional<ConsumptionTarget> target =
        prepareConsumption(m_ctx, roomPageShown, tagCaption);
    if (!target) return false;
    fill(*target);
    exec();
    return true;
}

void TzjxfForm::fill(const ConsumptionTarget& target) {
    // Set before reopenBill, which takes the bill and tag for its query from m_target.
    m_target = target;
    m_picked.reset();
    Dataset& items = m_ctx.dm.ADODS_xmqd;
    // Closing and reopening reads the goods afresh, and dropping the filter removes what an
    // earlier search left behind.
    items.close();
    items.clearFilter();
    items.open();
    buildTree();
    reopenBill();
    Edit1->clear();
    Edit2->setText(QStringLiteral("1"));
    Label3->setText(target.tag);
    Label4->setText(target.tag + QStringLiteral("  消费清单"));
    m_ctx.dm.ADODS_xzxf.close();
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();  // the cashier types what to look for first
}

// The tree has three levels: root, category, item. The texts are also the data: selectTreeItem
// reads code, name and price back from the leaf and the category from its parent, so a change to
// leafLabel needs the same change in parseLeaf.
void TzjxfForm::buildTree() {
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("全部商品")});
    for (const CatalogCategory& c : catalogTree(m_ctx)) {
        auto* node = new QTreeWidgetItem(root, {c.name});
        for (const PickedItem& g : c.goods)
            new QTreeWidgetItem(node, {leafLabel(g.code, g.name, g.unitPrice)});
    }
    root->setExpanded(true);
}

void TzjxfForm::reopenBill() {
    Dataset& bill = m_ctx.dm.ADOQ_gkxf;
    bill.close();
    bill.setParam(QStringLiteral("zdh"), m_target.bill);
    bill.setParam(QStringLiteral("sph"), m_target.tag);
    bill.open();
}

void TzjxfForm::Edit1Change() {
    Dataset& items = m_ctx.dm.ADODS_xmqd;
    // Trimmed, so a search of blanks alone shows the whole list. Otherwise a match in either the
    // code or the name is enough.
    const QString t = Edit1->text().trimmed();
    if (t.isEmpty())
        items.clearFilter();
    else
        items.setFilter(Filter::contains(QStringLiteral("项目编码"), t) ||
                        Filter::contains(QStringLiteral("项目名称"), t));
}

void TzjxfForm::selectListRow() {
    Dataset& items = m_ctx.dm.ADODS_xmqd;
    // With no current row the pick is dropped, and bills::AddItem then asks the operator to choose
    // an item instead of booking an earlier one.
    if (items.isEmpty() || items.recNo() < 0) {
        m_picked.reset();
        return;
    }
    // The listed 单价 is kept except for a room item whose category has an hourly 计费方式;
    // withRoomPrice then puts in the hourly price.
    m_picked = withRoomPrice(
        m_ctx, items.text(QStringLiteral("项目类别")),
        {items.text(QStringLiteral("项目编码")), items.text(QStringLiteral("项目名称")),
         items.decimal(QStringLiteral("单价"))});
}

void TzjxfForm::selectTreeItem(QTreeWidgetItem* item) {
    // The item is null when the tree has no current one. A leaf such as "101:足疗 ￥38" gives code
    // 101, name 足疗 and price 38; a text lacking the colon or the ￥, like the root's, gives
    // nothing.
    const std::optional<PickedItem> leaf = item ? parseLeaf(item->text(0)) : std::nullopt;
    if (!leaf || !item->parent()) {
        m_picked.reset();
        return;
    }
    m_picked = withRoomPrice(m_ctx, item->parent()->text(0), *leaf);
}

void TzjxfForm::pickShownItem() {
    // The item booked is the one drawn selected on the page shown, as the list is now:
    // a search moves the list's current row, so a pick made earlier may be gone from view.
    if (PageControl1->currentIndex() == 0)
        selectListRow();
    else
        selectTreeItem(TreeView1->currentItem());
}

bool TzjxfForm::AddItem() {
    pickShownItem();
    // Called only when the item's category needs a technician, and before the booking's action
    // begins. An empty result cancels the booking with nothing written.
    const TechnicianChooser chooser = [this](const ServiceContext& s) {
        return m_xzjs->chooseFor(s);
    };
    // The bills:: is needed, because inside the class the plain name finds this method. The
    // charges callback is run only for a room item, within the same action.
    const bool booked = bills::AddItem(m_ctx, m_target, m_picked, Edit2->text(), chooser, charges);
    if (booked) reopenBill();
    return booked;
}

// Returns 0 when there is no current row; GiveItemFree takes that as nothing to do.
qint64 TzjxfForm::currentBillRow() const {
    const Dataset& bill = m_ctx.dm.ADOQ_gkxf;
    if (!bill.isOpen() || bill.isEmpty() || bill.recNo() < 0) return 0;
    return bill.integer(QStringLiteral("编号"));
}

bool TzjxfForm::BitBtn2Click() {
    const bool returned = m_gktc->showFor(currentBillRow());
    if (returned) reopenBill();
    return returned;
}

bool TzjxfForm::BitBtn3Click() {
    // The row may have changed since the grid read it. GiveItemFree reads it again and updates it
    // only while its name is still the same, so an outdated grid cannot give an item twice.
    const bool given = GiveItemFree(m_ctx, m_target, currentBillRow());
    if (given) reopenBill();
    return given;
}

bool TzjxfForm::BitBtn5Click() {
    const bool moved = m_xfzd->showFor(currentBillRow());
    if (moved) reopenBill();
    return moved;
}

void TzjxfForm::BitBtn4Click() {
    if (!ticketHasRows(m_ctx)) return;
    Dataset& added = m_ctx.dm.ADODS_xzxf;
    // Reopened for each print, so items added since the last one are included. It must be open
    // before recordCount is asked below.
    added.close();
    added.open();
    // The last argument grows with the ticket: three added rows give 56 + 6 * 3 = 74.
    ReportForm f = ReportForm::receipt(QStringLiteral("xfdjreportForm"), QStringLiteral("消费单据"),
                                       added, 56 + 6 * added.recordCount());
    f.page.marginsMm = QMarginsF(8, 6, 6, 8);
    f.title = QStringLiteral("顾客新增消费单");
    f.headingLines = {QStringLiteral("手牌号：") + m_target.tag};
    f.columns = {ReportColumn::text(QStringLiteral("消费项目"), QStringLiteral("消费项目")),
                 ReportColumn::number(QStringLiteral("数量"), QStringLiteral("数量")).summed(),
                 ReportColumn::money(QStringLiteral("金额"), QStringLiteral("金额")).summed()};
    f.summaryLabel = QStringLiteral("合计");
    // This is the time of printing, read from the clock. The mid(2) cuts the first two characters
    // off the format string, not off the finished text.
    f.footerLines = {QStringLiteral("消费时间：") +
                     m_ctx.clock.now().toString(fmt::dateTime.mid(2))};
    f.pageNumbers = false;
    printOrPreview(f, m_ctx.session.receipts, this);
}

// Accepting, rejecting and closing the dialog all pass through here. The filter is cleared so that
// a search does not stay on the shared item list, and the base call comes last because it hides
// the window and ends exec.
void TzjxfForm::done(int result) {
    m_ctx.dm.ADODS_xmqd.clearFilter();
    m_ctx.dm.ADODS_xmqd.close();
    m_ctx.dm.ADOQ_gkxf.close();
    QDialog::done(result);
}

}  // namespace lanxi::bills
