#pragma once

// The settlement receipt (结帐单) for the counter's printer, read back from the stored
// settlement: the same texts as the printed work list, with the figures as settled.

#include "receipts/Receipt.h"

#include <QString>
#include <optional>

namespace lanxi {
class Connection;
struct Context;

struct StoredReceipt {
    Receipt receipt;
    // Cash changed hands: a cash part (or the deposit handed back on a card settlement), or
    // the deposit handed back on a free or voided bill. The drawer opens only then.
    bool cashMoved = false;
};

// The receipt of a settlement by its number; none when there is no such settlement.
std::optional<StoredReceipt> settlementReceipt(Connection& db, const QString& number);

// "重打小票": the receipt marked "重打" with the time of the reprint, and the reprint in the
// record of sensitive actions (nothing when that row could not be written; the operator was
// told why).
std::optional<StoredReceipt> reprintSettlementReceipt(Context& ctx, const QString& number);

// "重打小票" of a window that lists settlements (the current row's number, empty for none): the
// reprint above sent to the session's receipt printer, without opening the drawer. False, the
// operator told why, when no bill is chosen, no printer is set or the reprint was not logged;
// a failed read passes on to the guard of the handler that asked.
bool ReprintReceipt(Context& ctx, const QString& number);

}  // namespace lanxi
