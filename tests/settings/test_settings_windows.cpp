/*
 * Works the settings windows through their own widgets and checks the result in the database, on
 * the board and in the prompter's messages. The fixture gives the windows a context with a real
 * BoardModel, so a saved tag kind or series has to reach the board by itself. Editors opened from
 * the main window go through inEditor, which arms a handler, clicks the opener and lets the
 * handler fill and confirm the modal window. The test of number fields builds the editors directly
 * and calls their save handlers instead. Pictures are written when a folder for them is set.
 */
#include "../bills/BillsTest.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "bills/lbdjLogic.h"
#include "board/BoardModel.h"
#include "board/TimeCharge.h"
#include "settings/PaymentWaysPage.h"
#include "settings/fjlx.h"
#include "settings/jflx.h"
#include "settings/spfj.h"
#include "settings/spsz.h"
#include "settings/xtsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::settings;
using namespace lanxi::test;

namespace {

class SettingsWindows : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        // The model comes first because the context below is built on it; the tag page is loaded
        // so that later changes have a page to show on.
        live = std::make_unique<BoardModel>(db());
        live->refreshPage(BoardPageKind::Tags);
        liveCtx = std::make_unique<Context>(Context{dm(), prompter, clock, session, *live});
    }
    void TearDown() override {
        // Taken down in reverse, context before board, and both before the base class ends what
        // they were built on.
        liveCtx.reset();
        live.reset();
        BillsTest::TearDown();
    }
    void shot(QWidget* w, const char* name) {
        // Without a folder nothing happens, not even the resize, so a test must not rely on the
        // window having this size.
        if (!shotsFolder().isEmpty()) {
            w->resize(1024, 768);
            EXPECT_TRUE(grabToPng(w, shotsFolder() + u("/settings-") + u(name) + u(".png")));
        }
    }
    // Compares the text as the grid shows it, formatting included, and gives the first match or
    // -1.
    static int gridRow(DbGrid* grid, const char* field, const char* value) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->cellText(r, u(field)) == u(value)) return r;
        return -1;
    }
    // Clicks a button that opens a modal editor, and fills and confirms it there.
    template <typename W>
    void inEditor(QPushButton* opener, const std::function<void(W*)>& fillIn) {
        // Armed before the click, since the modal window is handled while it is open and the click
        // may not return until it closes.
        const auto done = whenModal(
            [fillIn](QWidget* w) {
                auto* editor = qobject_cast<W*>(w);
                // Leaves just this handler when the window is of another class; the failure is
                // still recorded.
                ASSERT_TRUE(editor);
                fillIn(editor);
                click(editor->BitBtn1);
                if (editor->isVisible()) {  // refused: close it so the test fails, not hangs
                    ADD_FAILURE() << "refused";
                    editor->reject();
                }
            },
            W::staticMetaObject.className());
        click(opener);
        // A failure here ends inEditor but not the test that called it, so the checks after the
        // call still run. The messages shown so far are printed to tell why.
        ASSERT_TRUE(waitFor([&] { return *done; })) << prompter.texts().join(u("/")).toStdString();
    }
    // Declared before liveCtx, so it is also destroyed after it.
    std::unique_ptr<BoardModel> live;
    std::unique_ptr<Context> liveCtx;
};

TEST_F(SettingsWindows, ATagKindWithItsTariffAndSeriesShowsOnTheBoardAndBills) {
    TxtszForm w(*liveCtx);
    w.fill();
    w.show();
    shot(&w, "basic");

    // A tariff: 10 yuan per started 10 minutes after a first half hour at 15.
    w.PageControl1->setCurrentIndex(4);
    inEditor<TjflxForm>(w.button(32), [](TjflxForm* f) {
        f->Edit1->setText(u("30"));
        f->CurrencyEdit1->setValue(15);
        f->Edit3->setText(u("十分钟计费"));
        f->Edit4->setText(u("10"));
        f->CurrencyEdit3->setValue(10);
        f->Edit5->setText(u("10"));
    });
    EXPECT_GE(gridRow(w.DBGrid10, "包厢计费类型", "十分钟计费"), 0);
    shot(&w, "billing");

    // A tag kind billed by it.
    w.PageControl1->setCurrentIndex(0);
    // The kind picks its tariff by name from the list, which is why the tariff is saved first.
    inEditor<TfjlxForm>(w.button(2), [](TfjlxForm* f) {
        f->Edit1->setText(u("沙发手牌"));
        f->ComboBox1->setCurrentText(u("手牌"));
        click(f->CheckBox1);
        f->ComboBox2->setCurrentText(u("十分钟计费"));
        f->CurrencyEdit1->setValue(0);
    });
    EXPECT_GE(gridRow(w.DBGrid1, "项目名称", "沙发手牌"), 0)
        << prompter.texts().join(u("/")).toStdString();
    // The new kind is offered in this box without the window being filled again.
    EXPECT_GE(w.ComboBox2->findText(u("沙发手牌")), 1);

    // Twenty tags S1 to S20.
    inEditor<TplspfjForm>(w.button(7), [](TplspfjForm* f) {
        f->Edit1->setText(u("1"));
        f->Edit2->setText(u("20"));
        f->Edit3->setText(u("S"));
        f->ComboBox1->setCurrentText(u("沙发手牌(手牌)"));
        f->Edit4->setText(u("大厅"));
    });
    // The count comes from both ends of the range: 1 to 20 makes 20 tags, and the marker S is put
    // before each number.
    EXPECT_EQ(prompter.last(), u("将增加20个沙发手牌（S1 至 S20），确定吗？"));
    EXPECT_GE(gridRow(w.DBGrid2, "编号", "S20"), 0);

    // The board shows them at once, free.
    const BoardPage& tags = live->page(BoardPageKind::Tags);
    const int s5 = tags.rowOfCaption(u("沙发手牌 S5"));
    ASSERT_GE(s5, 0);
    EXPECT_EQ(tags.at(s5).picture, 0);
    // The 20 new tags and the 30 that were there before.
    EXPECT_EQ(tags.size(), 50);

    // Opened, the tag bills by its tariff: 70 minutes = 15 + 4 started units of 10.
    ASSERT_TRUE(bills::OpenTagBills(*liveCtx, {{{u("沙发手牌"), u("S5")}}, u("S5"), 0, {}}));
    // 70 minutes lies right on a step: the 40 minutes after the first 30 are exactly four units.
    // Counting a fifth as started would give 65 instead of 55.
    clock.advanceMinutes(70);
    RefreshTimeCharges(db(), clock.now());
    EXPECT_EQ(
        money(u("SELECT [消费金额] FROM [顾客消费] WHERE [手牌号]='S5' AND [消费项目]='包间费'")),
        55);
    // The kind was saved with a price of 0, so the bill holds the time charge alone.
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]='S5'")), 55);
}

TEST_F(SettingsWindows, GoodsAndStockFromTheGoodsPage) {
    TxtszForm w(*liveCtx);
    w.fill();
    w.show();
    w.PageControl1->setCurrentIndex(1);
    inEditor<TspszForm>(w.button(13), [](TspszForm* f) {
        f->Edit1->setText(u("301"));
        f->Edit2->setText(u("苏打水"));
        f->ComboBox2->setCurrentText(u("酒水饮料"));
        f->CurrencyEdit2->setValue(8);
        f->Edit4->setText(u("20"));
        click(f->CheckBox1);
    });
    const int row = gridRow(w.DBGrid4, "项目编码", "301");
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.DBGrid4->cellText(row, u("预设单价")), u("8.00"));
    shot(&w, "goods");

    // Moves the dataset and not the grid. The stock of 20 expected in the editor shows that it
    // opened for this row.
    dm().ADODS_spxx.locate(u("项目编码"), u("301"));
    inEditor<TspjthForm>(w.button(37), [](TspjthForm* f) {
        EXPECT_EQ(f->stock->text(), u("20"));
        f->Edit1->setText(u("10"));
    });
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='301'")), 30);
    // Saving the new item with a stock of 20 already wrote one movement; the 10 added here is the
    // second.
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='301'")), 2);

    // The checkout page: rule 2 pressed after rule 1 leaves only rule 2.
    w.PageControl1->setCurrentIndex(4);
    click(w.CheckBox9);
    click(w.CheckBox10);
    EXPECT_FALSE(w.CheckBox9->isChecked());
    EXPECT_TRUE(w.Edit5->isEnabled());
    w.Edit5->setText(u("100"));
    w.Edit6->setText(u("0.9"));
    click(w.button(38));
    EXPECT_EQ(prompter.last(), u("设置保存成功！"));
    // Read from the table, to show that the rule switched off by the other one is also stored as
    // off.
    EXPECT_EQ(count(u("SELECT [启用消费打折] FROM [消费设置]")), 1);
    EXPECT_EQ(count(u("SELECT [启用全场打折] FROM [消费设置]")), 0);
    click(w.SpeedButton1);
    EXPECT_TRUE(w.Panel21->isVisible());
    // Asks for the minimum height and not the present one, which depends on whether pictures are
    // taken.
    EXPECT_LE(w.minimumSizeHint().height(), 768);  // with its scheme panel, on a small screen
    shot(&w, "checkout");
}

// A number typed with a second point is kept as typed and refused at the saving, in every
// number field, never read as another number (once "1.2.3" became a stock rise of 1.23).
TEST_F(SettingsWindows, NumberFieldsRefuseWhatIsNotANumber) {
    // The item is filled in completely, so a refusal can come from the field under test alone, and
    // the same editor can later save it for the stock case.
    TspszForm goods(*liveCtx);
    goods.prepareNew();
    goods.Edit1->setText(u("301"));
    goods.Edit2->setText(u("苏打水"));
    goods.ComboBox2->setCurrentText(u("酒水饮料"));
    goods.CurrencyEdit2->setValue(8);
    goods.Edit4->setText(u("20"));
    goods.CheckBox1->setChecked(true);
    goods.CheckBox2->setChecked(true);
    TspjthForm stock(*liveCtx);
    TfjlxForm room(*liveCtx);
    room.prepareNew();
    room.Edit1->setText(u("豪华"));
    TjflxForm tariff(*liveCtx);
    tariff.prepareNew();
    tariff.Edit3->setText(u("计费九"));
    struct Field {
        const char* name;
        QLineEdit* edit;
        std::function<bool()> save;
    };
    // The order counts: the goods fields stand before the stock field, which needs the item saved.
    const Field fields[] = {
        {"当前库存", goods.Edit4, [&] { return goods.BitBtn1Click(); }},
        {"兑换积分", goods.Edit5, [&] { return goods.BitBtn1Click(); }},
        {"单位成本", goods.CurrencyEdit1, [&] { return goods.BitBtn1Click(); }},
        {"预设单价", goods.CurrencyEdit2, [&] { return goods.BitBtn1Click(); }},
        {"进货数量", stock.Edit1, [&] { return stock.BitBtn1Click(); }},
        {"容纳人数", room.Edit2, [&] { return room.BitBtn1Click(); }},
        {"房间单价", room.CurrencyEdit1, [&] { return room.BitBtn1Click(); }},
        {"计费金额", tariff.CurrencyEdit1, [&] { return tariff.BitBtn1Click(); }},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        // By now the goods fields hold their valid values again, so the item is saved with a stock
        // of 20 and the stock editor can be prepared for it.
        if (f.edit == stock.Edit1) {
            ASSERT_TRUE(goods.BitBtn1Click()) << prompter.texts().join(u("/")).toStdString();
            ASSERT_TRUE(stock.prepare(u("301")));
        }
        const QString before = f.edit->text();
        // A disabled field takes no keys, so it is enabled whatever its tick box says.
        f.edit->setEnabled(true);
        f.edit->clear();
        // Typed key by key, because setText would pass by the checks made while typing.
        QTest::keyClicks(f.edit, u("1.2.3"));
        EXPECT_EQ(f.edit->text(), u("1.2.3"));
        EXPECT_FALSE(f.save());
        EXPECT_EQ(prompter.last(), u("“1.2.3”不是有效的数值！"));
        // Put back so that the next field is not refused for this one's value.
        f.edit->setText(before);
    }
    // The 20 and the one movement come from saving the item; the refused quantity added neither
    // stock nor a movement.
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='301'")), 20);
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='301'")), 1);
}

// The payment ways page reads the ways each time the settings window opens: a way another
// station added since shows the next time.
TEST_F(SettingsWindows, TheWaysPageShowsTheWaysAsTheWindowOpens) {
    TxtszForm w(*liveCtx);
    auto* ways = new TPaymentWaysPage(*liveCtx, &w);
    // The callback is what reads the ways again, and w.fill() runs it.
    w.addPage(ways, u("支付方式"), [ways] { ways->reload(); });
    const auto names = [&] {
        QStringList out;
        for (int r = 0; r < ways->WaysGrid->rowCount(); ++r)
            out << ways->WaysGrid->item(r, 0)->text();
        return out;
    };
    w.fill();
    EXPECT_EQ(names(), (QStringList{u("微信支付"), u("支付宝"), u("美团券")}));
    // Written straight to the table, as another station would do, without telling the window.
    exec(u("INSERT INTO [支付方式] ([名称],[类别],[费率],[启用],[排列]) "
           "VALUES ('云闪付','移动支付',0,:qy,9)"),
         {{u("qy"), true}});
    // Still three: an open page does not follow the table until the next fill.
    EXPECT_EQ(names().size(), 3);
    w.fill();
    EXPECT_EQ(names(), (QStringList{u("微信支付"), u("支付宝"), u("美团券"), u("云闪付")}));
}

}  // namespace
