/*
 * Drives the main window through its actions and buttons, and checks captions, rights, the manual,
 * leaving and the state after login. Tests build a TmainForm from the Context that MainFrameTest
 * assembles, put counting or recording lambdas in place of the real work, trigger entries by name,
 * and read the outcome from the counters and the prompter. Window and fixture share session and
 * prompter, so a test may change the operator or the scripted answer once the window exists.
 * Messages pile up until clear is called.
 */
#include "TestDb.h"
#include "WidgetTest.h"
#include "app/BoardUpdates.h"
#include "app/kit/Edits.h"
#include "auth/Rights.h"
#include "auth/login.h"
#include "frame/main.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

using namespace lanxi;
using namespace lanxi::test;

namespace {

class MainFrameTest : public DbTest {
protected:
    // The window works on the fixture's own session, not on a snapshot: GuardedEntryTest changes
    // the operator after building the window and expects the new one to be refused.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    // The operator comes first and the venue second; AfterLogin assigns the pair in the same order
    // and finds them in separate status panels.
    Session session{"超级用户", "岚汐足浴"};
    NoBoard board;
};

// Separators carry no caption and are left out, so the expected lists fix the order of the entries
// but not where the dividing lines stand.
QStringList captionsOf(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions)
        if (!a->isSeparator()) out << a->text();
    return out;
}

TEST_F(MainFrameTest, CarriesEveryCaptionOfMenusToolBarAndPopups) {
    TmainForm w(ctx());
    EXPECT_EQ(w.windowTitle(), "岚汐保健按摩管理系统");
    EXPECT_EQ(
        captionsOf(w.menuBar()->actions()),
        (QStringList{"来宾登记", "收银结算", "系统维护", "设置输入法", "操作手册", "退出系统"}));
    // Indexes 0 to 2 are 来宾登记, 收银结算 and 系统维护, in the order just checked; moving a menu on the bar
    // shifts them.
    const QList<QAction*> top = w.menuBar()->actions();
    EXPECT_EQ(captionsOf(top[0]->menu()->actions()),
              (QStringList{"顾客开单", "预订管理", "更换房间", "修改登记", "手牌状态"}));
    EXPECT_EQ(captionsOf(top[1]->menu()->actions()),
              (QStringList{"宾客结帐", "合并帐单", "已挂帐单结帐", "代金券管理", "开钱箱"}));
    EXPECT_EQ(captionsOf(top[2]->menu()->actions()),
              (QStringList{"操作权限", "数据备份", "数据恢复", "数据压缩", "数据清理", "数据导入",
                           "操作日志", "对帐"}));
    EXPECT_EQ(captionsOf(w.PopupMenu1->actions()),
              (QStringList{"顾客开单", "增加消费", "宾客结帐", "分拆结帐", "宾客预订", "消费明细",
                           "修改登记", "合并帐单", "更换手牌", "手牌状态"}));
    EXPECT_EQ(captionsOf(w.PopupMenu2->actions()),
              (QStringList{"开房间", "退房间", "房内宾客", "换房间", "换服务生", "预订房间",
                           "改变房态"}));
    const std::pair<const char*, const char*> buttons[] = {
        {"ToolButton1", "顾客开单"},  {"ToolButton2", "预订管理"}, {"ToolButton3", "宾客结帐"},
        {"ToolButton4", "增加消费"},  {"ToolButton5", "会员管理"}, {"ToolButton6", "营业查询"},
        {"ToolButton7", "系统设置"},  {"ToolButton9", "更改密码"}, {"ToolButton10", "用户信息"},
        {"ToolButton11", "换班登录"}, {"ToolButton12", "技师管理"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = w.findChild<QToolButton*>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->text(), caption);
    }
}

TEST_F(MainFrameTest, EntriesWithoutTheirWindowAreDisabled) {
    TmainForm w(ctx());
    for (const QString& name : w.entryNames()) {
        // These two work in a window that was given no handler, as the manual and leaving tests
        // show by triggering them directly.
        const bool ready = name == "menuCzsc" || name == "menuTcxt";
        EXPECT_EQ(w.entry(name)->isEnabled(), ready) << name.toStdString();
    }
    int runs = 0;
    // Giving an entry a handler also enables it. Button and action carry the same object name, so
    // the type passed to findChild decides which is found, and a click on the button must reach
    // the action's handler.
    w.setHandler("ToolButton6", [&] { ++runs; });
    EXPECT_TRUE(w.findChild<QAction*>("ToolButton6")->isEnabled());
    w.findChild<QToolButton*>("ToolButton6")->click();
    EXPECT_EQ(runs, 1);
}

// Pairs an entry's object name with the right it asks for. Several entries may share a right:
// ToolButton1, tagGkkd and roomKfj ask for 顾客开单.
struct GuardCase {
    const char* entry;
    const char* right;
};
class GuardedEntryTest : public MainFrameTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardedEntryTest, AsksTheRightBeforeAnythingElse) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    // Copies each listed function to 张三 with the right at 0. The rows must exist, because the
    // UPDATE further down can only change a right that is already there.
    exec(
        "INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
        "SELECT '张三', [系统功能类别], [系统功能名称], 0 FROM [操作权限集合表]");
    TmainForm w(ctx());
    EXPECT_EQ(w.entryRight(GetParam().entry), GetParam().right);
    int runs = 0;
    // The handler comes before the trigger because a disabled QAction ignores trigger, and then no
    // refusal would appear either.
    w.setHandler(GetParam().entry, [&] { ++runs; });

    session.currentOperator = "张三";
    w.entry(GetParam().entry)->trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(prompter.last(), refusalMessage(GetParam().right));
    EXPECT_EQ(prompter.lastKind(), "error");

    // Granting the right while the same window stays open shows that rights are looked up at each
    // trigger and not remembered from the refusal.
    exec("UPDATE [工作人员操作权限] SET [操作权限]=1 WHERE [系统功能名称]=:f",
         {{"f", GetParam().right}});
    prompter.clear();
    w.entry(GetParam().entry)->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, GuardedEntryTest,
    ::testing::Values(GuardCase{"ToolButton1", "顾客开单"}, GuardCase{"ToolButton2", "预订管理"},
                      GuardCase{"ToolButton3", "宾客结帐"}, GuardCase{"ToolButton5", "会员管理"},
                      GuardCase{"ToolButton12", "技师管理"}, GuardCase{"ToolButton7", "系统设置"},
                      GuardCase{"menuGhfj", "更换房间"}, GuardCase{"menuXgdj", "修改登记"},
                      GuardCase{"menuSpzt", "手牌状态"}, GuardCase{"menuHbzd", "合并帐单"},
                      GuardCase{"menuYgzdjz", "已挂帐单结帐"}, GuardCase{"menuDjqgl", "代金券管理"},
                      GuardCase{"menuKqx", "开钱箱"}, GuardCase{"menuCzqx", "操作权限"},
                      GuardCase{"menuSjbf", "数据备份"}, GuardCase{"menuSjhf", "数据恢复"},
                      GuardCase{"menuSjys", "数据压缩"}, GuardCase{"menuSjql", "数据清理"},
                      GuardCase{"menuSjdr", "数据导入"}, GuardCase{"menuDz", "营业报表"},
                      GuardCase{"tagGkkd", "顾客开单"}, GuardCase{"tagBkyd", "预订管理"},
                      GuardCase{"tagBkjz", "宾客结帐"}, GuardCase{"tagFcjz", "宾客结帐"},
                      GuardCase{"tagGhsp", "更换房间"}, GuardCase{"tagXgdj", "修改登记"},
                      GuardCase{"tagSpzt", "手牌状态"}, GuardCase{"tagHbzd", "合并帐单"},
                      GuardCase{"roomKfj", "顾客开单"}, GuardCase{"roomHfj", "更换房间"},
                      GuardCase{"roomYdfj", "预订管理"}, GuardCase{"roomGbft", "手牌状态"}));

TEST_F(MainFrameTest, UnguardedEntriesAskNoRight) {
    TmainForm w(ctx());
    for (const char* name :
         {"ToolButton4", "ToolButton6", "ToolButton9", "ToolButton10", "ToolButton11", "menuSrf",
          "menuCzsc", "menuTcxt", "tagZjxf", "tagXfmx", "roomTfj", "roomFnbk", "roomHfws"})
        EXPECT_TRUE(w.entryRight(name).isEmpty()) << name;
}

TEST_F(MainFrameTest, ManualOpensReadmeOrSaysItIsMissing) {
    QTemporaryDir dir;
    TmainForm w(ctx());
    w.setProgramDir(dir.path());
    QList<QUrl> opened;
    // Records the address instead of starting a program; returning true reports the document as
    // opened.
    w.openDocument = [&](const QUrl& u) {
        opened << u;
        return true;
    };
    w.entry("menuCzsc")->trigger();
    EXPECT_EQ(prompter.last(), "操作手册不存在！");
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_TRUE(opened.isEmpty());

    // An empty file is enough, since this case depends on the manual's presence and not on its
    // content.
    QFile f(dir.filePath("readme.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    prompter.clear();
    w.entry("menuCzsc")->trigger();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("readme.htm"))});
}

TEST_F(MainFrameTest, ManualShowsInItsOwnWindowWhenNoProgramOpensIt) {
    QTemporaryDir dir;
    QFile f(dir.filePath("readme.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>岚汐前台操作手册</h1></body></html>");
    f.close();
    TmainForm w(ctx());
    w.setProgramDir(dir.path());
    // Returning false means that no program took the document, which makes the window show the
    // manual in its own QTextBrowser.
    w.openDocument = [](const QUrl&) { return false; };
    w.entry("menuCzsc")->trigger();
    auto* viewer = w.findChild<QTextBrowser*>("manualViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), "操作手册");
    EXPECT_TRUE(viewer->toPlainText().contains("岚汐前台操作手册"));
    EXPECT_TRUE(prompter.messages().isEmpty());
    viewer->close();
}

TEST_F(MainFrameTest, LeavingAsksAndTheCloseBoxIsRefusedOnCancel) {
    TmainForm w(ctx());
    int left = 0;
    QObject::connect(&w, &TmainForm::leaveSystem, [&] { ++left; });
    w.show();
    // The answer is scripted before the action, as the question is asked and answered inside close
    // or trigger.
    prompter.answer(false);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(prompter.last(), "您确定退出本系统吗？");
    EXPECT_EQ(prompter.lastKind(), "question");
    EXPECT_EQ(left, 0);

    prompter.answer(false);
    w.entry("menuTcxt")->trigger();
    EXPECT_EQ(left, 0);
    prompter.answer(true);
    w.entry("menuTcxt")->trigger();
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(w.close());  // once confirmed, closing asks nothing more
    // Three questions were asked: the refused close, the refused menu entry and the confirmed one.
    // The last close added none.
    EXPECT_EQ(prompter.messages().size(), 3);
}

TEST_F(MainFrameTest, AfterLoginShowsVenueAndOperatorMaximised) {
    TmainForm w(ctx());
    int tasks = 0;
    w.loginTasks = [&] { ++tasks; };
    // The session is replaced after the window was built, so the new names can reach title and
    // panels only through afterLogin.
    session = {"张三", "东门店"};
    w.afterLogin();
    EXPECT_EQ(w.windowTitle(), "岚汐足浴管理系统4.5版     用户名称：东门店");
    EXPECT_EQ(w.statusPanel(1), " 操作人员：张三");
    EXPECT_EQ(w.statusPanel(2), " 本软件使用单位：东门店");
    EXPECT_FALSE(w.statusPanel(0).isEmpty());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(w.clock()->text(), "14:00:00");
    ASSERT_TRUE(w.boardLayout() && w.leftLayout());

    // Pictures are taken only when a folder for them is set; the checks above do not depend on it.
    if (!shotsFolder().isEmpty()) {
        w.resize(1280, 800);
        grabToPng(&w, shotsFolder() + "/frame-main.png");
        w.menuBar()->actions()[0]->menu()->popup(QPoint(10, 10));
        grabToPng(w.menuBar()->actions()[0]->menu(), shotsFolder() + "/frame-menu-lbdj.png");
        grabToPng(w.PopupMenu1, shotsFolder() + "/frame-popup-tags.png");
        grabToPng(w.PopupMenu2, shotsFolder() + "/frame-popup-rooms.png");
        TLoginForm login(ctx());
        login.show();
        grabToPng(&login, shotsFolder() + "/frame-login.png");
    }
}

}  // namespace
