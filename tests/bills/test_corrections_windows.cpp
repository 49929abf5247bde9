/*
 * Works the correction windows the way a cashier does, through their buttons and fields, and
 * checks both what they show and what reaches the database. A modal window holds up the click that
 * opens it, so its steps are handed to whenModal beforehand and run while it is open. Each test is
 * one chain in which later windows find what earlier ones wrote, so the order of the steps
 * matters.
 */
#include "BillsTest.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "bills/BillItems.h"
#include "bills/btjs.h"
#include "bills/gktc.h"
#include "bills/gktcLogic.h"
#include "bills/lbdjLogic.h"
#include "bills/xfmx.h"
#include "bills/xfzd.h"
#include "bills/xgdj.h"
#include "bills/zjxf.h"
#include "checkout/syjz.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

// Tags 101 and 102 each get a bill of their own, so a transfer crosses bills and a merge has
// something to join.
class CorrectionWindows : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        for (const char* tag : {"101", "102"}) {
            CheckIn in{{{u("普通手牌"), u(tag)}}, u(tag), 0, QString()};
            ASSERT_TRUE(OpenTagBills(*ctx, in));
        }
    }
    void shot(QWidget* w, const char* name) {
        // Pictures are taken only when a folder is set; otherwise this does nothing. The window
        // may grow to its size hint but is never made smaller.
        if (!shotsFolder().isEmpty()) {
            w->resize(w->sizeHint().expandedTo(w->size()));
            EXPECT_TRUE(grabToPng(w, shotsFolder() + u("/corrections-") + u(name) + u(".png")));
        }
    }
    double total(const char* tag) {
        return money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]=:t AND [结帐标志]=0"),
                     {{"t", u(tag)}});
    }
    // Books in the consumption window as the cashier does: the list row, a quantity, 加单.
    static void book(TzjxfForm* f, const char* code, const char* quantity) {
        // Locating moves the dataset's current row, and selectListRow then takes that row into the
        // form. Both must come before the click, which books the selected item.
        Dataset& items = *f->DBGrid1->dataset();
        ASSERT_TRUE(items.locate(u("项目编码"), u(code)));
        f->selectListRow();
        f->Edit2->setText(u(quantity));
        click(f->BitBtn7);
    }
    static void selectBillRow(TzjxfForm* f, const char* name) {
        Dataset& bill = *f->DBGrid2->dataset();
        ASSERT_TRUE(bill.locate(u("消费项目"), u(name)));
    }
};

TEST_F(CorrectionWindows, ReturnThenTransferThenCheckOutBothTags) {
    TzjxfForm zjxf(*ctx);
    zjxf.fill({u("101"), openBillOf(db(), u("101"))});
    book(&zjxf, "201", "2");  // 果盘 at 38
    book(&zjxf, "102", "3");  // 可乐 at 6
    ASSERT_EQ(zjxf.DBGrid2->model()->rowCount(), 2);

    // Return one 果盘.
    selectBillRow(&zjxf, "果盘");
    ASSERT_GT(zjxf.DBGrid2->dataset()->integer(u("编号")), 0);
    // Checks that the row can be returned before the window is involved, so that a refusal shows
    // up here and not as a window that never opened.
    ASSERT_TRUE(prepareReturn(*ctx, zjxf.DBGrid2->dataset()->integer(u("编号"))))
        << zjxf.DBGrid2->dataset()->integer(u("编号"));
    // The returned flag tells afterwards whether the steps ran. Without it, the checks inside
    // would be skipped unnoticed if no window opened.
    auto ran = whenModal(
        [&](QWidget* w) {
            auto* f = qobject_cast<TgktcForm*>(w);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->Label3->text(), u("可退数量：2.00"));
            EXPECT_EQ(f->Edit1->text(), u("1"));
            shot(f, "gktc");
            click(f->BitBtn1);
        },
        "lanxi::bills::TgktcForm");
    EXPECT_TRUE(zjxf.BitBtn2->isEnabled());
    click(zjxf.BitBtn2);
    EXPECT_TRUE(*ran);
    // The two booked rows stay and the return adds a third.
    ASSERT_EQ(zjxf.DBGrid2->model()->rowCount(), 3)
        << prompter.texts().join(u(" | ")).toStdString();
    EXPECT_EQ(zjxf.DBGrid2->cellText(2, u("消费项目")), u("果盘(退)"));
    EXPECT_EQ(zjxf.DBGrid2->cellText(2, u("金额")), u("-38.00"));
    // 2 times 38 plus 3 times 6 is 94, less the returned 38.
    EXPECT_DOUBLE_EQ(total("101"), 56);

    // The returned row stays; the cola moves to 102.
    selectBillRow(&zjxf, "果盘");
    // No window steps are set up for this click, because the refusal comes before the transfer
    // window opens.
    click(zjxf.BitBtn5);
    EXPECT_EQ(prompter.last(), u("执行过退单操作的项目不能转单！"));
    selectBillRow(&zjxf, "可乐");
    // Set in advance, because the question about printing is asked within the click below.
    prompter.answer(false);  // no ticket
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TxfzdForm*>(w);
            EXPECT_EQ(f->Label4->text(), u("101"));
            EXPECT_EQ(f->Label5->text(), u("可乐"));
            EXPECT_EQ(f->Label6->text(), u("18.00"));
            EXPECT_EQ(f->ComboBox1->currentIndex(), -1);
            // The first press has no target and leaves the window open with a message. The second,
            // with 102 chosen, goes through.
            click(f->BitBtn1);
            EXPECT_EQ(prompter.last(), u("目标手牌不能为空！"));
            f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(u("102")));
            shot(f, "xfzd");
            click(f->BitBtn1);
        },
        "lanxi::bills::TxfzdForm");
    click(zjxf.BitBtn5);
    EXPECT_EQ(prompter.last(), u("您需要打印转单项目清单吗？"));
    EXPECT_EQ(zjxf.DBGrid2->model()->rowCount(), 2);
    // The cola's 18 leaves 101, so 56 becomes 38, and the same 18 appears on 102.
    EXPECT_DOUBLE_EQ(total("101"), 38);
    EXPECT_DOUBLE_EQ(total("102"), 18);
    zjxf.reject();

    // Both tags settle to the cent.
    TsyjzForm syjz(*ctx);
    for (const auto& [tag, due] : {std::pair{"101", "38.00"}, std::pair{"102", "18.00"}}) {
        whenModal(
            [&, due](QWidget* w) {
                auto* f = static_cast<TsyjzForm*>(w);
                EXPECT_EQ(f->Label25->text(), u(due));
                // 100 is more than either tag owes, so the sums below also show that the amount
                // due is booked and not the cash handed over: 38 plus 18 is 56.
                f->CurrencyEdit2->setValue(100);
                click(f->BitBtn1);
            },
            "lanxi::TsyjzForm");
        EXPECT_TRUE(syjz.PrepareAndShow({u("普通手牌 ") + u(tag), false, false}))
            << prompter.last().toStdString();
    }
    EXPECT_DOUBLE_EQ(money(u("SELECT sum([实收金额]) FROM [结帐单]")), 56);
    EXPECT_DOUBLE_EQ(money(u("SELECT sum([应收金额]) FROM [结帐清单]")), 56);
    // Settling also gives both tags back for new guests.
    EXPECT_EQ(tagState(u("101")), u("可供"));
    EXPECT_EQ(tagState(u("102")), u("可供"));
}

TEST_F(CorrectionWindows, RegistrationMergeAndDetailWindows) {
    TxgdjForm xgdj(*ctx);
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TxgdjForm*>(w);
            EXPECT_EQ(f->Label1->text(), u("普通手牌 101"));
            EXPECT_EQ(f->CurrencyEdit1->text(), u("0.00"));
            f->CurrencyEdit2->setText(u("100"));
            shot(f, "xgdj");
            click(f->BitBtn1);
        },
        "lanxi::bills::TxgdjForm");
    EXPECT_TRUE(xgdj.N18Click(false, u("普通手牌 101")));
    EXPECT_EQ(prompter.last(), u("修改信息成功！"));
    EXPECT_DOUBLE_EQ(money(u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='101'")), 100);

    TbtjsForm btjs(*ctx);
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TbtjsForm*>(w);
            EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
            for (const char* tag : {"101", "102"}) {
                // The button moves the current row of the upper list, so the tag is located first.
                // 101 goes first and so becomes the main tag.
                ASSERT_TRUE(f->DBGrid1->dataset()->locate(u("手牌号"), u(tag)));
                click(f->SpeedButton1);
            }
            EXPECT_EQ(f->Edit2->text(), u("101"));
            EXPECT_EQ(f->DBGrid2->model()->rowCount(), 2);
            shot(f, "btjs");
            click(f->BitBtn1);
        },
        "lanxi::bills::TbtjsForm");
    EXPECT_TRUE(btjs.N22Click());
    EXPECT_EQ(openBillOf(db(), u("102")), openBillOf(db(), u("101")));

    // The line is written straight to the table after the merge, with no call to compute the tag's
    // total again.
    exec(u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],[消费数量],"
           "[消费金额],[服务生],[记帐人]) VALUES (:z,'102','果盘',38,1,1,38,'*','超级用户')"),
         {{"z", openBillOf(db(), u("102"))}});
    TxfmxForm xfmx(*ctx);
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TxfmxForm*>(w);
            EXPECT_EQ(f->Label1->text(), u("在店宾客人数：2个"));
            // The window opens on 101, which has no lines. The 38 of 102 does not show here
            // although both tags are now on one bill.
            EXPECT_EQ(f->Label2->text(), u("消费合计：￥0.00"));
            EXPECT_EQ(f->Label3->text(), u("所在包间：无"));
            f->Edit1->setText(u("102"));
            // Return in the search field selects the tag in the tree, and the total and the list
            // follow to 102.
            pressKey(f->Edit1, Qt::Key_Return);
            EXPECT_EQ(f->TreeView1->currentItem()->text(0), u("102"));
            EXPECT_EQ(f->Label2->text(), u("消费合计：￥38.00"));
            EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
            shot(f, "xfmx");
            f->reject();
        },
        "lanxi::bills::TxfmxForm");
    // Closing the window by reject() still counts as success: the result tells that the detail
    // could be shown.
    EXPECT_TRUE(xfmx.N29Click(u("普通手牌 101")));
}

}  // namespace
