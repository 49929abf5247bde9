#pragma once

#include "checkout/CheckoutState.h"

#include <QString>
#include <QStringList>

namespace lanxi {
struct Context;

// The checkout receipt on the 58 mm roll: its texts around the work-list lines.
struct CheckoutReceipt {
    QString title;             // venue name, then "欢迎光临"
    QStringList headingLines;  // member, number, cashier, time
    QStringList footerLines;   // totals, telephone, thanks
    int rows = 0;
    double lengthMm = 80;  // 80 + 6 × rows
};

CheckoutReceipt checkoutReceipt(Context& ctx, const CheckoutState& state);

}  // namespace lanxi
