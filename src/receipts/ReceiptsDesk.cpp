/*
 * Creates the ReceiptDesk at start and hands the same object to the session, the cash drawer
 * command and the settings page.
 */
#include "receipts/ReceiptsDesk.h"

#include "app/kit/Desk.h"
#include "receipts/CashDrawer.h"
#include "receipts/PrinterPage.h"
#include "receipts/ReceiptDesk.h"

namespace lanxi {

void wireReceipts(Desk& desk) {
    // None set: every receipt goes through the print preview.
    auto* printer =
        new ReceiptDesk(PrinterSettings::read(desk.iniPath), desk.ctx.prompter, desk.mainWindow);
    desk.ctx.session.receipts = printer;
    // This callback and the page's below hold desk by reference, so it must outlive both.
    desk.frontDesk("menuKqx", [&desk, printer] {
        Context c = desk.ctx;
        OpenCashDrawer(c, *printer);
    });
    desk.offers.settingsPages.push_back(
        {QStringLiteral("小票打印机"), [&desk, printer](QWidget* window) -> QWidget* {
             return new TReceiptPrinterPage(desk.ctx, desk.iniPath, *printer, window);
         }});
}

}  // namespace lanxi
