/*
 * Shows the member list and four history pages in one window and starts the actions on a member.
 * The grids and reports share the data sets of m_ctx.dm, while queries and deletions go through
 * m_logic. ToolButton5Click calls prepare(), which opens the logic and resets the filters, and
 * then runs the window; switching to a history tab reads that page through readPage(), and done()
 * closes the logic again. The dialogs for single tasks are built once in the constructor and get
 * the selected member's number, not a row.
 */
#include "members/hygl.h"

#include "app/Action.h"
#include "app/PasswordTries.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "members/MemberReports.h"
#include "members/StoredRecharge.h"
#include "members/hycz.h"
#include "members/hydj.h"
#include "members/hyxx.h"
#include "members/hyzz.h"
#include "members/xgmm.h"
#include "members/xzdhsp.h"
#include "receipts/Reprint.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPreview.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

namespace {
// The number only forms the object name; a button without a number of its own gets its name
// replaced by the caller.
QToolButton* speedButton(int n, const char* caption, bool enabled = true) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(52);  // five of them fit a 1024-pixel screen beside the range fields
    b->setEnabled(enabled);
    return b;
}

QLabel* label(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

// The grid is given a pointer to a data set it shares with the reports and with selectedMember(),
// so moving or refilling that set affects them all.
DbGrid* grid(int n, Dataset* ds) {
    auto* g = new DbGrid;
    g->setObjectName(QStringLiteral("DBGrid%1").arg(n));
    g->setRowSelect(true);
    g->setDataset(ds);
    return g;
}

// Stacks the bars above the list. Only the list has a stretch factor, so it takes the extra height
// when the window grows.
QWidget* page(const QList<QWidget*>& rows, DbGrid* list) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    for (QWidget* r : rows) v->addWidget(r);
    v->addWidget(list, 1);
    return w;
}
}  // namespace

// Reads the boxes anew at each call; no range is kept apart from what they show.
Period ThyglForm::RangeFields::range() const {
    return Period::ofBoxes(fromDate->date(), fromTime->time(), toDate->date(), toTime->time());
}

// The end boxes take the period's last second, the form in which range() later hands them to
// Period::ofBoxes. Both sides must agree on this, or a preset range would change on its way
// through the boxes. The name is cleared so that the first read of a page is not narrowed by an
// earlier search.
void ThyglForm::RangeFields::preset(const Period& r) {
    fromDate->setDate(r.from.date());
    fromTime->setTime(r.from.time());
    toDate->setDate(r.lastSecond().date());
    toTime->setTime(r.lastSecond().time());
    name->clear();
}

// Keeps a copy of the context but only a reference to the picker, so the picker must outlive the
// window.
ThyglForm::ThyglForm(const Context& ctx, FilePicker& picker, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx), m_picker(picker) {
    setObjectName(QStringLiteral("hyglForm"));
    setWindowTitle(QStringLiteral("会员管理"));
    // The window is the Qt parent of these dialogs and deletes them. They are reused for each
    // click, so what they show has to be filled again at each opening.
    m_hyxx = new ThyxxForm(ctx, picker, this);
    m_xgmm = new TxgmmForm(ctx, this);
    m_hycz = new ThyczForm(ctx, &picker, this);
    m_hyzz = new ThyzzForm(ctx, this);
    m_hydj = new ThydjForm(ctx, this);
    m_xzdhsp = new TxzdhspForm(ctx, this);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of the tabs is fixed by HistoryPage: readPage() casts the tab index to it. A tab
    // inserted before or between the history pages would make the wrong query run unless the enum
    // changes too.
    PageControl1->addTab(memberPage(), QStringLiteral("会员基本信息维护"));
    PageControl1->addTab(settlementPage(), QStringLiteral("会员消费信息查询"));
    PageControl1->addTab(transferPage(), QStringLiteral("储值卡转帐记录查询"));
    PageControl1->addTab(rechargePage(), QStringLiteral("储值卡充值记录"));
    PageControl1->addTab(exchangePage(), QStringLiteral("兑换商品记录"));
    // A history page is read when its tab is first shown.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            shieldedSlot(m_ctx.prompter, [this](int index) { readPage(index); }));
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1);
    resize(1000, 600);
}

// Creates Edit1, ComboBox1 and DBGrid1, which prepare() and the click handlers use without a null
// check, so it must run in the constructor. The level box stays empty until prepare() fills it.
QWidget* ThyglForm::memberPage() {
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(120);
    QToolButton* query = speedButton(8, "查询");
    auto* filter = new QWidget;
    auto* f = new QHBoxLayout(filter);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(label("会员姓名："));
    f->addWidget(Edit1);
    f->addWidget(label("会员等级："));
    f->addWidget(ComboBox1);
    f->addWidget(query);
    f->addStretch();

    QToolButton* add = speedButton(1, "增加会员");
    QToolButton* change = speedButton(2, "修改");
    QToolButton* remove = speedButton(3, "删除");
    QToolButton* recharge = speedButton(4, "充值");
    QToolButton* transfer = speedButton(5, "转帐");
    QToolButton* exchange = speedButton(6, "兑换商品");
    QToolButton* password = speedButton(7, "改密码");
    // The 0 is only a filler; the next line gives the button its real name.
    QToolButton* unlock = speedButton(0, "解除锁定");
    unlock->setObjectName(QStringLiteral("unlockCard"));
    QToolButton* print = speedButton(9, "打印");
    QToolButton* exportButton = speedButton(24, "导出");
    // The levels, until the settings window opens them.
    QToolButton* addLevel = speedButton(22, "添加等级");
    QToolButton* changeLevel = speedButton(23, "修改等级");
    auto* buttons = new QWidget;
    auto* b = new QHBoxLayout(buttons);
    b->setContentsMargins(0, 0, 0, 0);
    // The order in this list is the order of the buttons from left to right.
    for (QToolButton* t : {add, change, remove, recharge, transfer, exchange, password, unlock,
                           print, exportButton, addLevel, changeLevel})
        b->addWidget(t);
    b->addStretch();

    DBGrid1 = grid(1, &m_ctx.dm.ADODS_hyxx);
    DBGrid1->hideColumns({QStringLiteral("储值卡打折"), QStringLiteral("消费积分"),
                          QStringLiteral("密码"), QStringLiteral("永久会员"),
                          QStringLiteral("照片")});
    DBGrid1->setMoneyColumns({QStringLiteral("储值卡余额"), QStringLiteral("累计消费金额")});
    DBGrid1->setColumnWidths({{QStringLiteral("生日"), 140},
                              {QStringLiteral("登记日期"), 140},
                              {QStringLiteral("有效日期"), 140}});

    // exportList is assigned from outside after construction, so it is looked up at the click, not
    // copied here. The test matters because calling an empty std::function throws.
    connect(exportButton, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                if (exportList) exportList();
            }));
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton8Click));
    connect(add, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton1Click));
    connect(change, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton2Click));
    // A double click does the same as the change button; the handler goes by the current record of
    // the data set.
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton2Click));
    connect(remove, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton3Click));
    connect(password, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton7Click));
    connect(unlock, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::unlockCardClick));
    connect(recharge, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton4Click));
    connect(transfer, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton5Click));
    connect(exchange, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton6Click));
    connect(addLevel, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton22Click));
    connect(changeLevel, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton23Click));
    connect(print, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                m_ctx.dm.ADODS_hyxx.fetchAll();  // the whole list as filtered, not the rows read
                showPreview(hyxxreportForm(m_ctx.dm.ADODS_hyxx), this, &m_picker);
            }));
    return page({filter, buttons}, DBGrid1);
}

// Builds the filter bar of one history page and stores its boxes in r, from where range(),
// preset() and the queries use them. extra may be null; otherwise it stands between the end time
// and the name.
QWidget* ThyglForm::rangeBar(RangeFields& r, int first, QWidget* extra,
                             const QList<QToolButton*>& buttons) {
    r.fromDate = new DateEdit;
    r.toDate = new DateEdit;
    r.fromTime = new QTimeEdit;
    r.toTime = new QTimeEdit;
    r.name = new QLineEdit;
    r.fromDate->setObjectName(QStringLiteral("DateEdit%1").arg(first));
    r.toDate->setObjectName(QStringLiteral("DateEdit%1").arg(first + 1));
    r.fromTime->setObjectName(QStringLiteral("TimeEdit%1").arg(first));
    r.toTime->setObjectName(QStringLiteral("TimeEdit%1").arg(first + 1));
    // Each bar uses two date and two time numbers but one name number. With first = 1, 3, 5 and 7
    // the integer division gives Edit2, Edit3, Edit4 and Edit5; Edit1 is the name box of the
    // member page.
    r.name->setObjectName(QStringLiteral("Edit%1").arg(first / 2 + 2));
    // The default format follows the locale and may leave out seconds, which would hide the last
    // second that preset() puts in the end box.
    for (QTimeEdit* t : {r.fromTime, r.toTime}) t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    r.name->setMinimumWidth(100);
    r.name->setMaximumWidth(140);

    auto* bar = new QWidget;
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label("起始时间："));
    h->addWidget(r.fromDate);
    h->addWidget(r.fromTime);
    h->addWidget(label("终止时间："));
    h->addWidget(r.toDate);
    h->addWidget(r.toTime);
    if (extra) h->addWidget(extra);
    h->addWidget(label("会员姓名："));
    h->addWidget(r.name);
    for (QToolButton* b : buttons) h->addWidget(b);
    h->addStretch();
    return bar;
}

QWidget* ThyglForm::settlementPage() {
    SpeedButton10 = speedButton(10, "过滤");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const QStringList captions = settlementFilterCaptions();
    // The position of a caption is cast to SettlementFilter, so settlementFilterCaptions() must
    // keep the order of that enum. The index is captured by value, giving each menu entry its own.
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = PopupMenu1->addAction(captions.at(i));
        connect(a, &QAction::triggered, this, shieldedSlot(m_ctx.prompter, [this, i] {
                    // The filter needs a page that has been read. When it already was, readPage()
                    // returns at once and no second query runs.
                    readPage(settlements);
                    m_logic.filterSettlements(static_cast<SettlementFilter>(i));
                }));
    }
    QToolButton* query = speedButton(11, "查询");
    QToolButton* refresh = speedButton(12, "刷新");
    QToolButton* items = speedButton(13, "列清单");
    QToolButton* print = speedButton(14, "打印");
    QWidget* bar =
        rangeBar(m_settlement, 1, nullptr, {query, refresh, SpeedButton10, items, print});
    DBGrid2 = grid(2, &m_ctx.dm.ADODS_hyxf);
    DBGrid2->setMoneyColumns({QStringLiteral("消费金额"), QStringLiteral("优惠金额"),
                              QStringLiteral("实收金额"), QStringLiteral("储值卡消费")});
    DBGrid2->setColumnWidths({{QStringLiteral("帐单号"), 130}, {QStringLiteral("结算时间"), 150}});
    connect(SpeedButton10, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton10Click));
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton11Click));
    // Passes neither range nor name, unlike the query button, so edits in the boxes take effect
    // only through a query.
    connect(refresh, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { m_logic.refreshSettlements(); }));
    connect(items, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                readPage(settlements);
                // The preview opens only when the logic reports that it opened the items; on false
                // nothing is shown here.
                if (m_logic.openSettledItems())
                    showPreview(grxfmxreportForm(m_ctx.dm.ADOQ_grxfmx), this, &m_picker);
            }));
    connect(print, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                readPage(settlements);
                showPreview(hyxfqkreportForm(m_ctx.dm.ADODS_hyxf), this, &m_picker);
            }));
    return page({bar}, DBGrid2);
}

QWidget* ThyglForm::transferPage() {
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The position in this list is what SpeedButton15Click hands to queryTransfers, so reordering
    // the kinds changes what is queried.
    ComboBox2->addItems(transferKinds());
    QToolButton* query = speedButton(15, "查询");
    QToolButton* print = speedButton(16, "打印");
    QWidget* bar = rangeBar(m_transfer, 3, ComboBox2, {query, print});
    DBGrid3 = grid(3, &m_ctx.dm.ADODS_hyzz);
    DBGrid3->setMoneyColumns({QStringLiteral("转帐金额")});
    DBGrid3->setColumnWidths({{QStringLiteral("转帐时间"), 150}});
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton15Click));
    connect(print, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                // Makes sure the page was read before its data set goes to the report; the other
                // history pages' print buttons do the same.
                readPage(transfers);
                showPreview(hyzzhzreportForm(m_ctx.dm.ADODS_hyzz, m_transfer.range(),
                                             m_ctx.session.currentOperator),
                            this, &m_picker);
            }));
    return page({bar}, DBGrid3);
}

QWidget* ThyglForm::rechargePage() {
    QToolButton* query = speedButton(17, "查询");
    QToolButton* print = speedButton(18, "打印");
    // The number's name is replaced on the next line, which leaves SpeedButton24 to the export
    // button of the member page.
    QToolButton* reprint = speedButton(24, "重打小票");
    reprint->setObjectName(QStringLiteral("reprintButton"));
    QWidget* bar = rangeBar(m_recharge, 5, nullptr, {query, print, reprint});
    DBGrid4 = grid(4, &m_ctx.dm.ADODS_hycz);
    DBGrid4->setMoneyColumns({QStringLiteral("本次充值金额"), QStringLiteral("折兑后金额")});
    DBGrid4->setColumnWidths({{QStringLiteral("充值时间"), 150}});
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton17Click));
    connect(print, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                readPage(recharges);
                showPreview(hyczhzreportForm(m_ctx.dm.ADODS_hycz, m_recharge.range(),
                                             m_ctx.session.currentOperator),
                            this, &m_picker);
            }));
    // No readPage() here, as the handler itself checks that the list is open and has a current
    // row.
    connect(reprint, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::ReprintRechargeClick));
    return page({bar}, DBGrid4);
}

QWidget* ThyglForm::exchangePage() {
    QToolButton* query = speedButton(19, "查询");
    QToolButton* remove = speedButton(20, "删除");
    QToolButton* print = speedButton(21, "打印");
    QWidget* bar = rangeBar(m_exchange, 7, nullptr, {query, remove, print});
    DBGrid5 = grid(5, &m_ctx.dm.ADODS_dhspjl);
    DBGrid5->setColumnWidths({{QStringLiteral("兑换时间"), 150}});
    connect(query, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton19Click));
    connect(remove, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThyglForm::SpeedButton20Click));
    connect(print, &QToolButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                readPage(exchanges);
                showPreview(dhspjlreportForm(m_ctx.dm.ADODS_dhspjl), this, &m_picker);
            }));
    return page({bar}, DBGrid5);
}

// Must run before a history page is read, because readPage() queries with whatever the boxes show.
// Setting the boxes starts no query, since nothing is connected to their changes.
void ThyglForm::presetRanges() {
    m_settlement.preset(m_logic.presetRange(HistoryPage::Settlements));
    m_transfer.preset(m_logic.presetRange(HistoryPage::Transfers));
    m_recharge.preset(m_logic.presetRange(HistoryPage::Recharges));
    m_exchange.preset(m_logic.presetRange(HistoryPage::Exchanges));
    ComboBox2->setCurrentIndex(0);
}

// Called on each tab change and before printing or filtering. The member list's tab lies outside
// the history range and is ignored, as is the -1 that Qt sends when no tab is current. Whether a
// page was read is kept by m_logic, not here. The query buttons skip this check and therefore
// always query again.
void ThyglForm::readPage(int index) {
    if (index < settlements || index > exchanges) return;
    if (m_logic.isRead(static_cast<HistoryPage>(index))) return;
    // The page's own query on the range and name its fields show.
    switch (index) {
        case settlements:
            SpeedButton11Click();
            break;
        case transfers:
            SpeedButton15Click();
            break;
        case recharges:
            SpeedButton17Click();
            break;
        // After the range check above only the exchange page is left for this branch.
        default:
            SpeedButton19Click();
            break;
    }
}

// Refills the levels and keeps the selection by text, since its position may shift when a level is
// added. If the text is no longer there, findText() gives -1 and max(0, -1) selects the first
// entry. The text has to be read before clear() wipes it.
void ThyglForm::fillLevels() {
    const QString shown = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(m_logic.levelFilterItems());
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(shown)));
}

// Nothing in the window changes when open() refuses. Otherwise every filter starts afresh, as the
// same window object is shown again each time.
bool ThyglForm::prepare() {
    if (!m_logic.open()) return false;
    // Emptied first so that fillLevels() finds no earlier selection to restore.
    ComboBox1->clear();
    fillLevels();
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    presetRanges();
    // The window may still stand on the tab it was closed on. Going back to the member list
    // ensures that a later click on a history tab changes the tab and so triggers its read.
    PageControl1->setCurrentIndex(0);
    return true;
}

void ThyglForm::ToolButton5Click() {
    if (prepare()) exec();
}

// QDialog sends accept(), reject() and the closing of a visible window through done(), so this one
// override closes the logic on all these ways out.
void ThyglForm::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

// Gives the number of the current row, or an empty text when the list is closed, empty or has no
// current record. Callers take the empty text as no selection. The tests come first so that no
// field is read without a row.
QString ThyglForm::selectedMember() const {
    const Dataset& ds = m_ctx.dm.ADODS_hyxx;
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return {};
    return ds.text(QStringLiteral("会员编号"));
}

void ThyglForm::SpeedButton1Click() {
    m_hyxx->AddMember();
}

void ThyglForm::SpeedButton2Click() {
    const QString number = selectedMember();
    if (!number.isEmpty()) m_hyxx->EditMember(number);
}

// The empty number is not held back here as in the neighbouring handlers; it reaches deleteMember.
void ThyglForm::SpeedButton3Click() {
    m_logic.deleteMember(selectedMember());
}

void ThyglForm::SpeedButton4Click() {
    const QString number = selectedMember();
    if (!number.isEmpty()) m_hycz->RechargeFromMemberWindow(number);
}

void ThyglForm::SpeedButton5Click() {
    const QString number = selectedMember();
    if (!number.isEmpty()) m_hyzz->TransferBalance(number);
}

void ThyglForm::SpeedButton6Click() {
    const QString number = selectedMember();
    if (!number.isEmpty()) m_xzdhsp->ExchangeGoods(number);
}

void ThyglForm::SpeedButton20Click() {
    m_logic.deleteExchange();
}

// The list is refilled only after a save; cancelling leaves the box untouched.
void ThyglForm::SpeedButton22Click() {
    if (m_hydj->AddLevel()) fillLevels();
}

// The filter box doubles as the choice of the level to change. Its entry for all levels names no
// single level, so it is turned down like an empty box.
void ThyglForm::SpeedButton23Click() {
    const QString level = ComboBox1->currentText();
    if (level.isEmpty() || level == allLevels) {
        m_ctx.prompter.error(QStringLiteral("请先在“会员等级”中选择要修改的等级！"));
        ComboBox1->setFocus();
        return;
    }
    // The name cannot be changed in that dialog, so fillLevels() finds the same level again and
    // keeps it selected.
    if (m_hydj->EditLevel(level)) fillLevels();
}

void ThyglForm::SpeedButton7Click() {
    const QString number = selectedMember();
    if (!number.isEmpty()) m_xgmm->ChangeMemberPassword(number);
}

void ThyglForm::unlockCardClick() {
    const QString number = selectedMember();
    if (!number.isEmpty()) tries::liftLock(m_ctx, tries::Subject::Card, number);
}

// The level goes over as the text shown, including the entry for all levels, so queryMembers has
// to know that entry.
void ThyglForm::SpeedButton8Click() {
    m_logic.queryMembers(Edit1->text(), ComboBox1->currentText());
}

// popup() returns at once; the filtering happens later, in the handler of the chosen menu entry.
void ThyglForm::SpeedButton10Click() {
    PopupMenu1->popup(QCursor::pos());
}

// Runs for the query button and, through readPage(), for the first showing of the page; the three
// query handlers below work the same way.
void ThyglForm::SpeedButton11Click() {
    m_logic.querySettlements(m_settlement.range(), m_settlement.name->text());
}

void ThyglForm::SpeedButton15Click() {
    m_logic.queryTransfers(m_transfer.range(), ComboBox2->currentIndex(), m_transfer.name->text());
}

void ThyglForm::SpeedButton17Click() {
    m_logic.queryRecharges(m_recharge.range(), m_recharge.name->text());
}

void ThyglForm::SpeedButton19Click() {
    m_logic.queryExchanges(m_exchange.range(), m_exchange.name->text());
}

// Prints the receipt from the stored recharge, not from the grid: the row supplies only its key,
// and storedRecharge() reads the rest from the database.
void ThyglForm::ReprintRechargeClick() {
    const Dataset& list = m_ctx.dm.ADODS_hycz;
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) {
        m_ctx.prompter.error(hyczText::chooseRecharge);
        return;
    }
    const qint64 seq = list.integer(QStringLiteral("_seq"));
    // The lambda captures locals by reference, so printReprint must call it before returning and
    // must not keep it. An empty result means there is no receipt to print.
    printReprint(m_ctx, [&]() -> std::optional<Receipt> {
        const std::optional<RechargeReceipt> r = storedRecharge(m_ctx.db(), seq);
        // The list may be older than the database, so the recharge can be missing although its row
        // is still shown; the user is told and nothing is built.
        if (!r) {
            m_ctx.prompter.error(hyczText::rechargeGone);
            return std::nullopt;
        }
        return markReprint(m_ctx, receiptFromForm(hyczreportForm(*r)), r->receiptNumber,
                           QStringLiteral("会员充值 ") + r->receiptNumber);
    });
}

}  // namespace lanxi
