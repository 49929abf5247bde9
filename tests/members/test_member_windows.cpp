/*
 * Drives the member windows as real widgets: a test finds controls by object name, types and
 * clicks as a user would, and checks grids, messages, stored rows and printed previews. The main
 * window is prepared before it is shown, and done() ends it and closes its datasets, after which
 * it can be prepared again. The widgets share the fixture's context, prompter and file picker, so
 * messages and picked files are scripted instead of stopping the run. Because controls are looked
 * up by name, renaming one breaks a test when it runs, not when it compiles.
 */
#include "MembersTest.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/FilePicker.h"
#include "db/Password.h"
#include "members/hygl.h"
#include "members/hymm.h"
#include "members/hyxx.h"
#include "members/xgmm.h"
#include "report/vornPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;

namespace {
// Pictures are saved only when a folder for them is set; no test result depends on them.
void shoot(QWidget* w, const QString& name) {
    if (!shotsFolder().isEmpty()) grabToPng(w, shotsFolder() + "/members-" + name + ".png");
}

// Searches the whole tree under w. Names such as Edit1 and ComboBox1 occur in several windows, so
// pass the narrowest parent: w.pages() for the pages, dlg for the record window. The name is
// printed when nothing is found.
template <typename T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A click on the tab, as the cashier picks a page.
void clickTab(QTabWidget* pages, int index) {
    // Sends a real mouse click to the middle of the tab, so the page changes by the same path as
    // for a user.
    QTabBar* bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Qt emits activated only when a user picks an entry, not on setCurrentIndex(), so it is emitted
// by hand; without it, slots tied to a user's choice would not run. A text that is not in the box
// gives index -1.
void choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}
}  // namespace

class MemberWindows : public MembersTest {
protected:
    // Takes the place of the file dialog: it returns the path set with answer() and records the
    // caption of each request.
    ScriptedFilePicker picker;
};

TEST_F(MemberWindows, AddAStoredValueMemberWithPasswordAndPictureThenFindIt) {
    // The folder and the picture in it are deleted when dir goes out of scope. The member row
    // keeps only the path, so dir has to live until the record window has loaded the picture again
    // in change mode.
    QTemporaryDir dir;
    const QString picture = dir.filePath("member.png");
    QImage img(120, 150, QImage::Format_RGB32);
    img.fill(QColor(180, 210, 240));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&img).fillRect(35, 30, 50, 60, QColor(90, 120, 160));
    ASSERT_TRUE(img.save(picture));
    picker.answer(picture);
    // M001 gets one row in each history table so that every page has something to show. Its
    // settlement is 128 less 12.8, which leaves the 115.2 that the printed totals show later.
    addMember("M001", "李大海", {{"hydj", QString("金卡会员")}});
    exec(
        "INSERT INTO [结帐状态] "
        "([会员编号],[会员姓名],[帐单号],[结算状态],[手牌号],[消费金额],[优惠金额],"
        "[实收金额],[储值卡消费],[结算时间]) VALUES "
        "('M001','李大海','ZD202612200001','已结帐','101',"
        "128,12.8,115.2,115.2,'2026-12-20 11:30:00')");
    exec(
        "INSERT INTO [会员转帐] ([会员编号],[会员姓名],[转帐类型],[转帐金额],[转帐时间],[经手人]) "
        "VALUES "
        "('M001','李大海','转出',50,'2026-12-18 16:00:00','超级用户')");
    exec(
        "INSERT INTO [会员充值] "
        "([会员编号],[会员姓名],[充值时间],[本次充值金额],[折兑后金额],[收款人]) "
        "VALUES ('M001','李大海','2026-12-02 10:15:00',500,550,'超级用户')");
    exec(
        "INSERT INTO [兑换商品记录] "
        "([会员编号],[会员姓名],[兑换时间],[项目编码],[项目名称],[兑换数量],"
        "[兑换分数],[剩余积分]) VALUES ('M001','李大海','2026-12-10 "
        "20:00:00','101','矿泉水',2,20,80)");

    ThyglForm w(ctx(), picker);
    ASSERT_TRUE(w.prepare());
    w.show();
    auto* grid = child<DbGrid>(w.pages(), "DBGrid1");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(child<QComboBox>(w.pages(), "ComboBox1")->currentText(), "所有等级");
    EXPECT_TRUE(child<QToolButton>(&w, "SpeedButton4")->isEnabled());

    // Set up before the click on SpeedButton1, because the record window is modal and holds up
    // that click until it closes. The function fills the window in meanwhile, and filled tells
    // afterwards whether it ran at all.
    auto filled = whenModal(
        [&](QWidget* dlg) {
            child<QLineEdit>(dlg, "Edit1")->setText("S002");
            child<QLineEdit>(dlg, "Edit2")->setText("王小丫");
            child<QLineEdit>(dlg, "Edit3")->setText("13800001111");
            auto* kind = child<QComboBox>(dlg, "ComboBox3");
            // The password entry is closed until the card kind is chosen. Choosing 储值卡 ticks
            // CheckBox1 and opens Edit5 and CheckBox3.
            EXPECT_FALSE(child<QLineEdit>(dlg, "Edit5")->isEnabled());
            choose(kind, "储值卡");
            EXPECT_TRUE(child<QCheckBox>(dlg, "CheckBox1")->isChecked());
            EXPECT_TRUE(child<QLineEdit>(dlg, "Edit5")->isEnabled());
            EXPECT_TRUE(child<QCheckBox>(dlg, "CheckBox3")->isEnabled());
            choose(child<QComboBox>(dlg, "ComboBox4"), "金卡会员");
            // Choosing the level fills in 100, which the printed list later shows as the member's
            // 积分.
            EXPECT_EQ(child<QLineEdit>(dlg, "Edit4")->text(), "100");
            child<QLineEdit>(dlg, "Edit5")->setText("8866");
            child<QLineEdit>(dlg, "Edit6")->setText("8866");
            // Asks the picker for a file and shows the picture at once, before anything is saved.
            click(child<QPushButton>(dlg, "BitBtn1"));
            EXPECT_FALSE(child<QLabel>(dlg, "Image1")->pixmap().isNull());
            shoot(dlg, "record-add");
            click(child<QPushButton>(dlg, "BitBtn3"));
        },
        "lanxi::ThyxxForm");
    click(child<QToolButton>(&w, "SpeedButton1"));
    ASSERT_TRUE(*filled);
    EXPECT_EQ(picker.captions(), QList<QString>({"选择照片"}));
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.last().toStdString();

    const QString stored =
        scalar("SELECT [密码] FROM [会员信息] WHERE [会员编号]='S002'").toString();
    // The stored text is checked through VerifyPassword() instead of being compared with the typed
    // digits.
    EXPECT_TRUE(VerifyPassword(stored, "8866"));
    EXPECT_EQ(scalar("SELECT [照片] FROM [会员信息] WHERE [会员编号]='S002'").toString(), picture);
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // 小 occurs in 王小丫 but not in 李大海, so one of the two members is left.
    child<QLineEdit>(w.pages(), "Edit1")->setText("小");
    click(child<QToolButton>(&w, "SpeedButton8"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, "会员姓名"), "王小丫");
    EXPECT_LE(w.minimumSizeHint().width(), 1024);  // fits a 1024 × 768 screen
    shoot(&w, "page1-members");

    // the member list prints as filtered
    click(child<QToolButton>(w.pages(), "SpeedButton9"));
    auto* preview = w.findChild<TVornPreview*>();
    ASSERT_NE(preview, nullptr);
    // The whole report is compared, so a change to a heading, the column order or a number format
    // shows up here. M001 is missing because the search still applies. Entries left alone in the
    // record window print as they were preset: 男, 1970-01-01.
    EXPECT_EQ(
        preview->report().toText(),
        "form hyxxreportForm \"会员信息报表\" 210 x 297 mm\n"
        "page 1/1\n"
        "title: 会员信息表\n"
        "column-headings: 会员编号 | 姓名 | 性别 | 生日 | 电话 | 卡类型 | 卡余额 | 消费额 | "
        "会员等级 | 积分 | 登记日期\n"
        "detail: S002 | 王小丫 | 男 | 1970-01-01 | 13800001111 | 储值卡 | 0.00 | 0.00 | 金卡会员 | "
        "100 | 2026-12-20\n"
        "summary: 合计： | ---- | ---- | ---- | ---- | ---- | ---- | ---- | ---- | ---- | ----\n"
        "page-number: 第 1 页，共 1 页\n");
    shoot(preview, "member-list-preview");
    preview->close();

    // the settled items and the members' bills of the settlement page
    w.pages()->setCurrentIndex(1);
    click(child<QToolButton>(w.pages(), "SpeedButton14"));
    // The preview closed earlier may still be a child of the window, so the newest one is taken
    // from the end of the list.
    auto previews = w.findChildren<TVornPreview*>();
    ASSERT_FALSE(previews.isEmpty());
    EXPECT_TRUE(previews.last()->report().toText().contains(
        "summary: 合计： | ---- | ---- | 128.00 | 12.80 | 115.20 | 115.20 | ---- | ----"))
        << previews.last()->report().toText().toStdString();

    // the record window in change mode, on the member just found
    auto* hyxx = w.hyxxForm();
    // In change mode the member number and the password tick are fixed, and the picture is loaded
    // again from the stored path.
    ASSERT_TRUE(hyxx->prepareEdit("S002"));
    EXPECT_FALSE(child<QLineEdit>(hyxx, "Edit1")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(hyxx, "CheckBox1")->isEnabled());
    EXPECT_FALSE(child<QLabel>(hyxx, "Image1")->pixmap().isNull());
    shoot(hyxx, "record-change");

    // The names line up with the tab indexes. The loop starts at 1 because the first page was
    // already shot with its search in place.
    const char* pages[] = {"page1-members", "page2-settlements", "page3-transfers",
                           "page4-recharges", "page5-exchanges"};
    for (int i = 1; i < 5; ++i) {
        w.pages()->setCurrentIndex(i);
        shoot(&w, pages[i]);
    }
    w.xgmmForm()->prepare("S002");
    shoot(w.xgmmForm(), "password-change");
    w.done(QDialog::Rejected);
    EXPECT_FALSE(dm().ADODS_hyxx.isOpen());
}

// The window opens on the member list alone: a history page reads the range its fields show
// when its tab is first clicked, and a page never shown reads nothing (unless printed).
TEST_F(MemberWindows, AHistoryPageIsReadWhenItsTabIsFirstShown) {
    addMember("M001", "李大海");
    // One settlement today and one yesterday, so the row count tells which range was read: 1 for
    // the preset day, 2 once yesterday is included. The one value paid fills both amount columns.
    for (const auto& [bill, at, paid] : {std::tuple{"ZD202612200001", "2026-12-20 11:30:00", 115.2},
                                         std::tuple{"ZD202612190001", "2026-12-19 21:00:00", 88.0}})
        exec(
            "INSERT INTO [结帐状态] ([会员编号],[会员姓名],[帐单号],[结算状态],[手牌号],"
            "[消费金额],[实收金额],[结算时间]) VALUES ('M001','李大海',:b,'已结帐','101',:m,:m,:t)",
            {{"b", QString(bill)}, {"m", paid}, {"t", QString(at)}});
    // One recharge in December and one in November; only the first belongs to the preset month.
    exec(
        "INSERT INTO [会员充值] ([会员编号],[会员姓名],[充值时间],[本次充值金额],[折兑后金额],"
        "[收款人]) VALUES ('M001','李大海','2026-12-02 10:15:00',500,550,'超级用户'), "
        "('M001','李大海','2026-11-28 10:15:00',300,300,'超级用户')");
    // Listed in tab order, so entry 0 belongs to tab 1 and entry 3 to tab 4.
    Dataset* histories[] = {&dm().ADODS_hyxf, &dm().ADODS_hyzz, &dm().ADODS_hycz,
                            &dm().ADODS_dhspjl};
    // Takes an open dataset as the sign that its page was read, which holds here because only the
    // window opens these four.
    auto read = [&] {
        QList<bool> out;
        for (Dataset* ds : histories) out << ds->isOpen();
        return out;
    };

    ThyglForm w(ctx(), picker);
    ASSERT_TRUE(w.prepare());
    w.show();
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    EXPECT_EQ(read(), QList<bool>({false, false, false, false}));

    clickTab(w.pages(), 1);
    ASSERT_EQ(w.pages()->currentIndex(), 1);
    auto* settlements = child<DbGrid>(w.pages(), "DBGrid2");
    ASSERT_EQ(settlements->model()->rowCount(), 1);  // today's, as the date fields show
    EXPECT_EQ(settlements->cellText(0, "帐单号"), "ZD202612200001");
    EXPECT_EQ(settlements->cellText(0, "实收金额"), "115.20");
    EXPECT_EQ(read(), QList<bool>({true, false, false, false}));

    // the fields act on the page as they did: yesterday too
    child<QDateEdit>(w.pages(), "DateEdit1")->setDate(QDate(2026, 12, 19));
    // The range now runs from the 19th to the 20th. Newest comes first, so yesterday's 88.00 is in
    // row 1.
    click(child<QToolButton>(w.pages(), "SpeedButton11"));
    ASSERT_EQ(settlements->model()->rowCount(), 2);
    EXPECT_EQ(settlements->cellText(1, "实收金额"), "88.00");
    clickTab(w.pages(), 0);
    clickTab(w.pages(), 1);  // shown again: not read again, the query stays
    // Reading the page again with its preset would bring the count back to 1.
    EXPECT_EQ(settlements->model()->rowCount(), 2);

    // the recharge page printed before it was ever shown: this month's recharges
    click(child<QToolButton>(w.pages(), "SpeedButton18"));
    auto* preview = w.findChild<TVornPreview*>();
    ASSERT_NE(preview, nullptr);
    const QString printed = preview->report().toText();
    // The totals are those of the December recharge alone; with November's 300 they would be
    // 800.00 and 850.00.
    EXPECT_TRUE(printed.contains("summary: 合计： | ---- | ---- | 500.00 | 550.00 | ----"))
        << printed.toStdString();
    preview->close();
    // Printing has read the recharge page and no other, so the third entry turns true while the
    // transfers and exchanges stay closed.
    EXPECT_EQ(read(), QList<bool>({true, false, true, false}));
    clickTab(w.pages(), 3);
    EXPECT_EQ(child<DbGrid>(w.pages(), "DBGrid4")->model()->rowCount(), 1);
    shoot(&w, "page4-recharges-on-click");

    w.done(QDialog::Rejected);
    EXPECT_EQ(read(), QList<bool>({false, false, false, false}));
    // opened again: the member list, the fields preset again, the pages unread
    ASSERT_TRUE(w.prepare());
    w.show();
    EXPECT_EQ(read(), QList<bool>({false, false, false, false}));
    clickTab(w.pages(), 1);
    // One row, not two: the start date moved to the 19th did not survive the closing.
    EXPECT_EQ(settlements->model()->rowCount(), 1);
    EXPECT_EQ(read(), QList<bool>({true, false, false, false}));
    w.done(QDialog::Rejected);
}

// One Enter after the password confirms it; a wrong one leaves the entry empty and focused.
TEST_F(MemberWindows, PasswordWindowTakesOneEnter) {
    ThymmForm w(ctx());
    w.prepare(StorePassword("8866"));
    w.show();
    // QApplication::focusWidget() is null until a window of the program is active, so the check on
    // the next lines has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* entry = child<QLineEdit>(&w, "Edit1");
    EXPECT_EQ(QApplication::focusWidget(), entry);
    QTest::keyClicks(entry, "1234");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(prompter.last(), "密码错误，请重新输入！");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.focusWidget(), entry);
    // Typed straight after the refusal, without clearing. If the wrong 1234 were still in the
    // entry, the text would become 12348866 and be refused too.
    QTest::keyClicks(entry, "8866");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.confirmed());
}

TEST_F(MemberWindows, TheSuperUserLiftsTheSelectedCardsPasswordLock) {
    addMember("M001", "李大海");
    // A lock that ends 200 seconds after the test clock's time, so it is still in force when the
    // button is clicked.
    exec(
        "INSERT INTO [_密码错误] ([类别],[名称],[连续错误],[锁定至]) VALUES ('会员卡','M001',0,:t)",
        {{"t", clock.now().addSecs(200)}});
    session.currentOperator = QStringLiteral("超级用户");
    ThyglForm w(ctx(), picker);
    ASSERT_TRUE(w.prepare());
    w.show();
    // Acts on the card selected in the member list; M001 is the only row there.
    click(child<QToolButton>(&w, "unlockCard"));
    EXPECT_EQ(prompter.last(), "已解除会员卡 M001 的密码锁定。");
    // Lifting the lock removes its row altogether, and the log records the action under the
    // member's number.
    EXPECT_EQ(scalar("SELECT count(*) FROM [_密码错误]").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM [_操作日志] WHERE [操作]='解除密码锁定' AND "
                     "[会员编号]='M001'")
                  .toInt(),
              1);
    w.done(QDialog::Rejected);
}

TEST_F(MemberWindows, PasswordWindowStaysOpenOnAWrongPassword) {
    ThymmForm w(ctx());
    w.prepare(StorePassword("8866"));
    w.show();
    auto* entry = child<QLineEdit>(&w, "Edit1");
    EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
    entry->setText("1234");
    click(child<QPushButton>(&w, "BitBtn1"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompter.last(), "密码错误，请重新输入！");
    EXPECT_EQ(entry->text(), "");
    // Blanks around the password are ignored, so this is accepted as 8866.
    entry->setText(" 8866 ");
    shoot(&w, "card-password");
    click(child<QPushButton>(&w, "BitBtn1"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.confirmed());

    // The window is used again after a success. prepare() followed by the cancel button must leave
    // confirmed() false, or a caller would take the earlier success for a new one.
    w.prepare(StorePassword("8866"));
    w.show();
    click(child<QPushButton>(&w, "BitBtn2"));
    EXPECT_FALSE(w.confirmed());
}
