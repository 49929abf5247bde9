#pragma once

// "重打小票" of any receipt the windows list (settlements, hung bills, recharges, handovers):
// the receipt read back from its stored rows, marked "重打" with the time of the reprint,
// recorded in the log of sensitive actions and sent to the counter's printer without the
// drawer.
//
//     printReprint(ctx, [&]() -> std::optional<Receipt> {
//         const std::optional<Stored> s = readStored(ctx.db(), key);
//         if (!s) { ctx.prompter.error(gone); return std::nullopt; }
//         return markReprint(ctx, receiptOf(*s), s->number, QStringLiteral("会员充值 ") +
//         s->number);
//     });

#include "receipts/Receipt.h"

#include <functional>
#include <optional>

namespace lanxi {
struct Context;

// `receipt` marked "重打" with the time of the reprint, and the reprint in the log (`bill` its
// number, `detail` what it is). Nothing when that row could not be written: the operator was
// told why.
std::optional<Receipt> markReprint(Context& ctx, Receipt receipt, const QString& bill,
                                   const QString& detail);

// The receipt `reprint` gives, sent to the session's receipt printer without opening the
// drawer. False, the operator told why, when no printer is set (`reprint` is then not called)
// or `reprint` gave nothing (it told why). An error `reprint` throws goes to the caller (the
// window's guard at its connect tells it).
bool printReprint(Context& ctx, const std::function<std::optional<Receipt>()>& reprint);

}  // namespace lanxi
