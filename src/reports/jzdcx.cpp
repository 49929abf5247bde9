/*
 * Shows the bill states settled in a period in a grid whose payment way columns depend on the last
 * query. The query button and prepare both run the logic's query and, when it succeeds, call
 * showWays to bring the grid's titles and money columns in line with the ways just read. Filter
 * and refresh work on the list already loaded, and the report takes the way totals the query
 * stored.
 */
#include "reports/jzdcx.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/LongQuery.h"
#include "receipts/SettlementReceipt.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "reports/QueryReports.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

TjzdcxForm::TjzdcxForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("jzdcxForm"));
    setWindowTitle(QStringLiteral("结帐单查询"));
    resize(1000, 680);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* row = new QHBoxLayout;
    m_period.addTo(row, 1, true, QStringLiteral("起始时间："), QStringLiteral("终止时间："));
    row->addWidget(new QLabel(QStringLiteral("帐单号：")));
    row->addWidget(Edit1);
    row->addStretch();
    QVector<QToolButton*> b;
    QHBoxLayout* buttons =
        speedButtonRow({QStringLiteral("查询"), QStringLiteral("过滤"), QStringLiteral("刷新"),
                        QStringLiteral("列清单"), QStringLiteral("打印"), QStringLiteral("导出")},
                       b);
    QToolButton *query = b[0], *filter = b[1], *refresh = b[2];
    auto* reprint = new QToolButton;
    reprint->setObjectName(QStringLiteral("reprintButton"));
    reprint->setText(QStringLiteral("重打小票"));
    reprint->setToolButtonStyle(b[0]->toolButtonStyle());
    // Inserting at count - 1 puts the button before the last item of the row, so that item stays
    // at the end.
    buttons->insertWidget(buttons->count() - 1, reprint);
    connect(reprint, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { ReprintClick(); }));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const QStringList captions = billStateFilterCaptions();
    // The menu position is cast straight to BillStateFilter, so the captions must keep the order
    // of the enum: the third entry, i = 2, becomes Free.
    for (int i = 0; i < captions.size(); ++i)
        connect(PopupMenu1->addAction(captions[i]), &QAction::triggered, this,
                [this, i] { m_logic.filter(static_cast<BillStateFilter>(i)); });
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(buttons);
    v->addWidget(captionBar(QStringLiteral("结帐状态信息")));
    DBGrid1 = queryGrid(1, &m_ctx.dm.ADODS_jzdcx, amountColumns());
    v->addWidget(DBGrid1, 1);
    connect(query, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                // done stays false when the logic turns the period down. The titles are then left
                // alone, since the list and its ways have not changed.
                bool done = false;
                runLongQuery(this, m_ctx.db(), {&m_ctx.dm.ADODS_jzdcx},
                             [&] { done = m_logic.query(m_period.period(), Edit1->text()); });
                if (done) showWays();
            }));
    connect(filter, &QToolButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(refresh, &QToolButton::clicked, this, [this] { m_logic.refresh(); });
    connectItemsButton(this, b[3], m_ctx, m_files, m_ctx.dm.ADODS_jzdcx);
    connectReportButtons(this, b[4], b[5], m_ctx.prompter, m_files, [this] { return report(); });
}

void TjzdcxForm::prepare() {
    const QDate today = m_ctx.clock.today();
    m_period.setDays(today, today);
    Edit1->clear();
    if (m_logic.query(m_period.period(), QString())) showWays();
}

QStringList TjzdcxForm::amountColumns() const {
    // Three fixed amounts come first, then one column for each way of the last query. In the
    // constructor no query has run, so the way count passed is 0; showWays sets the columns again
    // later.
    return QStringList{QStringLiteral("已收押金"), QStringLiteral("消费金额"),
                       QStringLiteral("实收金额")}
           << wayColumns(int(m_logic.ways().size()));
}

void TjzdcxForm::showWays() {
    const QStringList& ways = m_logic.ways();
    // The dataset names these columns by position, through wayColumn(i), and only the title
    // carries the way's own name. With two ways, columns 0 and 1 are retitled.
    for (int i = 0; i < ways.size(); ++i) DBGrid1->setTitle(wayColumn(i), ways[i]);
    DBGrid1->setMoneyColumns(amountColumns());
}

ReportForm TjzdcxForm::report() const {
    return jzdcxreportForm(m_ctx.dm.ADODS_jzdcx, m_logic.wayTotals());
}

void TjzdcxForm::ReprintClick() {
    const Dataset& bills = m_ctx.dm.ADODS_jzdcx;
    // Without a current row the bill number cannot be read, so ReprintReceipt is called with an
    // empty string instead.
    const bool chosen = bills.isOpen() && !bills.isEmpty() && bills.recNo() >= 0;
    ReprintReceipt(m_ctx, chosen ? bills.text(QStringLiteral("帐单号")) : QString());
}

void TjzdcxForm::done(int result) {
    // This closes the bill list and also the item list that may have been opened for one of its
    // bills.
    m_logic.close();
    QDialog::done(result);
}

}  // namespace lanxi
