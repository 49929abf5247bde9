#pragma once

#include "reports/ReportForm.h"

namespace lanxi {

// The printed forms of the member window, over the lists as they are filtered now.
// "会员信息表" over the member list (ADODS_hyxx).
ReportForm hyxxreportForm(Dataset& members);
// "个人消费明细": the settled items of one bill (ADOQ_grxfmx).
ReportForm grxfmxreportForm(Dataset& items);
// "会员消费情况": the members' bills (ADODS_hyxf).
ReportForm hyxfqkreportForm(Dataset& bills);

}  // namespace lanxi
