/*
 * Prefills the arrival range with the last six hours and turns the edited texts back into a pair
 * of moments.
 */
#include "reservations/ydbjcxLogic.h"

#include "reservations/Moments.h"

namespace lanxi::reservations {

ArrivalRangeForm presetArrivalRange(const QDateTime& now) {
    ArrivalRangeForm f;
    // Date and time are set together because the start may fall on another day: at 03:00 it is
    // 21:00 yesterday.
    setMoment(f.fromDate, f.fromTime, now.addSecs(-6LL * 3600));
    setMoment(f.toDate, f.toTime, now);
    return f;
}

std::optional<std::pair<QDateTime, QDateTime>> readArrivalRange(Prompter& prompter,
                                                                const ArrivalRangeForm& form) {
    const QDateTime from = momentOf(form.fromDate, form.fromTime);
    const QDateTime to = momentOf(form.toDate, form.toTime);
    if (!from.isValid() || !to.isValid()) {
        prompter.error(QStringLiteral("请输入正确的日期和时间！"));
        return std::nullopt;
    }
    return std::make_pair(from, to);
}

}  // namespace lanxi::reservations
