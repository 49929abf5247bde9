#pragma once

#include "report/ReportForm.h"

namespace lanxi::reservations {

// "宾客预订信息表": the management list as it is shown now (ADODS_ydbj), A4 portrait.
ReportForm ydbjreportForm(Dataset& reservations);

}  // namespace lanxi::reservations
