/*
 * Builds a two-page dialog for goods: the stock with its value, and the stock movements of a date
 * range. Each page has its own category box, name field, grid and buttons, and its query button
 * passes their values to the logic, which filters or refills the dataset behind the grid. prepare
 * fills the category boxes and loads both pages for the current day; done closes both datasets.
 */
#include "reports/kcsptj.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/LongQuery.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "reports/QueryReports.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

TkcsptjForm::TkcsptjForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("kcsptjForm"));
    setWindowTitle(QStringLiteral("库存商品统计"));
    resize(1000, 700);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));

    // p = 0 builds the stock page and p = 1 the movement page. Only the second gets date boxes and
    // the note on negative quantities, since the stock query takes no dates.
    for (int p = 0; p < 2; ++p) {
        const bool stock = p == 0;
        auto* page = new QWidget;
        auto* row = new QHBoxLayout;
        row->addWidget(
            new QLabel(stock ? QStringLiteral("商品类别：") : QStringLiteral("所属类别：")));
        row->addWidget(stock ? ComboBox1 : ComboBox2);
        if (!stock)
            m_dates.addTo(row, 1, false, QStringLiteral("统计日期："), QStringLiteral("至"));
        row->addWidget(new QLabel(QStringLiteral("商品名称：")));
        row->addWidget(stock ? Edit1 : Edit2);
        if (!stock) row->addWidget(new QLabel(QStringLiteral("负数为退货")));
        // The stock page's buttons are numbered 1, 2, 3 and 7, the movement page's 4, 5, 6 and 10.
        // Export takes first + 6 and leave takes first + 2, so the numbers do not follow the order
        // on screen.
        const int first = stock ? 1 : 4;
        QToolButton* query = querySpeedButton(first, QStringLiteral("查询"));
        QToolButton* print = querySpeedButton(first + 1, QStringLiteral("打印"));
        QToolButton* exportButton = querySpeedButton(first + 6, QStringLiteral("导出"));
        QToolButton* leave = querySpeedButton(first + 2, QStringLiteral("退出"));
        row->addStretch();
        auto* buttons = new QHBoxLayout;
        for (QToolButton* b : {query, print, exportButton, leave}) buttons->addWidget(b);
        buttons->addStretch();
        auto* v = new QVBoxLayout(page);
        v->addLayout(row);
        v->addLayout(buttons);
        v->addWidget(stock ? queryGrid(1, &m_ctx.dm.ADODS_kcsptj,
                                       {QStringLiteral("预设单价"), QStringLiteral("单位成本"),
                                        QStringLiteral("库存总价")})
                           : queryGrid(2, &m_ctx.dm.ADODS_spjth,
                                       {QStringLiteral("进价"), QStringLiteral("售价"),
                                        QStringLiteral("进货总价")}),
                     1);
        connect(query, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this, stock] {
                    runLongQuery(
                        this, m_ctx.db(), {&m_ctx.dm.ADODS_kcsptj, &m_ctx.dm.ADODS_spjth}, [&] {
                            // The category is passed as text and not as an index, because the
                            // entries come from a table and the logic compares the names
                            // themselves.
                            if (stock)
                                m_logic.queryStock(ComboBox1->currentText(), Edit1->text());
                            else
                                m_logic.queryMovements(m_dates.firstDay(), m_dates.lastDay(),
                                                       ComboBox2->currentText(), Edit2->text());
                        });
                }));
        connectReportButtons(this, print, exportButton, m_ctx.prompter, m_files,
                             [this, stock] { return stock ? stockReport() : movementReport(); });
        // QDialog::reject ends in the virtual done, so leaving by this button also closes the
        // datasets.
        connect(leave, &QToolButton::clicked, this, &QDialog::reject);
        PageControl1->addTab(
            page, stock ? QStringLiteral("商品库存情况") : QStringLiteral("商品进退货情况"));
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1);
}

void TkcsptjForm::prepare() {
    PageControl1->setCurrentIndex(0);
    const QStringList categories = m_logic.categoryItems();
    for (QComboBox* c : {ComboBox1, ComboBox2}) {
        // The boxes are emptied first because prepare can run again on the same window, and adding
        // to the old entries would list the categories twice. Index 0 is the entry for all
        // categories.
        c->clear();
        c->addItems(categories);
        c->setCurrentIndex(0);
    }
    const QDate today = m_ctx.clock.today();
    m_dates.setDays(today, today);
    Edit1->clear();
    Edit2->clear();
    // queryStock opens the dataset only when it is closed and otherwise just changes the filter.
    // Closing it here makes the next call read the stock afresh each time the window is prepared.
    m_ctx.dm.ADODS_kcsptj.close();
    m_logic.queryStock(allCategories, QString());
    // The movements take the same day as first and last, which matches the dates just put in the
    // boxes.
    m_logic.queryMovements(today, today, allCategories, QString());
}

ReportForm TkcsptjForm::stockReport() const {
    return spkcreportForm(m_ctx.dm.ADODS_kcsptj, m_ctx.session.venueName);
}

ReportForm TkcsptjForm::movementReport() const {
    return spjthreportForm(m_ctx.dm.ADODS_spjth, m_ctx.session.venueName, m_dates.fromText(),
                           m_dates.toText());
}

void TkcsptjForm::done(int result) {
    // Both datasets live in the data module and would stay open after the dialog has ended.
    m_logic.close();
    QDialog::done(result);
}

}  // namespace lanxi
