#pragma once

#include "auth/hbdlLogic.h"
#include "report/ReportForm.h"

namespace lanxi {

// 交班信息: one handover on the receipt roll (57.94 × 95.25 mm); `list` is any empty list
// (the receipt has no rows).
ReportForm handoverReceipt(Dataset& list, const ShiftFigures& f, double paidIn, double floatDown,
                           const QString& handingOver, const QDateTime& now);
// The receipt of a past handover, for "重打小票": as it printed at its time; deposits it did not
// keep read "未记录" (and 交接金额 is then without them, as stored).
ReportForm pastHandoverReceipt(Dataset& list, const PastHandover& past);
// 交班信息汇总表: the handovers of the history page on A4.
ReportForm handoverSummary(Dataset& history);

}  // namespace lanxi
