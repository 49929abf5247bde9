/*
 * Shows the reservations in a grid and connects the buttons, the filter menu and the double click
 * to the list logic and to two child dialogs. Grid, change dialog and printed report all work on
 * the one dataset ADODS_ydbj, so a change applies to the row current in the grid. The list is
 * opened by prepare() before the window appears and closed by done() when it ends, so each showing
 * starts from a fresh opening.
 */
#include "reservations/ydgl.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"
#include "bills/RowColours.h"
#include "report/ReportPreview.h"
#include "reservations/ydbjcx.h"
#include "reservations/ydbjreport.h"
#include "reservations/yddj.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace lanxi::reservations {

namespace {

// The number only forms the object name, such as SpeedButton3; the caption is taken as UTF-8.
QToolButton* speedButton(int n, const char* caption) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(64);
    return b;
}

}  // namespace

TydglForm::TydglForm(const Context& ctx, FilePicker& picker, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx), m_picker(picker) {
    setObjectName(QStringLiteral("ydglForm"));
    setWindowTitle(QStringLiteral("预订管理"));
    // Both dialogs are created once and reused for every opening; as children of this window they
    // are deleted with it.
    m_yddj = new TyddjForm(ctx, this);
    m_ydbjcx = new TydbjcxForm(ctx, this);

    Edit1 = named(new QLineEdit, "Edit1");
    Edit1->setMaximumWidth(160);
    QToolButton* add = speedButton(1, "添加预订");
    QToolButton* change = speedButton(2, "修改");
    QToolButton* remove = speedButton(3, "删除");
    QToolButton* query = speedButton(4, "查询");
    SpeedButton5 = speedButton(5, "过滤");
    QToolButton* refresh = speedButton(6, "刷新");
    QToolButton* print = speedButton(7, "打印");
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {add, change, remove}) bar->addWidget(b);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("房间号/姓名：")));
    bar->addWidget(Edit1);
    for (QToolButton* b : {query, SpeedButton5, refresh, print}) bar->addWidget(b);
    bar->addStretch();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Every handler runs under the one guard: a failed read shows the driver's text.
    connect(PopupMenu1->addAction(QStringLiteral("今天预订到达的宾客")), &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.arrivingToday(); }));
    connect(PopupMenu1->addAction(QStringLiteral("明天预订到达的宾客")), &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.arrivingTomorrow(); }));
    connect(PopupMenu1->addAction(QStringLiteral("预订时间范围在......")), &QAction::triggered,
            this, shieldedSlot(m_ctx.prompter, [this] { rangeChosen(); }));

    auto* title = new QLabel(QStringLiteral("宾客预订信息"));
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: #1a3f90;"));
    DBGrid1 = named(new DbGrid, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_ctx.dm.ADODS_ydbj);
    // Hidden from view but still needed in the dataset: startEdit() reads both columns from the
    // current row, the first to identify the reservation and the second for the check box.
    DBGrid1->hideColumns({QStringLiteral("编号"), QStringLiteral("自动取消")});
    DBGrid1->setColumnWidths({{QStringLiteral("预抵时间"), 150},
                              {QStringLiteral("保留时间"), 150},
                              {QStringLiteral("预订时间"), 150}});
    // Active reservations in red, ended ones in black; the selected row green.
    new bills::RowColours(DBGrid1, [](const DatasetModel& m, int row) {
        return m.cellText(row, QStringLiteral("预订状态")) == code::reservationActive
                   ? QColor(Qt::red)
                   : QColor(Qt::black);
    });
    // The inactive group is set as well, so the selected row stays green when the focus moves to
    // another window, such as the change dialog.
    QPalette p = DBGrid1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(50, 255, 50));
        p.setColor(group, QPalette::HighlightedText, QColor(50, 50, 50));
    }
    DBGrid1->setPalette(p);

    auto* all = new QVBoxLayout(this);
    all->addLayout(bar);
    all->addWidget(title);
    all->addWidget(DBGrid1, 1);

    // The result is not needed, because TyddjLogic::write() reads the open list again by itself.
    connect(add, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_yddj->AddReservation(); }));
    connect(change, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_yddj->EditReservation(); }));
    // Same as the change button; without a current row nothing opens.
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_yddj->EditReservation(); }));
    connect(remove, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.deleteCurrent(); }));
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.search(Edit1->text()); }));
    connect(SpeedButton5, &QToolButton::clicked, this, &TydglForm::SpeedButton5Click);
    connect(refresh, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.refresh(); }));
    connect(print, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                showPreview(ydbjreportForm(m_ctx.dm.ADODS_ydbj), this, &m_picker);
            }));
    resize(1000, 560);
}

// Clearing the box keeps an old search text from standing above a newly opened list.
void TydglForm::prepare() {
    Edit1->clear();
    m_logic.open();
}

// If opening the list throws, exec() is not reached and no window appears.
void TydglForm::ToolButton2Click() {
    prepare();
    exec();
}

// QDialog comes through here on accept, on reject and when the window is closed by its frame, so
// one override closes the list in all these cases. Calling the base is what hides the window and
// ends exec().
void TydglForm::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

// popup() returns at once; the choice arrives later through the triggered signals connected in the
// constructor.
void TydglForm::SpeedButton5Click() {
    PopupMenu1->popup(QCursor::pos());
}

// When the range dialog gives no range, the list keeps the rows it was showing.
void TydglForm::rangeChosen() {
    if (const auto range = m_ydbjcx->AskRange())
        m_logic.arrivingBetween(range->first, range->second);
}

}  // namespace lanxi::reservations
