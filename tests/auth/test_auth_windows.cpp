/*
 * Drives the login, re-login, password, rights and operator windows the way a user does, finding
 * their widgets by object name and then typing or clicking. The fixture's Context ties the windows
 * to one test database, a prompter that records messages and a Session, so a test reads the effect
 * of an action from the last message, the session's operator or a table. A modal window blocks the
 * call that shows it, so the steps to take inside it are handed to whenModal or answerMessageBox
 * before that call.
 */
#include "TestDb.h"
#include "WidgetTest.h"
#include "app/BoardUpdates.h"
#include "app/kit/DbGrid.h"
#include "app/kit/MessagePrompter.h"
#include "auth/Rights.h"
#include "auth/changemm.h"
#include "auth/czysz.h"
#include "auth/gzrysingle.h"
#include "auth/login.h"
#include "auth/relogin.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace lanxi;
using namespace lanxi::test;

namespace {

class AuthWindowTest : public DbTest {
protected:
    // A new Context is built on each call, but it refers to the fixture's own session: an operator
    // set by a window can be read back from the session member.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    Session session;
    NoBoard board;
};

TEST_F(AuthWindowTest, LogsInThroughTheLoginWindow) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    TLoginForm login(ctx());
    login.show();
    auto* list = login.findChild<QComboBox*>("ComboBox1");
    auto* password = login.findChild<QLineEdit*>("Edit1");
    auto* button = login.findChild<QPushButton*>("BitBtn1");
    ASSERT_TRUE(list && password && button);
    // 超级用户 is in the test database already, so the one inserted row makes two.
    EXPECT_EQ(list->count(), 2);
    // The session's operator follows the list as soon as the window has filled it, before any
    // password is given. A current operator is therefore no proof of a login; the loggedIn signal
    // is.
    EXPECT_EQ(session.currentOperator, "超级用户");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(
        login.findChild<QWidget*>("Panel2")->property("text").toString().contains("test-pass"));

    QSignalSpy in(&login, &TLoginForm::loggedIn);
    password->setText("wrong");
    button->click();
    EXPECT_EQ(prompter.last(), "您输入的密码不对，不能登录！");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(in.count(), 0);

    // Picking another name moves the session's operator at once, still without a login.
    list->setCurrentIndex(1);
    EXPECT_EQ(session.currentOperator, "张三");
    password->setText("1");
    QTest::keyClick(password, Qt::Key_Return);  // the default button logs in
    EXPECT_EQ(in.count(), 1);
    EXPECT_FALSE(login.isVisible());
    // The window is only hidden, not destroyed, so the password must not stay in its field.
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(session.currentOperator, "张三");
}

TEST_F(AuthWindowTest, LoginWindowOpensOnThePasswordOfTheChosenOperator) {
    TLoginForm login(ctx());
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    // The focus is checked first because the keys below go to whichever widget has it, not to a
    // field named by the test.
    EXPECT_EQ(QApplication::focusWidget(), login.findChild<QLineEdit*>("Edit1"));
    QTest::keyClicks(QApplication::focusWidget(), "wrong");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(prompter.last(), "您输入的密码不对，不能登录！");
}

// The start builds the login window before the database is checked: nothing logs in from it
// until the database is attached, and the operator list is the one read then.
TEST_F(AuthWindowTest, ALoginWindowBuiltBeforeTheDatabaseReadsItsListWhenAttached) {
    TLoginForm login(prompter);
    login.show();
    auto* list = login.findChild<QComboBox*>("ComboBox1");
    auto* password = login.findChild<QLineEdit*>("Edit1");
    QSignalSpy in(&login, &TLoginForm::loggedIn);
    // With no database attached, Enter is ignored without a word: no signal, no message, no
    // operator in the session.
    password->setText("test-pass");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(in.count(), 0);
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_TRUE(session.currentOperator.isEmpty());

    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    login.attach(ctx());
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(session.currentOperator, "超级用户");
    // Attaching also drops what was typed too early, so that text cannot be sent later by a plain
    // Enter.
    EXPECT_TRUE(password->text().isEmpty());
    list->setCurrentIndex(1);
    password->setText("1");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(session.currentOperator, "张三");
}

// A wrong password leaves the field empty and focused, also once the message has closed.
TEST_F(AuthWindowTest, WrongLoginPasswordIsClearedAndFocused) {
    // A real message box is needed here, since it takes the focus away from the field; the
    // fixture's prompter would leave it where it was.
    MessagePrompter boxes;
    TLoginForm login(Context{dm(), boxes, clock, session, board});
    auto* password = login.findChild<QLineEdit*>("Edit1");
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    // The answer is arranged before Enter is pressed, because the key press does not return until
    // the box has been closed.
    const auto seen = answerMessageBox(QMessageBox::Ok);
    QTest::keyClicks(password, "wrong");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(seen->text, "您输入的密码不对，不能登录！");
    EXPECT_TRUE(password->text().isEmpty());
    // The focus comes back through the event loop after the box has closed, so the test waits for
    // it instead of checking once.
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == password; }, 50));
}

// 重新登录 opens on the password of the operator shown and logs in with Enter.
TEST_F(AuthWindowTest, ReloginOpensOnThePasswordAndLogsInWithEnter) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    TreloginForm relogin(ctx());
    // The first name given is the one shown, so 张三 logs in below without the list being touched.
    relogin.prepare({"张三", "超级用户"});
    relogin.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&relogin));
    auto* password = relogin.findChild<QLineEdit*>("Edit1");
    EXPECT_EQ(QApplication::focusWidget(), password);
    QTest::keyClicks(password, "1");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(relogin.result(), QDialog::Accepted);
    EXPECT_EQ(session.currentOperator, "张三");
}

TEST_F(AuthWindowTest, PasswordWindowRefusesANewPasswordTypedDifferentlyTwice) {
    // The stored text is kept for comparison: it must be unchanged after the refusal and different
    // after the accepted change.
    const QString stored =
        scalar("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]='超级用户'").toString();
    TchangemmForm window(ctx());
    // The callback runs inside showFor, while the window is open. The mismatch does not close the
    // window, so the same callback can go on to a second attempt.
    whenModal(
        [&](QWidget* w) {
            auto* old = w->findChild<QLineEdit*>("Edit1");
            auto* fresh = w->findChild<QLineEdit*>("Edit2");
            auto* again = w->findChild<QLineEdit*>("Edit3");
            QTest::keyClicks(old, superPassword);
            QTest::keyClicks(fresh, "new-pass");
            QTest::keyClicks(again, "new-pasz");
            w->findChild<QPushButton*>("BitBtn1")->click();
            EXPECT_EQ(prompter.last(), "两次输入的新密码不一致！");
            EXPECT_TRUE(fresh->text().isEmpty());
            EXPECT_TRUE(again->text().isEmpty());
            EXPECT_EQ(
                scalar("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]='超级用户'").toString(),
                stored);
            // Only the two new fields are filled again. The old password from the first attempt is
            // still in its field and is accepted with them.
            QTest::keyClicks(fresh, "new-pass");
            QTest::keyClicks(again, "new-pass");
            w->findChild<QPushButton*>("BitBtn1")->click();
        },
        "lanxi::TchangemmForm");
    EXPECT_EQ(window.showFor("超级用户"), QDialog::Accepted);
    EXPECT_NE(scalar("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]='超级用户'").toString(),
              stored);
}

TEST_F(AuthWindowTest, TickedRightIsKeptWhenTheRightsWindowIsReopened) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    // Give 张三 his rights rows as the operator window would.
    exec(
        "INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
        "SELECT '张三', [系统功能类别], [系统功能名称], 0 FROM [操作权限集合表]");
    TgzrysingleForm operatorWindow;
    TczszForm rights(ctx());
    // The rights window is given a pointer, so operatorWindow is declared before it and is
    // destroyed after it.
    rights.setOperatorWindow(&operatorWindow);

    // Looks the row up by its function name rather than by a fixed position, so the order of the
    // rights in the grid does not matter.
    auto tickCheckIn = [&](QWidget* w) {
        auto* grid = w->findChild<DbGrid*>("DBGrid2");
        const int row = [&] {
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->cellText(r, "系统功能名称") == "顾客开单") return r;
            return -1;
        }();
        const QModelIndex cell =
            grid->model()->index(row, grid->datasetModel()->columnOf("操作权限"));
        // visualRect gives viewport coordinates, so the click is sent to the viewport and not to
        // the grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        w->close();  // the close box: the tick is written back all the same
    };
    auto answered = whenModal(tickCheckIn, "lanxi::TczszForm");
    rights.showRights();
    // Shows that the callback really ran; otherwise the checks of the rights below would say
    // nothing about the tick.
    ASSERT_TRUE(*answered);
    EXPECT_TRUE(CheckRight(dm(), "张三", "顾客开单"));
    // The rows were inserted with 0, so a right that was not ticked is still refused.
    EXPECT_FALSE(CheckRight(dm(), "张三", "宾客结帐"));

    QStringList ticked;
    whenModal(
        [&](QWidget* w) {
            auto* grid = w->findChild<DbGrid*>("DBGrid2");
            EXPECT_TRUE(grid->isColumnHidden(grid->datasetModel()->columnOf("操作人员")));
            const int col = grid->datasetModel()->columnOf("操作权限");
            // Collects the ticked rows over the whole grid, so a tick saved on a wrong or an
            // additional row fails the comparison below too.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, col).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                    ticked << grid->cellText(r, "系统功能名称");
            if (!shotsFolder().isEmpty()) grabToPng(w, shotsFolder() + "/frame-rights.png");
            w->close();
        },
        "lanxi::TczszForm");
    rights.showRights();
    EXPECT_EQ(ticked, QStringList{"顾客开单"});
}

TEST_F(AuthWindowTest, TheSuperUserLiftsAnOperatorsPasswordLockInTheRightsWindow) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    // The lock ends 200 seconds after the test clock's present time, so it is still in force when
    // the window opens.
    exec(
        "INSERT INTO [_密码错误] ([类别],[名称],[连续错误],[锁定至]) "
        "VALUES ('操作人员','张三',0,:t)",
        {{"t", clock.now().addSecs(200)}});
    // No login window runs in this test, so the operator is set by hand.
    session.currentOperator = QStringLiteral("超级用户");
    TczszForm rights(ctx());
    auto done = whenModal(
        [&](QWidget* w) {
            // No row is selected first: the button acts on the operator the window opens on, and
            // the message names him as 张三.
            click(w->findChild<QPushButton*>("unlockButton"));
            w->close();
        },
        "lanxi::TczszForm");
    rights.showRights();
    ASSERT_TRUE(*done);
    EXPECT_EQ(prompter.last(), "已解除操作人员 张三 的密码锁定。");
    // Lifting the lock removes the row instead of only resetting its time.
    EXPECT_EQ(scalar("SELECT count(*) FROM [_密码错误]").toInt(), 0);
}

TEST_F(AuthWindowTest, OperatorWindowEmptiesFieldsAfterAMismatch) {
    RightsAdmin admin(ctx());
    // The operator window works on this RightsAdmin, which is opened before it is passed to
    // showFor.
    admin.open();
    TgzrysingleForm window;
    whenModal(
        [&](QWidget* w) {
            w->findChild<QLineEdit*>("Edit1")->setText("张三");
            w->findChild<QLineEdit*>("Edit2")->setText("1");
            w->findChild<QLineEdit*>("Edit3")->setText("2");
            w->findChild<QPushButton*>("BitBtn1")->click();
            EXPECT_EQ(prompter.last(), "两次密码不同,请重新输入！");
            EXPECT_EQ(w->findChild<QLineEdit*>("Edit1")->text(), "张三");
            EXPECT_TRUE(w->findChild<QLineEdit*>("Edit2")->text().isEmpty());
            EXPECT_TRUE(w->findChild<QLineEdit*>("Edit3")->text().isEmpty());
            // The name has survived the refusal, so only the two password fields are filled in
            // again.
            w->findChild<QLineEdit*>("Edit2")->setText("2");
            w->findChild<QLineEdit*>("Edit3")->setText("2");
            w->findChild<QPushButton*>("BitBtn1")->click();
        },
        "lanxi::TgzrysingleForm");
    EXPECT_EQ(window.showFor(admin), QDialog::Accepted);
    // The new operator has become the current one in the admin object that was passed in.
    EXPECT_EQ(admin.currentOperator(), "张三");
}

TEST_F(AuthWindowTest, ReloginWritesTheHandoverBeforeTheOperatorChanges) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    session.currentOperator = "超级用户";
    TreloginForm relogin(ctx());
    QStringList steps;
    // Each hook notes its step, and this one also the session's operator at that moment, which
    // shows whether the handover still belongs to the one who is leaving.
    relogin.writeHandover = [&] {
        steps << "handover by " + session.currentOperator;
        return true;
    };
    relogin.closeHandover = [&] { steps << "handover closed"; };
    QObject::connect(&relogin, &TreloginForm::operatorChanged,
                     [&](const QString& n) { steps << "now " + n; });
    relogin.prepare({"超级用户", "张三"});
    auto* list = relogin.findChild<QComboBox*>("ComboBox1");
    auto* password = relogin.findChild<QLineEdit*>("Edit1");
    // Unlike in the login window, picking a name here leaves the session alone: the handover below
    // is still written by 超级用户.
    list->setCurrentIndex(1);

    password->setText("2");
    relogin.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(prompter.last(), "您输入的密码不对，不能登录！");
    EXPECT_TRUE(password->text().isEmpty());
    // A wrong password stops everything before the first hook, so no handover is written for a
    // change that does not happen.
    EXPECT_TRUE(steps.isEmpty());

    password->setText("1");
    relogin.findChild<QPushButton*>("BitBtn1")->click();
    // The order matters: the handover is written under the old operator, then the change is
    // announced, and the handover is closed last.
    EXPECT_EQ(steps, (QStringList{"handover by 超级用户", "now 张三", "handover closed"}));
    EXPECT_EQ(session.currentOperator, "张三");
    EXPECT_EQ(relogin.result(), QDialog::Accepted);
}

}  // namespace
