/*
 * Builds and drives the dialog in which a member's points are exchanged for goods: the goods on
 * offer on the left, the chosen ones on the right. Both grids show datasets of the data module,
 * which the logic object opens, requeries and closes, so the button handlers call the logic and
 * then refresh the points line. ExchangeGoods runs the whole course: prepare, the modal loop, then
 * close. A successful save accepts the dialog.
 */
#include "members/xzdhsp.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lanxi {

namespace {
// Both lists share this setup. The code column is only hidden from view; add still reads it from
// the dataset's current row. The grid has no parent until the dialog's layout adopts it.
DbGrid* goodsGrid(const char* name, Dataset* ds) {
    auto* g = named(new DbGrid, name);
    g->setRowSelect(true);
    g->setDataset(ds);
    g->hideColumns({QStringLiteral("项目编码")});
    g->setColumnWidths({{QStringLiteral("项目名称"), 100},
                        {QStringLiteral("数量"), 50},
                        {QStringLiteral("兑换积分"), 50}});
    return g;
}

// The text is decoded as UTF-8, so the literals passed in must be stored in that encoding.
QLabel* heading(const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}
}  // namespace

TxzdhspForm::TxzdhspForm(const Context& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx) {
    setObjectName(QStringLiteral("xzdhspForm"));
    setWindowTitle(QStringLiteral("选择兑换商品"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label1 = named(new QLabel, "Label1");
    Label1->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    DBGrid1 = goodsGrid("DBGrid1", &m_ctx.dm.ADODS_dhspqd);
    DBGrid2 = goodsGrid("DBGrid2", &m_ctx.dm.ADODS_tmpdhsp);
    Edit1 = named(new QLineEdit, "Edit1");
    // Keeps out signs, decimals and letters, but still lets an empty entry or 0 through; add
    // refuses those.
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Edit1->setMaximumWidth(80);
    BitBtn1 = named(new QPushButton(QStringLiteral("增加")), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("删除")), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("保存")), "BitBtn3");
    BitBtn4 = named(new QPushButton(QStringLiteral("关闭")), "BitBtn4");

    auto* lists = new QGridLayout;
    lists->addWidget(heading("兑换商品清单"), 0, 0);
    lists->addWidget(heading("已选商品"), 0, 2);
    lists->addWidget(DBGrid1, 1, 0);
    lists->addWidget(DBGrid2, 1, 2);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(new QLabel(QStringLiteral("兑换数量：")));
    middle->addWidget(Edit1);
    middle->addWidget(BitBtn1);
    middle->addWidget(BitBtn2);
    middle->addStretch();
    lists->addLayout(middle, 1, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addLayout(lists, 1);
    all->addLayout(buttonRow({BitBtn3, BitBtn4}));
    resize(620, 420);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TxzdhspForm::BitBtn1Click));
    // A double click on the goods list adds the current row with the quantity in Edit1, just like
    // the 增加 button.
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TxzdhspForm::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TxzdhspForm::BitBtn3Click));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// Must be called after each change to the points or the choice, since the label does not follow
// the logic by itself.
void TxzdhspForm::showPoints() {
    Label1->setText(QStringLiteral("会员：") + m_logic.memberName() +
                    QStringLiteral("    当前积分：") + QString::number(m_logic.points()) +
                    QStringLiteral("    已选积分：") + QString::number(m_logic.chosen()));
}

// When open refuses, the entries and the label keep their former content. showPoints has to follow
// open, which loads the name and points it prints.
bool TxzdhspForm::prepare(const QString& memberNumber) {
    if (!m_logic.open(memberNumber)) return false;
    m_writing = false;
    Edit1->setText(QStringLiteral("1"));
    showPoints();
    DBGrid1->setFocus();
    return true;
}

// An empty number is refused without a message, while an unknown one is reported by open.
bool TxzdhspForm::ExchangeGoods(const QString& memberNumber) {
    if (memberNumber.isEmpty() || !prepare(memberNumber)) return false;
    const bool exchanged = exec() == QDialog::Accepted;
    // The scratch list is emptied once the window has closed: a failure there is told by the
    // guard of the member window's button.
    m_logic.close();
    return exchanged;
}

// Only a quantity problem moves the focus. The points line is refreshed after a refusal too, which
// does no harm because it just prints the logic's current figures.
void TxzdhspForm::BitBtn1Click() {
    if (m_logic.add(Edit1->text()) == TxzdhspLogic::AddOutcome::FocusQuantity) {
        Edit1->setFocus();
        Edit1->selectAll();
    }
    showPoints();
}

void TxzdhspForm::BitBtn2Click() {
    m_logic.removeCurrent();
    showPoints();
}

void TxzdhspForm::BitBtn3Click() {
    // One exchange per click, however often "保存" is pressed while it writes.
    if (m_writing) return;
    // The lambda limits the life of the guard: it is gone before showPoints and accept run, and
    // also if save throws.
    const auto outcome = [&] {
        const DisabledWhile writing(BitBtn3, &m_writing);
        return m_logic.save();
    }();
    // Also needed after a refusal, because save may have read a lower points balance from the
    // database.
    showPoints();
    if (outcome == TxzdhspLogic::SaveOutcome::Saved) accept();
}

}  // namespace lanxi
