// The "操作日志" window: the super user's list by period and operator, the chain check that
// names the broken row, and the printed form.
#include "../checkout/CheckoutFixture.h"
#include "GoldenReport.h"
#include "WidgetTest.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "app/kit/FilePicker.h"
#include "checkout/Settlement.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "maintenance/czrz.h"
#include "report/PreparedReport.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::maintenance;
using lanxi::test::click;

namespace {

// Drives the operation log window through its real buttons against a real database. A test fills
// the log, either with someRows or by settling bills through checkout, then calls prepare() on a
// form and reads the result from the form's list or from the last message the prompter recorded.
// The tamper tests change rows over a second connection or with an outside tool, so the change
// bypasses logAction. Row numbers in the expected messages follow the insertion order in someRows,
// so reordering its calls breaks them.
class ActionLogWindow : public test::CheckoutTest {
protected:
    // Yesterday's log-in, today's voided and free bills and a log-in of 小王.
    void someRows() {
        // Writes and commits one row in its own transaction, then moves the clock on a minute so
        // that no two rows share a time. An amount in before is paired with an after of 0, as for
        // 78 -> 0; without one, both stay empty.
        const auto row = [this](int daysAgo, const char* who, const QString& action,
                                const char* number, std::optional<double> before,
                                const char* detail = "") {
            // A separate clock dates this row only; the fixture's clock stays on today.
            ManualClock at(clock.now().addDays(-daysAgo));
            Transaction t(db());
            logAction(db(), {at, QString("收银台"), QString(who)},
                      {.action = action,
                       .bill = QString(number),
                       .before = before,
                       .after = before ? std::optional<double>(0.0) : std::nullopt,
                       .detail = QString(detail)});
            t.commit();
            clock.advanceMinutes(1);
        };
        row(1, "超级用户", actionlog::act::login, "", std::nullopt);
        row(0, "超级用户", actionlog::act::billVoided, "KD202612200001", 78,
            "结帐单号 ZD202612200001，手牌 101");
        row(0, "超级用户", actionlog::act::billFree, "KD202612200002", 36.5,
            "结帐单号 ZD202612200002，手牌 102");
        row(0, "小王", actionlog::act::login, "", std::nullopt);
        // The operator filter is later set to 小王, so that name has to exist as an operator as well
        // as in the log.
        exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('小王','x')");
    }
    // Finds the button by object name; the result is null if the form has no such child.
    QToolButton* button(TczrzForm& f, const char* name) {
        return f.findChild<QToolButton*>(QString::fromLatin1(name));
    }
    ScriptedFilePicker picker;
};

TEST_F(ActionLogWindow, OpensOnTodayAndFiltersByOperator) {
    someRows();
    TczrzForm form(ctx(), picker);
    form.prepare();
    form.resize(1024, 768);
    form.show();
    // The picture is taken only when a screenshot folder is configured; the checks below do not
    // depend on it.
    if (const QString dir = test::shotsFolder(); !dir.isEmpty())
        test::grabToPng(&form, QDir(dir).filePath("czrz.png"));
    Dataset& list = form.logic().list();
    ASSERT_EQ(list.recordCount(), 3);  // yesterday's log-in is not in today's period
    list.first();
    EXPECT_EQ(list.text("操作"), "退单");
    EXPECT_EQ(list.text("帐单号"), "KD202612200001");
    auto* who = form.findChild<QComboBox*>("ComboBox1");
    ASSERT_TRUE(who);
    EXPECT_EQ(who->itemText(0), "所有操作员");
    who->setCurrentText("小王");
    click(button(form, "SpeedButton1"));
    // Of today's three rows, two belong to 超级用户, which leaves the log-in of 小王.
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.text("操作"), "登录");
}

TEST_F(ActionLogWindow, TheCheckButtonNamesTheEditedRow) {
    someRows();
    TczrzForm form(ctx(), picker);
    form.prepare();
    click(button(form, "SpeedButton2"));
    EXPECT_EQ(prompter.lastKind(), "information");
    // Four records, although the list opens on today's three: the check covers the whole log, not
    // just the listed period.
    EXPECT_EQ(prompter.last(), "操作日志校验通过，共 4 条记录，没有发现改动。");
    // Someone lowers the voided bill's amount behind the program's back.
    auto other = m_db->openAnother();
    // Row 2 is the voided bill, whose amount before was 78.
    Query(*other, "UPDATE [_操作日志] SET [操作前]=8 WHERE [序号]=2").exec();
    click(button(form, "SpeedButton2"));
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_EQ(prompter.last(), "操作日志在第 2 条记录处断开：这条记录写入后被改动过！");
    EXPECT_EQ(form.logic().list().text("序号").toInt(), 2);  // the broken row is selected
    // Rows 1, 3 and 4 remain, and the message names the missing number 2 rather than the row after
    // the gap.
    Query(*other, "DELETE FROM [_操作日志] WHERE [序号]=2").exec();
    click(button(form, "SpeedButton2"));
    EXPECT_EQ(prompter.last(), "操作日志在第 2 条记录处断开：这条记录已被删除！");
}

TEST_F(ActionLogWindow, VoidedAndFreedBillsAppearInTheList) {
    // Runs one bill with a single 68 item through checkout. A failed ASSERT leaves only this
    // lambda, not the test; the record count below then stops it.
    const auto end = [this](const char* number, const char* tag, Ending ending) {
        openBill(number, {tag});
        addItem(number, tag, "足疗", 68);
        auto st = prepare(tag);
        ASSERT_TRUE(st);
        SetEnding(*st, ending, true);
        Context c = ctx();
        ASSERT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Settled);
    };
    end("KD202612200001", "101", Ending::Void);
    end("KD202612200002", "102", Ending::Free);
    TczrzForm form(ctx(), picker);
    form.prepare();
    Dataset& list = form.logic().list();
    ASSERT_EQ(list.recordCount(), 2);
    list.first();
    EXPECT_EQ(list.text("操作"), "退单");
    EXPECT_EQ(list.text("帐单号"), "KD202612200001");
    // The amount before the void is the bill's one item, 68.
    EXPECT_DOUBLE_EQ(list.decimal("操作前"), 68);
    list.next();
    EXPECT_EQ(list.text("操作"), "免费");
    EXPECT_EQ(list.text("帐单号"), "KD202612200002");
}

TEST_F(ActionLogWindow, ARowEditedWithTheSqliteToolIsReportedBroken) {
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    // The outside edit needs a database file and the command line tool, so other engines and
    // machines without it skip.
    if (db().engine() != Engine::SQLite || tool.isEmpty()) GTEST_SKIP() << "needs sqlite3";
    someRows();
    QProcess edit;
    // Row 3 is the free bill logged by 超级用户. Only its operator changes, which shows that the check
    // covers that column as well as the amounts.
    edit.start(tool, {m_db->settings().sqlitePath,
                      "UPDATE [_操作日志] SET [操作人员]='小王' WHERE [序号]=3"});
    // False on a timeout after ten seconds or if the tool never started; the exit code then tells
    // whether the SQL itself succeeded.
    ASSERT_TRUE(edit.waitForFinished(10000));
    ASSERT_EQ(edit.exitCode(), 0) << edit.readAllStandardError().toStdString();
    TczrzForm form(ctx(), picker);
    form.prepare();
    click(button(form, "SpeedButton2"));
    EXPECT_EQ(prompter.last(), "操作日志在第 3 条记录处断开：这条记录写入后被改动过！");
}

TEST_F(ActionLogWindow, OnlyTheSuperUserOpensIt) {
    session.currentOperator = "小王";
    TczrzForm form(ctx(), picker);
    // Goes through ShowLog instead of prepare(), because the refusal and the hidden window are
    // what is tested here.
    form.ShowLog();
    EXPECT_EQ(prompter.last(), "只有超级用户才能查看操作日志！");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ActionLogWindow, PrintsTheListedRows) {
    someRows();
    TczrzForm form(ctx(), picker);
    form.prepare();
    // The printed form is compared with a stored copy, so changing the rows in someRows can mean
    // renewing that copy too.
    test::expectMatchesGolden(prepareReport(form.report()), LANXI_GOLDEN_DIR, "czrzreportForm");
}

}  // namespace
