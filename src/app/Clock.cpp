/*
 * Cuts the system time to whole seconds: 10:15:30.750 becomes 10:15:30.
 */
#include "app/Clock.h"

namespace lanxi {

QDateTime SystemClock::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

}  // namespace lanxi
