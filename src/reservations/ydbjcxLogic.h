#pragma once

#include "app/Prompter.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

namespace lanxi::reservations {

// The range window's boxes ("指定预订时间范围"): start and end as date and time texts.
struct ArrivalRangeForm {
    QString fromDate;  // DateEdit1
    QString fromTime;  // MaskEdit1
    QString toDate;    // DateEdit2
    QString toTime;    // MaskEdit2
};

// Opening the window: from six hours ago to now.
ArrivalRangeForm presetArrivalRange(const QDateTime& now);
// "确定": the start and the end; nothing (after "请输入正确的日期和时间！") when a box does
// not read.
std::optional<std::pair<QDateTime, QDateTime>> readArrivalRange(Prompter& prompter,
                                                                const ArrivalRangeForm& form);

}  // namespace lanxi::reservations
