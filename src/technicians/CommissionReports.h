#pragma once

#include "report/ReportForm.h"

namespace lanxi::technicians {

// 员工提成统计表 over 员工提成汇总, with the period as typed ("yyyy-mm-dd hh:nn:ss").
ReportForm commissionTotalsReport(Dataset& totals, const QString& begin, const QString& end);
// 员工提成明细表 over 员工提成明细, for one technician.
ReportForm commissionDetailReport(Dataset& detail, const QString& name, const QString& number);

}  // namespace lanxi::technicians
