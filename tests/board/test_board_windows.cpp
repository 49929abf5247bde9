/*
 * Drives the board and its pop-up windows with simulated clicks and keys, then compares labels,
 * lists and grids with figures worked out from the rows each test wrote. Rows reach the board when
 * it is created, on a timer tick, or when the change feed reports a commit. Widgets are looked up
 * by object name, so those names are part of what is tested. Windows that block until closed are
 * worked by callbacks queued before they open. Most tests share one frame and board, and seed
 * their rows before the board is created if it has to start with them.
 */
#include "BoardFixture.h"
#include "WidgetTest.h"
#include "app/kit/DbGrid.h"
#include "board/BoardPictures.h"
#include "board/BoardWidget.h"
#include "board/ChangeFeed.h"
#include "board/TimeChargeWorker.h"
#include "board/mrtx.h"
#include "board/spzt.h"
#include "board/txck.h"
#include "db/Formats.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "frame/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace lanxi;
using namespace lanxi::test;

namespace {

class BoardWindow : public BoardTest {
protected:
    // The base fixture comes first because the board is built on its ctx and model. create() is
    // left to the tests, so that they can write rows or resize the frame before the board fills.
    void SetUp() override {
        BoardTest::SetUp();
        frame = std::make_unique<QMainWindow>();
        frame->resize(1280, 800);
        // The frame owns the board through Qt parentage, so this plain pointer is valid only as
        // long as the frame lives.
        board = new BoardWidget(*ctx, *model, frame.get());
        frame->setCentralWidget(board);
    }
    void TearDown() override {
        // The board refers to the context and the model of the base fixture, so it has to go,
        // together with the frame, before the base is torn down.
        frame.reset();
        BoardTest::TearDown();
    }
    // Events are processed after show() so that the lists are laid out: item rectangles, scroll
    // positions and clicks depend on it.
    void createShown() {
        board->create();
        frame->show();
        QCoreApplication::processEvents();
    }
    // A missing widget is recorded as a failure but still returned as null, so the name has to
    // exist wherever the result is used at once, as text() does.
    template <class T>
    T* find(const char* name) {
        T* w = frame->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return find<QLabel>(label)->text(); }
    // Scrolling comes first because the rectangle of a row out of view lies outside the viewport,
    // where a click would miss it. The single click makes the row current before the double click
    // arrives, as with a real mouse.
    void doubleClickRow(QListView* v, int row) {
        const QModelIndex i = v->model()->index(row, 0);
        v->scrollTo(i);
        const QPoint at = v->visualRect(i).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    }
    // Pictures are saved only when a folder for them is set; otherwise the call does nothing, so
    // the tests run the same without one.
    void shot(QWidget* w, const QString& name) {
        if (!shotsFolder().isEmpty()) {
            EXPECT_TRUE(grabToPng(w, shotsFolder() + "/board-" + name + ".png"));
        }
    }
    // Five tags are taken (101, V01, 104, 112, 118), two reserved (107, V04) and one is out of
    // service (123), which leaves 30 - 5 - 2 - 1 = 22 free. Of the rooms, T002 is taken by V01,
    // T005 reserved and T006 out of service. The counters and sums expected below rest on these
    // rows, so a change here has to be carried into them.
    void busyVenue() {
        openTag("KD202612200001", "101", minutesAgo(60), 100);
        addItem("KD202612200001", "101", "足疗", 68, minutesAgo(50), "预设单价", 68, 1);
        openTag("KD202612200002", "V01", minutesAgo(60), 200);
        addItem("KD202612200002", "V01", "包间费", 0, minutesAgo(60), "半小时计费");
        addItem("KD202612200002", "V01", "可乐", 6, minutesAgo(40), "预设单价", 12, 2);
        addItem("KD202612200002", "V01", "T002包间", 30, minutesAgo(55), "按小时计费");
        exec("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]='V01', [人数]=2 WHERE [编号]='T002'");
        openTag("KD202612200003", "104", minutesAgo(20));
        openTag("KD202612200004", "112", minutesAgo(35));
        openTag("KD202612200005", "118", minutesAgo(80));
        exec("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号] IN ('107', 'V04', 'T005')");
        exec("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号] IN ('123', 'T006')");
    }

    std::unique_ptr<QMainWindow> frame;
    BoardWidget* board = nullptr;
};

TEST_F(BoardWindow, ShowsTheTagsWithTheirCountersAndAnHourOldTag) {
    busyVenue();
    createShown();
    auto* tags = find<QListView>("ListView1");
    EXPECT_EQ(tags->model()->rowCount(), 30);
    EXPECT_EQ(text("Label22"), "30");
    EXPECT_EQ(text("Label23"), "5");
    EXPECT_EQ(text("Label24"), "22");
    EXPECT_EQ(text("Label25"), "2");
    EXPECT_EQ(text("Label26"), "1");
    EXPECT_EQ(text("Label30"), "手牌总数：");
    EXPECT_EQ(find<QTimer>("Timer1")->interval(), 30000);
    EXPECT_TRUE(find<QTimer>("Timer1")->isActive());

    doubleClickRow(tags, 0);  // selects 普通手牌 101 and shows its details
    board->ShowTagDetails();
    EXPECT_EQ(text("Label1"), "101手牌 信息");
    EXPECT_EQ(text("Label13"), "1小时0分");
    // The deposit given to openTag for 101, not a sum of its items: the 足疗 at 68 does not enter
    // into it.
    EXPECT_EQ(text("Label14"), "￥100.00");
    EXPECT_EQ(text("Panel12"), "101手牌  消费清单");
    // Row 25 is V01, the first VIP tag after the 25 ordinary ones. Its 包间费 has run for 60 minutes,
    // two half-hours, which gives the 40 in the sum.
    tags->setCurrentIndex(tags->model()->index(25, 0));
    board->ShowTagDetails();
    EXPECT_EQ(text("Label15"), "￥82.00");  // 40 time charge + 12 drinks + 30 room
    shot(frame.get(), "tags");
}

// The tick reprices on a thread of its own; the details shown follow once it is written.
TEST_F(BoardWindow, DetailsFollowTheRepricingOfTheTick) {
    busyVenue();
    createShown();
    auto* tags = find<QListView>("ListView1");
    tags->setCurrentIndex(tags->model()->index(25, 0));
    board->ShowTagDetails();
    ASSERT_EQ(text("Label15"), "￥82.00");

    clock.advanceMinutes(30);
    // The spy has to exist before the tick starts the worker, or a quick repricing could be
    // missed. Half an hour more makes three half-hours of 包间费, so its 40 becomes 60.
    QSignalSpy repriced(board->timeCharges(), &TimeChargeWorker::repriced);
    board->TimerTick();
    ASSERT_TRUE(repriced.wait(5000));
    // 60 time charge + 12 drinks + 37.50 room (85 minutes by the hour)
    EXPECT_EQ(text("Label15"), "￥109.50");
}

TEST_F(BoardWindow, RoomPageShowsRoomsAndTheirBill) {
    busyVenue();
    createShown();
    // Panel6 turns to the room page and Panel5 back to the tag page. The same labels serve both
    // pages, so Label23 now counts one taken room, T002, instead of five tags.
    QTest::mouseClick(find<QWidget>("Panel6"), Qt::LeftButton);
    auto* rooms = find<QListView>("ListView2");
    EXPECT_EQ(rooms->model()->rowCount(), 6);
    EXPECT_EQ(text("Label30"), "房间总数：");
    EXPECT_EQ(text("Label23"), "1");
    EXPECT_EQ(text("Label25"), "1");
    rooms->setCurrentIndex(rooms->model()->index(1, 0));
    board->ShowRoomDetails();
    EXPECT_EQ(text("Label1"), "T002房间 信息");
    // On the room page this label holds the number of guests, the 2 stored with T002, where the
    // tag page shows the amount spent.
    EXPECT_EQ(text("Label15"), "2");
    EXPECT_EQ(text("Panel12"), "T002包间  消费清单    V01");
    // The legend shows the room pictures on the room page, the tag pictures on the tag page.
    auto legend = [this](int n) {
        return find<QLabel>(QString("Legend%1").arg(n).toLatin1().constData())->pixmap();
    };
    // Legend labels count from 1 and states from 0, hence i + 1. The pixmaps are compared as
    // images because QPixmap has no comparison of its own.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(legend(i + 1).toImage(), StatePicture(i, true, 24).pixmap(24, 24).toImage());
    shot(frame.get(), "rooms");
    QTest::mouseClick(find<QWidget>("Panel5"), Qt::LeftButton);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(legend(i + 1).toImage(), StatePicture(i, false, 24).pixmap(24, 24).toImage());
}

TEST_F(BoardWindow, DoubleClickOnAFreeTagOpensCheckInOrIsRefused) {
    createShown();
    QSignalSpy checkIn(board, &BoardWidget::checkInRequested);
    auto* tags = find<QListView>("ListView1");
    // Row 2 is tag 103, which is free as no rows were added. The signal carries the tag number as
    // its second argument.
    doubleClickRow(tags, 2);
    ASSERT_EQ(checkIn.count(), 1);
    EXPECT_EQ(checkIn.at(0).at(1).toString(), "103");

    // The operator is changed while the board is open, so the right has to be looked up at each
    // double click. The count staying at 1 shows that the refusal comes before the request is
    // sent.
    session.currentOperator = "张三";
    doubleClickRow(tags, 2);
    EXPECT_EQ(checkIn.count(), 1);
    EXPECT_EQ(prompter.last(), "对不起，您无权进行顾客开单操作！");
}

TEST_F(BoardWindow, QuickFindSelectsAndScrolls) {
    frame->resize(700, 420);  // the later tags lie below the fold
    createShown();
    auto* edit = find<QLineEdit>("Edit1");
    auto* tags = find<QListView>("ListView1");
    edit->setText("V05");
    pressKey(edit, Qt::Key_Return);
    // V05 is the last of the 30 tags, so in this small frame it can be seen only if the search
    // scrolls to it.
    EXPECT_EQ(tags->currentIndex().row(), 29);
    EXPECT_TRUE(tags->viewport()->rect().contains(tags->visualRect(tags->currentIndex()).center()));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(text("Label1"), "V05手牌 信息");

    // A failed search keeps the typed text so that it can be corrected, whereas a successful one
    // empties the field for the next number.
    edit->setText("X9");
    pressKey(edit, Qt::Key_Return);
    EXPECT_EQ(prompter.last(), "没有发现此手牌，请确认输入是否正确！");
    EXPECT_EQ(edit->text(), "X9");
}

TEST_F(BoardWindow, FiltersLeaveTheCountersAlone) {
    busyVenue();
    createShown();
    auto* tags = find<QListView>("ListView1");
    tags->setCurrentIndex(tags->model()->index(25, 0));
    board->ShowTagDetails();
    auto* items = find<DbGrid>("DBGrid1");
    const int columns = items->model()->columnCount();
    // Without rows here, the check for an emptied grid after filtering would pass without proving
    // anything.
    EXPECT_GT(items->model()->rowCount(), 0);
    find<QComboBox>("ComboBox2")->setCurrentText("显示占用");
    EXPECT_EQ(find<QListView>("ListView1")->model()->rowCount(), 5);
    EXPECT_EQ(items->model()->rowCount(), 0);  // emptied, its titles kept
    EXPECT_EQ(items->model()->columnCount(), columns);
    // The two filters work together: of the five taken tags only V01 is a VIP tag. The counters
    // still cover all 30 tags, with 22 free.
    find<QComboBox>("ComboBox1")->setCurrentText("VIP手牌");
    EXPECT_EQ(find<QListView>("ListView1")->model()->rowCount(), 1);
    EXPECT_EQ(text("Label22"), "30");
    EXPECT_EQ(text("Label24"), "22");
}

TEST_F(BoardWindow, AnotherStationsCommitKeepsSelectionScrollAndFindText) {
    frame->resize(700, 420);
    createShown();
    ChangeFeed feed(db());
    model->follow(feed);
    ASSERT_TRUE(feed.start());
    auto* edit = find<QLineEdit>("Edit1");
    auto* tags = find<QListView>("ListView1");
    edit->setText("V05");
    pressKey(edit, Qt::Key_Return);
    edit->setText("12");  // typed, not yet looked up
    const int scroll = tags->verticalScrollBar()->value();
    // The list must really be scrolled, or finding the same position after the reload would prove
    // nothing.
    ASSERT_GT(scroll, 0);

    // The other station adds a tag before all others and checks a guest in on V05.
    auto other = m_db->openAnother();
    {
        // All three statements become visible with one commit, so the board cannot load the new
        // tag without the check-in. The block ends the transaction before the wait begins.
        Transaction t(*other);
        Query(*other,
              "INSERT INTO [手牌房间] ([编号], [名称], [性质], [状态], [所在区域], [来宾手牌], "
              "[人数]) VALUES ('100', '普通手牌', '手牌', '可供', '一楼', '', 0)")
            .exec();
        Query(*other,
              "INSERT INTO [顾客开单] ([帐单号], [手牌号], [押金金额], [消费金额], [进店日期], "
              "[进店时间], [备注], [结帐标志]) VALUES ('KD202612200009', 'V05', 50, 0, :rq, :sj, "
              "'*', 0)")
            .bind("rq", minutesAgo(30).date())
            .bind("sj", minutesAgo(30))
            .exec();
        Query(*other, "UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='V05'").exec();
        t.commit();
    }
    QSignalSpy reloaded(model.get(), &BoardModel::reloaded);
    ASSERT_TRUE(reloaded.wait(1000));
    // Tag 100 sorts before 101 and pushes V05 from row 29 to row 30. The selection therefore has
    // to be found again by its tag; keeping the row number would land on V04.
    EXPECT_EQ(tags->model()->rowCount(), 31);
    EXPECT_EQ(text("Label22"), "31");
    EXPECT_EQ(text("Label23"), "1");
    EXPECT_EQ(board->selectedCaption(), "VIP手牌 V05");
    EXPECT_EQ(tags->verticalScrollBar()->value(), scroll);
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(text("Label1"), "V05手牌 信息");
    EXPECT_EQ(text("Label14"), "￥50.00");
    // The row is read from the current index because it has moved; picture 1 stands for a taken
    // place.
    EXPECT_EQ(tags->model()->index(tags->currentIndex().row(), 0).data(BoardPage::PictureRole), 1);
}

TEST_F(BoardWindow, ReminderWindowSlidesInAtTheLowerRight) {
    createShown();
    exec(
        "INSERT INTO [开房提醒] ([详细时间], [提醒时间], [提醒内容], [提醒标志]) VALUES "
        "('2026-12-20 13:50:00', '13:50', 'T003包间已到预定时间，请通知宾客！', 0), "
        "('2026-12-20 13:55:00', '13:55', 'T004包间还有10分钟到时！', 0)");
    board->TimerTick();
    TtxckForm* w = board->reminderWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->windowTitle(), "提醒窗口");
    EXPECT_EQ(dm().ADODS_jstx.recordCount(), 2);
    // It starts below its place and ends there.
    const QPoint end = w->restingPlace();
    // Screen coordinates grow downwards, so a larger y at the start means that the window rises
    // into place.
    EXPECT_GT(w->slide()->startValue().toPoint().y(), end.y());
    // Moving the animation to its end gives the final position at once, without waiting for it to
    // play.
    w->slide()->setCurrentTime(w->slide()->duration());
    EXPECT_EQ(w->pos(), end);
    shot(w, "reminders");
}

TEST_F(BoardWindow, RemindersWhileAModalWindowIsOpenStayClearOfItAndTakeClicks) {
    createShown();
    exec(
        "INSERT INTO [开房提醒] ([详细时间], [提醒时间], [提醒内容], [提醒标志]) VALUES "
        "('2026-12-20 13:50:00', '13:50', 'T003包间已到预定时间，请通知宾客！', 0), "
        "('2026-12-20 13:55:00', '13:55', 'T004包间还有10分钟到时！', 0)");
    // These are declared outside the block because they are checked after the dialog is gone; -1
    // tells a click that selected nothing from one on row 0.
    TtxckForm* w = nullptr;
    bool clearOf = false;
    int clickedRow = -1;
    {
        QDialog cashier;  // stands for 收银结帐: modal, its buttons along the bottom
        cashier.setWindowTitle("收银结帐");
        new QPushButton("直接结帐", &cashier);
        cashier.setGeometry(150, 150, 560, 420);
        // exec() does not return until the dialog closes, so the work is queued beforehand and
        // runs once its event loop starts. The reject() at the end is what lets the test go on.
        QTimer::singleShot(0, &cashier, [&] {
            board->TimerTick();
            w = board->reminderWindow();
            w->slide()->setCurrentTime(w->slide()->duration());
            clearOf = !w->frameGeometry().intersects(cashier.frameGeometry());
            // the cashier can work the reminders while the modal window is up
            DbGrid* grid = w->grid();
            const QModelIndex first = grid->model()->index(0, 1);
            // Qt keeps input from windows that a modal dialog blocks, so a selected row shows that
            // the reminders can still be worked.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(first).center());
            clickedRow = grid->currentIndex().row();
            cashier.reject();
        });
        cashier.exec();
        ASSERT_NE(w, nullptr);
        // A window still parented to the dialog would be destroyed with it at the end of this
        // block, and the checks below would use a dangling pointer.
        EXPECT_NE(w->parentWidget(), &cashier);  // home again once the modal window hides
    }
    EXPECT_TRUE(clearOf);
    EXPECT_EQ(clickedRow, 0);
    EXPECT_TRUE(w->isVisible());  // it outlives the modal window
    EXPECT_TRUE(w->close());
}

// A modal window as large as the screen, its buttons along the bottom (收银结帐 on a small
// screen): the reminders keep clear of every button, whether they came before the window or
// while it is up, and close with "关闭" or Escape while the window stays open.
struct ReminderCase {
    bool beforeTheWindow;  // the reminders are up when the modal window opens
    bool byEscape;         // closed with Escape, else with "关闭"
};

class ReminderOverModal : public BoardWindow, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(ReminderOverModal, KeepsClearOfItsButtonsAndCloses) {
    const ReminderCase c = GetParam();
    frame->setGeometry(0, 0, 800, 600);
    createShown();
    exec(
        "INSERT INTO [开房提醒] ([详细时间], [提醒时间], [提醒内容], [提醒标志]) VALUES "
        "('2026-12-20 13:50:00', '13:50', 'T003包间已到预定时间，请通知宾客！', 0)");
    TtxckForm* w = board->reminderWindow();
    QDialog cashier(frame.get());
    cashier.setWindowTitle("收银结帐");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const char* caption : {"组合付款", "直接结帐", "打印", "退出"})
        buttons->addWidget(new QPushButton(caption, &cashier));
    auto* layout = new QVBoxLayout(&cashier);
    layout->addStretch();
    layout->addLayout(buttons);
    cashier.setGeometry(0, 0, 800, 600);
    QStringList covered;
    bool closed = false, cashierOpen = false;
    // Runs inside the dialog's event loop, and its last step must be reject(), or exec() would
    // never return. Findings are kept in locals and checked after that.
    const auto check = [&] {
        w->slide()->setCurrentTime(w->slide()->duration());
        // The condition never comes true, so this is simply a short pause for pending moves before
        // positions are measured.
        waitFor([] { return false; }, 5);
        // The search goes through all descendants, which would include the reminder window's own
        // buttons if it is a child of the dialog. Comparing window() leaves only the dialog's
        // buttons, and both rectangles are in screen coordinates.
        for (QPushButton* b : cashier.findChildren<QPushButton*>())
            if (b->window() == &cashier &&
                QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).intersects(w->frameGeometry()))
                covered << b->text();
        if (c.byEscape) {
            // The click puts the focus in the grid first, so Escape is tried from where a user
            // would be after working a reminder.
            QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton);
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        } else {
            auto* close = w->findChild<QPushButton*>("BitBtn1");
            if (close) QTest::mouseClick(close, Qt::LeftButton);
        }
        // Both states are read before reject(), which hides the dialog itself.
        closed = !w->isVisible();
        cashierOpen = cashier.isVisible();
        cashier.reject();
    };
    if (c.beforeTheWindow) {
        board->TimerTick();
        ASSERT_TRUE(w->isVisible());
        // The outer timer fires when the dialog's loop starts; the further 20 ms give the
        // reminders, already on screen, time to make way for it.
        QTimer::singleShot(0, &cashier, [&] { QTimer::singleShot(20, &cashier, check); });
    } else {
        QTimer::singleShot(0, &cashier, [&] {
            board->TimerTick();
            check();
        });
    }
    cashier.exec();
    EXPECT_EQ(covered, QStringList());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(cashierOpen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReminderOverModal,
                         ::testing::Values(ReminderCase{.beforeTheWindow = true, .byEscape = false},
                                           ReminderCase{.beforeTheWindow = false,
                                                        .byEscape = true}));

TEST_F(BoardWindow, StatusWindowTakesAFreeRoomOutOfService) {
    createShown();
    // The status window acts on the place selected on the page shown, so the room page has to be
    // opened first.
    QTest::mouseClick(find<QWidget>("Panel6"), Qt::LeftButton);
    auto* rooms = find<QListView>("ListView2");
    rooms->setCurrentIndex(rooms->model()->index(0, 0));
    // The callback is set up before the window opens because OpenStatusWindow() blocks. Checking
    // the flag afterwards makes sure that the checks inside really ran.
    auto done = whenModal([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "小型包间 T001");
        EXPECT_EQ(w->findChild<QLabel*>("Label4")->text(), "可供");
        shot(w, "status");
        click(w->findChild<QToolButton*>("SpeedButton4"));
    });
    board->OpenStatusWindow();
    EXPECT_TRUE(*done);
    EXPECT_EQ(stateOf("T001"), "停用");
    EXPECT_EQ(text("Label26"), "1");
    EXPECT_EQ(rooms->model()->index(0, 0).data(BoardPage::PictureRole).toInt(), 3);
}

TEST_F(BoardWindow, HostedInTheMainWindowWithItsPopupMenus) {
    busyVenue();
    TmainForm mainForm(*ctx);
    // A second board on the same model, owned by the main form; the fixture's own board is never
    // created here. Lookups go through mainForm because find() searches only the fixture's frame.
    auto* boards = new BoardWidget(*ctx, *model, &mainForm);
    boards->hostIn(mainForm.leftLayout(), mainForm.boardLayout());
    boards->usePopupMenus(mainForm.PopupMenu1, mainForm.PopupMenu2);
    mainForm.setHandler("tagSpzt", [boards] { boards->OpenStatusWindow(); });
    boards->create();
    mainForm.resize(1366, 768);
    mainForm.setOperatorName("超级用户");
    mainForm.setVenueName("岚汐足浴");
    mainForm.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(boards->tagPopup(), mainForm.PopupMenu1);
    EXPECT_EQ(mainForm.findChild<QLabel*>("Label22")->text(), "30");
    auto* tags = mainForm.findChild<QListView*>("ListView1");
    tags->setCurrentIndex(tags->model()->index(25, 0));
    boards->ShowTagDetails();
    auto done = whenModal([](QWidget* w) { w->close(); });
    mainForm.trigger("tagSpzt");
    EXPECT_TRUE(*done);
    shot(&mainForm, "main");
}

TEST_F(BoardWindow, BirthdayWindowSavesTheTickOnClose) {
    exec(
        "INSERT INTO [会员信息] ([会员编号], [会员姓名], [会员卡类型], [生日], [电话], [会员等级]) "
        "VALUES "
        "('M0001', '陈小姐', '储值卡', '1990-12-21 00:00:00', '13800001111', '金卡会员'), "
        "('M0002', '刘先生', '折扣卡', '1985-12-20 00:00:00', '13900002222', '普通会员')");
    TmrtxForm w(*ctx);
    // The box is cleared before the button is pressed because the setting is stored on closing;
    // the 0 read back shows that it was.
    auto done = whenModal([&](QWidget* d) {
        shot(d, "birthdays");
        d->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
        click(d->findChild<QPushButton*>("BitBtn1"));
    });
    w.remindAtLogin();
    EXPECT_TRUE(*done);
    EXPECT_EQ(scalar("SELECT [启用提醒] FROM [会员设置]").toInt(), 0);
}

}  // namespace
