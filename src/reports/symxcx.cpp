#include "reports/symxcx.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "members/MemberReports.h"
#include "reports/QueryReports.h"
#include "reports/ReportPreview.h"
#include "reports/XlsxExport.h"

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
    ComboBox2->addItems(paymentWayItems());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("收款人：")));
    row->addWidget(ComboBox1);
    m_period.addTo(row, 1, true, QStringLiteral("起始时间："), QStringLiteral("终止时间："));
    row->addWidget(new QLabel(QStringLiteral("收款方式：")));
    row->addWidget(ComboBox2);
    QToolButton* find = querySpeedButton(1, QStringLiteral("查询"));
    QToolButton* refresh = querySpeedButton(2, QStringLiteral("刷新"));
    QToolButton* items = querySpeedButton(3, QStringLiteral("列清单"));
    QToolButton* print = querySpeedButton(4, QStringLiteral("打印"));
    QToolButton* exportButton = querySpeedButton(5, QStringLiteral("导出"));
    row->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {find, refresh, items, print, exportButton}) buttons->addWidget(b);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(buttons);
    v->addWidget(captionBar(QStringLiteral("收银员收款明细")));
    v->addWidget(
        queryGrid(1, &m_ctx.dm.ADODS_jzd,
                  {QStringLiteral("押金"), QStringLiteral("消费金额"), QStringLiteral("优惠金额"),
                   QStringLiteral("实收金额"), QStringLiteral("签单/抹零"), QStringLiteral("现金"),
                   QStringLiteral("储值卡"), QStringLiteral("代金券"), QStringLiteral("信用卡")}),
        1);
    connect(find, &QToolButton::clicked, this, &TsymxcxForm::query);
    // "刷新": the same bills read again, every cashier and way.
    connect(refresh, &QToolButton::clicked, this, [this] {
        ComboBox1->setCurrentIndex(0);
        ComboBox2->setCurrentIndex(0);
        query();
    });
    connect(items, &QToolButton::clicked, this, [this] {
        shielded(m_ctx.prompter, [this] {
            if (m_logic.openItems())
                showPreview(grxfmxreportForm(m_ctx.dm.ADOQ_grxfmx), this, &m_files);
        });
    });
    connectReportButtons(this, print, exportButton, m_ctx.prompter, m_files,
                         [this] { return report(); });
}

void TsymxcxForm::query() {
    shielded(m_ctx.prompter, [this] {
        m_logic.query(m_period.period(), ComboBox1->currentText(), ComboBox2->currentText());
    });
}

void TsymxcxForm::prepare() {
    shielded(m_ctx.prompter, [this] {
        ComboBox1->clear();
        ComboBox1->addItems(m_logic.cashierItems());
    });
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
