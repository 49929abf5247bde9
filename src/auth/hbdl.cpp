/*
 * Runs the shift handover: shows the current shift's figures, takes the amounts paid in and left
 * in the drawer, and has the successor log in through the re-login window, which calls back to
 * write the handover. m_figures, m_paidIn and m_floatDown are the shared state: the labels, the
 * receipt and the written record are all made from them. OpenHandover must fill them before the
 * window shows. A second page lists past handovers, prints their summary and reprints a receipt.
 */
#include "auth/hbdl.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "auth/hbdlReports.h"
#include "auth/loginLogic.h"
#include "auth/relogin.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "receipts/Reprint.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPreview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lanxi {

// The re-login window is kept by reference and must outlive this one. Both pages are built here,
// and their figures and lists are filled by OpenHandover.
ThbdlForm::ThbdlForm(const Context& ctx, TreloginForm& relogin, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_relogin(relogin),
      m_history(ctx.db(), QStringLiteral("jbxxHistory")),
      m_noRows(ctx.db(), QStringLiteral("jbxxReceipt")) {
    setObjectName(QStringLiteral("hbdlForm"));
    setWindowTitle(QStringLiteral("换班登录"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The condition is never true, so this dataset opens without rows. The receipt functions take
    // a dataset, while a handover receipt gets its contents from the figures passed beside it.
    m_noRows.setSql(QStringLiteral("SELECT [交班时间] FROM [交班信息] WHERE 1 = 0"));
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(currentPage(), QStringLiteral("当前交班信息"));
    PageControl1->addTab(historyPage(), QStringLiteral("历史交班信息"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(640, 520);
    DataEntry::install(this);
}

QWidget* ThbdlForm::currentPage() {
    auto* page = named(new QWidget, "TabSheet1");
    auto* box = new QGroupBox(QStringLiteral("当班营业款"), page);
    auto* grid = new QGridLayout(box);
    // Creates a label, stores it in the member passed by reference and places it in the grid. The
    // texts come later from showFigures. A span of 2, as for Label16, lets a long line use both
    // columns.
    const auto label = [&](QLabel*& l, const char* name, int row, int column, int span = 1) {
        l = named(new QLabel(box), name);
        grid->addWidget(l, row, column, 1, span);
    };
    label(Label16, "Label16", 0, 0, 2);
    label(Label17, "Label17", 1, 0);
    label(Label18, "Label18", 1, 1);
    label(Label19, "Label19", 2, 0);
    label(Label20, "Label20", 2, 1);
    label(Label21, "Label21", 3, 0);
    label(Label22, "Label22", 3, 1);
    label(Label23, "Label23", 4, 0);
    label(Label24, "Label24", 4, 1);
    CurrencyEdit1 = named(new CurrencyEdit(box), "CurrencyEdit1");
    CurrencyEdit2 = named(new CurrencyEdit(box), "CurrencyEdit2");
    auto* entries = new QFormLayout;
    entries->addRow(QStringLiteral("上交营业款："), CurrencyEdit1);
    entries->addRow(QStringLiteral("下放营业款："), CurrencyEdit2);
    grid->addLayout(entries, 5, 0);
    label(Label25, "Label25", 6, 0);
    label(Label26, "Label26", 6, 1);
    label(WaysLabel, "WaysLabel", 7, 0, 2);  // a line per phone payment and coupon way
    QFont bold = Label25->font();
    bold.setBold(true);
    Label25->setFont(bold);
    Label22->setFont(bold);

    BitBtn1 = named(new QPushButton(QStringLiteral("确定交班"), page), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("打印交班记录"), page), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("取消交班"), page), "BitBtn3");
    auto* column = new QVBoxLayout(page);
    column->addWidget(box);
    column->addStretch();
    column->addLayout(buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    // editingFinished comes with Enter and when the field loses focus, so the drawer amount
    // follows each finished entry. The result is not used here; ConfirmHandover calls the same
    // checks and does use it.
    connect(CurrencyEdit1, &QLineEdit::editingFinished, this, [this] { CurrencyEdit1Exit(); });
    connect(CurrencyEdit2, &QLineEdit::editingFinished, this, [this] { CurrencyEdit2Exit(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { ConfirmHandover(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { PrintReceipt(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* ThbdlForm::historyPage() {
    auto* page = named(new QWidget, "TabSheet2");
    ComboBox1 = named(new QComboBox(page), "ComboBox1");
    ComboBox1->setMinimumWidth(140);
    DateEdit1 = named(new DateEdit(page), "DateEdit1");
    BitBtn5 = named(new QPushButton(QStringLiteral("查询"), page), "BitBtn5");
    BitBtn7 = named(new QPushButton(QStringLiteral("打印"), page), "BitBtn7");
    reprintButton = named(new QPushButton(QStringLiteral("重打小票"), page), "reprintButton");
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("交班人："), page));
    filter->addWidget(ComboBox1);
    filter->addWidget(new QLabel(QStringLiteral("交班日期："), page));
    filter->addWidget(DateEdit1);
    filter->addWidget(BitBtn5);
    filter->addWidget(BitBtn7);
    filter->addWidget(reprintButton);
    filter->addStretch();
    DBGrid1 = named(new DbGrid(page), "DBGrid1");
    // The grid is bound once; FilterHandovers refills m_history behind it.
    DBGrid1->setDataset(&m_history);
    DBGrid1->setMoneyColumns({QStringLiteral("交接金额"), QStringLiteral("本班收款金额"),
                              QStringLiteral("上交营业款"), QStringLiteral("下放营业款"),
                              QStringLiteral("签单金额")});
    DBGrid1->setColumnWidths({{QStringLiteral("交班时间"), 150}});
    // This button hands over the current shift with the amounts of the first page, whatever row is
    // selected in the history.
    BitBtn4 = named(new QPushButton(QStringLiteral("确定交班"), page), "BitBtn4");
    BitBtn6 = named(new QPushButton(QStringLiteral("取消交班"), page), "BitBtn6");
    auto* column = new QVBoxLayout(page);
    column->addLayout(filter);
    column->addWidget(DBGrid1, 1);
    column->addLayout(buttonRow({BitBtn4, BitBtn6}));
    connect(BitBtn5, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThbdlForm::FilterHandovers));
    connect(BitBtn7, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { PrintSummary(); }));
    connect(reprintButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThbdlForm::ReprintHandover));
    connect(BitBtn4, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { ConfirmHandover(); }));
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

// Starts each showing afresh: figures up to now, both amounts zero, the filter on all operators
// and today. The returned state is not reported; the history is closed once the window has ended,
// by handover or cancel.
void ThbdlForm::OpenHandover() {
    m_figures = currentShift(m_ctx.db(), m_ctx.clock.now());
    // Set together with the two fields, because showFigures computes the drawer amount from these
    // members and not from the field texts.
    m_paidIn = m_floatDown = 0;
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    showFigures();
    ComboBox1->clear();
    ComboBox1->addItem(allOperators);
    ComboBox1->addItems(operatorNames(m_ctx.dm));
    ComboBox1->setCurrentIndex(0);
    DateEdit1->setDate(m_ctx.clock.today());
    // Reads the operator and date fields, so both must be filled before this call.
    FilterHandovers();
    PageControl1->setCurrentIndex(0);
    CurrencyEdit1->setFocus();
    exec();
    m_history.close();
}

// Writes all labels from m_figures, and ends with the drawer amount because that depends on the
// figures too.
void ThbdlForm::showFigures() {
    const ShiftFigures& f = m_figures;
    const auto money = [](QLabel* l, const char* caption, double v) {
        l->setText(QString::fromUtf8(caption) + formatMoney(v));
    };
    Label16->setText(QStringLiteral("当班时间：") + formatDateTime(f.start) +
                     QStringLiteral(" 至 ") + formatDateTime(f.end));
    money(Label17, "前班结余：", f.previous);
    money(Label18, "现金收入：", f.cash);
    money(Label19, "储值卡收入：", f.card);
    money(Label20, "代金券收入：", f.voucher);
    money(Label21, "信用卡收入：", f.credit);
    money(Label22, "营业款总额：", f.total());
    money(Label23, "签单金额：", f.signOff);
    money(Label24, "帐面押金：", f.deposits);
    Label26->setText(QStringLiteral("交班员工：") + f.handingOver);
    // One line per way, so two ways give two lines. Without any, the label is hidden and takes no
    // room in the grid.
    QStringList ways;
    for (const auto& [way, amount] : f.ways)
        ways << way + QStringLiteral("收入：") + formatMoney(amount);
    WaysLabel->setText(ways.join(QLatin1Char('\n')));
    WaysLabel->setVisible(!ways.isEmpty());
    showDrawerAmount();
}

// Replaces the kept figures as well as the labels, so the next confirmation or print starts from
// what the operator now sees.
void ThbdlForm::showChangedFigures(const ShiftFigures& f) {
    m_figures = f;
    showFigures();
}

// Called after a change to the figures or to either amount, the three inputs of the calculation.
void ThbdlForm::showDrawerAmount() {
    Label25->setText(QStringLiteral("交接金额：") +
                     formatMoney(drawerAmount(m_figures, m_paidIn, m_floatDown)));
}

// The paid-in amount is checked against the shift's figures. A refused entry leaves m_paidIn and
// the drawer label at the last accepted value: after 100 and then an invalid text, m_paidIn is
// still 100 and the focus returns to the field.
bool ThbdlForm::CurrencyEdit1Exit() {
    const auto v = checkPaidIn(CurrencyEdit1->text(), m_figures, m_ctx.prompter);
    if (!v) {
        CurrencyEdit1->setFocus();
        return false;
    }
    m_paidIn = *v;
    showDrawerAmount();
    return true;
}

// Works like CurrencyEdit1Exit, except that this amount is checked without the shift's figures.
bool ThbdlForm::CurrencyEdit2Exit() {
    const auto v = checkFloatDown(CurrencyEdit2->text(), m_ctx.prompter);
    if (!v) {
        CurrencyEdit2->setFocus();
        return false;
    }
    m_floatDown = *v;
    showDrawerAmount();
    return true;
}

// Returns true only when the handover was written, not merely when the login window closed. The
// writing happens inside m_relogin.exec(), through the callback set here.
bool ThbdlForm::ConfirmHandover() {
    // Both fields are checked again, because a refused entry leaves an older amount in the member
    // and the button could otherwise hand that over.
    if (!CurrencyEdit1Exit() || !CurrencyEdit2Exit()) return false;
    if (!m_ctx.prompter.question(QStringLiteral("确定交班吗？"))) return false;
    bool written = false;
    m_relogin.prepare(operatorNames(m_ctx.dm));
    // Runs while the login window is open, so the successor is read from its combo box at that
    // moment. The result tells the login window whether the handover was stored.
    m_relogin.writeHandover = [this, &written] {
        const Handover h{m_figures.handingOver, m_relogin.ComboBox1->currentText(), m_paidIn,
                         m_floatDown};
        bool changed = false;
        // A failed write ends the operator's login there: its connect shows the message and
        // the login window stays open, as for a refusal.
        written = writeHandover(m_ctx.db(), m_ctx.prompter, m_figures, h, m_ctx.clock.now(),
                                [&](const ShiftFigures& now) {
                                    changed = true;
                                    showChangedFigures(now);
                                })
                      .has_value();
        // Figures changed and not accepted: back to the handover window to look at them.
        if (!written && changed) m_relogin.reject();
        return written;
    };
    // Ends the handover window too, which lets the exec in OpenHandover return.
    m_relogin.closeHandover = [this] { accept(); };
    m_relogin.exec();
    // The first callback refers to the local variable written, and the login window lives on after
    // this call. Left in place, the callback would use a variable that no longer exists.
    m_relogin.writeHandover = nullptr;
    m_relogin.closeHandover = nullptr;
    return written;
}

void ThbdlForm::PrintReceipt() {
    // The receipt shows what a handover now would store: figures that changed since the
    // window opened are shown first and the operator asked again.
    const QDateTime now = m_ctx.clock.now();
    // The same moment is used for the figures and for the receipt, so the printed time matches the
    // amounts.
    const std::optional<ShiftFigures> f =
        figuresToPrint(m_ctx.db(), m_ctx.prompter, m_figures, now,
                       [this](const ShiftFigures& changed) { showChangedFigures(changed); });
    // Without figures to print there is no receipt, and the handover window stays as it is.
    if (!f) return;
    m_noRows.open();
    // Prints the figures just returned together with the last accepted amounts. The operator
    // printed is the one handing over; printing stores no handover.
    printOrPreview(handoverReceipt(m_noRows, *f, m_paidIn, m_floatDown, f->handingOver, now),
                   m_ctx.session.receipts, this);
}

// Refills the history from the two filter fields. The combo box's first entry, allOperators, is
// passed on as text like any name.
void ThbdlForm::FilterHandovers() {
    openHandoverHistory(m_history, DateEdit1->date(), ComboBox1->currentText());
}

// Built from m_history, so the summary covers the handovers of the last query and not later edits
// to the filter fields.
void ThbdlForm::PrintSummary() {
    showPreview(handoverSummary(m_history), this);
}

void ThbdlForm::ReprintHandover() {
    // The reprint needs a current row: a closed or empty list, or one without a selection, gives a
    // message instead.
    if (!m_history.isOpen() || m_history.isEmpty() || m_history.recNo() < 0) {
        m_ctx.prompter.error(handover::chooseHandover);
        return;
    }
    // The key identifies the handover. Its contents are then read from the database and not taken
    // from the grid's columns.
    const qint64 seq = m_history.integer(QStringLiteral("_seq"));
    // Builds the receipt for printReprint. An empty result means there is nothing to print, as
    // when the handover has disappeared since the list was read.
    printReprint(m_ctx, [&]() -> std::optional<Receipt> {
        const std::optional<PastHandover> past = pastHandover(m_ctx.db(), seq);
        if (!past) {
            m_ctx.prompter.error(handover::handoverGone);
            return std::nullopt;
        }
        m_noRows.open();
        // One text for the handover's time serves both the mark on the receipt and the description
        // beside it, so the two agree to the second.
        const QString when = past->at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return markReprint(
            m_ctx, receiptFromForm(pastHandoverReceipt(m_noRows, *past)), when,
            QStringLiteral("交班信息 ") + when + QLatin1Char(' ') + past->figures.handingOver);
    });
}

}  // namespace lanxi
