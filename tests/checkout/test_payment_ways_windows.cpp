#include "CheckoutFixture.h"
#include "WidgetTest.h"

#include "app/kit/Edits.h"
#include "checkout/PaymentWays.h"
#include "checkout/lhjz.h"
#include "checkout/syjz.h"
#include "db/Money.h"
#include "settings/CouponKindsBox.h"
#include "settings/PaymentWaysLogic.h"
#include "settings/PaymentWaysPage.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString bill = QStringLiteral("KD202612200001");

class PayWindow : public CheckoutTest {
public:
    // A bill of 166.00 with 100.00 deposit: 66.00 to collect.
    void bill166() {
        openBill(bill, {s("101")}, 100);
        addItem(bill, s("101"), s("足疗"), 68);
        addItem(bill, s("101"), s("中式按摩"), 98);
    }
    QString stored() {
        return scalar(s("SELECT [收款方式] FROM [结帐单]")).toString() + s(" ") +
               Cents(dbl(s("SELECT [现金] FROM [结帐单]"))).text() + s(" | ") +
               scalar(s("SELECT [支付方式] FROM [结帐收款]")).toString() + s(" ") +
               Cents(dbl(s("SELECT [金额] FROM [结帐收款]"))).text() + s(" ") +
               scalar(s("SELECT [参考号] FROM [结帐收款]")).toString();
    }
};

// The scanner types the code and Return: the way is told by the code, the bill settled.
TEST_F(PayWindow, AScannedCodeSettlesByItsProvider) {
    bill166();
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            QStringList ways;
            for (int i = 0; i < f->PayWayBox->count(); ++i) ways << f->PayWayBox->itemText(i);
            EXPECT_EQ(ways, (QStringList{s("自动识别"), s("微信支付"), s("支付宝")}));
            EXPECT_EQ(f->PayAmountEdit->text(), s("66.00"));
            f->PayCodeEdit->setFocus();
            QTest::keyClicks(f->PayCodeEdit, "134567890123456789");
            QTest::keyClick(f->PayCodeEdit, Qt::Key_Return);
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(prompter.last(), s("确定要结帐吗？"));
    EXPECT_EQ(stored(), s("微信支付 100.00 | 微信支付 66.00 134567890123456789"));
    EXPECT_EQ(count(s("顾客消费")), 0);
}

// A transaction number of no provider: the cashier is asked for the way, chooses it, and
// Return again settles; the rest of the bill in cash with its change.
TEST_F(PayWindow, AnUnknownCodeAsksForTheWayAndTheRestIsCash) {
    bill166();
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->PayAmountEdit->setFocus();
            f->PayAmountEdit->selectAll();
            QTest::keyClicks(f->PayAmountEdit, "40");
            f->CurrencyEdit2->setFocus();
            f->CurrencyEdit2->selectAll();
            QTest::keyClicks(f->CurrencyEdit2, "30");
            f->PayCodeEdit->setFocus();
            QTest::keyClicks(f->PayCodeEdit, "2027010312345");
            QTest::keyClick(f->PayCodeEdit, Qt::Key_Return);
            EXPECT_EQ(prompter.last(), s("无法识别此付款码，请选择支付方式！"));
            EXPECT_TRUE(f->PayWayBox->view()->isVisible());  // the list of ways is open
            f->PayWayBox->hidePopup();
            f->PayWayBox->setCurrentText(s("支付宝"));
            f->PayCodeEdit->setFocus();
            QTest::keyClick(f->PayCodeEdit, Qt::Key_Return);
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(prompter.last(), s("结帐成功，请找零：4.00元"));
    EXPECT_EQ(stored(), s("联合 126.00 | 支付宝 40.00 2027010312345"));
}

// "联合结帐" with a row for a way: part cash, part credit card, part scanned 微信支付; the
// receipt is stored as a split with its cash and card parts, the way's part beside it.
TEST_F(PayWindow, ACombinedPaymentSplitsAcrossCashCardAndAWay) {
    bill166();
    TsyjzForm form(ctx());
    const auto typeInto = [](QLineEdit* e, const char* text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            whenModal(
                [&](QWidget* d) {
                    auto* c = static_cast<TlhjzForm*>(d);
                    EXPECT_EQ(c->CurrencyEdit1->text(), s("66.00"));
                    c->CheckBox1->click();
                    EXPECT_EQ(c->CurrencyEdit2->text(), s("66.00"));
                    typeInto(c->CurrencyEdit2, "20");
                    c->CheckBox3->click();
                    EXPECT_EQ(c->CurrencyEdit4->text(), s("46.00"));
                    typeInto(c->CurrencyEdit4, "16");
                    typeInto(c->Edit1, "6222");
                    typeInto(c->PayAmountEdit, "30");
                    typeInto(c->PayCodeEdit, "134567890123456789");
                    click(c->BitBtn3);
                },
                "lanxi::TlhjzForm");
            click(f->BitBtn2);
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(stored(), s("联合 120.00 | 微信支付 30.00 134567890123456789"));
    EXPECT_EQ(Cents(dbl(s("SELECT [信用卡] FROM [结帐单]"))).text(), s("16.00"));
    EXPECT_EQ(scalar(s("SELECT [信用卡号] FROM [结帐单]")).toString(), s("6222"));
    EXPECT_EQ(count(s("顾客消费")), 0);
}

// The settings page: a way some receipt was paid with is refused deletion and deactivated;
// a new way is added with its rate in per cent.
TEST_F(PayWindow, TheSettingsPageDeactivatesAWayInUseAndAddsOne) {
    exec(s("INSERT INTO [结帐收款] ([帐单号],[支付方式],[金额],[参考号],[手续费],[收款时间]) "
           "VALUES ('JZ1','微信支付',10,'x',0,:sj)"),
         {{"sj", clock.now()}});
    TPaymentWaysPage page(ctx());
    page.reload();  // as the settings window opens
    const auto rows = [&] {
        QStringList out;
        for (int r = 0; r < page.WaysGrid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c) cells << page.WaysGrid->item(r, c)->text();
            out << cells.join(s(" "));
        }
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{s("微信支付 移动支付 0 启用"), s("支付宝 移动支付 0 启用"),
                                   s("美团券 团购券 0 停用")}));
    page.WaysGrid->selectRow(0);
    EXPECT_EQ(page.NameEdit->text(), payway::wechat);
    click(page.DeleteButton);
    EXPECT_EQ(prompter.last(), s("此支付方式已有收款记录，不能删除或改名，只能停用！"));
    page.WaysGrid->selectRow(0);
    click(page.ActiveBox);
    click(page.SaveButton);
    click(page.NewButton);
    page.NameEdit->setText(s("云闪付"));
    page.RateEdit->setText(s("0.38"));
    click(page.SaveButton);
    EXPECT_EQ(rows(), (QStringList{s("微信支付 移动支付 0 停用"), s("支付宝 移动支付 0 启用"),
                                   s("美团券 团购券 0 停用"), s("云闪付 移动支付 0.38 启用")}));
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='支付方式变更'")).toInt(), 2);
}

// The settings page: the kinds belong to the coupon way chosen; a phone payment has none.
TEST_F(PayWindow, TheSettingsPageKeepsTheKindsOfTheCouponWayChosen) {
    TPaymentWaysPage page(ctx());
    page.reload();  // as the settings window opens
    TCouponKindsBox* kinds = page.KindsBox;
    EXPECT_FALSE(kinds->isEnabled());
    page.WaysGrid->selectRow(2);  // 美团券
    ASSERT_TRUE(kinds->isEnabled());
    kinds->KindNameEdit->setText(s("双人足疗"));
    QTest::keyClicks(kinds->FaceEdit, "136");
    QTest::keyClicks(kinds->PriceEdit, "99.9");
    kinds->ItemsEdit->setText(s("001，001 003"));
    click(kinds->KindSaveButton);
    ASSERT_EQ(kinds->KindsGrid->rowCount(), 1);
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << kinds->KindsGrid->item(0, c)->text();
    EXPECT_EQ(cells,
              (QStringList{s("双人足疗"), s("136.00"), s("99.90"), s("面值减售价"), s("001,003")}));
    kinds->KindsGrid->selectRow(0);
    click(kinds->DifferenceBox);
    click(kinds->KindSaveButton);
    EXPECT_EQ(kinds->KindsGrid->item(0, 3)->text(), s("按费率"));
    page.WaysGrid->selectRow(0);  // 微信支付
    EXPECT_FALSE(kinds->isEnabled());
    EXPECT_EQ(kinds->KindsGrid->rowCount(), 0);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='券种变更'")).toInt(), 2);
}

// The cashier picks the coupon way and a kind: the face value is the kind's, the bill lacks
// one of its items and the cashier is asked; Return in the code settles, the fee recorded.
TEST_F(PayWindow, TheCashierPicksACouponKindAndIsAskedForTheMissingItem) {
    bill166();
    exec(s("UPDATE [支付方式] SET [启用]=:qy WHERE [名称]='美团券'"), {{"qy", true}});
    Context c = ctx();
    ASSERT_TRUE(SaveCouponKind(c, {.way = s("美团券"),
                                   .name = s("足疗修脚"),
                                   .face = 88,
                                   .price = 70,
                                   .items = {s("001"), s("003")}}));
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            EXPECT_FALSE(f->CouponKindBox->isEnabled());
            f->PayWayBox->setCurrentText(s("美团券"));
            ASSERT_TRUE(f->CouponKindBox->isEnabled());
            EXPECT_EQ(f->CouponKindBox->itemText(1), s("足疗修脚（面值88.00）"));
            f->CouponKindBox->setCurrentIndex(1);
            EXPECT_EQ(f->PayAmountEdit->text(), s("88.00"));
            EXPECT_FALSE(f->CouponPriceEdit->isEnabled());
            f->PayCodeEdit->setFocus();
            QTest::keyClicks(f->PayCodeEdit, "MT20261220");
            QTest::keyClick(f->PayCodeEdit, Qt::Key_Return);
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    EXPECT_EQ(prompter.texts().mid(prompter.texts().size() - 3),
              (QStringList{s("本帐单上没有此券种适用的项目：修脚。\n确定仍要使用此团购券吗？"),
                           s("确定要结帐吗？"),
                           s("团购券面值88.00元，本单使用66.00元，余下22.00元不找零。")}));
    EXPECT_EQ(stored(), s("美团券 100.00 | 美团券 66.00 MT20261220"));
    EXPECT_EQ(Cents(dbl(s("SELECT [手续费] FROM [结帐收款]"))), Cents(18));
}

// Going from one coupon way to another whose kinds cannot be read: the driver's text once, and
// the first way's kinds are not left on offer; the payment is typed by hand.
TEST_F(PayWindow, AnotherCouponWaysKindsThatCannotBeReadLeaveNoneOnOffer) {
    bill166();
    exec(s("UPDATE [支付方式] SET [启用]=:qy WHERE [名称]='美团券'"), {{"qy", true}});
    Context c = ctx();
    ASSERT_TRUE(SavePaymentWay(c, {}, {s("抖音券"), payway::kindCoupon, 0, true}));
    ASSERT_TRUE(
        SaveCouponKind(c, {.way = s("美团券"), .name = s("足疗修脚"), .face = 88, .price = 70}));
    TsyjzForm form(ctx());
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->PayWayBox->setFocus();
            QTest::keyClick(f->PayWayBox, Qt::Key_End);  // the last way: 抖音券
            QTest::keyClick(f->PayWayBox, Qt::Key_Up);   // 美团券
            ASSERT_EQ(f->PayWayBox->currentText(), s("美团券"));
            ASSERT_EQ(f->CouponKindBox->count(), 2);
            db().run(s("DROP TABLE [券种]"));
            prompter.clear();
            QTest::keyClick(f->PayWayBox, Qt::Key_Down);  // 抖音券
            EXPECT_EQ(prompter.messages().size(), 1) << prompter.texts().join(u'\n').toStdString();
            EXPECT_EQ(prompter.lastKind(), s("error"));
            EXPECT_EQ(f->CouponKindBox->count(), 1);
            EXPECT_EQ(f->CouponKindBox->currentText(), s("手工输入"));
            EXPECT_FALSE(f->CouponKindBox->isEnabled());
            EXPECT_FALSE(f->CouponPriceEdit->isEnabled());
            f->reject();
        },
        "lanxi::TsyjzForm");
    EXPECT_FALSE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
}

}  // namespace
