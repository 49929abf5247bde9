#pragma once

#include "report/ReportForm.h"
#include "reports/spxftjLogic.h"
#include "reports/yybbLogic.h"

namespace lanxi {

// The printed forms of the business queries, over the lists as they are now. Range lines are
// the texts the windows show ("yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss").

// The forms of the bill lists carry a column for each payment way beyond the four that took
// something in the list, headed with the way's name.
// "日营业报表": the bills of a period; the totals are the figures read with the list, and under
// them what each way took, its fee and what is left of it.
ReportForm ryybbreportForm(Dataset& bills, const QString& from, const QString& to,
                           const Takings& totals);
// "月营业报表": one line per payment day, and under it the chart of what was taken in per day.
ReportForm yyybbreportForm(Dataset& days, const QString& from, const QString& to,
                           const Takings& totals, const QVector<DayBar>& bars = {});
// "商品消费汇总表" and "商品消费明细表": "统计时间：" from " 至 " to.
// The voided bills' part of the totals in a note under them.
ReportForm spxfhzreportForm(Dataset& summary, const QString& from, const QString& to,
                            const VoidedGoods& voided = {});
ReportForm spxfmxreportForm(Dataset& lines, const QString& from, const QString& to,
                            const VoidedGoods& voided = {});
// "商品库存情况表" and "商品进退货情况表", titled with the venue's name.
ReportForm spkcreportForm(Dataset& stock, const QString& venueName);
ReportForm spjthreportForm(Dataset& movements, const QString& venueName, const QString& from,
                           const QString& to);
// "结帐状态表", with a column for each of `ways` (what each way beyond the four took of the
// bills listed) that took something.
ReportForm jzdcxreportForm(Dataset& states, const QVector<std::pair<QString, double>>& ways = {});
// "收款员收款明细" (landscape), with the totals read with the list.
ReportForm skmxreportForm(Dataset& bills, const QString& from, const QString& to,
                          const Takings& totals);
// "在店宾客消费明细" (inVenue) or "离店宾客消费明细".
ReportForm bkxfmxreportForm(Dataset& lines, bool inVenue);

}  // namespace lanxi
