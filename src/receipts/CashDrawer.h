#pragma once

namespace lanxi {
struct Context;
class ReceiptDesk;

// "开钱箱": the drawer opened without a sale, for an operator holding the right of that name
// (checked by the main window's entry); recorded in the record of sensitive actions before
// the pulse is sent. False when no printer is set or the record could not be written.
bool OpenCashDrawer(Context& ctx, ReceiptDesk& desk);

}  // namespace lanxi
