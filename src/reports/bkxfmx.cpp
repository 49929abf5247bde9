/*
 * Builds a two-page dialog, one page for items on open bills and one for settled lines, over two
 * datasets of the shared data module. A query button reads its page's widgets and passes the
 * values to the logic, which refills the dataset behind that page's grid. The constructor only
 * builds and connects widgets; prepare sets the starting choices and opens both lists, and done
 * closes them again.
 */
#include "reports/bkxfmx.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/LongQuery.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "reports/QueryReports.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

namespace {
QComboBox* combo(const char* name, const QStringList& items) {
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}
}  // namespace

TbkxfmxForm::TbkxfmxForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("bkxfmxForm"));
    setWindowTitle(QStringLiteral("宾客消费明细"));
    resize(1000, 680);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ComboBox1 = combo("ComboBox1", inVenueKeys());
    ComboBox2 = combo("ComboBox2", leftStates());
    ComboBox3 = combo("ComboBox3", leftKeys());
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));

    // One loop builds both pages: p = 0 is the in-venue page, p = 1 the page of guests who have
    // left. Only the second gets the period boxes and the state choice, because the query for open
    // items has no date or state condition.
    for (int p = 0; p < 2; ++p) {
        const bool inVenue = p == 0;
        auto* page = new QWidget;
        auto* box = new QGroupBox(QStringLiteral("组合查询条件"));
        auto* rows = new QVBoxLayout(box);
        if (!inVenue) {
            auto* first = new QHBoxLayout;
            m_period.addTo(first, 1, true, QStringLiteral("起始时间："),
                           QStringLiteral("终止时间："));
            first->addWidget(new QLabel(QStringLiteral("结帐状态：")));
            first->addWidget(ComboBox2);
            first->addStretch();
            rows->addLayout(first);
        }
        auto* row = new QHBoxLayout;
        rows->addLayout(row);
        row->addWidget(new QLabel(QStringLiteral("选择查询条件：")));
        row->addWidget(inVenue ? ComboBox1 : ComboBox3);
        row->addWidget(new QLabel(QStringLiteral("查询关键字：")));
        row->addWidget(inVenue ? Edit1 : Edit2);
        // The first page's buttons get the numbers 1, 2, 3 and 7, the second page's 4, 5, 6 and
        // 10. Export uses first + 6, which keeps it clear of the other page's numbers.
        const int first = inVenue ? 1 : 4;
        QToolButton* query = querySpeedButton(first, QStringLiteral("查询"));
        QToolButton* refresh = querySpeedButton(first + 1, QStringLiteral("刷新"));
        QToolButton* print = querySpeedButton(first + 2, QStringLiteral("打印"));
        QToolButton* exportButton = querySpeedButton(first + 6, QStringLiteral("导出"));
        for (QToolButton* b : {query, refresh, print, exportButton}) row->addWidget(b);
        row->addStretch();
        auto* v = new QVBoxLayout(page);
        v->addWidget(box);
        v->addWidget(inVenue ? queryGrid(1, &m_ctx.dm.ADODS_zdxf,
                                         {QStringLiteral("项目单价"), QStringLiteral("消费金额")})
                             : queryGrid(2, &m_ctx.dm.ADODS_ldxf,
                                         {QStringLiteral("项目单价"), QStringLiteral("应收金额")}),
                     1);
        // The slot runs long after this loop has ended, so it holds its own copy of inVenue. Both
        // datasets are handed to runLongQuery whichever page asks, although only one of them is
        // refilled.
        connect(query, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this, inVenue] {
                    runLongQuery(
                        this, m_ctx.db(), {&m_ctx.dm.ADODS_zdxf, &m_ctx.dm.ADODS_ldxf}, [&] {
                            if (inVenue)
                                m_logic.queryInVenue(ComboBox1->currentIndex(), Edit1->text());
                            else
                                queryLeft();
                        });
                }));
        connect(refresh, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this, inVenue] {
                    if (inVenue) {
                        Edit1->clear();
                        m_logic.refreshInVenue();
                    } else {
                        // Keyword and state return to their first values, while the period and the
                        // search column stay as chosen, so the query is repeated for the same
                        // days.
                        Edit2->clear();
                        ComboBox2->setCurrentIndex(0);
                        queryLeft();
                    }
                }));
        // The report is given as a callback, since no list has been opened yet while the
        // constructor runs.
        connectReportButtons(this, print, exportButton, m_ctx.prompter, m_files,
                             [this, inVenue] { return report(inVenue); });
        PageControl1->addTab(page, inVenue ? QStringLiteral("在店宾客消费明细")
                                           : QStringLiteral("离店宾客消费明细"));
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
}

void TbkxfmxForm::queryLeft() {
    m_logic.queryLeft(m_period.period(), ComboBox2->currentIndex(), ComboBox3->currentIndex(),
                      Edit2->text());
}

void TbkxfmxForm::prepare() {
    const QDate today = m_ctx.clock.today();
    // The days have to be set before queryLeft below, which reads the period, the choices and the
    // keyword back from the widgets rather than taking them as arguments.
    m_period.setDays(today, today);
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) c->setCurrentIndex(0);
    Edit1->clear();
    Edit2->clear();
    PageControl1->setCurrentIndex(0);
    m_logic.refreshInVenue();
    queryLeft();
}

ReportForm TbkxfmxForm::report(bool inVenue) const {
    return bkxfmxreportForm(inVenue ? m_ctx.dm.ADODS_zdxf : m_ctx.dm.ADODS_ldxf, inVenue);
}

void TbkxfmxForm::done(int result) {
    // The lists belong to the data module and not to the dialog, so ending the dialog would not
    // close them by itself.
    m_logic.close();
    QDialog::done(result);
}

}  // namespace lanxi
