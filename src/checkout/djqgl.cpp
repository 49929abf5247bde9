/*
 * Runs the voucher register window: a period query over a grid, with buttons to issue, change and
 * delete vouchers. The grid shows the dataset ADODS_djq, which is reached through the context and
 * not owned by the window, so the slots refresh that dataset and never fill the grid themselves.
 * Opening, closing and deleting go through the functions of djqglLogic, while issuing and changing
 * go through one child dialog. N24Click prepares the period and rows before showing the window,
 * and done closes the dataset again, so each showing needs a new prepare.
 */
#include "checkout/djqgl.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "checkout/djqglLogic.h"
#include "checkout/ffdjq.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

// The issue dialog is created once with this window as its parent, so Qt deletes it along with the
// window, and both issuing and changing reuse it.
TdjqglForm::TdjqglForm(const Context& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_ffdjq(new TffdjqForm(ctx, this)) {
    setObjectName(QStringLiteral("djqglForm"));
    setWindowTitle(QStringLiteral("代金券管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto timeEdit = [this](const char* name) {
        auto* t = named(new QTimeEdit(this), name);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return t;
    };
    DateEdit1 = named(new DateEdit(this), "DateEdit1");
    MaskEdit1 = timeEdit("MaskEdit1");
    DateEdit2 = named(new DateEdit(this), "DateEdit2");
    MaskEdit2 = timeEdit("MaskEdit2");
    auto tool = [this](const char* name, const QString& text) {
        auto* b = named(new QToolButton(this), name);
        b->setText(text);
        b->setMinimumWidth(60);
        return b;
    };
    SpeedButton1 = tool("SpeedButton1", QStringLiteral("发放"));
    SpeedButton2 = tool("SpeedButton2", QStringLiteral("修改"));
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("删除"));
    SpeedButton4 = tool("SpeedButton4", QStringLiteral("查询"));
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->setDataset(&m_ctx.dm.ADODS_djq);
    DBGrid1->setRowSelect(true);
    // The hidden 编号 is the row key that change and delete work with; the number the operator sees
    // is the separate column 代金券编号.
    DBGrid1->hideColumns({QStringLiteral("编号")});
    DBGrid1->setMoneyColumns({QStringLiteral("票面金额")});
    DBGrid1->setColumnWidths({{QStringLiteral("代金券编号"), 100},
                              {QStringLiteral("票面金额"), 80},
                              {QStringLiteral("发放时间"), 150},
                              {QStringLiteral("是否有效"), 80},
                              {QStringLiteral("说明"), 180}});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("发放时间  起："), this));
    top->addWidget(DateEdit1);
    top->addWidget(MaskEdit1);
    top->addWidget(new QLabel(QStringLiteral("发放时间  止："), this));
    top->addWidget(DateEdit2);
    top->addWidget(MaskEdit2);
    top->addWidget(SpeedButton4);
    top->addStretch();
    auto* bar = captionBar(QStringLiteral("代金券发放信息"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(bar);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttonRow({SpeedButton1, SpeedButton2, SpeedButton3}));
    resize(760, 520);

    // The callable is captured by copy because the connections outlive this constructor, and a
    // reference to the local argument would dangle on the first click.
    auto handler = [this](auto f) { return shieldedSlot(m_ctx.prompter, [f] { f(); }); };
    connect(SpeedButton1, &QToolButton::clicked, this, handler([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, handler([this] { SpeedButton2Click(); }));
    connect(DBGrid1, &DbGrid::cellDoubleClicked, this, handler([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, handler([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, handler([this] { SpeedButton4Click(); }));
}

// Fills the boxes from the same period that opens the list, so what is displayed matches the rows.
// The end boxes take the period's last second, as they hold a date and a time to the second.
void TdjqglForm::prepare() {
    const Period period = Period::monthSoFar(m_ctx.clock);
    DateEdit1->setDate(period.from.date());
    MaskEdit1->setTime(period.from.time());
    DateEdit2->setDate(period.lastSecond().date());
    MaskEdit2->setTime(period.lastSecond().time());
    openVouchers(m_ctx, period);
}

void TdjqglForm::N24Click() {
    prepare();
    exec();
}

void TdjqglForm::SpeedButton4Click() {
    openVouchers(m_ctx, Period::ofBoxes(DateEdit1->date(), MaskEdit1->time(), DateEdit2->date(),
                                        MaskEdit2->time()));
}

// Requeries instead of opening by the boxes, so dates edited but not yet queried play no part in
// the refresh.
void TdjqglForm::SpeedButton1Click() {
    if (m_ffdjq->showIssue()) m_ctx.dm.ADODS_djq.requery();
}

// Also runs on a double click in the grid, so it has to cope with a closed or empty list and with
// no current row. The entry's end stays unset, since a change concerns one voucher, and the row is
// identified by 编号, not by the voucher number.
void TdjqglForm::SpeedButton2Click() {
    Dataset& list = m_ctx.dm.ADODS_djq;
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return;
    VoucherEntry e;
    e.start = list.text(QStringLiteral("代金券编号"));
    e.faceValue = list.decimal(QStringLiteral("票面金额"));
    e.issued = list.dateTime(QStringLiteral("发放时间"));
    e.state = list.text(QStringLiteral("是否有效"));
    e.note = list.text(QStringLiteral("说明"));
    if (m_ffdjq->showChange(list.integer(QStringLiteral("编号")), e)) list.requery();
}

void TdjqglForm::SpeedButton3Click() {
    Dataset& list = m_ctx.dm.ADODS_djq;
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return;
    DeleteVoucher(m_ctx, list.integer(QStringLiteral("编号")));
    // Runs whatever DeleteVoucher returned: when the row turned out to be gone already, the
    // refresh is what takes it off the grid.
    list.requery();
}

// QDialog sends accept, reject and closing the visible window through here, which makes it the one
// place to release the list.
void TdjqglForm::done(int result) {
    closeVouchers(m_ctx);
    QDialog::done(result);
}

}  // namespace lanxi
