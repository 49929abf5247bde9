/*
 * Builds and runs a report dialog with a page of bills and a page of daily takings with a chart.
 * page() builds either page from one flag and stores its widgets in the members that the matching
 * click handler uses. Each handler runs its query through m_logic, then brings captions, money
 * columns and the totals line into step with the result. prepare() sets the inputs and runs both
 * handlers; done() releases the lists and empties the chart.
 */
#include "reports/yybb.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/LongQuery.h"
#include "db/Money.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "reports/MonthChart.h"
#include "reports/QueryReports.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

namespace {
// Set up during static initialisation, so takingsFields() must not rely on a global of another
// source file that may not be constructed yet.
const QStringList amountColumns = takingsFields() << QStringLiteral("充值金额");

// Fills the caller's array in the order of billChoiceCaptions(), which must give at least four
// captions. That order must also match BillChoice, because choice() turns the index into the enum
// value. first numbers the object names: 1 gives RadioButton1 to RadioButton4, 5 gives
// RadioButton5 to RadioButton8.
QWidget* choiceBox(QRadioButton* (&buttons)[4], int first, QWidget* owner) {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(owner);
    const QStringList captions = billChoiceCaptions();
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QRadioButton(captions[i]);
        buttons[i]->setObjectName(QStringLiteral("RadioButton%1").arg(first + i));
        group->addButton(buttons[i]);
        h->addWidget(buttons[i]);
    }
    // With one button checked from the start, the exclusive group always has a choice to read.
    buttons[0]->setChecked(true);
    return box;
}
}  // namespace

TyybbForm::TyybbForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("yybbForm"));
    setWindowTitle(QStringLiteral("日/月  营业报表"));
    resize(1000, 700);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(page(true), QStringLiteral("日营业报表"));
    PageControl1->addTab(page(false), QStringLiteral("月营业报表"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
}

// The flag decides the captions, numbers, list and handler. Both calls are needed before the
// dialog is used, since each sets only its own grid and label, and the chart is made on the month
// page alone.
QWidget* TyybbForm::page(bool day) {
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("组合查询条件"));
    auto* rows = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(buttons);
    if (day)
        m_day.addTo(row, 1, true, QStringLiteral("起始时间："), QStringLiteral("终止时间："));
    else
        m_month.addTo(row, 3, false, QStringLiteral("起始日期："), QStringLiteral("终止日期："));
    row->addWidget(choiceBox(day ? m_dayChoice : m_monthChoice, day ? 1 : 5, this));
    row->addStretch();
    // Query, print and exit are numbered 1 to 3 on the day page and 4 to 6 on the month page; the
    // export buttons follow as 7 and 8, so no number occurs twice.
    const int first = day ? 1 : 4;
    QToolButton* query = querySpeedButton(first, QStringLiteral("查询"));
    QToolButton* print = querySpeedButton(first + 1, QStringLiteral("打印"));
    QToolButton* exportButton = querySpeedButton(day ? 7 : 8, QStringLiteral("导出"));
    QToolButton* leave = querySpeedButton(first + 2, QStringLiteral("退出"));
    for (QToolButton* b : {query, print, exportButton, leave}) buttons->addWidget(b);
    buttons->addStretch();
    DbGrid* grid =
        queryGrid(day ? 1 : 2, day ? &m_ctx.dm.ADODS_ryybb : &m_ctx.dm.ADODS_yyybb, amountColumns);
    grid->setTitle(QStringLiteral("充值金额"), QStringLiteral("其中充值"));
    auto* totals = new QLabel;
    totals->setObjectName(day ? QStringLiteral("Label1") : QStringLiteral("Label2"));
    totals->setWordWrap(true);
    auto* v = new QVBoxLayout(page);
    v->addWidget(group);
    v->addWidget(captionBar(day ? QStringLiteral("日营业数据") : QStringLiteral("营业数据")));
    // The stretch of 3 against the chart's 2 shares the spare height; on the day page, without a
    // chart, the grid takes all of it.
    v->addWidget(grid, 3);
    v->addWidget(totals);
    if (day) {
        DBGrid1 = grid;
        Label1 = totals;
    } else {
        DBGrid2 = grid;
        Label2 = totals;
        m_chart = new MonthChart;
        v->addWidget(m_chart, 2);
    }
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this,
                         day ? &TyybbForm::SpeedButton1Click : &TyybbForm::SpeedButton4Click));
    // The page is chosen by the captured flag, while the report itself is built when the callback
    // runs, from the figures of that time.
    connectReportButtons(this, print, exportButton, m_ctx.prompter, m_files,
                         [this, day] { return day ? dayReport() : monthReport(); });
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    return page;
}

// The position of the checked button is the enum value, so the third button yields the value 2.
// With none checked the answer is all bills.
BillChoice TyybbForm::choice(QRadioButton* const (&buttons)[4]) const {
    for (int i = 0; i < 4; ++i)
        if (buttons[i]->isChecked()) return static_cast<BillChoice>(i);
    return BillChoice::All;
}

void TyybbForm::SpeedButton1Click() {
    bool done = false;
    runLongQuery(this, m_ctx.db(), {&m_ctx.dm.ADODS_ryybb},
                 [&] { done = m_logic.queryDays(m_day.period(), choice(m_dayChoice)); });
    // When the query is refused, the captions, money columns and totals line stay as they were.
    if (!done) return;
    // Each payment way's column is captioned with the way's name.
    for (int i = 0; i < m_logic.dayWays().size(); ++i)
        DBGrid1->setTitle(wayColumn(i), m_logic.dayWays()[i]);
    // Built afresh from amountColumns each time, so the ways of an earlier query do not pile up in
    // the list.
    DBGrid1->setMoneyColumns(amountColumns + wayColumns(int(m_logic.dayWays().size())));
    Label1->setText(totalsLine(m_logic.dayTotals()));
}

void TyybbForm::SpeedButton4Click() {
    bool done = false;
    runLongQuery(this, m_ctx.db(), {&m_ctx.dm.ADODS_yyybb}, [&] {
        // This page asks m_logic for whole days, first and last, where the day page passes a
        // period with times.
        done = m_logic.queryMonth(m_month.firstDay(), m_month.lastDay(), choice(m_monthChoice));
    });
    if (!done) return;
    for (int i = 0; i < m_logic.monthWays().size(); ++i)
        DBGrid2->setTitle(wayColumn(i), m_logic.monthWays()[i]);
    DBGrid2->setMoneyColumns(amountColumns + wayColumns(int(m_logic.monthWays().size())));
    // Bars and totals are both taken from m_logic after the same query, so the chart and the line
    // below the grid describe the same range.
    m_chart->setBars(m_logic.monthBars());
    Label2->setText(totalsLine(m_logic.monthTotals()));
}

// Works from t alone, without the form's state. The eight amounts go in with a single arg() call,
// which fills the markers in one pass and does not search the inserted text again.
QString TyybbForm::totalsLine(const Takings& t) {
    QString line = QStringLiteral(
                       "合计：消费金额 %1  优惠金额 %2  实收金额 %3  签单/抹零 %4  "
                       "现金 %5  储值卡 %6  代金券 %7  信用卡 %8")
                       .arg(formatMoney(t.consumed), formatMoney(t.discount),
                            formatMoney(t.received), formatMoney(t.signedOff), formatMoney(t.cash),
                            formatMoney(t.card), formatMoney(t.voucher), formatMoney(t.credit));
    // The ways beyond the four, each that took something.
    for (const auto& [way, amount] : t.ways)
        if (!Cents(amount).isZero())
            line += QStringLiteral("  %1 %2").arg(way, formatMoney(amount));
    // Each note starts a line of its own under the figures.
    for (const QString& n : TyybbLogic::totalsNotes(t)) line += QLatin1Char('\n') + n;
    for (const QString& n : TyybbLogic::netNotes(t)) line += QLatin1Char('\n') + n;
    return line;
}

void TyybbForm::prepare() {
    // Computed once and given to both pages, so they start with the same range even if the clock
    // moves on meanwhile.
    const Period month = Period::monthSoFar(m_ctx.clock);
    m_day.setPeriod(month);
    m_month.setPeriod(month);
    m_dayChoice[0]->setChecked(true);
    m_monthChoice[0]->setChecked(true);
    // The handlers read the boxes and radio buttons, so they run only after those are set. The
    // second runs even when the first was refused.
    SpeedButton1Click();
    SpeedButton4Click();
    PageControl1->setCurrentIndex(0);
}

ReportForm TyybbForm::dayReport() const {
    return ryybbreportForm(m_ctx.dm.ADODS_ryybb, m_day.fromText(), m_day.toText(),
                           m_logic.dayTotals());
}

// The bars go along with the totals, so the printed form can show the chart's figures as well.
ReportForm TyybbForm::monthReport() const {
    return yyybbreportForm(m_ctx.dm.ADODS_yyybb, m_month.fromText(), m_month.toText(),
                           m_logic.monthTotals(), m_logic.monthBars());
}

void TyybbForm::done(int result) {
    m_logic.close();
    // The chart keeps its own bars, apart from the lists closed above, so it is emptied
    // separately.
    m_chart->setBars({});
    QDialog::done(result);
}

}  // namespace lanxi
