/*
 * Opens the cash drawer on request, writing the log entry before the pulse goes out.
 */
#include "receipts/CashDrawer.h"

#include "app/Context.h"
#include "app/LogAction.h"
#include "receipts/ReceiptDesk.h"

namespace lanxi {

bool OpenCashDrawer(Context& ctx, ReceiptDesk& desk) {
    // Checked before logging, so that no entry records an opening without a printer.
    if (!desk.enabled()) {
        ctx.prompter.error(receiptText::drawerNoPrinter);
        return false;
    }
    if (!logRun(ctx.db(), ctx.prompter, signerOf(ctx),
                {.action = actionlog::act::drawerOpened, .detail = desk.settings().where()}))
        return false;
    return desk.openDrawer();
}

}  // namespace lanxi
