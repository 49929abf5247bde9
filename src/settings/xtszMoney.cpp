/*
 * Builds the page for checkout rules, discount schemes and tariffs, and answers its buttons. The
 * two rule sets travel the same round: a show method puts a struct into the widgets, a save button
 * gathers the widgets into a struct again, and after a save the stored values are read back and
 * shown. The scheme panel pairs a list of schemes with the items of the current one, and the link
 * between them is kept by hand through showSchemeItems. addMoneyPage has to run before the other
 * methods, which use the widgets it creates, and PageControl1 must exist before that.
 */
#include "settings/xtsz.h"

#include "app/Action.h"
#include "settings/jflx.h"
#include "settings/xtszKit.h"
#include "settings/yhfa.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The page 消费、计费设置 of the settings window: the checkout rules with the panel of amount
// schemes, the hourly tariffs and the whole-day rules.

namespace lanxi::settings {

using namespace xtszkit;

void TxtszForm::addMoneyPage() {
    TkavoDMForm& dm = m_ctx.dm;
    auto* money = new QWidget(this);
    // The boxes start as children of the page. Qt moves them to rulesBox when their row is added
    // to the layout installed there, so the parent given here is not the final one.
    CheckBox7 = check(money, "CheckBox7", QStringLiteral("结帐时自动将应收金额取整"));
    CheckBox8 = check(money, "CheckBox8", QStringLiteral("结帐时自动将应收金额四舍五入"));
    CheckBox9 = check(money, "CheckBox9", QStringLiteral("启用全场打折"));
    Edit4 = edit(money, "Edit4", numberPattern);
    CheckBox10 = check(money, "CheckBox10", QStringLiteral("消费"));
    Edit5 = edit(money, "Edit5", numberPattern);
    Edit6 = edit(money, "Edit6", numberPattern);
    CheckBox11 = check(money, "CheckBox11", QStringLiteral("此方案仅作用于会员"));
    CheckBox12 = check(money, "CheckBox12", QStringLiteral("此方案仅作用于非会员"));
    CheckBox13 = check(money, "CheckBox13", QStringLiteral("消费"));
    Edit7 = edit(money, "Edit7", numberPattern);
    Edit8 = edit(money, "Edit8", numberPattern);
    CheckBox14 = check(money, "CheckBox14", QStringLiteral("此方案仅作用于会员"));
    CheckBox15 = check(money, "CheckBox15", QStringLiteral("此方案仅作用于非会员"));
    // The caption is empty because SpeedButton1, placed right beside this box, carries the text
    // for both.
    CheckBox16 = check(money, "CheckBox16", QString());
    CheckBox17 = check(money, "CheckBox17", QStringLiteral("任意打折"));
    SpeedButton1 = named(new QToolButton(money), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("设置按消费金额对个别项目打折的方案"));
    auto* rulesBox = new QGroupBox(QStringLiteral("结帐设置"), money);
    auto* rl = new QVBoxLayout(rulesBox);
    rl->addLayout(row({CheckBox7, CheckBox8}));
    rl->addLayout(row({CheckBox9, label(rulesBox, QStringLiteral("打折比率：")), Edit4}));
    rl->addLayout(row({CheckBox10, Edit5, label(rulesBox, QStringLiteral("元以上打")), Edit6,
                       label(rulesBox, QStringLiteral("折")), CheckBox11, CheckBox12}));
    rl->addLayout(row({CheckBox13, Edit7, label(rulesBox, QStringLiteral("元以上优惠")), Edit8,
                       label(rulesBox, QStringLiteral("元")), CheckBox14, CheckBox15}));
    rl->addLayout(row({CheckBox16, SpeedButton1}));
    rl->addLayout(row({CheckBox17}));
    // The number given to addButton is also the key by which button() finds the button again, as
    // done for 35 below, so a number must not be used twice in this window.
    rl->addLayout(
        buttonRow({addButton(rulesBox, 38, QStringLiteral("保存"), &TxtszForm::BitBtn38Click)}));

    // The panel holds both scheme grids and their buttons, so hiding this one frame takes the
    // whole group off the page.
    Panel21 = named(new QFrame(money), "Panel21");
    DBGrid9 = grid(Panel21, "DBGrid9", dm.ADODS_yhfa);
    DBGrid9->setMoneyColumns({QStringLiteral("消费金额")});
    DBGrid11 = grid(Panel21, "DBGrid11", dm.ADOQ_yhmx);
    // Beside the rules and over the tariffs, the scheme lists stay short so the page fits 768
    // rows.
    DBGrid9->setMinimumHeight(80);
    DBGrid11->setMinimumHeight(80);
    auto* schemes = new QGroupBox(QStringLiteral("优惠方案"), Panel21);
    (new QVBoxLayout(schemes))->addWidget(DBGrid9);
    auto* details = new QGroupBox(QStringLiteral("优惠明细"), Panel21);
    (new QVBoxLayout(details))->addWidget(DBGrid11);
    auto* pnl = new QVBoxLayout(Panel21);
    pnl->setContentsMargins(0, 0, 0, 0);
    pnl->addWidget(schemes);
    pnl->addWidget(details);
    pnl->addLayout(
        buttonRow({addButton(Panel21, 5, QStringLiteral("添加"), &TxtszForm::BitBtn5Click),
                   addButton(Panel21, 16, QStringLiteral("删除"), &TxtszForm::BitBtn16Click),
                   addButton(Panel21, 39, QStringLiteral("关闭"), &TxtszForm::closeSchemePanel)}));

    PageControl3 = named(new QTabWidget(money), "PageControl3");
    auto* hourly = new QWidget(PageControl3);
    DBGrid10 = grid(hourly, "DBGrid10", dm.ADODS_zdjf);
    DBGrid10->setMinimumHeight(90);
    DBGrid10->setMoneyColumns({QStringLiteral("单位价格(元)"), QStringLiteral("最高消费")});
    auto* hl = new QVBoxLayout(hourly);
    hl->addWidget(DBGrid10);
    hl->addLayout(
        buttonRow({addButton(hourly, 32, QStringLiteral("添加类型"), &TxtszForm::BitBtn32Click),
                   addButton(hourly, 33, QStringLiteral("修改类型"), &TxtszForm::BitBtn33Click),
                   addButton(hourly, 34, QStringLiteral("删除类型"), &TxtszForm::BitBtn34Click),
                   addButton(hourly, 35, QStringLiteral("关闭"), nullptr)}));
    // Button 35 was added with a null handler because it runs no form method of its own: it ends
    // the settings dialog with Accepted. The number here must match the one in the addButton call.
    connect(button(35), &QPushButton::clicked, this, &QDialog::accept);
    PageControl3->addTab(hourly, QStringLiteral("钟点计费"));
    auto* day = new QWidget(PageControl3);
    MaskEdit1 = timeBox(day, "MaskEdit1");
    MaskEdit2 = timeBox(day, "MaskEdit2");
    MaskEdit3 = timeBox(day, "MaskEdit3");
    // The pattern takes up to four digits, so 9999 minutes is the longest grace, and an empty text
    // matches too.
    Edit9 = edit(day, "Edit9", "\\d{0,4}");
    CheckBox18 = check(day, "CheckBox18", QStringLiteral("开房不足一天的按一天计费"));
    // Up to three digits of hours. As the note in the row below tells the operator, 0 turns the
    // switch to a whole-day room off, and 00:00:00 does the same for MaskEdit4.
    Edit10 = edit(day, "Edit10", "\\d{0,3}");
    MaskEdit4 = timeBox(day, "MaskEdit4");
    auto* dl = new QVBoxLayout(day);
    dl->addLayout(row({label(day, QStringLiteral("客人开房时间在")), MaskEdit1,
                       label(day, QStringLiteral("之后按新的一天开始计费"))}));
    dl->addLayout(row({MaskEdit2, label(day, QStringLiteral("之后计价天数自动追加半天"))}));
    dl->addLayout(row({MaskEdit3, label(day, QStringLiteral("之后计价天数自动追加一天"))}));
    dl->addLayout(row({label(day, QStringLiteral("以上时限可以再宽限")), Edit9,
                       label(day, QStringLiteral("分钟"))}));
    dl->addLayout(row({CheckBox18}));
    dl->addLayout(row({label(day, QStringLiteral("1.钟点房超过")), Edit10,
                       label(day, QStringLiteral("小时自动转为全天房，并按全天房计费")),
                       label(day, QStringLiteral("注：0小时视为不启用此功能"))}));
    dl->addLayout(row({label(day, QStringLiteral("2.钟点房在")), MaskEdit4,
                       label(day, QStringLiteral("点后自动转为全天房，并按全天房计费")),
                       label(day, QStringLiteral("注：00:00:00点视为不启用此功能"))}));
    dl->addLayout(
        buttonRow({addButton(day, 36, QStringLiteral("保存"), &TxtszForm::BitBtn36Click)}));
    PageControl3->addTab(day, QStringLiteral("全天计费"));
    auto* top = new QHBoxLayout;
    top->addWidget(rulesBox);
    // The stretch of 1 gives the spare width to the scheme panel. While the panel is hidden the
    // layout leaves it out.
    top->addWidget(Panel21, 1);
    auto* moneyLayout = new QVBoxLayout(money);
    moneyLayout->addLayout(top);
    moneyLayout->addWidget(PageControl3);
    PageControl1->addTab(money, QStringLiteral("消费、计费设置"));
}

void TxtszForm::showCheckoutRules(const CheckoutRules& s) {
    CheckBox7->setChecked(s.truncate);
    CheckBox8->setChecked(s.roundHalfEven);
    CheckBox9->setChecked(s.wholeHouse);
    Edit4->setText(s.wholeHouseRatio);
    CheckBox10->setChecked(s.amountDiscount);
    Edit5->setText(s.discountFrom);
    Edit6->setText(s.discountRatio);
    CheckBox11->setChecked(s.discountMembers);
    CheckBox12->setChecked(s.discountOthers);
    CheckBox13->setChecked(s.reduction);
    Edit7->setText(s.reductionFrom);
    Edit8->setText(s.reductionAmount);
    CheckBox14->setChecked(s.reductionMembers);
    CheckBox15->setChecked(s.reductionOthers);
    CheckBox16->setChecked(s.schemes);
    CheckBox17->setChecked(s.freeRatio);
    // Must come last, since it works from the ticks of CheckBox9, CheckBox10 and CheckBox13 that
    // were set above.
    enableRuleBoxes();
}

// Ranks the rules by their position on the page. With CheckBox9 off and both CheckBox10 and
// CheckBox13 ticked, one is false, two is true and three is false, so Edit5 and Edit6 open while
// Edit7 and Edit8 stay grey. A greyed box keeps its text, and BitBtn38Click still reads it.
void TxtszForm::enableRuleBoxes() {
    // Only the first ticked rule of 1 to 3 has its boxes open.
    const bool one = CheckBox9->isChecked();
    const bool two = !one && CheckBox10->isChecked();
    const bool three = !one && !two && CheckBox13->isChecked();
    Edit4->setEnabled(one);
    Edit5->setEnabled(two);
    Edit6->setEnabled(two);
    Edit7->setEnabled(three);
    Edit8->setEnabled(three);
}

void TxtszForm::showFullDayRules(const FullDayRules& s) {
    MaskEdit1->setText(s.newDay);
    MaskEdit2->setText(s.halfDay);
    MaskEdit3->setText(s.fullDay);
    Edit9->setText(s.grace);
    CheckBox18->setChecked(s.shortIsDay);
    Edit10->setText(s.hoursToDay);
    MaskEdit4->setText(s.timeToDay);
}

// ---- 消费、计费设置

void TxtszForm::BitBtn38Click() {
    // Collects the ticks and texts as they stand, without checking them here; saveCheckoutRules
    // decides whether they are acceptable.
    CheckoutRules c;
    c.truncate = CheckBox7->isChecked();
    c.roundHalfEven = CheckBox8->isChecked();
    c.wholeHouse = CheckBox9->isChecked();
    c.wholeHouseRatio = Edit4->text();
    c.amountDiscount = CheckBox10->isChecked();
    c.discountFrom = Edit5->text();
    c.discountRatio = Edit6->text();
    c.discountMembers = CheckBox11->isChecked();
    c.discountOthers = CheckBox12->isChecked();
    c.reduction = CheckBox13->isChecked();
    c.reductionFrom = Edit7->text();
    c.reductionAmount = Edit8->text();
    c.reductionMembers = CheckBox14->isChecked();
    c.reductionOthers = CheckBox15->isChecked();
    c.schemes = CheckBox16->isChecked();
    c.freeRatio = CheckBox17->isChecked();
    const SaveResult r = saveCheckoutRules(m_ctx, m_checkoutRow, c);
    // A refusal leaves before the reread, so what the operator typed stays on the page for
    // correction.
    if (r.outcome == SaveOutcome::Refused) return focusField(r);
    const auto again = readCheckoutRules(m_ctx);
    // The row and the shown values are replaced from the same read, so the next save starts from
    // the row that belongs to what is on the page.
    m_checkoutRow = again.row;
    showCheckoutRules(again.values);
}

void TxtszForm::BitBtn32Click() {
    // The window must be prepared before exec, which blocks until it is closed. A cancel leaves
    // the tariff list as it was, without a reread.
    jflxForm->prepareNew();
    if (jflxForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_zdjf);
}

void TxtszForm::BitBtn33Click() {
    const QString name = current(m_ctx.dm.ADODS_zdjf, QStringLiteral("包厢计费类型"));
    // An empty name or a false from prepareEdit ends the call before the window opens.
    if (name.isEmpty() || !jflxForm->prepareEdit(name)) return;
    if (jflxForm->exec() == QDialog::Accepted) reopen(m_ctx.dm.ADODS_zdjf);
}

void TxtszForm::BitBtn34Click() {
    if (deleteTariff(m_ctx, current(m_ctx.dm.ADODS_zdjf, QStringLiteral("包厢计费类型"))))
        reopen(m_ctx.dm.ADODS_zdjf);
}

void TxtszForm::BitBtn36Click() {
    // The values are matched to the struct by position. Six of the seven are texts, so two of them
    // swapped would still compile and end up in each other's field.
    const SaveResult r =
        saveFullDayRules(m_ctx, m_fullDayRow,
                         {MaskEdit1->text(), MaskEdit2->text(), MaskEdit3->text(), Edit9->text(),
                          CheckBox18->isChecked(), Edit10->text(), MaskEdit4->text()});
    if (r.outcome == SaveOutcome::Refused) return focusField(r);
    const auto again = readFullDayRules(m_ctx);
    m_fullDayRow = again.row;
    showFullDayRules(again.values);
}

void TxtszForm::SpeedButton1Click() {
    // The button works as a toggle. isHidden tells whether the panel itself was hidden, whereas
    // isVisible would also be false whenever a parent is not on screen.
    if (!Panel21->isHidden()) return closeSchemePanel();
    reopen(m_ctx.dm.ADODS_yhfa);
    // The list has to be open and on its first row before showSchemeItems, which takes the scheme
    // name from the current row.
    m_ctx.dm.ADODS_yhfa.first();
    showSchemeItems();
    Panel21->show();
}

// Loads the items of the scheme on which ADODS_yhfa stands. The query is closed, given the new
// name and opened again, so it must be called after each move or reread that should change the
// details.
void TxtszForm::showSchemeItems() {
    Dataset& items = m_ctx.dm.ADOQ_yhmx;
    items.close();
    items.setParam(QStringLiteral("famc"),
                   current(m_ctx.dm.ADODS_yhfa, QStringLiteral("方案名称")));
    items.open();
}

void TxtszForm::closeSchemePanel() {
    // Both datasets are closed with the panel; the next SpeedButton1Click opens them afresh.
    m_ctx.dm.ADODS_yhfa.close();
    m_ctx.dm.ADOQ_yhmx.close();
    Panel21->hide();
}

void TxtszForm::BitBtn5Click() {
    yhfaForm->prepare();
    if (yhfaForm->exec() != QDialog::Accepted) return;
    reopen(m_ctx.dm.ADODS_yhfa);
    // Moves to the end of the reread list first, so that the details loaded next belong to the row
    // the grid then stands on.
    m_ctx.dm.ADODS_yhfa.last();
    showSchemeItems();
}

void TxtszForm::BitBtn16Click() {
    if (!deleteScheme(m_ctx, current(m_ctx.dm.ADODS_yhfa, QStringLiteral("方案名称")))) return;
    reopen(m_ctx.dm.ADODS_yhfa);
    // The details still show the deleted scheme until they are loaded for the row that is now
    // current.
    showSchemeItems();
}

}  // namespace lanxi::settings
