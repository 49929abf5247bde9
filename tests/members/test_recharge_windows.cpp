// The recharge window opened from the cashier's shortfall question, and the member window's
// money buttons, driven as a cashier would.
#include "../checkout/CheckoutFixture.h"
#include "EscPosDecoder.h"
#include "TestPrinter.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/FilePicker.h"
#include "checkout/syjz.h"
#include "members/StoredRecharge.h"
#include "members/hycz.h"
#include "members/hydjLogic.h"
#include "members/hygl.h"
#include "receipts/ReceiptDesk.h"
#include "report/vornPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Does nothing unless a folder for pictures is set, so an ordinary run writes no files. With one
// set, the name "recharge" becomes members-recharge.png in that folder.
void shot(QWidget* w, const char* name) {
    if (const QString folder = shotsFolder(); !folder.isEmpty())
        grabToPng(w, folder + s("/members-") + s(name) + s(".png"));
}

// Adds nothing to CheckoutTest. It gives these tests their own suite name while they share the
// fixture's database, prompter, session and clock.
class RechargeWindow : public CheckoutTest {};

// OK on "储值卡余额不足…要充值吗？" opens the recharge of that card; after it the cashier
// window shows the new balance and the same checkout settles from the card.
TEST_F(RechargeWindow, FromTheShortfallQuestionRechargeThenFinishTheCheckout) {
    // The card holds 50 and the bill below comes to 168, so the first attempt to settle has to run
    // into the shortfall question.
    addMember(s("M001"), s("储值卡"), 50);
    // With the ratio switched on at 1.2, money paid and money credited differ (100 against 120),
    // so a mix-up of the two shows in the checks at the end.
    exec(s("UPDATE [会员设置] SET [启用比例]=1, [折对比例]=1.2"));
    openBill(s("KD202612200001"), {s("101")});
    addItem(s("KD202612200001"), s("101"), s("足疗"), 168);
    TsyjzForm form(ctx());
    ThyczForm hycz(ctx(), nullptr, &form);
    // The cashier form gets the recharge window through this callback, which passes on the card
    // and its ratio and hands back the result. The lambda holds hycz by reference, so hycz must
    // still exist whenever the form is shown.
    form.setOpenRecharge([&](const RechargeRequest& r) {
        return hycz.RechargeFromCheckout(r.memberNumber, r.memberName, r.balance, r.ratio);
    });
    bool recharged = false;
    // The handler has to be in place before PrepareAndShow, because that call does not return
    // until the cashier window is done. The recharge handler inside is set up before the button is
    // pressed for the same reason.
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->Edit1->setText(s("M001"));
            f->Edit1Exit();
            // Setting the text does not move the focus, so Edit1Exit is called by hand to run the
            // lookup that fills in the balance.
            EXPECT_EQ(f->Label23->text(), s("50.00"));
            EXPECT_EQ(f->CurrencyEdit2->text(), s("168.00"));
            whenModal(
                [&](QWidget* d) {
                    EXPECT_EQ(d->windowTitle(), s("会员储值卡充值"));
                    EXPECT_EQ(d->findChild<QLabel*>("Label7")->text(), s("M001"));
                    EXPECT_EQ(d->findChild<QLabel*>("Label8")->text(), s("王五"));
                    EXPECT_EQ(d->findChild<QLabel*>("Label9")->text(), s("50.00"));
                    EXPECT_EQ(d->findChild<QLabel*>("Label10")->text(), s("1.2"));
                    auto* paid = d->findChild<CurrencyEdit*>("CurrencyEdit1");
                    auto* credited = d->findChild<CurrencyEdit*>("CurrencyEdit2");
                    EXPECT_TRUE(credited->isReadOnly());
                    paid->setFocus();
                    // The amount is typed key by key, as a cashier enters it, and the credited
                    // box, which is read-only, has to follow: 100 × 1.2 = 120.00.
                    pressKey(paid, Qt::Key_1, s("1"));
                    pressKey(paid, Qt::Key_0, s("0"));
                    pressKey(paid, Qt::Key_0, s("0"));
                    EXPECT_EQ(credited->text(), s("120.00"));
                    shot(d, "recharge");
                    auto* ok = d->findChild<QPushButton*>("BitBtn1");
                    click(ok);
                    recharged = true;
                },
                "lanxi::ThyczForm");
            click(f->BitBtn1);  // 确定要结帐吗？ OK, 要充值吗？ OK
            EXPECT_TRUE(recharged);
            // The recharge must not settle the bill by itself: the cashier window stays open and
            // waits for a second press.
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->Label23->text(), s("170.00"));
            // The label alone could be right while the checkout still reckoned with the old 50.
            // Both must hold 50 + 120 = 170, or the second press would find the card short again.
            EXPECT_EQ(f->checkout().cardBalance, 170);
            auto* preview = f->findChild<TVornPreview*>();
            EXPECT_NE(preview, nullptr);
            // EXPECT_NE lets the test run on after a failure, so the pointer is tested again
            // before it is used.
            if (preview) {
                EXPECT_TRUE(preview->report().toText().contains(s("卡内总金额： | 170.00")))
                    << preview->report().toText().toStdString();
                preview->close();
            }
            shot(f, "after-recharge");
            // 170 now covers 168, so this press asks for confirmation but raises no shortfall
            // question.
            click(f->BitBtn1);  // settles now
        },
        "lanxi::TsyjzForm");
    EXPECT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    // The whole conversation in order. The confirmation comes twice because the first press ended
    // in the recharge and the second one settled.
    EXPECT_EQ(prompter.texts(),
              QStringList({s("确定要结帐吗？"), s("储值卡余额不足，不能结帐，要充值吗？"),
                           s("充值成功！当前卡内总金额为：170.00"), s("确定要结帐吗？")}));
    // 50 + 120 credited − 168 spent = 2.
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息]")), 2);
    // The recharge and the checkout both leave a row in this table. The queries below tell them
    // apart by their state.
    EXPECT_EQ(count(s("结帐单")), 2);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡] FROM [结帐单] WHERE [结帐状态]='已结帐'")), 168);
    // The recharge's row holds the 100 that was taken in, while the credited 120 is in the
    // recharge table.
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [实收金额] FROM [结帐单] WHERE [结帐状态]='充值卡充值'")), 100);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [折兑后金额] FROM [会员充值]")), 120);
}

// A second click on "确定" while the first recharge is still showing its message credits
// nothing more.
TEST_F(RechargeWindow, ASecondClickWhileWritingDoesNothing) {
    addMember(s("M001"), s("储值卡"), 50);
    ThyczForm hycz(ctx(), nullptr);
    // A ratio of 1 credits what is paid, so one recharge makes 50 + 100 = 150 and a second would
    // show as 250.
    hycz.prepare(ThyczLogic::fromCheckout(s("M001"), s("王五"), 50, 1));
    // Shown with show() and not run as a modal window, so control comes back here and the test can
    // press twice.
    hycz.show();
    hycz.findChild<CurrencyEdit*>("CurrencyEdit1")->setText(s("100"));
    auto* ok = hycz.findChild<QPushButton*>("BitBtn1");
    click(ok);
    EXPECT_FALSE(ok->isEnabled());  // the window is closing; nothing more to press
    // A disabled button swallows mouse clicks, so the handler is called directly to prove that it
    // refuses on its own as well.
    hycz.BitBtn1Click();
    EXPECT_EQ(count(s("会员充值")), 1);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息]")), 150);
}

// The member window's buttons: transfer part of a balance, exchange points for a drink,
// add a level, and print and undo the exchange.
TEST_F(RechargeWindow, MemberWindowTransfersExchangesAndAddsALevel) {
    addMember(s("M001"), s("储值卡"), 300);
    addMember(s("M002"), s("储值卡"), 20);
    // A different name and 50 points set the second member apart: the name shows that the transfer
    // window looked up the right card, and the points are spent in the exchange below.
    exec(s("UPDATE [会员信息] SET [会员姓名]='李四', [当前积分]=50 WHERE [会员编号]='M002'"));
    ScriptedFilePicker picker;
    ThyglForm w(ctx(), picker);
    ASSERT_TRUE(w.prepare());
    w.show();
    // The window's buttons act on the current record of this shared dataset, so locate() is how
    // the test chooses a member.
    Dataset& members = dm().ADODS_hyxx;
    // the transfer page, shown once, is read again after the transfer
    w.pages()->setCurrentIndex(2);
    // Turning to the page loads the list, still empty. After the transfer the same dataset must
    // have rows although the page is not opened again, which proves that the transfer reloads it.
    EXPECT_EQ(dm().ADODS_hyzz.recordCount(), 0);
    w.pages()->setCurrentIndex(0);
    ASSERT_TRUE(members.locate(s("会员编号"), s("M001")));

    bool transferred = false;
    whenModal(
        [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), s("储值卡转帐"));
            EXPECT_EQ(d->findChild<QLabel*>("Label8")->text(), s("300"));
            // Entering the number is enough to bring up the holder's name, which is checked before
            // any money moves.
            d->findChild<QLineEdit*>("Edit2")->setText(s("M002"));
            EXPECT_EQ(d->findChild<QLineEdit*>("Edit3")->text(), s("李四"));
            d->findChild<CurrencyEdit*>("CurrencyEdit1")->setText(s("120.50"));
            shot(d, "transfer");
            click(d->findChild<QPushButton*>("BitBtn1"));
            transferred = true;
        },
        "lanxi::ThyzzForm");
    // Returns once the transfer window has closed, so the flag and the balances can be read
    // straight away.
    click(w.findChild<QToolButton*>("SpeedButton5"));
    ASSERT_TRUE(transferred);
    EXPECT_EQ(prompter.last(), s("会员转帐成功！"));
    // 300 − 120.50 = 179.50 on the giving card and 20 + 120.50 = 140.50 on the receiving one.
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='M001'")), 179.5);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='M002'")), 140.5);
    // One transfer leaves two rows in the list.
    EXPECT_EQ(dm().ADODS_hyzz.recordCount(), 2);

    // The exchange works on the current member, so the record has to move from M001 to M002, who
    // has the points.
    ASSERT_TRUE(members.locate(s("会员编号"), s("M002")));
    bool exchanged = false;
    whenModal(
        [&](QWidget* d) {
            EXPECT_TRUE(d->findChild<QLabel*>("Label1")->text().contains(s("当前积分：50")));
            EXPECT_TRUE(dm().ADODS_dhspqd.locate(s("项目编码"), s("102")));  // 可乐, 12 points
            // Two pieces at 12 points make the 24 selected points checked below. BitBtn1 puts them
            // in the selection and BitBtn3 carries out the exchange.
            d->findChild<QLineEdit*>("Edit1")->setText(s("2"));
            click(d->findChild<QPushButton*>("BitBtn1"));
            EXPECT_TRUE(d->findChild<QLabel*>("Label1")->text().contains(s("已选积分：24")));
            shot(d, "exchange");
            click(d->findChild<QPushButton*>("BitBtn3"));
            exchanged = true;
        },
        "lanxi::TxzdhspForm");
    click(w.findChild<QToolButton*>("SpeedButton6"));
    ASSERT_TRUE(exchanged);
    // 50 − 24 = 26 points are left, and the two pieces have also gone out of stock.
    EXPECT_EQ(dbl(s("SELECT [当前积分] FROM [会员信息] WHERE [会员编号]='M002'")), 26);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='102'")), 198);

    EXPECT_FALSE(dm().ADODS_dhspjl.isOpen());  // never shown: the exchange read nothing
    // Opening the page is what reads the exchange list for the first time, so it must already
    // contain the exchange just made.
    w.pages()->setCurrentIndex(4);
    ASSERT_EQ(dm().ADODS_dhspjl.recordCount(), 1);
    shot(&w, "page5-exchanged");
    click(w.findChild<QToolButton*>("SpeedButton21"));
    auto* preview = w.findChild<TVornPreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(
        preview->report().toText().contains(s("summary: 合计： | ---- | ---- | ---- | ---- | "
                                              "2 | 24 | ----")))
        << preview->report().toText().toStdString();
    preview->close();
    click(w.findChild<QToolButton*>("SpeedButton20"));  // 您确定删除本记录吗？ OK
    // Deleting the record gives the points back, 26 + 24 = 50, and takes the row off the list.
    EXPECT_EQ(dbl(s("SELECT [当前积分] FROM [会员信息] WHERE [会员编号]='M002'")), 50);
    EXPECT_EQ(dm().ADODS_dhspjl.recordCount(), 0);

    bool levelAdded = false;
    whenModal(
        [&](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), s("会员等级设置"));
            // A new level shows what empty boxes would store: no points, no discount.
            for (const auto& [box, shown] :
                 {std::pair{"Edit2", "0"}, {"Edit3", "1"}, {"Edit4", "1"}})
                EXPECT_EQ(d->findChild<QLineEdit*>(box)->text(), s(shown)) << box;
            d->findChild<QLineEdit*>("Edit1")->setText(s("银卡会员"));
            // 8 lies outside the allowed range (above 0, up to 1). The window must refuse it and
            // stay open, so that the same visit can go on with 0.8.
            d->findChild<QLineEdit*>("Edit3")->setText(s("8"));
            click(d->findChild<QPushButton*>("BitBtn1"));
            EXPECT_EQ(prompter.last(),
                      s("打折比例必须大于0且不大于1（注：0.8即为八折，1为不打折）！"));
            d->findChild<QLineEdit*>("Edit3")->setText(s("0.8"));
            click(d->findChild<QCheckBox*>("CheckBox1"));
            shot(d, "level");
            click(d->findChild<QPushButton*>("BitBtn1"));
            levelAdded = true;
        },
        "lanxi::ThydjForm");
    w.pages()->setCurrentIndex(0);
    click(w.findChild<QToolButton*>("SpeedButton22"));
    ASSERT_TRUE(levelAdded);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [商品打折] FROM [会员等级] WHERE [会员等级]='银卡会员'")), 0.8);
    EXPECT_EQ(scalar(s("SELECT [限制使用] FROM [会员等级] WHERE [会员等级]='银卡会员'")).toInt(),
              0);
    // The level box on the member page offers the new level at once, without the window being
    // opened again.
    EXPECT_GE(w.pages()->findChild<QComboBox*>("ComboBox1")->findText(s("银卡会员")), 0);
    w.done(QDialog::Rejected);
}

// "修改等级" when the level cannot be read: the driver's text once, not also "no longer
// exists", and no level window.
TEST_F(RechargeWindow, ALevelThatCannotBeReadIsToldOnce) {
    ScriptedFilePicker picker;
    ThyglForm w(ctx(), picker);
    ASSERT_TRUE(w.prepare());
    w.show();
    auto* levels = w.pages()->findChild<QComboBox*>("ComboBox1");
    // Entry 1 is chosen next, so the box needs at least two entries.
    ASSERT_GT(levels->count(), 1);
    levels->setCurrentIndex(1);
    // Dropped after the box was filled and an entry chosen, so the read made by the button is the
    // one that fails.
    db().run(s("DROP TABLE [会员等级]"));
    prompter.clear();
    QStringList opened;
    // If a level window did open, its event loop would hold up the click below. This timer fires
    // inside that loop, notes the window's name and closes it, so the test fails with a name and
    // does not hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            opened << d->objectName();
            d->close();
        }
    });
    click(w.findChild<QToolButton*>("SpeedButton23"));
    // When no window opens, the timer is still pending here. It refers to the local list, so it is
    // run now, before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();
    // Fatal on purpose: the checks below read the last message and mean something just when there
    // is exactly one.
    ASSERT_EQ(prompter.messages().size(), 1) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(prompter.lastKind(), s("error"));
    EXPECT_NE(prompter.last(), hydjText::gone);
    w.done(QDialog::Rejected);
}

// A recharge's receipt prints on the counter's printer with the drawer; "重打小票" on the page
// "储值卡充值记录" prints it again as it was (the balance after that recharge, not the one now),
// marked, without the drawer, and logged.
TEST_F(RechargeWindow, RechargeReceiptIsReprintedFromTheRechargeHistory) {
    addMember(s("M001"), s("储值卡"), 50);
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(), prompter);
    // The session gets a pointer to this local desk, which therefore has to be set before the
    // recharge and to outlive the window that prints through it. The desk is declared first, so it
    // is destroyed after the window.
    session.receipts = &desk;
    ScriptedFilePicker picker;
    ThyglForm w(ctx(), picker);
    ASSERT_TRUE(w.prepare());
    w.show();
    ASSERT_TRUE(dm().ADODS_hyxx.locate(s("会员编号"), s("M001")));
    whenModal(
        [&](QWidget* d) {
            d->findChild<CurrencyEdit*>("CurrencyEdit1")->setText(s("100"));
            click(d->findChild<QPushButton*>("BitBtn1"));
        },
        "lanxi::ThyczForm");
    click(w.findChild<QToolButton*>("SpeedButton4"));
    // Waits for the job to arrive and stops the test if it does not, because the first job is read
    // on the next line.
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt printed = decodeEscPos(printer.jobs()[0]);
    EXPECT_EQ(printed.count(QStringLiteral("pulse")), 1);
    EXPECT_TRUE(printed.lines.contains(escpos::padRight(s("卡内总金额："), 26) + s("150.00")))
        << printed.lines.join('\n').toStdString();

    // A reprint that read the member's present balance would now show 20.00, where the receipt
    // said 150.00.
    exec(s("UPDATE [会员信息] SET [储值卡余额]=20 WHERE [会员编号]='M001'"));  // spent since
    w.pages()->setCurrentIndex(3);
    auto* reprint = w.findChild<QToolButton*>("reprintButton");
    // With the dataset closed no recharge is chosen, so the button must ask for one and print
    // nothing. The query button below opens it again.
    dm().ADODS_hycz.close();
    click(reprint);
    EXPECT_EQ(prompter.last(), hyczText::chooseRecharge);
    click(w.findChild<QToolButton*>("SpeedButton17"));  // 查询
    ASSERT_EQ(dm().ADODS_hycz.recordCount(), 1);
    w.resize(1024, 768);
    shot(&w, "recharge-history");
    // A new time makes the reprint mark predictable and sets it apart from the time of the first
    // printing.
    clock.set(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 0)));
    click(reprint);
    ASSERT_TRUE(printer.waitForJobs(2));
    const DecodedReceipt again = decodeEscPos(printer.jobs()[1]);
    EXPECT_EQ(again.lines.first(), s("重打 26-12-21 09:30:00"));
    // Below the mark, the reprint must equal the first receipt line for line, including the
    // balance of that day.
    EXPECT_EQ(again.lines.mid(1), printed.lines);
    EXPECT_EQ(again.count(QStringLiteral("pulse")), 0);
    // The log entry must carry the bill number of the recharge. The inner query can stand as a
    // single value because this test makes one recharge.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='重打小票' AND [帐单号]="
                       "(SELECT [帐单号] FROM [结帐单] WHERE [结帐状态]='充值卡充值')"))
                  .toInt(),
              1);
}

}  // namespace
