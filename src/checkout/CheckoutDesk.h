#pragma once

namespace lanxi {
struct Desk;

// The checkout windows on the desk: the cashier window ("宾客结帐", "分拆结帐"), the hung bills
// and the voucher register.
void wireCheckout(Desk& desk);

}  // namespace lanxi
