/*
 * Drives the hung-bill list and the voucher windows through their widgets, then checks the grids
 * and, for the bill, the stored row. The first test hangs a bill by calling the checkout functions
 * directly and later settles it from the list, whose checkout callback opens the cashier window.
 * The second issues vouchers in a dialog and deletes one. Each handler given to whenModal is
 * registered before the click that opens its window, because it has to work while that window is
 * up.
 */
#include "CheckoutFixture.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "checkout/djqgl.h"
#include "checkout/ffdjq.h"
#include "checkout/gzdjz.h"
#include "checkout/syjz.h"
#include "report/PreparedReport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;

namespace {

class HungWindows : public CheckoutTest {
public:
    // Does nothing when shotsFolder() is empty, so no assertion may depend on the picture.
    void shot(QWidget* w, const char* name) {
        if (const QString folder = shotsFolder(); !folder.isEmpty())
            grabToPng(w, folder + s("/checkout-") + s(name) + s(".png"));
    }
};

TEST_F(HungWindows, AHungBillIsSettledFromTheListThroughTheCashierWindow) {
    // Hang a bill at the cashier window.
    addMember(s("M001"), s("折扣卡"), 0);
    openBill(s("KD202612200001"), {s("101")}, 50);
    addItem(s("KD202612200001"), s("101"), s("足疗"), 68);
    addItem(s("KD202612200001"), s("101"), s("红茶"), 18);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    st->memberEntry = s("M001");
    Context c = ctx();
    ASSERT_EQ(ApplyMember(c, *st, {}), MemberOutcome::Applied);
    // The ending has to be set before settling: it makes this settlement leave the bill in the
    // hung list.
    SetEnding(*st, Ending::Hang, true);
    ASSERT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Settled) << prompter.last().toStdString();
    const QString number = scalar(s("SELECT [帐单号] FROM [结帐单]")).toString();

    // Later, from "已挂帐单结帐".
    TsyjzForm syjz(ctx());
    TgzdjzForm gzdjz(ctx());
    // The callback holds syjz by reference, so the cashier window is declared before the list and
    // outlives it.
    gzdjz.setShowCheckout([&](const CheckoutState& hung) { return syjz.showCheckout(hung); });
    gzdjz.prepare();
    ASSERT_EQ(gzdjz.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(gzdjz.DBGrid2->model()->rowCount(), 2);
    EXPECT_EQ(gzdjz.DBGrid1->cellText(0, s("已收押金")), s("0.00"));
    gzdjz.resize(1024, 600);
    shot(&gzdjz, "gzdjz");
    const PreparedReport printed = prepareReport(hungBillsReport(ctx()));
    EXPECT_EQ(printed.pages.size(), 1);
    whenModal(
        [&](QWidget* w) {
            // The cast is unchecked and relies on the class name passed to whenModal below.
            auto* f = static_cast<TsyjzForm*>(w);
            EXPECT_EQ(f->windowTitle(), s("挂帐单结帐"));
            EXPECT_EQ(f->Label17->text(), number);
            EXPECT_EQ(f->Label21->text(), s("王五(折扣卡)"));
            EXPECT_FALSE(f->Edit1->isEnabled());
            EXPECT_FALSE(f->CheckBox2->isEnabled());
            EXPECT_FALSE(f->N1->isEnabled());
            EXPECT_EQ(f->CurrencyEdit1->text(), s("81.70"));  // 86 at 0.95, nothing deducted
            // 100 is tendered for 81.70; the stored 实收金额 and 现金 must both be 81.7, without the
            // change.
            f->CurrencyEdit2->setValue(100);
            click(f->BitBtn1);
        },
        "lanxi::TsyjzForm");
    click(gzdjz.SpeedButton2);
    EXPECT_EQ(gzdjz.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(scalar(s("SELECT [结帐状态] FROM [结帐单]")).toString(), s("已结帐"));
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [实收金额] FROM [结帐单]")), 81.7);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [现金] FROM [结帐单]")), 81.7);
    // Settling a hung bill completes the row it already has; a second row would count the takings
    // twice.
    EXPECT_EQ(count(s("结帐单")), 1);
}

TEST_F(HungWindows, VouchersOneThousandAndOneToElevenHundred) {
    TdjqglForm djqgl(ctx());
    djqgl.prepare();
    EXPECT_EQ(djqgl.DBGrid1->model()->rowCount(), 0);
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TffdjqForm*>(w);
            EXPECT_EQ(f->ComboBox1->currentText(), s("有效"));
            f->Edit1->setText(s("1001"));
            f->Edit2->setText(s("1100"));
            // The first click is refused for the zero amount and leaves the dialog open, so the
            // same handler can go on.
            click(f->BitBtn1);
            EXPECT_EQ(prompter.last(), s("票面金额不能为零！"));
            f->CurrencyEdit1->setValue(50);
            f->Edit3->setText(s("开业酬宾"));
            shot(f, "ffdjq");
            click(f->BitBtn1);
        },
        "lanxi::TffdjqForm");
    click(djqgl.SpeedButton1);
    // Both ends of the range are issued: 1001 to 1100 gives 100 rows, the last at index 99.
    EXPECT_EQ(djqgl.DBGrid1->model()->rowCount(), 100);
    EXPECT_EQ(djqgl.DBGrid1->cellText(99, s("代金券编号")), s("1100"));
    EXPECT_EQ(djqgl.DBGrid1->cellText(0, s("票面金额")), s("50.00"));
    djqgl.resize(1024, 600);
    shot(&djqgl, "djqgl");
    ctx().dm.ADODS_djq.first();
    // The answer is set before the click, since the confirmation is asked during it.
    prompter.answer(true);
    click(djqgl.SpeedButton3);
    EXPECT_EQ(prompter.last(), s("您确定删除本记录吗？"));
    EXPECT_EQ(djqgl.DBGrid1->model()->rowCount(), 99);
}

}  // namespace
