/*
 * Shows the operators beside the rights of the picked one and turns clicks into calls on
 * RightsAdmin. Both grids display datasets of the shared data module, so the window holds no rows
 * itself: m_admin moves and reopens the datasets. showRights opens the lists before the window
 * appears, and done closes them through m_admin, which is also when the last ticks are written
 * back.
 */
#include "auth/czysz.h"

#include "app/Action.h"
#include "app/PasswordTries.h"
#include "app/kit/Layouts.h"

#include "app/kit/DbGrid.h"
#include "auth/gzrysingle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

namespace {
const QString kRight = QStringLiteral("操作权限");
}

TczszForm::TczszForm(const Context& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_admin(ctx) {
    setObjectName(QStringLiteral("czszForm"));
    setWindowTitle(QStringLiteral("操作人员权限设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&ctx.dm.ADODS_gzry);
    DBGrid1->setColumnWidths({{QStringLiteral("操作人员"), 150}});
    DBGrid1->setFixedWidth(190);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    DBGrid2 = new DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(&ctx.dm.ADOQ_czqx);
    DBGrid2->setCheckColumns({kRight});
    // All rows shown belong to the operator picked on the left, so his name would only repeat.
    DBGrid2->hideColumns({QStringLiteral("操作人员")});
    DBGrid2->setColumnWidths({{QStringLiteral("系统功能类别"), 110},
                              {QStringLiteral("系统功能名称"), 150},
                              {kRight, 80}});

    BitBtn1 = new QPushButton(QStringLiteral("增加"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("删除"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    unlockButton = new QPushButton(QStringLiteral("解除锁定"), this);
    unlockButton->setObjectName(QStringLiteral("unlockButton"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press "增加" or "删除" by
    // accident.
    for (QPushButton* b : {BitBtn1, BitBtn2, unlockButton}) b->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("操作人员"), this));
    left->addWidget(DBGrid1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("操作权限"), this));
    right->addWidget(DBGrid2);
    auto* grids = new QHBoxLayout;
    grids->addLayout(left);
    grids->addLayout(right, 1);
    auto* buttons = buttonRow({BitBtn1, BitBtn2, unlockButton});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(buttons);
    resize(600, 520);

    connect(
        DBGrid1, &DbGrid::cellClicked, this,
        shieldedSlot(m_ctx.prompter, [this](int row, const QString&) { DBGrid1CellClick(row); }));
    connect(DBGrid2, &DbGrid::cellClicked, this,
            shieldedSlot(m_ctx.prompter, this, &TczszForm::DBGrid2CellClick));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TczszForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TczszForm::BitBtn2Click));
    connect(unlockButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TczszForm::unlockClick));
}

void TczszForm::layoutRights() {
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
}

// The result of open is not needed: with no ordinary operator the window still appears with empty
// lists, so that the first one can be added.
int TczszForm::showRights() {
    m_admin.open();
    layoutRights();
    return exec();
}

// The click does not move the list's record itself. selectOperator does that after the held ticks
// are written, and stays on the old operator when the write fails.
void TczszForm::DBGrid1CellClick(int row) {
    m_admin.selectOperator(row);
}

// A click outside the rights column changes nothing. Otherwise the dataset is first moved to the
// clicked row, because toggleRight flips the current record. Rows count from 0, so with 5 records
// rows 0 to 4 are accepted.
void TczszForm::DBGrid2CellClick(int row, const QString& field) {
    if (field != kRight) return;
    if (m_ctx.dm.ADOQ_czqx.isOpen() && row >= 0 && row < m_ctx.dm.ADOQ_czqx.recordCount())
        m_ctx.dm.ADOQ_czqx.setRecNo(row);
    m_admin.toggleRight();
}

void TczszForm::BitBtn1Click() {
    if (m_operatorWindow) m_operatorWindow->showFor(m_admin);
}

// With the last operator gone there is nothing left to show, so the window closes. By then
// deleteOperator has already closed both lists, and the close in done finds no ticks to write.
void TczszForm::BitBtn2Click() {
    if (m_admin.deleteOperator() == RightsAdmin::DeleteResult::LastDeleted) done(QDialog::Accepted);
}

// The name is empty when the list is closed or has no current row; then there is no lock to lift.
void TczszForm::unlockClick() {
    const QString name = m_admin.currentOperator();
    if (!name.isEmpty()) tries::liftLock(m_ctx, tries::Subject::Operator, name);
}

// The lists are closed before the dialog ends. Since accept, reject and the title-bar close pass
// through here, held ticks go to the write-back whichever way the operator leaves.
void TczszForm::done(int result) {
    m_admin.close();
    QDialog::done(result);
}

}  // namespace lanxi
