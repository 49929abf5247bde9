/*
 * Drives the check-in, consumption, room, swap and technician windows, mostly by finding widgets
 * under their object names and sending them clicks and keys. Results are read back from three
 * places: the widgets' texts, the prompter's messages and the database rows. A window that opens
 * modally is handled by a callback handed to whenModal before the action that opens it, because
 * that action does not return until the window closes; the flag it gives back tells whether the
 * callback ran. Tests that check the application's focus wait for the window to become active
 * first.
 */
#include "BillsTest.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "bills/kfj.h"
#include "bills/lbdj.h"
#include "bills/lbdjLogic.h"
#include "bills/xzjs.h"
#include "bills/zjxf.h"
#include "report/vornPreview.h"
#include "technicians/jsgl.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

class BillsWindows : public BillsTest {
protected:
    // Pictures are taken only when a shots folder is set, so a plain run writes none; with a
    // folder, a picture that cannot be saved fails the test.
    void shot(QWidget* w, const char* name) {
        if (!shotsFolder().isEmpty()) {
            EXPECT_TRUE(grabToPng(w, shotsFolder() + u("/bills-") + u(name) + u(".png")));
        }
    }
    // The tags are children of group nodes, so the search has to go down the tree. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    static void pickLeaf(QTreeWidget* tree, const char* tag) {
        const auto found = tree->findItems(u(tag), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        tree->setCurrentItem(found.first());
    }
    // Compares the text as the grid shows it and gives the row's place in the list as currently
    // filtered, or -1 when no row matches. A row number found before a search is typed does not
    // hold after it.
    static int gridRow(DbGrid* grid, const char* field, const char* value) {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->cellText(r, u(field)) == u(value)) return r;
        return -1;
    }
    // Clicks the row's cell of a visible column.
    static void clickRow(DbGrid* grid, int row, const char* field = "姓名") {
        QCoreApplication::processEvents();  // let the window lay its rows out first
        const QModelIndex cell =
            grid->model()->index(row, grid->datasetModel()->columnOf(u(field)));
        // The click goes to the centre of the cell's rectangle within the viewport. A row scrolled
        // out of sight would have that point outside the visible part, and the click would miss
        // it.
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
};

TEST_F(BillsWindows, CheckInOpensTwoTagsAsOneBill) {
    TlbdjForm w(*ctx);
    w.fill();
    w.resize(620, 560);
    w.show();
    auto* free = w.findChild<QTreeWidget*>("TreeView1");
    auto* pending = w.findChild<QTreeWidget*>("TreeView2");
    auto* add = w.findChild<QToolButton*>("SpeedButton1");
    auto* heading = w.findChild<QLabel*>("Panel4");
    auto* search = w.findChild<QLineEdit*>("Edit1");
    ASSERT_TRUE(free && pending && add && heading && search);
    EXPECT_EQ(free->topLevelItem(0)->text(0), u("普通手牌(手牌)"));
    EXPECT_EQ(heading->text(), u("预备开单手牌"));

    pickLeaf(free, "103");
    add->click();
    // The second tag comes in through the search and Enter, the first through the tree and the
    // button. Both ways must feed the same list and the same count.
    search->setText(u("V01"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(heading->text(), u("预备开单手牌：共（2）个"));
    // Edit2 still shows 103, the first tag picked, after V01 has joined it.
    EXPECT_EQ(w.findChild<QLineEdit*>("Edit2")->text(), u("103"));
    EXPECT_EQ(pending->topLevelItem(0)->text(0), u("开单手牌"));
    // V01 is of another kind than 103, so it gets a second group node under the common root.
    EXPECT_EQ(pending->topLevelItem(0)->child(1)->text(0), u("VIP手牌(手牌)"));

    search->setText(u("103"));  // already picked
    QTest::keyClick(search, Qt::Key_Return);
    // A tag already picked is refused with the same message as one that does not exist.
    EXPECT_EQ(prompter.last(), u("手牌“103”不可供或无此手牌！"));

    w.findChild<CurrencyEdit*>("CurrencyEdit1")->setValue(100);
    w.findChild<QLineEdit*>("Edit3")->setText(u("两位客人"));
    shot(&w, "lbdj");
    w.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_FALSE(w.isVisible());
    // One bill number with two rows: each tag has its own row in 顾客开单, and the shared 帐单号 is what
    // makes them one bill.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单] WHERE [帐单号]='KD202612200001'")), 2);
    EXPECT_EQ(money(u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='103'")), 100);
    EXPECT_EQ(tagState(u("V01")), u("占用"));
}

TEST_F(BillsWindows, CheckInTakesTagNumbersTypedOneAfterAnother) {
    TlbdjForm w(*ctx);
    w.fill();
    w.show();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* search = w.findChild<QLineEdit*>("Edit1");
    EXPECT_EQ(QApplication::focusWidget(), search);
    QTest::keyClicks(search, u("101"));
    QTest::keyClick(search, Qt::Key_Return);
    // An accepted number empties the field, so the next one can be typed straight away.
    EXPECT_EQ(search->text(), u(""));
    QTest::keyClicks(search, u("102"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
    EXPECT_EQ(w.findChild<QLabel*>("Panel4")->text(), u("预备开单手牌：共（2）个"));
    QTest::keyClicks(search, u("999"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(prompter.last(), u("手牌“999”不可供或无此手牌！"));
    // If the refused 999 were not selected, these keys would make 999103 and the count would stay
    // at two.
    QTest::keyClicks(search, u("103"));  // replaces the number not found
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(w.findChild<QLabel*>("Panel4")->text(), u("预备开单手牌：共（3）个"));

    auto* deposit = w.findChild<CurrencyEdit*>("CurrencyEdit1");
    deposit->setFocus();
    QTest::keyClick(deposit, Qt::Key_Return);  // Enter moves on from the deposit
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit*>("Edit3"));
}

TEST_F(BillsWindows, CheckInFromTheBoardCountsItsTagLikeAnyOther) {
    TlbdjForm w(*ctx);
    whenModal(
        [&](QWidget* m) {
            // The tag came from the caption given to N25Click, not from the search or the tree,
            // and still has to be counted in the heading.
            EXPECT_EQ(m->findChild<QLabel*>("Panel4")->text(), u("预备开单手牌：共（1）个"));
            m->findChild<QPushButton*>("BitBtn2")->click();
        },
        "lanxi::bills::TlbdjForm");
    // The callback leaves by BitBtn2 without checking in, which is why the call returns false.
    EXPECT_FALSE(w.N25Click(u("普通手牌 105")));
}

TEST_F(BillsWindows, ConsumptionBooksDrinksAndAServiceWithItsTechnician) {
    // Consumption is booked on an open bill, so tag 101 is checked in first, as its own main tag.
    ASSERT_TRUE(OpenTagBills(*ctx, {{{u("普通手牌"), u("101")}}, u("101"), 0, u("")}));
    TzjxfForm w(*ctx);
    const auto target = prepareConsumption(*ctx, false, u("普通手牌 101"));
    ASSERT_TRUE(target.has_value());
    w.fill(*target);
    w.resize(1000, 520);
    w.show();
    auto* list = w.DBGrid1;  // the technician window inside has a DBGrid1 of its own
    auto* quantity = w.findChild<QLineEdit*>("Edit2");
    auto* add = w.findChild<QPushButton*>("BitBtn7");
    ASSERT_TRUE(list && quantity && add);
    EXPECT_EQ(quantity->text(), u("1"));

    // gridRow gives -1 for an item that is not listed; this stops the test before such a row is
    // clicked.
    ASSERT_GE(gridRow(list, "项目名称", "可乐"), 0);
    clickRow(list, gridRow(list, "项目名称", "可乐"), "项目名称");
    quantity->setText(u("2"));
    add->click();

    // Two at 6 each make 12, so the quantity typed reached the amount.
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费项目]='可乐'")), 12);

    clickRow(list, gridRow(list, "项目名称", "足疗"), "项目名称");
    quantity->setText(u("1"));
    // Set up before the click on 加单: a service asks for its technician in a modal window, and the
    // click returns only once that window is closed.
    auto chosen = whenModal(
        [&](QWidget* m) {
            auto* grid = m->findChild<DbGrid*>("DBGrid1");
            EXPECT_EQ(m->findChild<QLabel*>("Label5")->text(), u("足疗"));
            EXPECT_TRUE(m->findChild<QRadioButton*>("RadioButton1")->isChecked());
            clickRow(grid, gridRow(grid, "姓名", "王丽"));
            // The picture has to be taken in the callback, while the window is still open.
            shot(m, "xzjs");
            m->findChild<QPushButton*>("BitBtn1")->click();
        },
        "lanxi::bills::TxzjsForm");
    add->click();
    EXPECT_TRUE(*chosen);
    EXPECT_EQ(text(u("SELECT [服务生] FROM [顾客消费] WHERE [消费项目]='足疗'")), u("王丽"));
    // 王丽 is technician 02. Booking the service marks her busy in the same action.
    EXPECT_EQ(text(u("SELECT [当前状态] FROM [技师] WHERE [编号]='02'")), u("忙"));
    // The tag's stored total takes in both rows: 12 for the drinks and 68 for the service make 80.
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]='101'")), 80);
    auto* bill = w.findChild<DbGrid*>("DBGrid2");
    EXPECT_EQ(bill->model()->rowCount(), 2);
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), u("101  消费清单"));
    shot(&w, "zjxf");

    w.findChild<QPushButton*>("BitBtn4")->click();  // the ticket of this visit
    TVornPreview* preview = nullptr;
    // The click hands back no pointer to the preview, so it is looked for among the application's
    // top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TVornPreview*>(top)) preview = p;
    ASSERT_NE(preview, nullptr);
    shot(preview, "ticket");
    preview->close();
}

TEST_F(BillsWindows, ConsumptionBooksTheItemDrawnSelectedInTheListAsItIsNow) {
    ASSERT_TRUE(OpenTagBills(*ctx, {{{u("普通手牌"), u("101")}}, u("101"), 0, u("")}));
    TzjxfForm w(*ctx);
    w.fill(*prepareConsumption(*ctx, false, u("普通手牌 101")));
    w.resize(1000, 520);
    w.show();
    auto* list = w.DBGrid1;
    auto* search = w.findChild<QLineEdit*>("Edit1");
    auto* add = w.findChild<QPushButton*>("BitBtn7");
    // The highest 编号 comes first, so the value read is the item of the row booked last.
    const auto booked = [&] {
        return text(u("SELECT [消费项目] FROM [顾客消费] ORDER BY [编号] DESC"));
    };

    // On opening the first row is drawn selected, and it is what 加单 books: its technician
    // is asked for.
    EXPECT_EQ(list->currentIndex().row(), 0);
    auto asked = whenModal(
        [&](QWidget* m) {
            EXPECT_EQ(m->findChild<QLabel*>("Label5")->text(), list->cellText(0, u("项目名称")));
            // Leaving the technician window by BitBtn2 books nothing and gives no message, so the
            // prompter is still empty afterwards.
            m->findChild<QPushButton*>("BitBtn2")->click();
        },
        "lanxi::bills::TxzjsForm");
    add->click();
    EXPECT_TRUE(*asked);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();

    // The row clicked is 红茶, and typing 20 then filters the list down to one headed by 果盘. The
    // current row has to follow the filter: if the window kept the item clicked earlier, it would
    // book 红茶 while 果盘 is drawn selected.
    clickRow(list, gridRow(list, "项目名称", "红茶"), "项目名称");
    QTest::keyClicks(search, u("20"));
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->cellText(0, u("项目名称")), u("果盘"));
    add->click();
    EXPECT_EQ(booked(), u("果盘"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='红茶'")), 0);

    QTest::keyClicks(search, u("9"));  // "209": nothing shown, nothing booked
    EXPECT_EQ(list->model()->rowCount(), 0);
    add->click();
    EXPECT_EQ(prompter.last(), u("请点击选择消费商品！"));
    // The one row is the 果盘 from before. Neither the service given up at the start nor the click
    // on an empty list has added another.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 1);
}

TEST_F(BillsWindows, AServiceWithNobodyOnShiftSaysSo) {
    ASSERT_TRUE(OpenTagBills(*ctx, {{{u("普通手牌"), u("101")}}, u("101"), 0, u("")}));
    // The clock is moved on only after the bill is opened, so that the bill itself is opened at
    // the usual time.
    clock.set(QDateTime(QDate(2026, 12, 21), QTime(3, 0)));  // after the late shift
    TzjxfForm w(*ctx);
    w.fill(*prepareConsumption(*ctx, false, u("普通手牌 101")));
    w.show();
    auto chosen = whenModal(
        [&](QWidget* m) {
            EXPECT_EQ(m->findChild<DbGrid*>("DBGrid1")->model()->rowCount(), 0);
            // Confirming with an empty list gives the message but leaves the window open, so the
            // callback still has to close it with BitBtn2.
            m->findChild<QPushButton*>("BitBtn1")->click();
            EXPECT_EQ(prompter.last(), u("当前没有在班技师！"));
            m->findChild<QPushButton*>("BitBtn2")->click();
        },
        "lanxi::bills::TxzjsForm");
    clickRow(w.DBGrid1, gridRow(w.DBGrid1, "项目名称", "足疗"), "项目名称");
    w.findChild<QPushButton*>("BitBtn7")->click();
    EXPECT_TRUE(*chosen);
    // Without a technician the service is not booked at all, not even as a row without one.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='足疗'")), 0);
}

// The room window takes typed tag numbers like the check-in window: Enter adds the tag
// (asking first about a tag without a bill), and a number not in the list is selected for
// the next one typed.
TEST_F(BillsWindows, RoomTakesTagNumbersTyped) {
    TkfjForm room(*ctx);
    const auto r = prepareRoomOpening(*ctx, u("小型包间 T001"));
    ASSERT_TRUE(r.has_value());
    room.fill(*r);
    room.show();
    auto* search = room.findChild<QLineEdit*>("Edit2");
    auto* guests = room.findChild<QLabel*>("Label13");
    // Only the first question is answered with no. Of the three Enters, the first leaves 101 out,
    // the second adds 101 and the third adds 102, hence three questions and two guests.
    prompter.answer(false);  // the first question: keep 101 where it is
    for (const char* tag : {"101", "101", "102"}) {
        search->setText(u(tag));
        QTest::keyClick(search, Qt::Key_Return);
    }
    EXPECT_EQ(prompter.texts(), QStringList(3, u("此手牌未开单，确定开房间时\n同时发手牌吗？")));
    EXPECT_EQ(guests->text(), u("2"));
    EXPECT_EQ(search->text(), u(""));
    // Edit3 holds the first tag added; 102 joining later does not change it.
    EXPECT_EQ(room.findChild<QLineEdit*>("Edit3")->text(), u("101"));

    search->setText(u("101"));  // already added
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(prompter.last(), u("手牌“101”已加入或无此手牌！"));
    // The refused number stays in the field, selected, so that typing replaces it.
    EXPECT_EQ(search->selectedText(), u("101"));
    EXPECT_EQ(guests->text(), u("2"));
}

TEST_F(BillsWindows, TheOtherWindowsShowTheirData) {
    // Both tags are put on one bill with 101 as its main tag, before either of them is taken into
    // a room.
    ASSERT_TRUE(OpenTagBills(
        *ctx, {{{u("普通手牌"), u("101")}, {u("普通手牌"), u("102")}}, u("101"), 0, u("")}));
    TkfjForm room(*ctx);
    const auto r = prepareRoomOpening(*ctx, u("小型包间 T001"));
    ASSERT_TRUE(r.has_value());
    room.fill(*r);
    pickLeaf(room.TreeView1, "101");
    room.SpeedButton1Click();
    pickLeaf(room.TreeView1, "102");
    room.SpeedButton1Click();
    EXPECT_EQ(room.Label13->text(), u("2"));
    EXPECT_EQ(room.ComboBox1->currentText(), u("按小时计费"));
    room.resize(640, 560);
    shot(&room, "kfj");
    EXPECT_TRUE(room.BitBtn1Click());
    // The room keeps its guests as one text in the order they were added, each number followed by
    // a semicolon, the last one included.
    EXPECT_EQ(text(u("SELECT [来宾手牌] FROM [手牌房间] WHERE [编号]='T001'")), u("101;102;"));

    TthspForm swap(*ctx);
    // The flag tells whether the caption is a tag's (false) or a room's (true). The same form is
    // filled once each way, and the label of its row has to change with it.
    const auto source = prepareSwap(*ctx, false, u("普通手牌 102"));
    ASSERT_TRUE(source.has_value());
    swap.fill(*source);
    EXPECT_EQ(swap.findChild<QFormLayout*>()->labelForField(swap.Label3)->property("text"),
              u("原手牌："));
    swap.ComboBox1->setCurrentText(u("普通手牌 110"));
    shot(&swap, "thsp");
    // T001 is the room opened above, so it has guests to move.
    swap.fill(*prepareSwap(*ctx, true, u("小型包间 T001")));
    EXPECT_EQ(swap.findChild<QFormLayout*>()->labelForField(swap.Label3)->property("text"),
              u("原房间："));

    TxzjsForm tech(*ctx);
    tech.prepare(*prepareChangeMode(*ctx, u("小型包间 T001")));
    EXPECT_EQ(tech.DBGrid1->model()->rowCount(), 3);

    // Written straight to the table, so that the board has a technician at work to show without a
    // service being booked.
    exec(
        u("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为101:做足疗服务' WHERE "
          "[编号]='02'"));
    technicians::TjsglForm board(*ctx);
    board.fill();
    board.resize(800, 480);
    // The board shows six technicians before a shift is chosen; with 早班 chosen and
    // SpeedButton4Click called, the grid below comes down to three rows.
    EXPECT_EQ(board.ListView1->count(), 6);
    shot(&board, "jsgl");
    board.PageControl1->setCurrentIndex(1);
    shot(&board, "jsgl-states");
    board.ComboBox1->setCurrentText(u("早班"));
    board.SpeedButton4Click();
    EXPECT_EQ(board.DBGrid1->model()->rowCount(), 3);
}

}  // namespace

namespace {

// The front desk by keyboard alone: check-in from the tag number to 确定, a drink and a
// service booked from the search (the technician taken by Enter in its search), and a room
// opened from its tag number and billing choice.
// Types text as a keyboard (or an input method) delivers it, one character at a time.
void type(QWidget* field, const QString& text) {
    // QTest::keyClicks turns characters into keys by their Latin-1 code, which Chinese text does
    // not have. Here the character travels as the text of the key event and the key itself stays
    // unknown.
    for (const QChar c : text) pressKey(field, Qt::Key_unknown, QString(c));
}

TEST_F(BillsWindows, CheckInByKeyboardAlone) {
    TlbdjForm w(*ctx);
    w.fill();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* search = w.findChild<QLineEdit*>("Edit1");
    EXPECT_EQ(QApplication::focusWidget(), search);
    QTest::keyClicks(search, u("101"));
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Tab);  // one Tab from the search to the deposit
    auto* deposit = w.findChild<CurrencyEdit*>("CurrencyEdit1");
    // An assertion rather than an expectation, because the amount typed next is meant for this
    // field only.
    ASSERT_EQ(QApplication::focusWidget(), deposit);
    QTest::keyClicks(deposit, u("50"));
    QTest::keyClick(deposit, Qt::Key_Return);
    // The key goes to whatever holds the focus instead of a named field, so the test follows the
    // path a person's Enter takes through the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // past the remark
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QPushButton*>("BitBtn1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // presses 确定
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(tagState(u("101")), u("占用"));
    EXPECT_EQ(money(u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='101'")), 50);
}

TEST_F(BillsWindows, ConsumptionBooksFromTheSearchByEnter) {
    ASSERT_TRUE(OpenTagBills(*ctx, {{{u("普通手牌"), u("101")}}, u("101"), 0, u("")}));
    TzjxfForm w(*ctx);
    w.fill(*prepareConsumption(*ctx, false, u("普通手牌 101")));
    w.resize(1000, 520);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* search = w.findChild<QLineEdit*>("Edit1");
    auto* quantity = w.findChild<QLineEdit*>("Edit2");
    EXPECT_EQ(QApplication::focusWidget(), search);
    type(search, u("可乐"));
    QTest::keyClick(search, Qt::Key_Return);  // the item found, on to the quantity
    EXPECT_EQ(QApplication::focusWidget(), quantity);
    QTest::keyClicks(quantity, u("2"));  // replaces the 1 shown
    QTest::keyClick(quantity, Qt::Key_Return);
    // The 2 has to replace the 1 that was shown. Added to it, the quantity would be 12 or 21, and
    // the amount 72 or 126 instead of 12.
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费项目]='可乐'")), 12);
    EXPECT_EQ(QApplication::focusWidget(), search);  // ready for the next item
    // The quantity goes back to 1 after each booking; the service further down relies on that,
    // since its quantity is never typed.
    EXPECT_EQ(quantity->text(), u("1"));

    QString focused;
    auto chosen = whenModal(
        [&](QWidget* m) {
            auto* name = m->findChild<QLineEdit*>("Edit1");
            // Noted before anything is typed, to show that the technician window opens with its
            // search ready. The name is compared after the window has closed.
            focused = m->focusWidget() ? m->focusWidget()->objectName() : u("");
            type(name, u("王丽"));
            // Enter on the name found both takes the technician and closes the window; no button
            // is pressed here.
            QTest::keyClick(name, Qt::Key_Return);
        },
        "lanxi::bills::TxzjsForm");
    type(search, u("足疗"));  // replaces the text selected
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(quantity, Qt::Key_Return);
    EXPECT_TRUE(*chosen);
    EXPECT_EQ(focused, u("Edit1"));
    EXPECT_EQ(text(u("SELECT [服务生] FROM [顾客消费] WHERE [消费项目]='足疗'")), u("王丽"));

    type(search, u("无此商品"));  // nothing found: Enter books nothing
    QTest::keyClick(search, Qt::Key_Return);
    // When nothing is found the focus stays in the search instead of moving on to the quantity, so
    // a further Enter could not book an item by accident.
    EXPECT_EQ(w.focusWidget(), search);
    // The two rows are the drink and the service.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 2);
}

TEST_F(BillsWindows, RoomOpensOnItsTagNumberAndEnterInTheBillingChoiceConfirms) {
    TkfjForm room(*ctx);
    room.fill(*prepareRoomOpening(*ctx, u("小型包间 T001")));
    room.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&room));
    auto* search = room.findChild<QLineEdit*>("Edit2");
    EXPECT_EQ(QApplication::focusWidget(), search);
    // The answer is laid ready first, because the question is asked while the Enter below is being
    // handled.
    prompter.answer(true);  // a tag without a bill is handed out with the room
    QTest::keyClicks(search, u("101"));
    QTest::keyClick(search, Qt::Key_Return);
    auto* billing = room.findChild<QComboBox*>("ComboBox1");
    billing->setFocus();
    QTest::keyClick(billing, Qt::Key_Return);
    EXPECT_EQ(room.result(), QDialog::Accepted);
    EXPECT_EQ(tagState(u("T001")), u("占用"));
    // Tag 101 had no bill when the room was opened. Confirming the room checks it in as well, in
    // the same step.
    EXPECT_EQ(tagState(u("101")), u("占用"));
}

}  // namespace
