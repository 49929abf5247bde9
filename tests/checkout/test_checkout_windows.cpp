/*
 * Drives the real checkout window through its modal loop and compares what it shows with what ends
 * up in the database. Each test writes a bill, registers a callback with whenModal, and only then
 * opens the window, because the opening call does not return until the window closes. The callback
 * does the cashier's part and has to end by settling or leaving, or the test would never get past
 * that call. Settling makes the opening call return true, leaving through BitBtn4 makes it return
 * false. Checks on the receipt and item tables mostly follow once the window is gone.
 */
#include "CheckoutFixture.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "checkout/jdyh.h"
#include "checkout/lhjz.h"
#include "checkout/syjz.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString bill = QStringLiteral("KD202612200001");

class CheckoutWindow : public CheckoutTest {
public:
    // Writes a picture only when a shots folder is configured; otherwise it does nothing, so the
    // tests do not depend on it.
    void shot(QWidget* w, const char* name) {
        if (const QString folder = shotsFolder(); !folder.isEmpty())
            grabToPng(w, folder + s("/checkout-") + s(name) + s(".png"));
    }
    // The reference bill for most tests here: two tags, four item rows and a deposit of 100 on tag
    // 101. Its total is 68 + 5 × 2 + 88 = 166, as the 50 of 最低消费 is not added in. Changing a price
    // here shifts the expected amounts of several tests.
    void richBill() {
        openBill(bill, {s("101"), s("102")}, 100);
        addItem(bill, s("101"), s("足疗"), 68, 1, -1, s("李芳"));
        addItem(bill, s("101"), s("矿泉水"), 5, 2);
        addItem(bill, s("102"), s("中式按摩"), 88, 1, -1, s("王丽"));
        addItem(bill, s("102"), s("最低消费"), 50);
    }
};

TEST_F(CheckoutWindow, CashCheckoutWithChange) {
    richBill();
    TsyjzForm form(ctx());
    // Set inside the callback and checked at the end, so the test cannot pass without the checks
    // in the window having run.
    bool seen = false;
    whenModal(
        [&](QWidget* w) {
            // The cast is unchecked; it relies on the class name passed to whenModal below, which
            // picks the window the callback is given.
            auto* f = static_cast<TsyjzForm*>(w);
            EXPECT_EQ(f->windowTitle(), s("收银结帐"));
            EXPECT_EQ(f->findChild<QLabel*>("Label18")->text(), s("多个手牌"));
            EXPECT_EQ(f->findChild<QLabel*>("Label25")->text(), s("166.00"));
            EXPECT_EQ(f->findChild<QLabel*>("Label26")->text(), s("100.00"));
            EXPECT_EQ(f->findChild<QLabel*>("Panel9")->text(),
                      s("多个手牌 消费清单  合计：166.00"));
            // 166 less the deposit of 100 leaves 66 to collect, so 100 paid gives 34 in change.
            EXPECT_EQ(f->CurrencyEdit1->text(), s("66.00"));
            f->CurrencyEdit2->setText(s("100"));
            EXPECT_EQ(f->Label28->text(), s("34.00"));
            shot(f, "cash");
            seen = true;
            f->BitBtn1->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_TRUE(seen);
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(count(s("顾客消费")), 0);
    // The cash on the receipt is the whole 166, the deposit of 100 plus the 66 collected now, and
    // not the 100 handed over.
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [现金] FROM [结帐单]")), 166);
}

TEST_F(CheckoutWindow, EnterInThePaymentSettlesAndTheChangeIsTold) {
    richBill();
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->CurrencyEdit2->setFocus();
            // Selecting everything first makes the typed digits replace the shown amount instead
            // of being added to it.
            f->CurrencyEdit2->selectAll();
            QTest::keyClicks(f->CurrencyEdit2, "100");
            QTest::keyClick(f->CurrencyEdit2, Qt::Key_Return);
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [现金] FROM [结帐单]")), 166);
    EXPECT_EQ(prompter.last(), s("结帐成功，请找零：34.00元"));
}

// A deposit larger than the bill: the window shows what to hand back, and settling with
// nothing typed tells the cashier to hand it back.
TEST_F(CheckoutWindow, DepositLargerThanTheBillIsHandedBack) {
    openBill(bill, {s("101")}, 100);
    addItem(bill, s("101"), s("足疗"), 10);
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            // 10 due less a deposit of 100 gives −90 to collect, and the same 90 appears without a
            // sign as the change.
            EXPECT_EQ(f->CurrencyEdit1->text(), s("-90.00"));
            EXPECT_EQ(f->Label28->text(), s("90.00"));
            click(f->BitBtn1);
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(prompter.last(), s("结帐成功，请找零：90.00元"));
    // Only the 10 kept from the deposit counts as cash; the 90 handed back does not.
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [现金] FROM [结帐单]")), 10);
}

// A scheme ratio with three decimals is shown in the list as it is applied.
TEST_F(CheckoutWindow, TheListShowsTheRatioApplied) {
    // The scheme has to be switched on and stored before the bill is prepared. The bill of 100
    // just equals the scheme's 消费金额 of 100, and the scheme applies: 100 × 0.875 = 87.50, a
    // discount of 12.50.
    setting(s("启用消费打折方案"), true);
    exec(
        s("INSERT INTO [优惠方案] ([方案名称],[消费金额],[会员方案],[非会员方案]) VALUES "
          "('百元',100,0,0)"));
    exec(
        s("INSERT INTO [优惠明细] ([方案名称],[项目编码],[项目名称],[打折比例]) VALUES "
          "('百元','001','足疗',0.875)"));
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 100);
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            auto* grid = f->findChild<DbGrid*>("DBGrid1");
            const auto* model = grid->datasetModel();
            QStringList row;
            // Collects the texts of the whole first row, so the checks do not depend on the order
            // of the columns.
            for (int c = 0; c < model->columnCount(); ++c)
                row << model->data(model->index(0, c)).toString();
            EXPECT_TRUE(row.contains(s("0.875"))) << row.join(s("|")).toStdString();
            EXPECT_TRUE(row.contains(s("87.50")));
            EXPECT_EQ(f->Label27->text(), s("12.50"));
            f->BitBtn4->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
}

// One refused input: the keys typed into the payment and the message expected for them.
struct TypedPayment {
    const char* typed;
    const char* message;
};

class CheckoutTyping : public CheckoutWindow, public ::testing::WithParamInterface<TypedPayment> {};

// A payment that is not an amount within the ceiling is refused with its message, kept as
// typed, and nothing is settled.
TEST_P(CheckoutTyping, RefusesWhatIsNotAnAmount) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->CurrencyEdit2->setFocus();
            f->CurrencyEdit2->selectAll();
            QTest::keyClicks(f->CurrencyEdit2, GetParam().typed);
            // The refusal must leave the window open: the message, the typed text and the empty
            // receipt table are all checked before BitBtn4 closes it.
            click(f->BitBtn1);
            EXPECT_EQ(prompter.last(), s(GetParam().message));
            EXPECT_EQ(f->CurrencyEdit2->text(), s(GetParam().typed));
            EXPECT_EQ(count(s("结帐单")), 0);
            f->BitBtn4->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(count(s("结帐单")), 0);
}

// 1e309 is beyond the largest double, about 1.8e308, and gets the same message as 0.005.
// 99999999999 is a proper number but over the ceiling, so it has a message of its own.
INSTANTIATE_TEST_SUITE_P(Cases, CheckoutTyping,
                         ::testing::Values(TypedPayment{"0.005", "请输入正确的金额！"},
                                           TypedPayment{"1e309", "请输入正确的金额！"},
                                           TypedPayment{"99999999999", "金额过大，请重新输入！"}));

// Enter in the member number applies the member and goes on to the payment; nothing is
// settled by it.
TEST_F(CheckoutWindow, EnterInTheMemberNumberAppliesTheMember) {
    addMember(s("M001"), s("储值卡"), 500, s("金卡会员"), true);
    richBill();
    TsyjzForm form(ctx());
    bool seen = false;
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            // Key events go to the edit by focus, which may arrive only after the window is shown,
            // so the test waits for it before typing.
            EXPECT_TRUE(waitFor([&] { return f->Edit1->hasFocus(); }));
            QTest::keyClicks(f->Edit1, "M001");
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            EXPECT_EQ(f->Label21->text(), s("王五(储值卡)"));
            EXPECT_EQ(f->Label23->text(), s("500.00"));
            EXPECT_EQ(f->Label14->text(), s("扣除储值："));
            // Once the member is applied the number is locked, and focus has moved on to the
            // payment.
            EXPECT_FALSE(f->Edit1->isEnabled());
            EXPECT_TRUE(f->CurrencyEdit2->hasFocus());
            EXPECT_EQ(count(s("结帐单")), 0);
            seen = true;
            f->BitBtn4->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_TRUE(seen);
    EXPECT_EQ(count(s("结帐单")), 0);
}

// Enter from the member number lands on the payment with its amount selected, so the amount
// typed replaces it and Enter settles.
TEST_F(CheckoutWindow, AmountTypedAfterEnterFromTheMemberNumberReplacesTheShownOne) {
    addMember(s("M002"), s("折扣卡"), 0);
    richBill();
    TsyjzForm form(ctx());
    // Declared outside the callback because they are compared after the window has closed.
    QString selected, shown;
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            EXPECT_TRUE(waitFor([&] { return f->Edit1->hasFocus(); }));
            QTest::keyClicks(f->Edit1, "M002");
            QTest::keyClick(f->Edit1, Qt::Key_Return);
            EXPECT_TRUE(f->CurrencyEdit2->hasFocus());
            selected = f->CurrencyEdit2->selectedText();
            shown = f->CurrencyEdit2->text();
            QTest::keyClicks(f->CurrencyEdit2, "200");
            EXPECT_EQ(f->CurrencyEdit2->text(), s("200"));
            // The member's discount takes 5% off: 166 × 0.95 = 157.70. With the deposit of 100 and
            // the 200 typed, the change is 300 − 157.70 = 142.30.
            EXPECT_EQ(f->Label25->text(), s("157.70"));  // due after the member's discount
            QTest::keyClick(f->CurrencyEdit2, Qt::Key_Return);
            // If Enter did not settle, the window would stay in its modal loop and the test would
            // hang, so it is left here and the checks below report the failure.
            if (f->isVisible()) f->BitBtn4->click();  // not settled: leave
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(selected, shown);
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(prompter.last(), s("结帐成功，请找零：142.30元"));
}

TEST_F(CheckoutWindow, StoredValueMemberAndTheOtherWindows) {
    addMember(s("M001"), s("储值卡"), 500, s("金卡会员"), true);
    richBill();
    // Preparation is done apart from the window here, so the state goes in through showCheckout
    // and not through PrepareAndShow.
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->Edit1->setText(s("M001"));
            // Calls the exit handler directly, so applying the member does not depend on focus
            // moving.
            f->Edit1Exit();
            EXPECT_EQ(f->Label21->text(), s("王五(储值卡)"));
            EXPECT_EQ(f->Label14->text(), s("扣除储值："));
            EXPECT_EQ(f->Label8->text(), s("卡内余额："));
            EXPECT_EQ(f->Label23->text(), s("500.00"));
            // With a stored-value member the payment cannot be typed over.
            EXPECT_TRUE(f->CurrencyEdit2->isReadOnly());
            EXPECT_FALSE(f->Edit1->isEnabled());
            shot(f, "member");

            TjdyhForm signOff(ctx(), f);
            // Registered while the outer callback is still running, since showFor opens a second
            // modal window on top of the checkout window.
            whenModal(
                [&](QWidget* d) {
                    auto* j = static_cast<TjdyhForm*>(d);
                    j->RadioButton2->click();
                    j->Edit3->setText(s("0.8"));
                    shot(j, "signoff");
                    j->reject();
                },
                "lanxi::TjdyhForm");
            // Both inner windows work on this copy, and both are rejected, so the checkout window
            // still settles its own state afterwards.
            CheckoutState copy = f->checkout();
            signOff.showFor(copy);

            TlhjzForm combined(ctx(), f);
            whenModal(
                [&](QWidget* d) {
                    auto* l = static_cast<TlhjzForm*>(d);
                    l->CheckBox1->click();
                    shot(l, "combined");
                    l->reject();
                },
                "lanxi::TlhjzForm");
            // Filled in by hand rather than by OpenCombinedPayment, with the card allowed because
            // the applied member holds stored value.
            CombinedPayment p;
            p.settlement = f->checkout().collect;
            p.cardAllowed = true;
            combined.showFor(copy, p, {});

            // Settles after both inner windows were cancelled, so the receipt must still name the
            // stored-value card as the payment and the balance must have dropped.
            f->BitBtn1->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.showCheckout(*st));
    EXPECT_EQ(scalar(s("SELECT [收款方式] FROM [结帐单]")).toString(), s("储值卡"));
    EXPECT_LT(dbl(s("SELECT [储值卡余额] FROM [会员信息]")), 500);
}

TEST_F(CheckoutWindow, ReceiptPreview) {
    richBill();
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->BitBtn3Click();
            QWidget* preview = nullptr;
            // The preview is found among the top-level widgets by its object name, as the click
            // handler returns no pointer to it.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == s("VornPreview") && top->isVisible()) preview = top;
            EXPECT_TRUE(preview);
            if (preview) {
                preview->resize(520, 760);
                // The condition never holds, so this is just a short pause between the resize and
                // the picture.
                waitFor([] { return false; }, 5);
                shot(preview, "receipt");
                // The preview is closed first, then the checkout window is left; looking at a
                // receipt must neither write one nor remove the four item rows.
                preview->close();
            }
            f->BitBtn4->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.showCheckout(*st));
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 4);
}

TEST_F(CheckoutWindow, ManualRatioPanelAndHungBillMode) {
    // Set before the bill is prepared, as this setting is what the test relies on to find N1
    // enabled.
    setting(s("任意打折"), true);
    richBill();
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            EXPECT_TRUE(f->N1->isEnabled());
            // The ratio goes to the current record, so the first row, the 足疗 of 68, is selected
            // before the panel opens.
            ctx().dm.ADODS_tmpjzd.setRecNo(0);
            f->N1Click();
            // isVisibleTo asks whether the panel would show along with its window, whatever the
            // state of the window on the screen.
            EXPECT_TRUE(f->Panel4->isVisibleTo(f));
            f->Edit3->setText(s("0.5"));
            f->BitBtn5Click();
            EXPECT_FALSE(f->Panel4->isVisibleTo(f));
            // 68 × 0.5 = 34 comes off, and 166 − 34 = 132 is left to pay.
            EXPECT_EQ(f->Label27->text(), s("34.00"));
            EXPECT_EQ(f->Label25->text(), s("132.00"));
            EXPECT_EQ(f->DBGrid1->cellText(0, s("消费金额")), s("34.00"));
            f->BitBtn4->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.showCheckout(*st));
    // In hung-bill mode the receipt is written already: no ratio, no hanging again.
    st->hungBillMode = true;
    // The same state and the same form are used for a second showing, so the window has to take
    // the mode and the title from the state each time.
    st->caption = s("挂帐单结帐");
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            EXPECT_EQ(f->windowTitle(), s("挂帐单结帐"));
            EXPECT_FALSE(f->CheckBox2->isEnabled());
            EXPECT_TRUE(f->CheckBox3->isEnabled());
            EXPECT_FALSE(f->N1->isEnabled());
            // Called directly, past the disabled N1, to show that the handler itself also refuses
            // in this mode.
            f->N1Click();
            EXPECT_FALSE(f->Panel4->isVisibleTo(f));
            f->BitBtn4->click();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.showCheckout(*st));
    EXPECT_EQ(count(s("结帐单")), 0);
}

}  // namespace
