/*
 * Shows the action log in a dialog and turns the listed rows into a printable report. ShowLog asks
 * the logic for permission, resets the inputs through prepare, which also runs the first query,
 * and then blocks in exec until the dialog ends. Grid, check and report all work on the one
 * dataset held by m_logic, so the report carries the rows that the grid shows. The dialog object
 * can be shown repeatedly, since done closes the dataset and prepare opens it afresh.
 */
#include "maintenance/czrz.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "report/ReportForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::maintenance {

// The form is built on list itself, and the column names must match the fields selected by
// TczrzLogic::query. The caller passes the period and operator as finished text, since they serve
// only as heading lines.
ReportForm czrzreportForm(Dataset& list, const QString& from, const QString& to,
                          const QString& operatorName) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("czrzreportForm"), QStringLiteral("操作日志"), list, true);
    f.page = PageSetup::a4Landscape(8);
    f.headingLines = {QStringLiteral("起始时间：") + from, QStringLiteral("终止时间：") + to,
                      QStringLiteral("操作人员：") + operatorName};
    using C = ReportColumn;
    f.columns = {C::integer(QStringLiteral("序号"), QStringLiteral("序号")).width(12),
                 C::text(QStringLiteral("操作时间"), QStringLiteral("操作时间")).width(34),
                 C::text(QStringLiteral("工作站"), QStringLiteral("工作站")),
                 C::text(QStringLiteral("操作人员"), QStringLiteral("操作人员")),
                 C::text(QStringLiteral("操作"), QStringLiteral("操作")),
                 C::text(QStringLiteral("帐单号"), QStringLiteral("帐单号")).width(30),
                 C::text(QStringLiteral("会员编号"), QStringLiteral("会员编号")),
                 C::money(QStringLiteral("操作前"), QStringLiteral("操作前")),
                 C::money(QStringLiteral("操作后"), QStringLiteral("操作后")),
                 C::text(QStringLiteral("说明"), QStringLiteral("说明")).width(70)};
    f.showSummary = false;
    return f;
}

// m_logic owns the dataset behind the grid, so the pointer handed to the grid stays valid across
// queries and reopenings. No row is read here; that waits for prepare().
TczrzForm::TczrzForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("czrzForm"));
    setWindowTitle(QStringLiteral("操作日志"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1000, 680);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("操作人员：")));
    row->addWidget(ComboBox1);
    m_period.addTo(row, 1, true, QStringLiteral("起始时间："), QStringLiteral("终止时间："));
    row->addStretch();
    QToolButton* find = querySpeedButton(1, QStringLiteral("查询"));
    QToolButton* check = querySpeedButton(2, QStringLiteral("校验"));
    QToolButton* print = querySpeedButton(3, QStringLiteral("打印"));
    QToolButton* exportButton = querySpeedButton(4, QStringLiteral("导出"));
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {find, check, print, exportButton}) buttons->addWidget(b);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    // The widgets were created without a parent; adding their rows to the dialog's layout makes
    // the dialog their owner.
    v->addLayout(row);
    v->addLayout(buttons);
    v->addWidget(captionBar(QStringLiteral("操作日志")));
    // The two names are the amount columns, the same ones that the report declares as money.
    DbGrid* grid =
        queryGrid(1, &m_logic.list(), {QStringLiteral("操作前"), QStringLiteral("操作后")});
    grid->setColumnWidths({{QStringLiteral("序号"), 45},
                           {QStringLiteral("操作时间"), 140},
                           {QStringLiteral("工作站"), 80},
                           {QStringLiteral("操作人员"), 80},
                           {QStringLiteral("操作"), 70},
                           {QStringLiteral("帐单号"), 125},
                           {QStringLiteral("会员编号"), 70},
                           {QStringLiteral("操作前"), 70},
                           {QStringLiteral("操作后"), 70},
                           {QStringLiteral("说明"), 260}});
    grid->setRowSelect(true);
    // The stretch of 1 gives the grid all extra height when the dialog is enlarged.
    v->addWidget(grid, 1);
    connect(find, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TczrzForm::query));
    // The result of verify() is dropped because the logic has already told the outcome and moved
    // the list to the broken row.
    connect(check, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.verify(); }));
    // Passed as a callable, so the report is made from the list and inputs as they are when it is
    // called, not as they are during construction.
    connectReportButtons(this, print, exportButton, m_ctx.prompter, m_files,
                         [this] { return report(); });
}

void TczrzForm::query() {
    m_logic.query(m_period.period(), ComboBox1->currentText());
}

// The inputs must be set before query(), which reads them. Clearing the box first keeps names from
// doubling on a second opening, and reloading it picks up operators added since. Index 0 is the
// "所有操作员" entry that operatorItems() puts first, so the first listing covers today for everyone.
void TczrzForm::prepare() {
    ComboBox1->clear();
    ComboBox1->addItems(m_logic.operatorItems());
    ComboBox1->setCurrentIndex(0);
    const QDate today = m_ctx.clock.today();
    m_period.setDays(today, today);
    query();
}

// Permission is asked before anything is read: a refused user gets the message from mayOpen() and
// no query runs.
void TczrzForm::ShowLog() {
    if (!m_logic.mayOpen()) return;
    prepare();
    exec();
}

ReportForm TczrzForm::report() {
    return czrzreportForm(m_logic.list(), m_period.fromText(), m_period.toText(),
                          ComboBox1->currentText());
}

// QDialog brings accept, reject and the window's close button through here, so this one place
// closes the dataset however the dialog ends.
void TczrzForm::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

}  // namespace lanxi::maintenance
