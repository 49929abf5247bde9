/*
 * Shows two linked grids, hung bills above and the items of one bill below, and lets the operator
 * search, settle, print and reprint. The grids are bound once to datasets in m_ctx.dm, and the
 * click handlers change what they show by calling the gzdjzLogic functions on those same datasets.
 * prepare() must open the lists before exec(), and done() closes them again. Settling builds a
 * checkout from the current bill, hands it to the callback given to setShowCheckout, and then
 * reads the list again.
 */
#include "checkout/gzdjz.h"
#include "receipts/SettlementReceipt.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"
#include "checkout/gzdjzLogic.h"
#include "db/Formats.h"
#include "report/ReportPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

namespace {
// The parent owns the button, so the form need not delete it; the minimum width keeps short
// captions from giving narrow buttons.
QToolButton* tool(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setMinimumWidth(64);
    return b;
}
}  // namespace

TgzdjzForm::TgzdjzForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("gzdjzForm"));
    setWindowTitle(QStringLiteral("挂帐单结帐"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Edit1 = named(new QLineEdit(this), "Edit1");
    SpeedButton1 = tool(this, "SpeedButton1", QStringLiteral("查询"));
    SpeedButton2 = tool(this, "SpeedButton2", QStringLiteral("结帐"));
    SpeedButton3 = tool(this, "SpeedButton3", QStringLiteral("刷新"));
    SpeedButton4 = tool(this, "SpeedButton4", QStringLiteral("打印"));
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    // Binding a dataset does not open it: the rows arrive when prepare() runs. The column names
    // given below have to match the field names of the dataset, as they are the keys for money
    // format and width.
    DBGrid1->setDataset(&m_ctx.dm.ADODS_gzd);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMoneyColumns({QStringLiteral("已收押金"), QStringLiteral("消费金额"),
                              QStringLiteral("优惠金额"), QStringLiteral("实收金额")});
    DBGrid1->setColumnWidths({{QStringLiteral("会员编号"), 80},
                              {QStringLiteral("会员姓名"), 80},
                              {QStringLiteral("帐单号"), 120},
                              {QStringLiteral("手牌号"), 80},
                              {QStringLiteral("已收押金"), 60},
                              {QStringLiteral("消费金额"), 60},
                              {QStringLiteral("优惠金额"), 60},
                              {QStringLiteral("实收金额"), 60},
                              {QStringLiteral("结算时间"), 140},
                              {QStringLiteral("结算状态"), 80}});
    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setDataset(&m_ctx.dm.ADOQ_gzxf);
    DBGrid2->setRowSelect(true);
    DBGrid2->setMoneyColumns({QStringLiteral("项目单价"), QStringLiteral("应收金额")});
    DBGrid2->setColumnWidths({{QStringLiteral("帐单号"), 120},
                              {QStringLiteral("手牌号"), 80},
                              {QStringLiteral("消费项目"), 120},
                              {QStringLiteral("项目单价"), 60},
                              {QStringLiteral("打折比例"), 60},
                              {QStringLiteral("消费数量"), 60},
                              {QStringLiteral("应收金额"), 80},
                              {QStringLiteral("入帐时间"), 140},
                              {QStringLiteral("消费结束时间"), 140},
                              {QStringLiteral("记帐人"), 80},
                              {QStringLiteral("服务生"), 80}});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("宾客编号/姓名："), this));
    top->addWidget(Edit1);
    reprintButton = tool(this, "reprintButton", QStringLiteral("重打小票"));
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, reprintButton})
        top->addWidget(b);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(captionBar(QStringLiteral("会员挂帐单"), this));
    // The factors 3 here and 2 for the lower grid divide the height left for both: with 500 pixels
    // to share, the bills get about 300 and the items about 200.
    layout->addWidget(DBGrid1, 3);
    layout->addWidget(captionBar(QStringLiteral("消费明细"), this));
    layout->addWidget(DBGrid2, 2);
    resize(980, 600);

    // The auto parameter lets one helper take lambdas of different types. f is captured by value
    // because the slot runs long after the constructor has returned.
    auto handler = [this](auto f) { return shieldedSlot(m_ctx.prompter, [f] { f(); }); };
    connect(SpeedButton1, &QToolButton::clicked, this, handler([this] { SpeedButton1Click(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, handler([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, handler([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, handler([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, handler([this] { SpeedButton4Click(); }));
    connect(reprintButton, &QToolButton::clicked, this, handler([this] { ReprintClick(); }));
    // showHungItems reads the dataset's current record and not the clicked cell, so the grid and
    // the dataset must agree on the current row.
    connect(DBGrid1, &DbGrid::cellClicked, this, handler([this] { showHungItems(m_ctx); }));
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, handler([this] { SpeedButton2Click(); }));
    DataEntry::install(this, DataEntry::FocusColour);
}

// Emptying the search box goes with openHungBills dropping the filter, so the window starts with a
// blank box above an unfiltered list.
void TgzdjzForm::prepare() {
    Edit1->clear();
    openHungBills(m_ctx);
}

void TgzdjzForm::N23Click() {
    prepare();
    exec();
}

void TgzdjzForm::SpeedButton1Click() {
    filterHungBills(m_ctx, Edit1->text());
}

// Returns true only if the cashier window reports the bill as settled. prepareHungSettlement has
// already rebuilt the work list by the time the callback is tested; calling an empty std::function
// would throw, hence the test. The refresh runs whether or not the bill was settled, so the list
// is read anew even after a cancelled checkout.
bool TgzdjzForm::SpeedButton2Click() {
    const std::optional<CheckoutState> checkout = prepareHungSettlement(m_ctx);
    if (!checkout || !m_showCheckout) return false;
    const bool settled = m_showCheckout(*checkout);
    refreshHungBills(m_ctx);
    return settled;
}

void TgzdjzForm::SpeedButton3Click() {
    refreshHungBills(m_ctx);
}

void TgzdjzForm::SpeedButton4Click() {
    showPreview(hungBillsReport(m_ctx), this);
}

void TgzdjzForm::ReprintClick() {
    const Dataset& bills = m_ctx.dm.ADODS_gzd;
    // A search can leave the list without rows, and text() needs a current record. When one of the
    // three tests fails, an empty bill number is passed on, so ReprintReceipt must be able to
    // start without a chosen bill.
    const bool chosen = bills.isOpen() && !bills.isEmpty() && bills.recNo() >= 0;
    ReprintReceipt(m_ctx, chosen ? bills.text(QStringLiteral("帐单号")) : QString());
}

// accept(), reject() and the window's close button all end in QDialog::done, so closing the lists
// here covers each way out. A later N23Click opens them again through prepare().
void TgzdjzForm::done(int result) {
    closeHungBills(m_ctx);
    QDialog::done(result);
}

// The report is given the list's own dataset and runs no query here, so it needs that list to be
// open. The four amounts are summed: two bills with 实收金额 100.00 and 50.50 give a total of 150.50.
ReportForm hungBillsReport(const Context& ctx) {
    ReportForm f = ReportForm::a4(QStringLiteral("gzdreportForm"), QStringLiteral("宾客挂帐表"),
                                  ctx.dm.ADODS_gzd);
    f.title = QStringLiteral("挂帐单");
    f.columns = {
        ReportColumn::text(QStringLiteral("会员编号"), QStringLiteral("会员编号")),
        ReportColumn::text(QStringLiteral("会员姓名"), QStringLiteral("会员姓名")),
        ReportColumn::text(QStringLiteral("帐单号"), QStringLiteral("帐单号")),
        ReportColumn::text(QStringLiteral("手牌号"), QStringLiteral("手牌号")),
        ReportColumn::money(QStringLiteral("已收押金"), QStringLiteral("已收押金")).summed(),
        ReportColumn::money(QStringLiteral("消费金额"), QStringLiteral("消费金额")).summed(),
        ReportColumn::money(QStringLiteral("优惠金额"), QStringLiteral("优惠金额")).summed(),
        ReportColumn::money(QStringLiteral("实收金额"), QStringLiteral("实收金额")).summed(),
        ReportColumn::dateTime(QStringLiteral("结算时间"), QStringLiteral("结算时间"),
                               fmt::dateTime),
        ReportColumn::text(QStringLiteral("结算状态"), QStringLiteral("结算状态"))};
    return f;
}

}  // namespace lanxi
