// The settings window's "小票打印机" page: the test page printed with the settings typed,
// and "保存" writing [printer] and using the printer at once.

#include "EscPosDecoder.h"
#include "TestDb.h"
#include "TestPrinter.h"
#include "WidgetTest.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"
#include "receipts/PrinterPage.h"
#include "receipts/ReceiptDesk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// The temporary folder is new for each test, so no lanxi.INI exists at first and whatever is read
// back from ini() was put there by the test itself.
class PrinterPage : public DbTest {
public:
    Session session{QStringLiteral("超级用户"), QStringLiteral("岚汐足浴")};
    NoBoard board;
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("lanxi.INI")); }
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
};

TEST_F(PrinterPage, TestPageUsesWhatIsTypedAndSaveKeepsIt) {
    TestPrinter printer;
    ReceiptDesk desk(PrinterSettings{}, prompter);
    TReceiptPrinterPage page(ctx(), ini(), desk);
    page.show();
    EXPECT_FALSE(page.BtnTest->isEnabled());
    // The opening choice keeps BtnTest disabled. Index 1 enables it even though no host has been
    // typed yet.
    page.ComboConnection->setCurrentIndex(1);  // 网络打印机
    ASSERT_TRUE(page.BtnTest->isEnabled());
    // With EditHost still empty the click has to end in a message, not in a job sent to the
    // printer.
    click(page.BtnTest);
    EXPECT_EQ(prompter.last(), printerPageText::chooseConnection);

    QTest::keyClicks(page.EditHost, "127.0.0.1");
    page.SpinPort->setValue(printer.port());
    page.ComboPaper->setCurrentIndex(1);  // 80mm
    if (const QString shots = shotsFolder(); !shots.isEmpty())
        grabToPng(&page, shots + "/printer-page.png");
    click(page.BtnTest);
    // This must be an ASSERT, because the next line reads jobs()[0].
    ASSERT_TRUE(printer.waitForJobs(1));
    const DecodedReceipt d = decodeEscPos(printer.jobs()[0]);
    EXPECT_EQ(d.lines.mid(0, 2), QStringList({"岚汐足浴", "打印测试页"}));
    EXPECT_TRUE(d.lines.contains(escpos::padRight("连接:", 48 - 15) +
                                 QStringLiteral("127.0.0.1:%1").arg(printer.port())));
    EXPECT_EQ(d.count("cut"), 1);
    EXPECT_EQ(d.count("pulse"), 0);
    EXPECT_FALSE(desk.enabled()) << "a test page saves nothing";

    click(page.BtnSave);
    EXPECT_EQ(prompter.last(), printerPageText::saved);
    const PrinterSettings stored = PrinterSettings::read(ini());
    EXPECT_EQ(stored.connection, PrinterConnection::Network);
    EXPECT_EQ(stored.host, "127.0.0.1");
    EXPECT_EQ(stored.port, printer.port());
    EXPECT_EQ(stored.paperWidthMm, 80);
    // The file and the live desk are compared as well, so saving must reach both without the desk
    // being built again.
    EXPECT_EQ(desk.settings(), stored);
}

}  // namespace
