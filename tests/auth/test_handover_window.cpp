/*
 * Drives the handover window, its re-login window and the printed forms as an operator would, then
 * checks labels, messages, stored rows and receipt lines. Handlers for modal windows are
 * registered before the call or click that opens them, because that call returns only once the
 * window has closed. Confirming a handover asks the incoming operator to log in, writes the record
 * and changes the operator in the shared session. Printed output is compared either with reference
 * text files or, for a reprint, line by line with the decoded original receipt.
 */
#include "EscPosDecoder.h"
#include "TestDb.h"
#include "TestPrinter.h"
#include "WidgetTest.h"

#include "app/BoardUpdates.h"
#include "app/kit/Edits.h"
#include "auth/hbdl.h"
#include "auth/hbdlReports.h"
#include "auth/relogin.h"
#include "receipts/ReceiptDesk.h"
#include "report/PreparedReport.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPainter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lanxi;
using namespace lanxi::test;

namespace {

class HandoverWindow : public DbTest {
protected:
    // The base set-up has to run first, since it provides the database these rows go into. The
    // amounts give every test the same start: takings of 300 + 20 + 10 = 330, 40 by card, 8 signed
    // off and 100 in open deposits.
    void SetUp() override {
        DbTest::SetUp();
        exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
        exec(
            "INSERT INTO [结帐单] "
            "([帐单号],[收款时间],[现金],[储值卡],[代金券],[信用卡],[签单/抹零]) "
            "VALUES ('ZD1','2026-12-20 10:00:00',300,40,20,10,8)");
        exec(
            "INSERT INTO [顾客开单] ([帐单号],[手牌号],[押金金额],[结帐标志]) VALUES "
            "('KD','101',100,0)");
    }
    // The windows work on this fixture's own session, which is why a test can see the operator
    // change after a handover.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    // The operator logged in at the start. A cancelled handover must leave this name in place.
    Session session{QString("超级用户"), QString("岚汐足浴")};
    NoBoard board;
};

// Walks through a complete handover. The re-login handler is registered first although that window
// opens second, from the click on BitBtn1 inside the handover window.
TEST_F(HandoverWindow, HandsOverToTheNextOperatorWhoLogsIn) {
    TreloginForm relogin(ctx());
    ThbdlForm window(ctx(), relogin);
    // The re-login window: 张三 takes over with his password.
    whenModal(
        [&](QWidget* w) {
            w->findChild<QComboBox*>("ComboBox1")->setCurrentText("张三");
            w->findChild<QLineEdit*>("Edit1")->setText("1");
            click(w->findChild<QPushButton*>("BitBtn1"));
        },
        "lanxi::TreloginForm");
    whenModal(
        [&](QWidget* w) {
            // Key presses and focus changes need an active window, which a test run does not get
            // by itself.
            QApplication::setActiveWindow(w);
            window.CurrencyEdit1->setFocus();
            // Card income of 40 has its own label and stays out of the 330. The amount to hand
            // over starts as takings plus deposits: 330 + 100 = 430.
            EXPECT_EQ(window.Label22->text(), "营业款总额：330.00");
            EXPECT_EQ(window.Label19->text(), "储值卡收入：40.00");
            EXPECT_EQ(window.Label24->text(), "帐面押金：100.00");
            EXPECT_EQ(window.Label25->text(), "交接金额：430.00");
            EXPECT_EQ(window.Label26->text(), "交班员工：超级用户");
            // 400 is above the takings of 330, so leaving the field brings up the refusal. The
            // limit is the takings alone, as 400 would still be below the 430 in the drawer.
            window.CurrencyEdit1->setText("400");
            QTest::keyClick(window.CurrencyEdit1, Qt::Key_Return);  // leaves the field
            EXPECT_EQ(prompter.last(), "上交营业款不能大于营业款总额！");
            window.CurrencyEdit1->setText("300");
            QTest::keyClick(window.CurrencyEdit1, Qt::Key_Return);
            window.CurrencyEdit2->setText("50");
            QTest::keyClick(window.CurrencyEdit2, Qt::Key_Return);
            // 430 - 300 paid in + 50 float = 180.
            EXPECT_EQ(window.Label25->text(), "交接金额：180.00");
            // Pictures are taken only when a folder is configured; the checks do not depend on
            // them.
            if (!shotsFolder().isEmpty()) {
                w->resize(1024, 768);
                grabToPng(w, shotsFolder() + "/hbdl.png");
            }
            click(window.BitBtn1);
        },
        "lanxi::ThbdlForm");
    window.OpenHandover();
    EXPECT_TRUE(prompter.texts().contains("确定交班吗？"));
    EXPECT_EQ(session.currentOperator, "张三");
    EXPECT_EQ(scalar("SELECT count(*) FROM [交班信息]").toInt(), 1);
    // The record leaves the deposits out: 330 - 300 + 50 = 80, where the label showed 180 with the
    // 100 in deposits.
    EXPECT_DOUBLE_EQ(scalar("SELECT [交接金额] FROM [交班信息]").toDouble(), 80);
    EXPECT_DOUBLE_EQ(scalar("SELECT [上交营业款] FROM [交班信息]").toDouble(), 300);
    EXPECT_EQ(scalar("SELECT [接班员工] FROM [交班信息]").toString(), "张三");
}

// The window names who took over at the latest handover, and what it stores is what it
// showed: a settlement made while it was open is shown and asked about first.
TEST_F(HandoverWindow, StoresOnlyTheFiguresItShowed) {
    exec(
        "INSERT INTO [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],"
        "[上交营业款],[下放营业款],[签单金额]) VALUES ('2026-12-20 08:00:00','超级用户','张三',"
        "0,0,0,0,0)");
    TreloginForm relogin(ctx());
    ThbdlForm window(ctx(), relogin);
    whenModal(
        [&](QWidget* w) {
            w->findChild<QComboBox*>("ComboBox1")->setCurrentText("张三");
            w->findChild<QLineEdit*>("Edit1")->setText("1");
            click(w->findChild<QPushButton*>("BitBtn1"));
        },
        "lanxi::TreloginForm");
    whenModal(
        [&](QWidget*) {
            EXPECT_EQ(window.Label26->text(), "交班员工：张三");
            EXPECT_EQ(window.Label22->text(), "营业款总额：330.00");
            exec(
                "INSERT INTO [结帐单] ([帐单号],[收款时间],[现金],[储值卡],[代金券],[信用卡],"
                "[签单/抹零]) VALUES ('ZD2','2026-12-20 13:00:00',50,0,0,0,0)");
            // Answers are used in the order they are queued: yes to the handover itself, then no
            // to the changed figures.
            prompter.answer(true);   // 确定交班吗？
            prompter.answer(false);  // the changed figures: not yet
            click(window.BitBtn1);
            EXPECT_EQ(prompter.last(), handover::figuresChanged);
            // The refusal still refreshes the window: 330 + 50 = 380, and with deposits 480. The
            // single row counted below is the one planted above, so nothing was written.
            EXPECT_EQ(window.Label22->text(), "营业款总额：380.00");
            EXPECT_EQ(window.Label25->text(), "交接金额：480.00");
            EXPECT_EQ(scalar("SELECT count(*) FROM [交班信息]").toInt(), 1);
            // The second attempt asks for the login again, so another handler has to be waiting
            // before the next click.
            whenModal(
                [&](QWidget* w) {
                    w->findChild<QComboBox*>("ComboBox1")->setCurrentText("张三");
                    w->findChild<QLineEdit*>("Edit1")->setText("1");
                    click(w->findChild<QPushButton*>("BitBtn1"));
                },
                "lanxi::TreloginForm");
            click(window.BitBtn1);  // seen: confirmed with the figures shown
        },
        "lanxi::ThbdlForm");
    window.OpenHandover();
    EXPECT_EQ(session.currentOperator, "张三");
    EXPECT_EQ(scalar("SELECT count(*) FROM [交班信息]").toInt(), 2);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT [本班收款金额] FROM [交班信息] ORDER BY [交班时间] DESC").toDouble(), 380);
    // The session was opened by 超级用户, yet the record names 张三. The outgoing operator comes from
    // the latest handover, not from who is logged in.
    EXPECT_EQ(scalar("SELECT [交班员工] FROM [交班信息] ORDER BY [交班时间] DESC").toString(),
              "张三");
}

// Giving up the login must leave everything as it was: the handover window stays open, no row is
// written and the session keeps its operator.
TEST_F(HandoverWindow, CancelledReloginWritesNothing) {
    TreloginForm relogin(ctx());
    ThbdlForm window(ctx(), relogin);
    whenModal([&](QWidget* w) { click(w->findChild<QPushButton*>("BitBtn2")); },
              "lanxi::TreloginForm");
    whenModal(
        [&](QWidget*) {
            click(window.BitBtn1);
            EXPECT_TRUE(window.isVisible());
            // Closes the handover window; OpenHandover() would not return otherwise.
            click(window.BitBtn3);
        },
        "lanxi::ThbdlForm");
    window.OpenHandover();
    EXPECT_EQ(scalar("SELECT count(*) FROM [交班信息]").toInt(), 0);
    EXPECT_EQ(session.currentOperator, "超级用户");
}

// A reference that cannot be opened reads as empty text, so the comparison fails for any form that
// prints something.
QString golden(const QString& name) {
    QFile f(QString(LANXI_GOLDEN_DIR) + "/" + name + ".txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. Such a failure ends
// only this helper; the calling test goes on.
void compareWithGolden(const ReportForm& form, const QString& name) {
    const PreparedReport report = prepareReport(form);
    if (qEnvironmentVariableIsSet("LANXI_UPDATE_GOLDEN")) {
        // The file object lives only in this block, so the new reference is flushed and closed
        // before golden() reads it back below.
        QFile out(QString(LANXI_GOLDEN_DIR) + "/" + name + ".txt");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(report.toText().toUtf8());
    }
    if (const QString dir = qEnvironmentVariable("LANXI_REPORT_PDF_DIR"); !dir.isEmpty())
        writePdf(report, dir + "/report-" + name + ".pdf");
    EXPECT_EQ(report.toText().toStdString(), golden(name).toStdString());
}

TEST_F(HandoverWindow, PrintedFormsMatchTheirReferences) {
    // Read before any handover is planted. Read later, the shift would start at a stored handover
    // and the receipt would no longer show the 330.
    const ShiftFigures f = currentShift(db(), QDateTime(QDate(2026, 12, 20), QTime(18, 30)));
    Dataset none(db());
    // A query that matches nothing: the receipt takes its amounts from the arguments, and the
    // dataset adds no rows.
    none.setSql("SELECT [交班时间] FROM [交班信息] WHERE 1 = 0");
    none.open();
    compareWithGolden(handoverReceipt(none, f, 300, 50, "超级用户",
                                      QDateTime(QDate(2026, 12, 20), QTime(18, 30))),
                      "handover_receipt");
    exec(
        "INSERT INTO [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],"
        "[上交营业款],[下放营业款],[签单金额]) VALUES ('2026-12-20 08:00:00','超级用户','张三',"
        "80,330,300,50,8)");
    exec(
        "INSERT INTO [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],"
        "[上交营业款],[下放营业款],[签单金额]) VALUES ('2026-12-20 20:00:00','张三','超级用户',"
        "120.5,200.5,100,20,0)");
    exec(
        "INSERT INTO [交班信息] ([交班时间],[交班员工],[接班员工],[交接金额],[本班收款金额],"
        "[上交营业款],[下放营业款],[签单金额]) VALUES ('2026-12-21 00:00:00','超级用户','张三',"
        "1,1,0,0,0)");
    Dataset history(db());
    openHandoverHistory(history, QDate(2026, 12, 20), allOperators);
    EXPECT_EQ(history.recordCount(), 2);  // the next day's midnight is not this day's
    compareWithGolden(handoverSummary(history), "handover_summary");
    // 张三 appears in both of the day's rows, once taking over and once handing over. A count of 1
    // shows that the filter looks at only one of the two sides.
    openHandoverHistory(history, QDate(2026, 12, 20), "张三");
    EXPECT_EQ(history.recordCount(), 1);
}

// "重打小票" on the history page prints a past handover as it printed at its time: its shift's
// figures read again and the deposits on the books then, whatever was taken or opened since;
// a handover stored before the deposits were kept says so.
TEST_F(HandoverWindow, APastHandoverIsReprintedAsItPrinted) {
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(), prompter);
    // The session keeps a plain pointer. The desk is declared before the windows, so it is
    // destroyed after them.
    session.receipts = &desk;
    const QDateTime at(QDate(2026, 12, 20), QTime(18, 30));
    const ShiftFigures f = currentShift(db(), at);
    Dataset none(db());
    none.setSql("SELECT [交班时间] FROM [交班信息] WHERE 1 = 0");
    none.open();
    // The reference copy is built and decoded without going through the printer, so the first job
    // to arrive there is the reprint.
    const DecodedReceipt printed = decodeEscPos(
        receiptBytes(receiptFromForm(handoverReceipt(none, f, 300, 50, f.handingOver, at)),
                     printer.settings(), false));
    ASSERT_TRUE(writeHandover(db(), prompter, f, {"超级用户", "张三", 300, 50}, at));
    // Later takings and a later deposit, neither of which may show up in the reprint: the deposits
    // must stay at 100 and not become 160.
    exec(
        "INSERT INTO [结帐单] ([帐单号],[收款时间],[现金],[储值卡],[代金券],[信用卡],[签单/抹零]) "
        "VALUES ('ZD2','2026-12-20 19:00:00',70,0,0,0,0)");
    exec(
        "INSERT INTO [顾客开单] ([帐单号],[手牌号],[押金金额],[结帐标志]) VALUES "
        "('KD2','102',60,0)");

    TreloginForm relogin(ctx());
    ThbdlForm window(ctx(), relogin);
    window.PageControl1->setCurrentIndex(1);
    window.DateEdit1->setDate(at.date());
    // Nothing has been queried yet, so there is no handover to reprint and the window asks for
    // one.
    click(window.reprintButton);
    EXPECT_EQ(prompter.last(), handover::chooseHandover);
    click(window.BitBtn5);  // 查询
    if (!shotsFolder().isEmpty()) {
        window.show();
        window.resize(1024, 768);
        grabToPng(&window, shotsFolder() + "/hbdl-history.png");
    }
    // The reprint heads the receipt with the current time, so the clock is moved to keep it apart
    // from the handover's own time. From the second line on, the text must equal the original.
    clock.set(QDateTime(QDate(2026, 12, 21), QTime(8, 0)));
    click(window.reprintButton);
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt again = decodeEscPos(printer.jobs()[0]);
    EXPECT_EQ(again.lines.first(), "重打 26-12-21 08:00:00");
    EXPECT_EQ(again.lines.mid(1), printed.lines);
    // Amounts end at column 32: 26 columns of label and 6 for 100.00, or 27 and 5 for 80.00
    // further down.
    EXPECT_TRUE(printed.lines.contains(escpos::padRight("账面押金：", 26) + "100.00"))
        << printed.lines.join('\n').toStdString();
    // Both clicks on the button have happened by now; only the one that printed is logged.
    EXPECT_EQ(scalar("SELECT count(*) FROM [_操作日志] WHERE [操作]='重打小票'").toInt(), 1);

    // Stored before the deposits were kept: the figures as stored, the deposits not known.
    exec("DELETE FROM [交班押金]");
    // The same handover is still selected, so no new query is needed. Only its deposits are gone;
    // the amount handed over, 330 - 300 + 50 = 80, is still printed.
    click(window.reprintButton);
    ASSERT_TRUE(printer.waitForJobs(2));
    const DecodedReceipt old = decodeEscPos(printer.jobs()[1]);
    EXPECT_TRUE(old.lines.contains(escpos::padRight("账面押金：", 26) + "未记录"))
        << old.lines.join('\n').toStdString();
    EXPECT_TRUE(old.lines.contains(escpos::padRight("交接金额：", 27) + "80.00"));
}

}  // namespace
