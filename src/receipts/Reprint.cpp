/*
 * Marks a receipt as a reprint, writes that to the log and sends it to the session's printer. The
 * printer is looked for first, so without one nothing is logged.
 */
#include "receipts/Reprint.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/LogAction.h"
#include "receipts/ReceiptDesk.h"

namespace lanxi {

std::optional<Receipt> markReprint(Context& ctx, Receipt receipt, const QString& bill,
                                   const QString& detail) {
    receipt.mark = reprintMark(ctx.clock.now());
    // The log row comes before any printing: if it fails, the marked receipt is dropped here.
    if (!logRun(ctx.db(), ctx.prompter, signerOf(ctx),
                {.action = actionlog::act::receiptReprinted, .bill = bill, .detail = detail}))
        return std::nullopt;
    return receipt;
}

bool printReprint(Context& ctx, const std::function<std::optional<Receipt>()>& reprint) {
    ReceiptDesk* desk = ctx.session.receipts;
    if (!desk || !desk->enabled()) {
        ctx.prompter.error(receiptText::noPrinter);
        return false;
    }
    const std::optional<Receipt> r = reprint();
    if (!r) return false;
    desk->print(*r, false);
    return true;
}

}  // namespace lanxi
