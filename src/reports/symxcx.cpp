/*
 * Shows the bills taken in a period, narrowed by cashier and payment way, with item, print and
 * export buttons. query() passes the inputs to m_logic, which fills the list behind the grid, and
 * then fits the grid's captions to the payment ways that query found. prepare() must fill the two
 * boxes and the dates before it runs the first query.
 */
#include "reports/symxcx.h"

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
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

TsymxcxForm::TsymxcxForm(const Context& ctx, FilePicker& files, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_logic(ctx) {
    setObjectName(QStringLiteral("symxcxForm"));
    setWindowTitle(QStringLiteral("按收银员查询收款"));
    resize(1000, 680);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Only the fixed ways are known here; prepare() replaces them with a list that includes the
    // active ways from the database.
    ComboBox2->addItems(paymentWayItems());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("收款人：")));
    row->addWidget(ComboBox1);
    m_period.addTo(row, 1, true, QStringLiteral("起始时间："), QStringLiteral("终止时间："));
    row->addWidget(new QLabel(QStringLiteral("收款方式：")));
    row->addWidget(ComboBox2);
    row->addStretch();
    // speedButtonRow() fills b in the order of the captions, so b[0] to b[4] below depend on that
    // order: moving a caption means moving its index.
    QVector<QToolButton*> b;
    QHBoxLayout* buttons =
        speedButtonRow({QStringLiteral("查询"), QStringLiteral("刷新"), QStringLiteral("列清单"),
                        QStringLiteral("打印"), QStringLiteral("导出")},
                       b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(buttons);
    v->addWidget(captionBar(QStringLiteral("收银员收款明细")));
    DBGrid1 =
        queryGrid(1, &m_ctx.dm.ADODS_jzd, QStringList{QStringLiteral("押金")} << takingsFields());
    v->addWidget(DBGrid1, 1);
    connect(b[0], &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TsymxcxForm::query));
    // "刷新": the same bills read again, every cashier and way.
    connect(b[1], &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                // Index 0 is the "all" entry in both boxes. The dates are left as the user set
                // them.
                ComboBox1->setCurrentIndex(0);
                ComboBox2->setCurrentIndex(0);
                query();
            }));
    connectItemsButton(this, b[2], m_ctx, m_files, m_ctx.dm.ADODS_jzd);
    connectReportButtons(this, b[3], b[4], m_ctx.prompter, m_files, [this] { return report(); });
}

void TsymxcxForm::query() {
    bool done = false;
    runLongQuery(this, m_ctx.db(), {&m_ctx.dm.ADODS_jzd}, [&] {
        done = m_logic.query(m_period.period(), ComboBox1->currentText(), ComboBox2->currentText());
    });
    // A refused period leaves done false, and the captions then stay as the last successful query
    // set them.
    if (!done) return;
    // Each payment way's column is captioned with the way's name.
    const QStringList& ways = m_logic.ways();
    // Done after each query, since the active ways can differ from one to the next. Column i
    // belongs to ways[i].
    for (int i = 0; i < ways.size(); ++i) DBGrid1->setTitle(wayColumn(i), ways[i]);
    DBGrid1->setMoneyColumns(QStringList{QStringLiteral("押金")} << takingsFields()
                                                                 << wayColumns(int(ways.size())));
}

// The boxes are refilled on each call, so operators and ways added since the last one appear.
void TsymxcxForm::prepare() {
    ComboBox1->clear();
    ComboBox1->addItems(m_logic.cashierItems());
    ComboBox2->clear();
    ComboBox2->addItems(m_logic.wayItems());
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    const QDate today = m_ctx.clock.today();
    m_period.setDays(today, today);
    query();
}

ReportForm TsymxcxForm::report() const {
    return skmxreportForm(m_ctx.dm.ADODS_jzd, m_period.fromText(), m_period.toText(),
                          m_logic.totals());
}

void TsymxcxForm::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

}  // namespace lanxi
