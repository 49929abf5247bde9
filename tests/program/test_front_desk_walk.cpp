/*
 * Runs the real program through whole shifts: each test hands runShift a lambda that receives the
 * main window, works its boards, buttons and actions, and compares what is on screen with the rows
 * in the database. The windows opened on the way are modal, so a handler is registered with
 * whenModal before the step that opens one, and its flag tells afterwards whether it ran. Rows
 * that a test needs in advance, and tables it takes away, go through the separate connection
 * `side`. What the program says collects in `said`, and the tests compare it with the full list of
 * expected messages, so an unexpected question or error fails them too.
 */
#include "ProgramWalk.h"
#include "Text.h"
#include "app/kit/Edits.h"
#include "bills/kfj.h"
#include "bills/zjxf.h"
#include "board/BoardWidget.h"
#include "checkout/syjz.h"
#include "db/Connection.h"
#include "db/Password.h"
#include "db/Query.h"
#include "frame/main.h"
#include "members/hygl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lanxi;
using namespace lanxi::test;

// A cashier's first shift through the real program: log in, open two tags as one bill, give
// them a room, book a massage with its technician and drinks, print the ticket, take cash with
// change, then settle a second guest from a stored-value card.
namespace {

// One continuous story in which later steps live off the rows of earlier ones: the bill opened in
// step 2 is charged, then paid, and its tags must be free again before the card payment is
// counted. The steps cannot be reordered or dropped one by one.
TEST_F(FrontDeskWalk, OneShiftFromLoginToTwoCheckouts) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        // A label that is not found gives a text such as "<no Label22>", so the comparison fails
        // with the name in it and the test does not crash on a null pointer.
        auto label = [main](const char* name) {
            auto* l = main->findChild<QLabel*>(name);
            return l ? l->text() : u("<no ") + u(name) + u(">");
        };
        auto* tags = main->findChild<QListView*>("ListView1");
        auto* rooms = main->findChild<QListView*>("ListView2");
        auto* tagTab = main->findChild<QAbstractButton*>("Panel5");
        auto* roomTab = main->findChild<QAbstractButton*>("Panel6");
        auto* items = main->findChild<DbGrid*>("DBGrid1");
        // A failed ASSERT leaves just this lambda, which is enough to keep the null pointers from
        // being used below.
        ASSERT_TRUE(tags && rooms && tagTab && roomTab && items);

        // 1. The starter board.
        EXPECT_EQ(label("Label22"), "30");
        // The three counters must add up: 30 tags in all, 30 free, 0 occupied. The later checks of
        // Label23 and Label24 follow the same sum.
        EXPECT_EQ(label("Label24"), "30");
        EXPECT_EQ(label("Label23"), "0");
        shot(main, "1-board");
        roomTab->click();
        // The same labels serve both boards, so what a counter means depends on the tab chosen
        // last. Here they count the 6 rooms.
        EXPECT_EQ(label("Label30"), "房间总数：");
        EXPECT_EQ(label("Label22"), "6");
        EXPECT_EQ(label("Label24"), "6");
        tagTab->click();

        // 2. Two tags as one bill.
        auto checkedIn = whenModal(
            [&](QWidget* w) {
                auto* search = w->findChild<QLineEdit*>("Edit1");
                // Return after each number adds that tag to the list. Both have to be in it before
                // the confirming button, or they would not share a bill.
                for (const char* tag : {"101", "102"}) {
                    search->setText(u(tag));
                    QTest::keyClick(search, Qt::Key_Return);
                }
                // The deposit of 50 is taken off again at the cash desk, where 50 and not 100 is
                // left to collect.
                w->findChild<CurrencyEdit*>("CurrencyEdit1")->setValue(50);
                shot(w, "2-checkin");
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TlbdjForm");
        // Comes back after the check-in window has closed, so the flag and the new rows can be
        // read at once.
        main->trigger("ToolButton1");
        EXPECT_TRUE(*checkedIn);
        const QString bill =
            value(u("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='101'")).toString();
        EXPECT_FALSE(bill.isEmpty());
        // Both tags must lead to the same bill number. The cash payment below relies on it, since
        // it settles 101 and 102 together.
        EXPECT_EQ(value(u("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='102'")).toString(),
                  bill);
        // 2 occupied + 28 free = 30.
        EXPECT_EQ(label("Label23"), "2");
        EXPECT_EQ(label("Label24"), "28");

        // A room for both.
        roomTab->click();
        EXPECT_TRUE(selectOnBoard(rooms, u("T001")));
        auto roomed = whenModal(
            [&](QWidget* w) {
                // The cast relies on the class name given to whenModal below. Change one and the
                // other has to follow.
                auto* f = static_cast<bills::TkfjForm*>(w);
                // A tag is first picked in the tree and then moved over by the button's handler,
                // one tag at a time.
                pickLeaf(f->TreeView1, "101");
                f->SpeedButton1Click();
                pickLeaf(f->TreeView1, "102");
                f->SpeedButton1Click();
                shot(w, "3-room");
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TkfjForm");
        main->trigger("roomKfj");
        EXPECT_TRUE(*roomed);
        // The guests' tags are stored as one text with a semicolon after every number, the last
        // one included.
        EXPECT_EQ(value(u("SELECT [来宾手牌] FROM [手牌房间] WHERE [编号]='T001'")).toString(),
                  "101;102;");
        // The room board is in front now, so this is 1 occupied room and not the 2 occupied tags.
        EXPECT_EQ(label("Label23"), "1");
        shot(main, "4-rooms");

        // A massage with its technician and two colas on 101; the ticket.
        tagTab->click();
        EXPECT_TRUE(selectOnBoard(tags, u("101")));
        auto booked = whenModal(
            [&](QWidget* w) {
                DbGrid* list = static_cast<bills::TzjxfForm*>(w)->DBGrid1;
                auto* quantity = w->findChild<QLineEdit*>("Edit2");
                auto* add = w->findChild<QPushButton*>("BitBtn7");
                clickRow(list, gridRow(list, u("项目名称"), u("可乐")), u("项目名称"));
                // The quantity has to be entered before the add button is pressed, because that
                // press books the row. Two colas come to 12 in the check below.
                quantity->setText("2");
                add->click();
                clickRow(list, gridRow(list, u("项目名称"), u("足疗")), u("项目名称"));
                quantity->setText("1");
                // Adding the massage opens the technician window while the consumption window is
                // still open, so its handler must be ready before the second add->click(). The
                // colas went through without one.
                auto chosen = whenModal(
                    [&](QWidget* m) {
                        auto* grid = m->findChild<DbGrid*>("DBGrid1");
                        clickRow(grid, gridRow(grid, u("姓名"), u("王丽")), u("姓名"));
                        shot(m, "5-technician");
                        m->findChild<QPushButton*>("BitBtn1")->click();
                    },
                    "lanxi::bills::TxzjsForm");
                add->click();
                EXPECT_TRUE(*chosen);
                shot(w, "6-consumption");
                w->findChild<QPushButton*>("BitBtn4")->click();
                EXPECT_TRUE(grabPreview("7-ticket"));
                // Closing by reject() loses nothing: the items were booked when they were added,
                // as the queries that follow show.
                static_cast<QDialog*>(w)->reject();
            },
            "lanxi::bills::TzjxfForm");
        main->trigger("ToolButton4");
        EXPECT_TRUE(*booked);
        EXPECT_EQ(value(u("SELECT [服务生] FROM [顾客消费] WHERE [消费项目]='足疗'")).toString(),
                  "王丽");
        // The chosen technician, number 02, turns busy with the booking. Paying the bill has to
        // free her again, which is checked after the checkout.
        EXPECT_EQ(value(u("SELECT [当前状态] FROM [技师] WHERE [编号]='02'")).toString(), "忙");
        EXPECT_DOUBLE_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费项目]='可乐'")), 12);

        // The board's items of 101, still selected, as they now are.
        EXPECT_EQ(label("Label1"), "101手牌 信息");
        // Taken from the database, so that the grid is compared with the rows and not with a
        // figure worked out here.
        const double owed101 =
            money(u("SELECT sum([消费金额]) FROM [顾客消费] WHERE [手牌号]='101'"));
        EXPECT_GE(gridRow(items, u("消费项目"), u("足疗")), 0);
        EXPECT_GE(gridRow(items, u("消费项目"), u("可乐")), 0);
        double onGrid = 0;
        // Adding up the displayed amounts also catches a row shown twice or left out, which
        // looking up two names would miss.
        for (int r = 0; r < items->model()->rowCount(); ++r)
            onGrid += items->cellText(r, u("消费金额")).toDouble();
        EXPECT_DOUBLE_EQ(onGrid, owed101);
        shot(main, "8-items");

        // 3. Cash with change: 68 + 12, made up to the two tags' minimum of 100; 50 deposit.
        double collected = -1, change = -1;
        // The figures are copied out while the cashier window is open and checked after it has
        // closed.
        auto paid = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<TsyjzForm*>(w);
                // 68 + 12 = 80 is raised to the minimum of 100, less the deposit of 50, so 50 is
                // left to collect. The 100 handed over below then gives 50 change.
                collected = f->CurrencyEdit1->text().toDouble();
                f->CurrencyEdit2->setText("100");
                change = f->Label28->text().toDouble();
                shot(f, "9-cashier");
                // The receipt is looked at before the bill is settled. Taking the preview must
                // leave the cashier window usable for the final press.
                f->BitBtn3Click();
                EXPECT_TRUE(grabPreview("10-receipt"));
                f->BitBtn1->click();
            },
            "lanxi::TsyjzForm");
        main->trigger("ToolButton3");
        EXPECT_TRUE(*paid);
        EXPECT_DOUBLE_EQ(collected, 50);
        EXPECT_DOUBLE_EQ(change, 50);
        EXPECT_EQ(label("Label24"), "30");
        EXPECT_EQ(label("Label23"), "0");
        // 101 stays selected: its settled bill leaves the details and the items grid.
        EXPECT_TRUE(waitFor([&] { return items->model()->rowCount() == 0; }));
        EXPECT_EQ(label("Label15"), "");
        EXPECT_EQ(value(u("SELECT count(*) FROM [结帐单]")).toInt(), 1);
        const QString number = value(u("SELECT [帐单号] FROM [结帐单]")).toString();
        const QVariantMap b{{"b", number}};
        // The settled bill shows the minimum of 100, not the 80 the items came to.
        EXPECT_DOUBLE_EQ(money(u("SELECT [消费金额] FROM [结帐单] WHERE [帐单号]=:b"), b), 100);
        EXPECT_DOUBLE_EQ(money(u("SELECT [现金] FROM [结帐单] WHERE [帐单号]=:b"), b), 100);
        EXPECT_EQ(value(u("SELECT [收款方式] FROM [结帐单] WHERE [帐单号]=:b"), b).toString(),
                  "现金");
        // The detail rows have to add up to the bill's 100, so the 20 added to reach the minimum
        // must be in them as well.
        EXPECT_DOUBLE_EQ(money(u("SELECT sum([应收金额]) FROM [结帐清单] WHERE [帐单号]=:b"), b),
                         100);
        EXPECT_EQ(value(u("SELECT [服务生] FROM [结帐清单] WHERE [帐单号]=:b AND "
                          "[消费项目]='足疗'"),
                        b)
                      .toString(),
                  "王丽");
        // Here the 100 received and the 50 deposit stand side by side: the deposit counts as part
        // of the 100 and does not come on top of it.
        EXPECT_DOUBLE_EQ(money(u("SELECT [实收金额] FROM [结帐状态] WHERE [帐单号]=:b"), b), 100);
        EXPECT_DOUBLE_EQ(money(u("SELECT [已收押金] FROM [结帐状态] WHERE [帐单号]=:b"), b), 50);
        // Settling empties the table of open consumption. The lasting record is the settled list
        // queried above.
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客消费]")).toInt(), 0);
        EXPECT_EQ(value(u("SELECT [当前状态] FROM [技师] WHERE [编号]='02'")).toString(), "闲");
        shot(main, "11-after-cash");

        // A stored-value member pays from the card.
        Query add(*side,
                  u("INSERT INTO [会员信息] ([会员编号],[会员姓名],[会员卡类型],[储值卡余额],"
                    "[储值卡打折],[会员等级],[当前积分],[消费积分],[累计消费金额],[密码],"
                    "[当前状态],[永久会员]) VALUES ('M001','王五','储值卡',500,0,'普通会员',0,1,"
                    "0,:mm,'可用',1)"));
        // The password goes in through StorePassword, in the form the program stores, so that the
        // plain 1234 typed at the cash desk can match it.
        add.bind("mm", StorePassword("1234"));
        add.exec();
        auto second = whenModal(
            [&](QWidget* w) {
                auto* search = w->findChild<QLineEdit*>("Edit1");
                search->setText("V01");
                QTest::keyClick(search, Qt::Key_Return);
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TlbdjForm");
        main->trigger("ToolButton1");
        EXPECT_TRUE(*second);
        EXPECT_TRUE(selectOnBoard(tags, u("V01")));
        auto drinks = whenModal(
            [&](QWidget* w) {
                DbGrid* list = static_cast<bills::TzjxfForm*>(w)->DBGrid1;
                clickRow(list, gridRow(list, u("项目名称"), u("可乐")), u("项目名称"));
                // Three colas cost 18, at the 6 apiece seen earlier, and so stay below the tag's
                // minimum of 50.
                w->findChild<QLineEdit*>("Edit2")->setText("3");
                w->findChild<QPushButton*>("BitBtn7")->click();
                static_cast<QDialog*>(w)->reject();
            },
            "lanxi::bills::TzjxfForm");
        main->trigger("ToolButton4");
        EXPECT_TRUE(*drinks);
        // Three colas, made up to the VIP tag's minimum of 50.
        const double owedV01 = 50;
        EXPECT_TRUE(selectOnBoard(tags, u("V01")));
        QString member;
        // Null until the cashier handler below has set up the nested one, which is why the later
        // check tests the pointer before the flag. It is kept out here because it is read after
        // the cashier window has closed.
        std::shared_ptr<bool> asked;
        auto card = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<TsyjzForm*>(w);
                // Registered before the card number is entered, so it catches the password window
                // whether the lookup or the final press opens it.
                asked = whenModal(
                    [&](QWidget* m) {
                        shot(m, "13-card-password");
                        m->findChild<QLineEdit*>("Edit1")->setText("1234");
                        m->findChild<QPushButton*>("BitBtn1")->click();
                    },
                    "lanxi::ThymmForm");
                f->Edit1->setText("M001");
                f->Edit1Exit();
                // Read before the final press, while the cashier window is sure to show the
                // member.
                member = f->Label21->text();
                shot(f, "12-member");
                f->BitBtn1->click();
            },
            "lanxi::TsyjzForm");
        main->trigger("ToolButton3");
        EXPECT_TRUE(*card);
        EXPECT_EQ(member, "王五(储值卡)");
        EXPECT_TRUE(asked && *asked);  // the card's password
        // 500 − 50 = 450: the card pays the minimum and not the price of the colas. The member's
        // total, the bill and its state row must all carry the same 50.
        EXPECT_DOUBLE_EQ(money(u("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='M001'")),
                         500 - owedV01);
        EXPECT_DOUBLE_EQ(money(u("SELECT [累计消费金额] FROM [会员信息] WHERE [会员编号]='M001'")),
                         owedV01);
        EXPECT_DOUBLE_EQ(money(u("SELECT [储值卡] FROM [结帐单] WHERE [会员编号]='M001'")),
                         owedV01);
        EXPECT_DOUBLE_EQ(money(u("SELECT [储值卡消费] FROM [结帐状态] WHERE [会员编号]='M001'")),
                         owedV01);
        EXPECT_EQ(label("Label24"), "30");
    }));
    // Nothing was refused or went wrong on the way.
    EXPECT_EQ(said, QStringList({"确定要结帐吗？", "结帐成功，请找零：50.00元", "确定要结帐吗？",
                                 "您确定退出本系统吗？"}));
}

// Covers the mouse route that the shift above leaves out: a double click on a free tag opens
// check-in, on an occupied tag the consumption window, and on a room the room window.
TEST_F(FrontDeskWalk, TheBoardsDoubleClickOpensCheckInConsumptionAndRooms) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        auto* tags = main->findChild<QListView*>("ListView1");
        auto* rooms = main->findChild<QListView*>("ListView2");
        auto* roomTab = main->findChild<QAbstractButton*>("Panel6");
        auto* items = main->findChild<DbGrid*>("DBGrid1");

        // Filled by the handler to show that the window opened with the double-clicked tag already
        // entered. The handler itself types no number.
        QString pendingMain;
        auto checkIn = whenModal(
            [&](QWidget* w) {
                pendingMain = w->findChild<QLineEdit*>("Edit2")->text();
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TlbdjForm");
        // Unlike the actions triggered elsewhere, the flag is waited for here, so the test does
        // not depend on the double click returning after the window has closed.
        EXPECT_TRUE(doubleClickOnBoard(tags, u("103")));
        EXPECT_TRUE(waitFor([&] { return *checkIn; }));
        EXPECT_EQ(pendingMain, "103");
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客开单] WHERE [手牌号]='103'")).toInt(), 1);
        // The tag's details follow its check-in.
        EXPECT_TRUE(waitFor([main] {
            return main->findChild<QLabel*>("Label1")->text() == u("103手牌 信息") &&
                   !main->findChild<QLabel*>("Label12")->text().isEmpty();
        }));

        QString consumptionTag;
        auto consumption = whenModal(
            [&](QWidget* w) {
                consumptionTag =
                    static_cast<bills::TzjxfForm*>(w)->findChild<QLabel*>("Label3")->text();
                static_cast<QDialog*>(w)->reject();
            },
            "lanxi::bills::TzjxfForm");
        // The same gesture on the same tag now leads to another window, because 103 has become
        // occupied. The window is left without booking anything.
        EXPECT_TRUE(doubleClickOnBoard(tags, u("103")));
        EXPECT_TRUE(waitFor([&] { return *consumption; }));
        EXPECT_EQ(consumptionTag, "103");

        roomTab->click();
        QString roomNumber;
        auto room = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<bills::TkfjForm*>(w);
                // Setting the text alone adds nobody to the room. The key handler, called
                // directly, takes the number over.
                f->Edit2->setText("103");
                f->Edit2KeyPress();
                shot(w, "14-room-from-board");
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TkfjForm");
        EXPECT_TRUE(doubleClickOnBoard(rooms, u("T002")));
        EXPECT_TRUE(waitFor([&] { return *room; }));
        EXPECT_EQ(value(u("SELECT [来宾手牌] FROM [手牌房间] WHERE [编号]='T002'")).toString(),
                  "103;");
        // The room, still selected, shows its bill.
        EXPECT_TRUE(waitFor([&] { return items->model()->rowCount() > 0; }));
        shot(main, "15-room-board");

        // The guest of 103 takes tag 110 instead; the bill and its items go with it.
        main->findChild<QAbstractButton*>("Panel5")->click();
        EXPECT_TRUE(selectOnBoard(tags, u("103")));
        auto swapped = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<bills::TthspForm*>(w);
                // The entry is chosen by its full text, kind and number together, so it must match
                // the way the box lists free tags.
                f->ComboBox1->setCurrentText(u("普通手牌 110"));
                shot(w, "17-swap");
                f->BitBtn1->click();
            },
            "lanxi::bills::TthspForm");
        main->trigger("tagGhsp");
        EXPECT_TRUE(*swapped);
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='103'")).toString(), "可供");
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='110'")).toString(), "占用");
        // The condition on the settled flag makes sure that the bill moved to 110 is still open.
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客开单] WHERE [手牌号]='110' AND [结帐标志]=0"))
                      .toInt(),
                  1);
        // No item was booked by hand in this test, so the two rows come from checking in and from
        // opening the room. Both have to move to the new tag.
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客消费] WHERE [手牌号]='110'")).toInt(), 2);
        // One tag became free and another occupied, so the count stays at 1.
        EXPECT_EQ(main->findChild<QLabel*>("Label23")->text(), "1");
    }));
    // None of these steps may ask or refuse anything. The question on leaving the program is the
    // single message.
    EXPECT_EQ(said, QStringList({"您确定退出本系统吗？"}));
}

// Follows one bill through two payments. The room is closed first, so that its charge is final
// before the money is split, and 102 pays before 101 because the last payer takes whatever is
// left.
TEST_F(FrontDeskWalk, ARoomIsClosedAndTwoTagsOfOneBillAreSettledApart) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        auto* tags = main->findChild<QListView*>("ListView1");
        auto* rooms = main->findChild<QListView*>("ListView2");
        auto* tagTab = main->findChild<QAbstractButton*>("Panel5");
        auto* roomTab = main->findChild<QAbstractButton*>("Panel6");
        auto label = [main](const char* name) { return main->findChild<QLabel*>(name)->text(); };

        auto checkedIn = checkInTags(main, {"101", "102"});
        EXPECT_TRUE(*checkedIn);
        roomTab->click();
        EXPECT_TRUE(selectOnBoard(rooms, u("T001")));
        auto roomed = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<bills::TkfjForm*>(w);
                f->Edit2->setText("101");
                f->Edit2KeyPress();
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TkfjForm");
        main->trigger("roomKfj");
        EXPECT_TRUE(*roomed);
        // Counts the room, since the room board is in front.
        EXPECT_EQ(label("Label23"), "1");

        // An hour later the board's timer has priced the room.
        clock.advanceMinutes(60);
        // The repricing is written on the board's own thread: wait for it.
        main->findChild<BoardWidget*>("BoardWidget")->TimerTick();
        // Queries the database anew on every call, so that the wait below can see the value
        // change.
        const auto roomCharge = [&] {
            return money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费项目]='T001包间'"));
        };
        // One hour in the room costs 30. The check after it repeats the comparison so that a wait
        // that ran out also reports the amount actually found.
        EXPECT_TRUE(waitFor([&] { return roomCharge() == 30; }));
        EXPECT_DOUBLE_EQ(roomCharge(), 30);

        // The guest leaves the room before paying.
        EXPECT_TRUE(selectOnBoard(rooms, u("T001")));
        // Asks whether the charge should really stop, which is the first message in the list at
        // the end. The room has to be selected before this.
        main->trigger("roomTfj");
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='T001'")).toString(), "可供");
        EXPECT_EQ(label("Label23"), "0");

        // 102 pays alone, then 101 pays the rest of the bill.
        tagTab->click();
        // Settles one tag through the given menu action with 500 in cash and returns the tag
        // number the cashier window showed. It uses EXPECT throughout, because a fatal ASSERT
        // cannot stand in a lambda that returns a value.
        const auto settle = [&](const char* tag, const char* entry) {
            EXPECT_TRUE(selectOnBoard(tags, u(tag)));
            QString shownTag;
            auto paid = whenModal(
                [&](QWidget* w) {
                    auto* f = static_cast<TsyjzForm*>(w);
                    shownTag = f->findChild<QLabel*>("Label18")->text();
                    f->CurrencyEdit2->setText("500");
                    f->BitBtn1->click();
                },
                "lanxi::TsyjzForm");
            main->trigger(u(entry));
            // Names the tag on failure, since both payments pass through this line.
            EXPECT_TRUE(*paid) << tag;
            return shownTag;
        };
        // 102 gets its whole 500 back, as the second checkout's message shows less change: nothing
        // is charged to it, and the bill stays open for 101.
        EXPECT_EQ(settle("102", "tagFcjz"), "102");
        EXPECT_EQ(label("Label23"), "1");
        // Paying apart frees 102 alone. Its rows leave the open consumption while those of 101
        // remain.
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='101'")).toString(), "占用");
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客消费] WHERE [手牌号]='102'")).toInt(), 0);
        EXPECT_GT(value(u("SELECT count(*) FROM [顾客消费] WHERE [手牌号]='101'")).toInt(), 0);
        // The rest of the bill comes to 100, hence the 400.00 change from 500 in the messages.
        settle("101", "tagBkjz");
        EXPECT_EQ(label("Label23"), "0");
        EXPECT_EQ(label("Label24"), "30");
        // One check-in, but two settled bills, one for each payment. No open bill and no open
        // consumption may be left behind.
        EXPECT_EQ(value(u("SELECT count(*) FROM [结帐单]")).toInt(), 2);
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客开单] WHERE [结帐标志]=0")).toInt(), 0);
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客消费]")).toInt(), 0);
        // The room's charge must reach the settled list at the 30 it stood at when the room was
        // closed, although the room was free again before anyone paid.
        EXPECT_DOUBLE_EQ(money(u("SELECT [应收金额] FROM [结帐清单] WHERE [消费项目]='T001包间'")),
                         30);
        shot(main, "16-split");
    }));
    EXPECT_EQ(said, QStringList({"真的要停止此项目的消费吗？", "确定要结帐吗？",
                                 "结帐成功，请找零：500.00元", "确定要结帐吗？",
                                 "结帐成功，请找零：400.00元", "您确定退出本系统吗？"}));
}

// A card short at the cash desk is recharged from the cashier's question, the guest pays from
// it, and part of the balance goes to a second card from the member window.
TEST_F(FrontDeskWalk, ACardRechargedAtTheDeskPaysAndPartOfItIsTransferred) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        for (const char* no : {"S001", "S002"})
            Query(*side,
                  u("INSERT INTO [会员信息] ([会员编号],[会员姓名],[会员卡类型],[储值卡余额],"
                    "[会员等级],[当前积分],[消费积分],[累计消费金额],[密码],[当前状态],"
                    "[永久会员]) VALUES (:n,'李大海','储值卡',50,'普通会员',0,1,0,'','可用',"
                    "1)"))
                .bind("n", u(no))
                .exec();
        // Turns on the recharge ratio: 100 paid is credited as 120.
        side->run(u("UPDATE [会员设置] SET [启用比例]=1, [折对比例]=1.2"));
        auto checkedIn = whenModal(
            [&](QWidget* w) {
                auto* search = w->findChild<QLineEdit*>("Edit1");
                search->setText("101");
                QTest::keyClick(search, Qt::Key_Return);
                w->findChild<QPushButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TlbdjForm");
        main->trigger("ToolButton1");
        ASSERT_TRUE(*checkedIn);
        // No tag is needed in the condition, as this shift has one open bill.
        const QString bill =
            value(u("SELECT [帐单号] FROM [顾客开单] WHERE [结帐标志]=0")).toString();
        // The massage is written straight into the table, which fixes the price at 98 without the
        // technician window. It must be there before the cashier window opens and reads the bill.
        Query(*side, u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
                       "[消费数量],[消费金额],[消费时间],[服务生],[记帐人],[计费方式]) VALUES "
                       "(:zdh,'101','泰式足疗',98,1,1,98,'2026-12-20 14:00:00','*','超级用户','')"))
            .bind("zdh", bill)
            .exec();

        auto* tags = main->findChild<QListView*>("ListView1");
        ASSERT_TRUE(selectOnBoard(tags, u("101")));
        QString afterRecharge;
        auto paid = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<TsyjzForm*>(w);
                // The card has 50 against 98 due, so the first press below runs into the shortfall
                // question.
                f->Edit1->setText("S001");
                f->Edit1Exit();
                // The recharge window opens from inside the button press, so its handler has to be
                // registered first.
                auto recharged = whenModal(
                    [&](QWidget* d) {
                        d->findChild<CurrencyEdit*>("CurrencyEdit1")->setText("100");
                        shot(d, "20-recharge");
                        d->findChild<QPushButton*>("BitBtn1")->click();
                    },
                    "lanxi::ThyczForm");
                f->BitBtn1->click();  // short: recharge it
                // Can be checked right away, because the press returns after the question, the
                // recharge and its message are over.
                EXPECT_TRUE(*recharged);
                EXPECT_TRUE(grabPreview("21-recharge-receipt"));
                // 50 + 120 = 170. It has to be read between the two presses, before the second one
                // settles the bill and spends the money.
                afterRecharge = f->Label23->text();
                f->BitBtn1->click();  // settles now
            },
            "lanxi::TsyjzForm");
        main->trigger("ToolButton3");
        ASSERT_TRUE(*paid);
        EXPECT_EQ(afterRecharge, "170.00");
        // 170 − 98 = 72, which is also the amount transferred next.
        EXPECT_DOUBLE_EQ(money(u("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='S001'")),
                         72);

        auto transferred = whenModal(
            [&](QWidget* w) {
                auto* grid = w->findChild<DbGrid*>("DBGrid1");
                // The transfer starts from the member selected in the grid, so S001 must be the
                // current row before the button is pressed.
                clickRow(grid, gridRow(grid, u("会员编号"), u("S001")), u("会员编号"));
                auto done = whenModal(
                    [&](QWidget* d) {
                        // 72 is the entire balance: a transfer may empty the card down to exactly
                        // 0.
                        d->findChild<CurrencyEdit*>("CurrencyEdit1")->setText("72");
                        d->findChild<QLineEdit*>("Edit2")->setText("S002");
                        d->findChild<QPushButton*>("BitBtn1")->click();
                    },
                    "lanxi::ThyzzForm");
                // The click returns after the transfer window has closed, so the member window can
                // be left right after the check.
                w->findChild<QAbstractButton*>("SpeedButton5")->click();
                EXPECT_TRUE(*done);
                static_cast<QDialog*>(w)->reject();
            },
            "lanxi::ThyglForm");
        main->trigger("ToolButton5");
        ASSERT_TRUE(*transferred);
        EXPECT_DOUBLE_EQ(money(u("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='S001'")),
                         0);
        // 50 + 72 = 122. No ratio applies to a transfer, so the sum over both cards does not
        // change by it.
        EXPECT_DOUBLE_EQ(money(u("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='S002'")),
                         122);
        // The balances are the recharges less the spending, give or take the transfers.
        EXPECT_DOUBLE_EQ(money(u("SELECT sum([储值卡余额]) FROM [会员信息]")), 50 + 50 + 120 - 98);
        // The transfer must not look like takings: just the recharge at the desk leaves a row of
        // this kind.
        EXPECT_EQ(value(u("SELECT count(*) FROM [结帐单] WHERE [结帐状态]='充值卡充值'")).toInt(),
                  1);
    }));
    // The shortfall question sits between two confirmations, as the first press ended in the
    // recharge. The transfer brings its own question and its own message.
    EXPECT_EQ(said, QStringList({"确定要结帐吗？", "储值卡余额不足，不能结帐，要充值吗？",
                                 "充值成功！当前卡内总金额为：170.00", "确定要结帐吗？",
                                 "确定转帐吗？", "会员转帐成功！", "您确定退出本系统吗？"}));
}

// "宾客结帐" when the payment ways cannot be read: the driver's text once, no checkout window
// on a way list it could not read, and the bill stays open for the next try.
TEST_F(FrontDeskWalk, ACheckoutWhoseWaysCannotBeReadIsToldOnceAndTheBillStaysOpen) {
    // Both lists live outside the lambda, since they are checked after the shift has ended.
    QStringList told, opened;
    ASSERT_TRUE(runShift([&](TmainForm* main) {
        auto checkedIn = checkInTags(main, {"101"});
        ASSERT_TRUE(*checkedIn);
        auto* tags = main->findChild<QListView*>("ListView1");
        ASSERT_TRUE(selectOnBoard(tags, u("101")));
        // Dropped after the check-in, so that opening the checkout is the step that fails.
        side->run(u("DROP TABLE [支付方式]"));
        // Leaves in the list just what the checkout attempt says.
        said.clear();
        // Looks every 10 ms for a checkout window and closes it. If one did open, it would
        // otherwise block the trigger below and the test would hang where it should fail.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* w = visibleWindow(u("syjzForm"))) {
                opened << w->objectName();
                w->close();
            }
        });
        watch.start();
        main->trigger("ToolButton3");
        // The condition is never true, so this simply lets events run for 20 ms, long enough for
        // the timer to notice a window that opens late.
        waitFor([] { return false; }, 20);
        // Copied now, because leaving the program at the end of the shift adds its own question to
        // the list.
        told = said;
        // The failed attempt must not have marked the bill as settled.
        EXPECT_EQ(value(u("SELECT count(*) FROM [顾客开单] WHERE [结帐标志]=0")).toInt(), 1);
    }));
    EXPECT_TRUE(opened.isEmpty());
    // The text has to be the database driver's own and must come once. A second message, such as a
    // general failure notice, would make the list longer and fail here.
    EXPECT_EQ(told, QStringList{u("no such table: 支付方式")});
}

}  // namespace
