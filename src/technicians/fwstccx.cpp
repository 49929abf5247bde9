/*
 * Shows commission totals per technician in the left grid and one technician's entries in the
 * right one. Both grids read datasets from the context, whose tables are rewritten while the
 * dataset is closed and read again on reopening. The window opens through the rights check,
 * prepare and exec; the two query buttons go through query, which rebuilds the totals and then the
 * entries of the current row. m_period remembers the period the totals were built for, so a row
 * click or a printout ignores dates edited since the last query.
 */
#include "technicians/fwstccx.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "app/kit/LongQuery.h"
#include "db/Filter.h"
#include "db/Formats.h"
#include "report/ReportPreview.h"
#include "technicians/CommissionReports.h"
#include "technicians/fwbc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::technicians {

namespace {

QToolButton* tool(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

TfwstccxForm::TfwstccxForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("fwstccxForm"));
    setWindowTitle(QStringLiteral("服务生提成查询"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    DateEdit1 = named(new DateEdit(this), "DateEdit1");
    MaskEdit1 = timeEdit(this, "MaskEdit1");
    DateEdit2 = named(new DateEdit(this), "DateEdit2");
    MaskEdit2 = timeEdit(this, "MaskEdit2");
    Edit1 = named(new QLineEdit(this), "Edit1");
    SpeedButton1 = tool(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = tool(this, "SpeedButton2", QStringLiteral("刷新"));
    SpeedButton3 = tool(this, "SpeedButton3", QStringLiteral("列清单"));
    SpeedButton4 = tool(this, "SpeedButton4", QStringLiteral("打印"));
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    // Whole rows are selected because a click on a total stands for a technician, whichever cell
    // it hits.
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_ctx.dm.ADODS_ygtchz);
    DBGrid1->setMoneyColumns({QStringLiteral("提成金额")});
    DBGrid1->setColumnWidths({{QStringLiteral("技师编号"), 70},
                              {QStringLiteral("技师姓名"), 80},
                              {QStringLiteral("提成金额"), 80}});
    DBGrid1->setMinimumSize(300, 360);
    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_ctx.dm.ADODS_ygtcmx);
    DBGrid2->setMoneyColumns({QStringLiteral("消费总额"), QStringLiteral("提成金额")});
    DBGrid2->setColumnWidths({{QStringLiteral("服务时间"), 150},
                              {QStringLiteral("服务项目"), 100},
                              {QStringLiteral("提成类型"), 80},
                              {QStringLiteral("消费总额"), 80},
                              {QStringLiteral("提成比例"), 70},
                              {QStringLiteral("提成金额"), 80}});
    DBGrid2->setMinimumSize(600, 360);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("起始时间："), this), 0, 0);
    range->addWidget(DateEdit1, 0, 1);
    range->addWidget(MaskEdit1, 0, 2);
    range->addWidget(new QLabel(QStringLiteral("终止时间："), this), 1, 0);
    range->addWidget(DateEdit2, 1, 1);
    range->addWidget(MaskEdit2, 1, 2);
    range->addWidget(new QLabel(QStringLiteral("服务生姓名："), this), 0, 3);
    range->addWidget(Edit1, 0, 4);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(b);
    range->addLayout(buttons, 1, 3, 1, 2);
    // Column 5 holds no widget. Giving it the stretch lets it take the spare width, so the boxes
    // and buttons stay together on the left.
    range->setColumnStretch(5, 1);
    auto* grids = new QHBoxLayout;
    grids->addWidget(DBGrid1, 1);
    // Spare width is shared 1 to 2, as the entries have six columns and the totals three.
    grids->addWidget(DBGrid2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(grids);
    DataEntry::install(this);

    connect(SpeedButton1, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton4Click(); }));
    connect(DBGrid1, &DbGrid::cellClicked, this,
            shieldedSlot(m_ctx.prompter, [this] { DBGrid1CellClick(); }));
}

// The period's end is exclusive while the boxes name the last second included, so the end boxes
// are filled from lastSecond. The right grid starts empty and stays so until a row is clicked or a
// query is run.
void TfwstccxForm::prepare(const Period& p) {
    m_period = p;
    DateEdit1->setDate(p.from.date());
    MaskEdit1->setText(formatTime(p.from.time()));
    DateEdit2->setDate(p.lastSecond().date());
    MaskEdit2->setText(formatTime(p.lastSecond().time()));
    Edit1->clear();
    Dataset& totals = m_ctx.dm.ADODS_ygtchz;
    totals.close();
    // A name filter left from an earlier query would otherwise hide technicians in the new totals.
    totals.clearFilter();
    BuildCommissionTotals(m_ctx, p);
    totals.open();
    // Without this the right grid would reopen on the entries of the technician looked at before.
    ClearCommissionDetail(m_ctx);
    m_ctx.dm.ADODS_ygtcmx.close();
    m_ctx.dm.ADODS_ygtcmx.open();
}

// Returns false only when the right is missing. Since exec blocks, true comes back after the
// operator has closed the window.
bool TfwstccxForm::showForPeriod(const Period& p) {
    if (!mayQueryCommissions(m_ctx)) return false;
    prepare(p);
    exec();
    return true;
}

bool TfwstccxForm::showThisMonth() {
    return showForPeriod(Period::monthSoFar(m_ctx.clock));
}

// readPeriod takes text, so the dates are written in fmt::date, the same format it parses them
// with.
std::optional<Period> TfwstccxForm::period() {
    return readPeriod(m_ctx.prompter, DateEdit1->date().toString(fmt::date), MaskEdit1->text(),
                      DateEdit2->date().toString(fmt::date), MaskEdit2->text());
}

// Returns false when the boxes are refused or the long query is not completed. m_period is
// replaced only after the totals are done, so a refused entry leaves the period of the present
// list in force.
bool TfwstccxForm::query(bool byName) {
    const std::optional<Period> p = period();
    if (!p) return false;
    Dataset& totals = m_ctx.dm.ADODS_ygtchz;
    const bool done = runLongQuery(this, m_ctx.db(), {&totals, &m_ctx.dm.ADODS_ygtcmx}, [&] {
        totals.close();
        totals.clearFilter();
        BuildCommissionTotals(m_ctx, *p);
        totals.open();
    });
    if (!done) return false;
    m_period = *p;
    const QString name = Edit1->text().trimmed();
    // The totals are stored for all technicians, and the name only narrows the rows shown. It
    // matches any part of the name, and a blank box means no filter.
    if (byName && !name.isEmpty())
        totals.setFilter(Filter::contains(QStringLiteral("技师姓名"), name));
    // The entries follow the current row, so the first row left by the filter is chosen before
    // they are built.
    totals.first();
    showDetailOfCurrent();
    return true;
}

bool TfwstccxForm::SpeedButton1Click() {
    return query(true);
}

// Rebuilds the totals without the name filter; the text in Edit1 stays but is not applied.
bool TfwstccxForm::SpeedButton2Click() {
    return query(false);
}

void TfwstccxForm::showDetailOfCurrent() {
    Dataset& totals = m_ctx.dm.ADODS_ygtchz;
    Dataset& detail = m_ctx.dm.ADODS_ygtcmx;
    runLongQuery(this, m_ctx.db(), {&detail}, [&] {
        detail.close();
        // With no current row, for instance when the name matches nobody, the entries are emptied
        // so that those of an earlier technician do not remain.
        if (totals.isEmpty() || totals.recNo() < 0)
            ClearCommissionDetail(m_ctx);
        else
            BuildCommissionDetail(m_ctx, totals.text(QStringLiteral("技师编号")), m_period);
        detail.open();
    });
}

void TfwstccxForm::DBGrid1CellClick() {
    showDetailOfCurrent();
}

void TfwstccxForm::SpeedButton3Click() {
    Dataset& detail = m_ctx.dm.ADODS_ygtcmx;
    Dataset& totals = m_ctx.dm.ADODS_ygtchz;
    // The report needs both the entries and a current total row, which supplies the name and
    // number in its heading.
    if (!detail.isOpen() || detail.isEmpty() || totals.recNo() < 0) return;
    showPreview(commissionDetailReport(detail, totals.text(QStringLiteral("技师姓名")),
                                       totals.text(QStringLiteral("技师编号"))),
                this);
}

void TfwstccxForm::SpeedButton4Click() {
    if (!m_ctx.dm.ADODS_ygtchz.isOpen()) return;
    // The printed range comes from m_period, not from the boxes, and so fits the totals even if
    // the boxes were changed afterwards.
    showPreview(commissionTotalsReport(m_ctx.dm.ADODS_ygtchz, formatDateTime(m_period.from),
                                       formatDateTime(m_period.lastSecond())),
                this);
}

}  // namespace lanxi::technicians
