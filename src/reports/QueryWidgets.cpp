/*
 * Builds the controls the query windows have in common and wires their print, export and item
 * buttons. Reports are built by a callback when a button is clicked, so they show the list as it
 * is then. PeriodBoxes turns its date and time boxes into a Period and back; addTo has to run
 * first, because the other methods use the boxes it creates.
 */
#include "reports/QueryWidgets.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "db/Formats.h"
#include "members/MemberReports.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "reports/jzdcxLogic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>

namespace lanxi {

QToolButton* querySpeedButton(int number, const QString& caption) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(56);
    return b;
}

DbGrid* queryGrid(int number, Dataset* list, const QStringList& moneyColumns) {
    auto* g = new DbGrid;
    g->setObjectName(QStringLiteral("DBGrid%1").arg(number));
    g->setDataset(list);
    g->setMoneyColumns(moneyColumns);
    // Bill numbers and times are shown whole.
    QList<QPair<QString, int>> widths;
    // Widths are given by column name, so one table serves grids with different columns.
    for (const char* f : {"帐单号"}) widths.append({QString::fromUtf8(f), 135});
    for (const char* f :
         {"进店时间", "收款时间", "结算时间", "入帐时间", "消费时间", "消费结束时间"})
        widths.append({QString::fromUtf8(f), 150});
    g->setColumnWidths(widths);
    return g;
}

void connectReportButtons(QWidget* window, QToolButton* print, QToolButton* exportButton,
                          Prompter& prompter, FilePicker& files,
                          const std::function<ReportForm()>& report) {
    // The window is the context object, so the connection ends with it. files is captured by
    // reference and must outlive the window, as must whatever report itself refers to.
    QObject::connect(print, &QToolButton::clicked, window,
                     [window, &files, report] { showPreview(report(), window, &files); });
    QObject::connect(exportButton, &QToolButton::clicked, window,
                     shieldedSlot(prompter, [window, &prompter, &files, report] {
                         exportToSpreadsheet(report(), window, files, prompter);
                     }));
}

QHBoxLayout* speedButtonRow(const QStringList& captions, QVector<QToolButton*>& buttons) {
    auto* row = new QHBoxLayout;
    // Emptied first so that index and number stay in step: buttons[0] is "SpeedButton1".
    buttons.clear();
    for (int i = 0; i < captions.size(); ++i) {
        buttons << querySpeedButton(i + 1, captions[i]);
        row->addWidget(buttons.last());
    }
    row->addStretch();
    return row;
}

void connectItemsButton(QWidget* window, QToolButton* button, const Context& ctx, FilePicker& files,
                        const Dataset& bills) {
    // ctx is copied into the slot, but files and bills are held by reference and must live as long
    // as the window. The preview reads ADOQ_grxfmx, so it opens only after openBillItems has
    // returned true.
    QObject::connect(button, &QToolButton::clicked, window,
                     shieldedSlot(ctx.prompter, [window, ctx, &files, &bills] {
                         if (openBillItems(ctx.dm, bills))
                             showPreview(grxfmxreportForm(ctx.dm.ADOQ_grxfmx), window, &files);
                     }));
}

QLabel* captionBar(const QString& text) {
    auto* l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: #1e8c96; color: white; padding: 3px;"));
    return l;
}

void PeriodBoxes::addTo(QHBoxLayout* row, int first, bool withTimes, const QString& fromLabel,
                        const QString& toLabel) {
    fromDate = new DateEdit;
    toDate = new DateEdit;
    fromDate->setObjectName(QStringLiteral("DateEdit%1").arg(first));
    toDate->setObjectName(QStringLiteral("DateEdit%1").arg(first + 1));
    // Both time boxes are made or neither is; the other methods rely on this and test the pointers
    // to tell a page of dates only. With first = 3 the boxes are DateEdit3, DateEdit4, MaskEdit3
    // and MaskEdit4.
    if (withTimes) {
        fromTime = new QTimeEdit;
        toTime = new QTimeEdit;
        fromTime->setObjectName(QStringLiteral("MaskEdit%1").arg(first));
        toTime->setObjectName(QStringLiteral("MaskEdit%1").arg(first + 1));
        for (QTimeEdit* t : {fromTime, toTime}) t->setDisplayFormat(fmt::time);
    }
    row->addWidget(new QLabel(fromLabel));
    row->addWidget(fromDate);
    if (fromTime) row->addWidget(fromTime);
    row->addWidget(new QLabel(toLabel));
    row->addWidget(toDate);
    if (toTime) row->addWidget(toTime);
}

void PeriodBoxes::setDays(const QDate& first, const QDate& last) {
    fromDate->setDate(first);
    toDate->setDate(last);
    if (fromTime) fromTime->setTime(QTime(0, 0, 0));
    if (toTime) toTime->setTime(QTime(23, 59, 59));
}

void PeriodBoxes::setPeriod(const Period& p) {
    fromDate->setDate(p.from.date());
    // The end is shown as the last second inside the period: one that runs up to midnight on 1 May
    // shows 30 April, 23:59:59. Taking the date of the open end would show a day too many.
    toDate->setDate(p.lastSecond().date());
    if (fromTime) fromTime->setTime(p.from.time());
    if (toTime) toTime->setTime(p.lastSecond().time());
}

Period PeriodBoxes::period() const {
    // Without time boxes both dates count as whole days. Testing fromTime alone is enough, since
    // addTo makes the two together.
    if (!fromTime) return Period::ofDays(fromDate->date(), toDate->date());
    return Period::ofBoxes(fromDate->date(), fromTime->time(), toDate->date(), toTime->time());
}

QDate PeriodBoxes::firstDay() const {
    return fromDate->date();
}

QDate PeriodBoxes::lastDay() const {
    return toDate->date();
}

QString PeriodBoxes::fromText() const {
    QString t = fromDate->date().toString(fmt::date);
    // The time is added only where the page has time boxes, so the printed range matches what the
    // window shows.
    if (fromTime) t += QLatin1Char(' ') + fromTime->time().toString(fmt::time);
    return t;
}

QString PeriodBoxes::toText() const {
    QString t = toDate->date().toString(fmt::date);
    if (toTime) t += QLatin1Char(' ') + toTime->time().toString(fmt::time);
    return t;
}

}  // namespace lanxi
