/*
 * Shows the running consumption of one hand tag: a tree of tags on the left, the chosen tag's
 * lines, total and room on the right. A prepare method gets the tree from the logic functions,
 * fills the left side and blanks the right one, and the two menu entries then run the window
 * modally. A click on a leaf and a typed number both end in chooseTag, which has the logic reopen
 * the dataset ADOQ_xfmx for that tag. The grid and the printed report read that same dataset, so
 * it has to stay open on the shown tag until done() closes it.
 */
#include "bills/xfmx.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"
#include "bills/TagTrees.h"
#include "db/Formats.h"
#include "report/ReportPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::bills {

// Builds and connects the widgets but loads nothing; a prepare method has to run before the window
// has content. The grid is bound to ADOQ_xfmx once here, and later tags reach it only by reopening
// that dataset.
TxfmxForm::TxfmxForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xfmxForm"));
    setWindowTitle(QStringLiteral("个人消费明细查询"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Label1 = named(captionBar(QString(), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(200);
    Label2 = named(new QLabel(this), "Label2");
    Label3 = named(new QLabel(this), "Label3");
    for (QLabel* l : {Label2, Label3})
        l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    BitBtn1 = named(new QPushButton(QStringLiteral("打印"), this), "BitBtn1");
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in Edit1 would
    // also press this one and open the print preview.
    BitBtn1->setAutoDefault(false);
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->setDataset(&m_ctx.dm.ADOQ_xfmx);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMoneyColumns({QStringLiteral("项目单价"), QStringLiteral("消费金额")});
    DBGrid1->setColumnWidths({{QStringLiteral("手牌号"), 60},
                              {QStringLiteral("消费项目"), 110},
                              {QStringLiteral("项目单价"), 70},
                              {QStringLiteral("打折比例"), 60},
                              {QStringLiteral("消费数量"), 60},
                              {QStringLiteral("消费金额"), 70},
                              {QStringLiteral("消费时间"), 140},
                              {QStringLiteral("服务生"), 60},
                              {QStringLiteral("记帐人"), 70}});
    DBGrid1->setMinimumSize(560, 380);

    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(new QLabel(QStringLiteral("指定手牌："), this));
    tagRow->addWidget(Edit1);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addLayout(tagRow);
    left->addWidget(TreeView1, 1);
    auto* figures = new QHBoxLayout;
    figures->addWidget(Label2);
    figures->addSpacing(30);
    figures->addWidget(Label3);
    figures->addStretch();
    figures->addWidget(BitBtn1);
    auto* right = new QVBoxLayout;
    right->addLayout(figures);
    right->addWidget(DBGrid1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    resize(900, 520);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            shieldedSlot(m_ctx.prompter, [this](QTreeWidgetItem* item) {
                // Only a leaf below a node is a tag. The parent test is needed besides the child
                // count, because a kind or room without tags is a top-level item with no children.
                if (!item || item->childCount() > 0 || !item->parent()) return;
                chooseTag(item->text(0));
            }));
    connect(Edit1, &QLineEdit::returnPressed, this,
            shieldedSlot(m_ctx.prompter, [this] { Edit1Enter(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    DataEntry::install(this, DataEntry::FocusColour);
}

// Keeps a copy of the tree in m_tree, since Edit1Enter checks typed numbers against that copy and
// not against the widget. Selecting the item here does not emit itemClicked, so the caller has to
// load the detail itself.
void TxfmxForm::showTree(const DetailTree& tree) {
    m_tree = tree;
    TreeView1->clear();
    for (const auto& [node, tags] : tree.nodes) {
        auto* item = new QTreeWidgetItem(TreeView1, {node});
        for (const QString& tag : tags) new QTreeWidgetItem(item, {tag});
        item->setExpanded(true);
    }
    // Tags sit one level down, hence the recursive search. The exact match keeps "10" from
    // selecting "101". With no match the selection is simply left alone.
    const auto found = TreeView1->findItems(tree.select, Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty()) {
        TreeView1->setCurrentItem(found.first());
        TreeView1->scrollToItem(found.first());
    }
    Label1->setText(tree.heading);
}

// Puts the right side into its empty state: no rows, a total of zero and "无" as the room. Closing
// the dataset is what removes the rows of the tag shown before.
void TxfmxForm::clearDetail() {
    m_ctx.dm.ADOQ_xfmx.close();
    Label2->setText(totalCaption(0));
    Label3->setText(roomCaption(QStringLiteral("无")));
}

// clearDetail has to come before chooseTag: chooseTag changes nothing when the tag has no open
// bill, and the right side should then be blank. Setting the text of Edit1 does not emit
// returnPressed, so the tag is chosen explicitly.
bool TxfmxForm::prepareTags(const QString& tagCaption) {
    const std::optional<DetailTree> tree = prepareTagDetail(m_ctx, tagCaption);
    if (!tree) return false;
    showTree(*tree);
    clearDetail();
    Edit1->setText(tree->select);
    chooseTag(tree->select);
    return true;
}

// The node selected here is a room and not a tag, so no detail is loaded: the right side stays
// blank until a guest's tag is clicked or typed.
bool TxfmxForm::prepareRooms(const QString& roomCaption) {
    const std::optional<DetailTree> tree = prepareRoomDetail(m_ctx, roomCaption);
    if (!tree) return false;
    showTree(*tree);
    Edit1->clear();
    clearDetail();
    return true;
}

// True means the window was shown, however it was closed; exec() returns only after that.
bool TxfmxForm::N29Click(const QString& tagCaption) {
    if (!prepareTags(tagCaption)) return false;
    exec();
    return true;
}

bool TxfmxForm::N38Click(const QString& roomCaption) {
    if (!prepareRooms(roomCaption)) return false;
    exec();
    return true;
}

void TxfmxForm::chooseTag(const QString& tag) {
    const std::optional<TagDetail> detail = showTagDetail(m_ctx, tag);
    if (!detail) return;
    Label2->setText(totalCaption(detail->total));
    Label3->setText(roomCaption(detail->room));
}

// Accepts only numbers in the tree as it was loaded when the window was prepared. Anything else,
// blank input included, is ignored without a message.
void TxfmxForm::Edit1Enter() {
    const QString tag = Edit1->text().trimmed();
    if (!treeHasTag(m_tree, tag)) return;
    selectTag(TreeView1, tag);
    chooseTag(tag);
}

void TxfmxForm::BitBtn1Click() {
    showPreview(consumptionDetailReport(m_ctx), this);
}

// accept(), reject() and closing the window all pass through done(), so the cleanup belongs here.
// The dataset belongs to the context and outlives the dialog, which is why its filter and rows are
// dropped by hand.
void TxfmxForm::done(int result) {
    m_ctx.dm.ADOQ_xfmx.clearFilter();
    m_ctx.dm.ADOQ_xfmx.close();
    QDialog::done(result);
}

// Runs no query of its own: it describes a print over ADOQ_xfmx as it stands, so the tag must
// already have been chosen. Only quantity and amount are summed, as a sum of unit prices or
// discount rates would mean nothing.
ReportForm consumptionDetailReport(const Context& ctx) {
    ReportForm f = ReportForm::a4(QStringLiteral("xfmxreportForm"), QStringLiteral("个人消费明细"),
                                  ctx.dm.ADOQ_xfmx);
    f.title = QStringLiteral("个人消费明细");
    f.headingLines = {ReportLine(QStringLiteral("截止时间：") + formatDateTime(ctx.clock.now()))};
    f.columns = {ReportColumn::text(QStringLiteral("消费项目"), QStringLiteral("消费项目")),
                 ReportColumn::money(QStringLiteral("单价"), QStringLiteral("项目单价")),
                 ReportColumn::number(QStringLiteral("打折"), QStringLiteral("打折比例")),
                 ReportColumn::number(QStringLiteral("数量"), QStringLiteral("消费数量")).summed(),
                 ReportColumn::money(QStringLiteral("金额"), QStringLiteral("消费金额")).summed(),
                 ReportColumn::dateTime(QStringLiteral("消费时间"), QStringLiteral("消费时间"),
                                        fmt::dateTime),
                 ReportColumn::text(QStringLiteral("手牌号"), QStringLiteral("手牌号")),
                 ReportColumn::text(QStringLiteral("服务生"), QStringLiteral("服务生")),
                 ReportColumn::text(QStringLiteral("记帐人"), QStringLiteral("记帐人"))};
    return f;
}

}  // namespace lanxi::bills
