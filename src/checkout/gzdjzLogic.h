#pragma once

#include "checkout/CheckoutState.h"

#include <optional>

namespace lanxi {
struct Context;

// The hung-bill window's lists: the hung bills (ADODS_gzd) and the settled items of the
// selected one (ADOQ_gzxf).

// Opening: the whole list of hung bills and the items of its first row.
void openHungBills(const Context& ctx);
// "查询": hung bills whose member number or name contains the text (empty: all).
void filterHungBills(const Context& ctx, const QString& text);
// "刷新": the filter goes; the selected bill's items are shown again.
void refreshHungBills(const Context& ctx);
// The items of the list's current bill (nothing when the list is empty).
void showHungItems(const Context& ctx);
// Closing: the filter goes and both lists close.
void closeHungBills(const Context& ctx);

// "结帐" or a double click: the cashier window's checkout for the list's current hung bill,
// in hung-bill mode, with the work list rebuilt from its settled items. Nothing (after a
// message) when it was settled meanwhile or its member no longer exists.
std::optional<CheckoutState> prepareHungSettlement(Context& ctx);

namespace gzdjzText {
inline const QString memberGone = QStringLiteral("此挂帐单的会员已经不存在，不能结帐！");
}  // namespace gzdjzText

}  // namespace lanxi
