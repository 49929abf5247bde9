/*
 * Runs the program's start-up on a database in a temporary folder and checks the windows it shows
 * and the code it returns. StartUp returns only when the run has ended, so a test first arranges
 * callbacks that wait for a login window, a message box or another modal window and work on it
 * from inside the run. The callbacks store what they see in locals of the test, which are checked
 * after StartUp returns. The cases go from a normal login and exit, through reuse of a window, to
 * a damaged database file and one that lacks tables.
 */
#include "TestDb.h"
#include "WidgetTest.h"
#include "app/AppSettings.h"
#include "app/Clock.h"
#include "app/OpenDatabase.h"
#include "app/userinfo.h"
#include "db/Schema.h"
#include "frame/main.h"
#include "program/StartUp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Gives a test its own folder with a settings file but no database file. A test that wants a
// damaged or incomplete database must put it there before calling StartUp; otherwise the run makes
// a new one, whose super user logs in with the password 8888 set here.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testEngine() != Engine::SQLite)
            GTEST_SKIP() << "start-up runs on the embedded database";
        ini = dir.filePath("lanxi.INI");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("setup/InitialPassword", "8888");
        // Written out now because the tests read the same file through AppSettings::read.
        s.sync();
    }
    QTemporaryDir dir;
    QString ini;
};

TEST_F(StartUpTest, LoginShowsTheMaximisedMainWindowAndLeavingEndsTheRun) {
    const AppSettings settings = AppSettings::read(ini, dir.path());
    bool loginSeen = false, mainSeen = false, splashGone = false;
    QString title, operatorPanel;
    whenVisible("LoginForm", [&](QWidget* login) {
        loginSeen = true;
        EXPECT_TRUE(visibleWindow("splashForm"));
        EXPECT_FALSE(visibleWindow("mainForm"));
        EXPECT_EQ(login->findChild<QComboBox*>("ComboBox1")->currentText(), "超级用户");
        login->findChild<QLineEdit*>("Edit1")->setText("8888");
        login->findChild<QPushButton*>("BitBtn1")->click();

        auto* main = qobject_cast<TmainForm*>(visibleWindow("mainForm"));
        // Exit code 98 ends the run at once, since the rest of the callback, which closes the
        // program, cannot be carried out; the check for 0 after StartUp then fails too.
        if (!main) {
            ADD_FAILURE() << "no main window after the login";
            QApplication::exit(98);
            return;
        }
        mainSeen = main->windowState() & Qt::WindowMaximized;
        title = main->windowTitle();
        operatorPanel = main->statusPanel(1);
        splashGone = !visibleWindow("splashForm") && !visibleWindow("LoginForm");
        EXPECT_TRUE(main->entry("menuCzqx")->isEnabled());
        EXPECT_TRUE(main->entry("ToolButton9")->isEnabled());
        EXPECT_TRUE(main->entry("ToolButton5")->isEnabled());
        EXPECT_TRUE(main->entry("ToolButton11")->isEnabled());
        EXPECT_TRUE(main->entry("menuSjbf")->isEnabled());

        // The answer is arranged before close(), because close() asks its question in a modal box
        // and comes back only once that is answered. The box's text can therefore be read on the
        // line after it.
        auto box = answerMessageBox(QMessageBox::Ok);
        main->close();  // the close box asks like "退出系统"
        EXPECT_EQ(box->text, "您确定退出本系统吗？");
    });
    EXPECT_EQ(StartUp(*qApp, settings, ini), 0);
    EXPECT_TRUE(loginSeen);
    EXPECT_TRUE(mainSeen);
    EXPECT_TRUE(splashGone);
    EXPECT_EQ(title, "岚汐足浴管理系统4.5版     用户名称：岚汐足浴");
    EXPECT_EQ(operatorPanel, " 操作人员：超级用户");
}

// A window is made the first time it opens, and the same window opens after.
TEST_F(StartUpTest, AWindowIsMadeWhenFirstOpenedAndReusedAfter) {
    const AppSettings settings = AppSettings::read(ini, dir.path());
    // Starts as true so that the check below fails if the callback never gets as far as looking
    // for the window.
    bool before = true;
    QList<QPointer<QWidget>> opened;
    whenVisible("LoginForm", [&](QWidget* login) {
        login->findChild<QLineEdit*>("Edit1")->setText("8888");
        login->findChild<QPushButton*>("BitBtn1")->click();
        auto* main = qobject_cast<TmainForm*>(visibleWindow("mainForm"));
        if (!main) {
            ADD_FAILURE() << "no main window after the login";
            QApplication::exit(98);
            return;
        }
        before = main->findChild<TuserinfoForm*>() != nullptr;
        // The handler is set up anew before each trigger, which opens the window modally; closing
        // it there lets the loop go on to the second opening.
        for (int i = 0; i < 2; ++i) {
            whenModal(
                [&](QWidget* w) {
                    opened << w;
                    w->close();
                },
                "lanxi::TuserinfoForm");
            main->trigger("ToolButton10");
        }
        answerMessageBox(QMessageBox::Ok);
        main->close();
    });
    EXPECT_EQ(StartUp(*qApp, settings, ini), 0);
    EXPECT_FALSE(before) << "made before it was opened";
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].data(), opened[1].data());
}

// Plain text stands where the database file belongs, so opening it fails. Start-up must then show
// one critical box over the splash and return 1 without reaching the login.
TEST_F(StartUpTest, AFailedConnectionShowsTheDriversMessageAndEnds) {
    QDir(dir.path()).mkpath("data");
    QFile damaged(dir.filePath("data/zy.qvd"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("this is not a database file at all, not even close");
    damaged.close();
    const AppSettings settings = AppSettings::read(ini, dir.path());
    QStringList shown;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    auto seen = whenModal(
        [&](QWidget* w) {
            // Collected before the box is answered, while the windows behind it are still up; the
            // box itself is left out.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != w) shown << top->objectName();
            auto* box = qobject_cast<QMessageBox*>(w);
            text = box->text();
            icon = box->icon();
            EXPECT_EQ(box->windowTitle(), "提示信息");
            box->button(QMessageBox::Ok)->click();
        },
        "QMessageBox");
    EXPECT_EQ(StartUp(*qApp, settings, ini), 1);
    ASSERT_TRUE(*seen);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(shown, QStringList{"splashForm"});  // no window but the splash
}

// A database that lacks the program's tables (a restore of a file that held only three) is
// named with what it lacks, and one button puts back the copy the restore kept.
TEST_F(StartUpTest, AnUnusableDatabaseIsNamedAndTheKeptCopyPutBack) {
    const AppSettings settings = AppSettings::read(ini, dir.path());
    const QString live = settings.database.sqlitePath;
    {
        ManualClock clock;
        CreateDatabaseFile(live, "8888", clock);  // the copy a restore kept
    }
    // Moves the whole database to the name under which start-up looks for a kept copy, and frees
    // the live path for the incomplete file.
    ASSERT_TRUE(QFile::rename(live, live + ".before-restore"));
    {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // Only the owner may read or write the incomplete file; the last check of the test wants
        // the database put back in its place to be no more open.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ConnectionSettings s;
        s.sqlitePath = live;
        Connection c(s);
        c.open();
        // The latest version is recorded, so the version number alone does not tell this file from
        // a complete one; only the missing tables do.
        c.run("CREATE TABLE [_schema_version] ([version] INTEGER)");
        c.run(QStringLiteral("INSERT INTO [_schema_version] VALUES (%1)")
                  .arg(schema::latestVersion()));
        c.run("CREATE TABLE [手牌房间] ([编号] TEXT)");
        c.run("CREATE TABLE [结帐单] ([帐单号] TEXT)");
    }
    QString asked;
    QStringList behind;
    bool loginSeen = false;
    auto seen = whenModal(
        [&](QWidget* w) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != w) behind << top->objectName();
            auto* box = qobject_cast<QMessageBox*>(w);
            asked = box->text();
            box->button(QMessageBox::Ok)->click();
            whenVisible("LoginForm", [&](QWidget* login) {
                loginSeen = true;
                // Reaching the login window is proof enough that the copy opened, so the run ends
                // here with 0 and without a login.
                login->hide();
                QApplication::exit(0);
            });
        },
        "QMessageBox");
    EXPECT_EQ(StartUp(*qApp, settings, ini), 0);
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(
        asked.startsWith(QStringLiteral("数据库 %1 缺少本程序所需的内容，无法使用：表 ").arg(live)))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("恢复前的数据库保留在 %1.before-restore").arg(live)));
    EXPECT_EQ(behind, QStringList{"splashForm"});  // the login window waits for the answer
    EXPECT_TRUE(loginSeen);
    // The incomplete file is set aside under a new name, not deleted.
    EXPECT_TRUE(QFileInfo::exists(live + ".unusable"));
    // The mask keeps just the read bits of group and others: mode 0600 gives 0 and passes, while
    // 0644 would leave 0044 and fail.
    EXPECT_EQ(QFileInfo(live).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

}  // namespace
