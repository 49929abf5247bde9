#include "app/DeskClock.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <cmath>

namespace lanxi {

void DeskClock::measure(Connection& connection) {
    if (connection.engine() != Engine::PostgreSQL) return;
    try {
        // Seconds since the epoch, so the server's and the station's time zones play no part.
        const qint64 before = m_local.now().toSecsSinceEpoch();
        const double server =
            Query::scalar(connection,
                          QStringLiteral("SELECT EXTRACT(EPOCH FROM clock_timestamp())"))
                .toDouble();
        const qint64 after = m_local.now().toSecsSinceEpoch();
        m_offset = std::llround(server - double(before + after) / 2);
    } catch (const DbError&) {
        // A lost connection is reported by the action that needs it; time goes on as measured.
    }
}

}  // namespace lanxi
