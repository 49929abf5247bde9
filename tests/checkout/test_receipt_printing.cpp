// Settling in the cashier window prints the receipt on the counter's printer: bytes on a test
// printer at 127.0.0.1, the drawer opened only when cash changes hands, the printer's faults
// told after the commit, and "重打小票" from the bill query once the printer is back.

#include "CheckoutFixture.h"
#include "EscPosDecoder.h"
#include "TestPrinter.h"
#include "WidgetTest.h"

#include "app/kit/Edits.h"
#include "app/kit/FilePicker.h"
#include "checkout/gzdjz.h"
#include "checkout/syjz.h"
#include "receipts/ReceiptDesk.h"
#include "reports/jzdcx.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString bill = QStringLiteral("KD202612200001");

class ReceiptPrinting : public CheckoutTest {
public:
    // The items come to 68 + 288 = 356, so a deposit of 100 leaves 256 to collect. The long name
    // fills 24 columns at two per character, most of a 32-column line.
    void tagBill(double deposit) {
        exec(s("UPDATE [用户信息] SET [用户名称]='岚汐足浴', [联系电话]='0571-8888'"));
        openBill(bill, {s("101")}, deposit);
        addItem(bill, s("101"), s("足疗"), 68, 1, -1, s("李芳"));
        addItem(bill, s("101"), s("特级泰式精油全身按摩套餐"), 288, 1, -1, s("王丽"));
    }
    // Settles the tag's bill in the cashier window: member number (empty for a guest), the
    // guest's payment (cash mode).
    void settle(ReceiptDesk& desk, const char* member, const char* pays, bool hang = false) {
        TsyjzForm form(ctx());
        session.receipts = &desk;
        // Registered before the window opens, because PrepareAndShow() is busy with the modal
        // window until it closes. The class name passed last is what makes the cast to TsyjzForm
        // valid.
        whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<TsyjzForm*>(w);
                if (*member) {
                    f->Edit1->setText(s(member));
                    // Setting the text moves no focus, so the exit handler is called by hand, and
                    // before the payment is entered.
                    f->Edit1Exit();
                }
                if (*pays) f->CurrencyEdit2->setText(s(pays));
                if (hang) f->CheckBox2->click();
                f->BitBtn1->click();
            },
            "lanxi::TsyjzForm");
        ASSERT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    }
    QString golden(const QString& name) {
        QFile f(QStringLiteral(LANXI_GOLDEN_DIR "/") + name + QStringLiteral(".txt"));
        // A missing file gives an empty string. The text compared with it has at least a line
        // break, so the test fails instead of passing unnoticed.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void expectGolden(const DecodedReceipt& d, const QString& name) {
        const QString text = d.script.join(QLatin1Char('\n')) + QLatin1Char('\n');
        // With the variable set, this run's text becomes the new golden file. The QFile lives only
        // inside this block, so it is closed and its bytes are written before golden() reads them
        // back.
        if (qEnvironmentVariableIsSet("LANXI_UPDATE_GOLDEN")) {
            QFile f(QStringLiteral(LANXI_GOLDEN_DIR "/") + name + QStringLiteral(".txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
        }
        EXPECT_EQ(text, golden(name));
    }
};

// The parameter is the paper width in millimetres: 58 means 32 columns and 80 means 48.
class CashReceipt : public ReceiptPrinting, public ::testing::WithParamInterface<int> {};

TEST_P(CashReceipt, ReachesThePrinterWithOnePulseAndOneCut) {
    tagBill(100);
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(GetParam()), prompter);
    settle(desk, "", "300");
    ASSERT_TRUE(printer.waitForJobs(1));
    // Lets the queue run empty before the jobs are counted, so that a receipt sent twice would
    // show.
    EXPECT_TRUE(desk.queue().waitForIdle(2000));
    ASSERT_EQ(printer.jobs().size(), 1);
    const DecodedReceipt d = decodeEscPos(printer.jobs()[0]);
    expectGolden(d, QStringLiteral("settlement_%1mm").arg(GetParam()));
    EXPECT_EQ(d.count(QStringLiteral("pulse")), 1);
    EXPECT_EQ(d.count(QStringLiteral("cut")), 1);
    const int columns = GetParam() == 80 ? 48 : 32;
    for (const QString& line : d.lines)
        EXPECT_LE(escpos::columnsOf(line), columns) << line.toStdString();
    // 256.00 takes six columns, so the label is padded to 26 or 42 and the amount ends at the
    // right edge.
    EXPECT_TRUE(d.lines.contains(escpos::padRight(s("实收:"), columns - 6) + s("256.00")));
    // 300 - 256 = 44. The desk reports to the same prompter, so this text being the last also
    // shows that no printer warning followed.
    EXPECT_EQ(prompter.last(), s("结帐成功，请找零：44.00元"));
}

INSTANTIATE_TEST_SUITE_P(Paper, CashReceipt, ::testing::Values(58, 80));

// Half by a scanned WeChat Pay code, the rest in cash: the receipt names the way with the
// code's last four digits, and 实收 is all that was paid.
TEST_F(ReceiptPrinting, APhonePaymentIsPrintedWithTheEndOfItsCode) {
    tagBill(100);
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(58), prompter);
    TsyjzForm form(ctx());
    session.receipts = &desk;
    whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            // Of the 256 to collect, 128 goes by phone and 128 is left for cash, so 200 gives 72
            // back. The amounts go in first, because Return in the code field settles the bill
            // without a button.
            f->PayAmountEdit->setText(s("128"));
            f->CurrencyEdit2->setText(s("200"));
            f->PayCodeEdit->setText(s("134567890123456789"));
            QTest::keyClick(f->PayCodeEdit, Qt::Key_Return);
        },
        "lanxi::TsyjzForm");
    ASSERT_TRUE(form.PrepareAndShow({s("普通手牌 101"), false, false}));
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_TRUE(desk.queue().waitForIdle(2000));
    expectGolden(decodeEscPos(printer.jobs()[0]), s("settlement_wechat_58mm"));
    EXPECT_EQ(prompter.last(), s("结帐成功，请找零：72.00元"));
}

TEST_F(ReceiptPrinting, CardSettlementOpensNoDrawer) {
    addMember(s("M001"), s("储值卡"), 500);
    tagBill(0);
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(), prompter);
    settle(desk, "M001", "");
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt d = decodeEscPos(printer.jobs()[0]);
    EXPECT_EQ(d.count(QStringLiteral("pulse")), 0);
    EXPECT_EQ(d.count(QStringLiteral("cut")), 1);
    EXPECT_TRUE(d.lines.contains(s("会员姓名:王五\\M001")));
    // The card held 500 and paid 356, which leaves 144.
    EXPECT_TRUE(d.lines.contains(escpos::padRight(s("卡内余额:"), 26) + s("144.00")));
}

TEST_F(ReceiptPrinting, StoppedPrinterLeavesTheSettlementAndTheReceiptIsReprinted) {
    tagBill(0);
    PrinterSettings off;
    off.connection = PrinterConnection::Network;
    off.host = s("127.0.0.1");
    // A port that refuses connections brings the fault about at once, and the 500 ms limit stays
    // well under the three seconds allowed for the queue.
    off.port = refusingPort();
    off.timeoutMs = 500;
    ReceiptDesk desk(off, prompter);
    settle(desk, "", "400");
    EXPECT_EQ(count(s("结帐单")), 1) << "committed before the printer is tried";
    // The warning comes from the print queue, after the settlement, so the prompter is read only
    // once the queue is idle.
    ASSERT_TRUE(desk.queue().waitForIdle(3000));
    EXPECT_EQ(prompter.lastKind(), s("warning"));
    EXPECT_TRUE(prompter.last().startsWith(
        s("结帐单没有打印出来：小票打印机（127.0.0.1:%1）无法连接").arg(off.port)))
        << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().endsWith(s("打印机恢复后可以用“重打小票”补打。")));

    // The printer back: "重打小票" in the bill query prints it once, marked, and logs it.
    TestPrinter printer;
    desk.setSettings(printer.settings());
    // Moves the clock on by 5:30 to tell two times apart: the reprint mark shows 14:05:30, while
    // the receipt keeps the settlement's 14:00:00.
    clock.set(QDateTime(QDate(2026, 12, 20), QTime(14, 5, 30)));
    ScriptedFilePicker files;
    TjzdcxForm bills(ctx(), files);
    session.receipts = &desk;
    bills.prepare();
    ASSERT_EQ(dm().ADODS_jzdcx.recordCount(), 1);
    click(bills.findChild<QToolButton*>("reprintButton"));
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt d = decodeEscPos(printer.jobs()[0]);
    EXPECT_EQ(d.lines.first(), s("重打 26-12-20 14:05:30"));
    EXPECT_TRUE(d.lines.contains(s("收银时间:26-12-20 14:00:00")));
    EXPECT_EQ(d.count(QStringLiteral("pulse")), 0);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='重打小票' AND "
                       "[帐单号]=(SELECT [帐单号] FROM [结帐单])"))
                  .toInt(),
              1);
    // This printer was started after the failed attempt, so a single job shows that only the
    // reprint was sent and the earlier receipt did not follow it.
    EXPECT_EQ(printer.jobs().size(), 1);
}

// A hung bill's receipt prints when it is hung (nothing collected, no drawer) and again from
// the hung bills; without a printer the reprint is refused and nothing is logged.
TEST_F(ReceiptPrinting, HungBillIsReprintedFromTheHungBills) {
    addMember(s("M001"), s("折扣卡"), 0);
    tagBill(0);
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(), prompter);
    settle(desk, "M001", "", true);
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt hung = decodeEscPos(printer.jobs()[0]);
    // Padding to 28 plus the four characters of 0.00 fills the 32-column line.
    EXPECT_TRUE(hung.lines.contains(escpos::padRight(s("实收:"), 28) + s("0.00")));
    EXPECT_EQ(hung.count(QStringLiteral("pulse")), 0);

    TgzdjzForm bills(ctx());
    bills.prepare();
    ASSERT_EQ(dm().ADODS_gzd.recordCount(), 1);
    // Taken away for one click only; the desk is put back before the click that must print.
    session.receipts = nullptr;
    click(bills.findChild<QToolButton*>("reprintButton"));
    EXPECT_EQ(prompter.last(), receiptText::noPrinter);
    session.receipts = &desk;
    clock.set(QDateTime(QDate(2026, 12, 21), QTime(9, 0, 0)));
    click(bills.findChild<QToolButton*>("reprintButton"));
    // The count runs from the printer's start: the first job is the hung receipt, the second the
    // reprint.
    ASSERT_TRUE(printer.waitForJobs(2));
    const DecodedReceipt again = decodeEscPos(printer.jobs()[1]);
    EXPECT_EQ(again.lines.first(), s("重打 26-12-21 09:00:00"));
    // Below the mark the reprint must match the first print line for line, even though the clock
    // now stands on the next day.
    EXPECT_EQ(again.lines.mid(1), hung.lines);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='重打小票'")).toInt(), 1);
}

}  // namespace
