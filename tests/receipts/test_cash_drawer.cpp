// "开钱箱": the pulse alone on the counter's printer, recorded; refused without a printer.

#include "EscPosDecoder.h"
#include "TestDb.h"
#include "TestPrinter.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"
#include "receipts/CashDrawer.h"
#include "receipts/ReceiptDesk.h"

#include <gtest/gtest.h>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Runs OpenCashDrawer against a test database and checks what was printed, what was logged and
// what the user was told. The context carries the fixture's session, and the desk is built from
// settings that either lead to the test printer or are left at their defaults. The log query
// spells out the session's operator and workstation, so those texts must change together.
class CashDrawer : public DbTest {
public:
    Session session{QStringLiteral("张三"), QStringLiteral("岚汐足浴"), QStringLiteral("前台1")};
    NoBoard board;
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    int logged() {
        return scalar(QStringLiteral("SELECT count(*) FROM [_操作日志] WHERE [操作]='开钱箱' AND "
                                     "[操作人员]='张三' AND [工作站]='前台1'"))
            .toInt();
    }
};

TEST_F(CashDrawer, OpensWithOnePulseAndIsRecorded) {
    TestPrinter printer;
    ReceiptDesk desk(printer.settings(), prompter);
    Context c = ctx();
    ASSERT_TRUE(OpenCashDrawer(c, desk));
    // Without this wait jobs()[0] could be read before a job has arrived.
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt d = decodeEscPos(printer.jobs()[0]);
    EXPECT_EQ(d.commands, QStringList({"init", "pulse"}));
    EXPECT_TRUE(d.lines.isEmpty());
    EXPECT_EQ(logged(), 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(CashDrawer, WithoutAPrinterNothingIsSentOrRecorded) {
    ReceiptDesk desk(PrinterSettings{}, prompter);
    Context c = ctx();
    EXPECT_FALSE(OpenCashDrawer(c, desk));
    EXPECT_EQ(prompter.last(), receiptText::drawerNoPrinter);
    EXPECT_EQ(logged(), 0);
    EXPECT_EQ(desk.queue().pending(), 0);
}

}  // namespace
