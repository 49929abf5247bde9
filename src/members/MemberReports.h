#pragma once

#include "members/hyczLogic.h"
#include "members/hyglLogic.h"
#include "report/ReportForm.h"

namespace lanxi {

// The printed forms of the member window, over the lists as they are filtered now.
// "会员信息表" over the member list (ADODS_hyxx).
ReportForm hyxxreportForm(Dataset& members);
// "个人消费明细": the settled items of one bill (ADOQ_grxfmx).
ReportForm grxfmxreportForm(Dataset& items);
// "会员消费情况": the members' bills (ADODS_hyxf).
ReportForm hyxfqkreportForm(Dataset& bills);

// "会员充值报表": the receipt of one recharge on the 58 mm roll.
ReportForm hyczreportForm(const RechargeReceipt& receipt);
// "会员充值汇总报表" over the recharge list (ADODS_hycz) for the range it shows.
ReportForm hyczhzreportForm(Dataset& recharges, const Period& range, const QString& author);
// "会员转帐汇总表" over the transfer list (ADODS_hyzz).
ReportForm hyzzhzreportForm(Dataset& transfers, const Period& range, const QString& author);
// "兑换商品记录" over the exchange records (ADODS_dhspjl).
ReportForm dhspjlreportForm(Dataset& exchanges);

}  // namespace lanxi
