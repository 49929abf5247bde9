/*
 * Builds and runs a dialog with two pages over goods sold: one sums per item, the other lists the
 * single lines. One loop builds both pages from a small table of their differences, and each query
 * button hands its page's dates and item name to m_logic, which fills the list in the shared data
 * module that the page's grid shows. prepare() resets the inputs and runs both queries. The report
 * methods then combine the list, the dates in the boxes and the voided-bill figures that m_logic
 * kept.
 */
#include "reports/spxftj.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/LongQuery.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "reports/QueryReports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

// files is held by reference and must outlive the dialog. The widgets are created without a
// parent; the layouts and the tab widget adopt them, so Qt deletes them with the dialog.
TspxftjForm::TspxftjForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("spxftjForm"));
    setWindowTitle(QStringLiteral("商品消费统计"));
    resize(1000, 700);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    struct PageDef {
        PeriodBoxes* boxes;
        QLineEdit* name;
        int firstBox, firstButton, grid;
        Dataset* list;
        QStringList money;
        bool summary;
    };
    // The order here is the tab order: the summary becomes index 0, which prepare() selects.
    const PageDef defs[] = {{&m_summary,
                             Edit1,
                             1,
                             1,
                             1,
                             &m_ctx.dm.ADODS_spxfhz,
                             {QStringLiteral("销售单价"), QStringLiteral("销售金额")},
                             true},
                            {&m_detail,
                             Edit2,
                             3,
                             4,
                             2,
                             &m_ctx.dm.ADOQ_spxfmx,
                             {QStringLiteral("项目单价"), QStringLiteral("应收金额")},
                             false}};
    for (const PageDef& d : defs) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("商品名称：")));
        row->addWidget(d.name);
        d.boxes->addTo(row, d.firstBox, true, QStringLiteral("起始时间："),
                       QStringLiteral("终止时间："));
        // Button numbers are offsets from firstButton: 1, 2, 3 and 7 on the summary page, 4, 5, 6
        // and 10 on the detail page. Export takes +6 because +3 from the summary's 1 would give 4,
        // already the detail page's query button.
        QToolButton* run = querySpeedButton(d.firstButton, QStringLiteral("统计"));
        QToolButton* print = querySpeedButton(d.firstButton + 1, QStringLiteral("打印"));
        QToolButton* exportButton = querySpeedButton(d.firstButton + 6, QStringLiteral("导出"));
        QToolButton* leave = querySpeedButton(d.firstButton + 2, QStringLiteral("退出"));
        row->addStretch();
        auto* buttons = new QHBoxLayout;
        for (QToolButton* b : {run, print, exportButton, leave}) buttons->addWidget(b);
        buttons->addStretch();
        auto* v = new QVBoxLayout(page);
        v->addLayout(row);
        v->addLayout(buttons);
        v->addWidget(queryGrid(d.grid, d.list, d.money), 1);
        // Copied out of d because the click handlers outlive defs, which is gone once the
        // constructor returns; a handler that captured d by reference would dangle.
        const bool summary = d.summary;
        PeriodBoxes* boxes = d.boxes;
        QLineEdit* name = d.name;
        connect(run, &QToolButton::clicked, this,
                shieldedSlot(m_ctx.prompter, [this, summary, boxes, name] {
                    const WaitCursor waiting;
                    runLongQuery(this, m_ctx.db(), {&m_ctx.dm.ADODS_spxfhz, &m_ctx.dm.ADOQ_spxfmx},
                                 [&] {
                                     if (summary)
                                         m_logic.summarize(boxes->period(), name->text());
                                     else
                                         m_logic.detail(boxes->period(), name->text());
                                 });
                }));
        // The report is built inside the callback, so it uses the state at that moment and not the
        // empty one at construction.
        connectReportButtons(this, print, exportButton, m_ctx.prompter, m_files, [this, summary] {
            return summary ? summaryReport() : detailReport();
        });
        connect(leave, &QToolButton::clicked, this, &QDialog::reject);
        PageControl1->addTab(
            page, summary ? QStringLiteral("商品消费汇总") : QStringLiteral("商品消费明细"));
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
}

void TspxftjForm::prepare() {
    const QDate today = m_ctx.clock.today();
    m_summary.setDays(today, today);
    m_detail.setDays(today, today);
    Edit1->clear();
    Edit2->clear();
    PageControl1->setCurrentIndex(0);
    // The summary is written: a failed write is told there and nothing more is read, the
    // window open on empty lists for "统计" to be pressed again.
    if (!m_logic.summarize(m_summary.period(), QString())) return;
    // An empty name leaves the item condition out of the statement, which matches the name boxes
    // cleared above.
    m_logic.detail(m_detail.period(), QString());
}

ReportForm TspxftjForm::summaryReport() const {
    return spxfhzreportForm(m_ctx.dm.ADODS_spxfhz, m_summary.fromText(), m_summary.toText(),
                            m_logic.summaryVoided());
}

ReportForm TspxftjForm::detailReport() const {
    return spxfmxreportForm(m_ctx.dm.ADOQ_spxfmx, m_detail.fromText(), m_detail.toText(),
                            m_logic.detailVoided());
}

// accept() and reject() both end in done(), and the exit button calls reject(), so closing the
// lists here covers each of these ways out.
void TspxftjForm::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

}  // namespace lanxi
