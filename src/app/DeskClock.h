#pragma once

#include "app/Clock.h"

namespace lanxi {

class Connection;

// One clock for every station of the desk: "now" is this station's clock moved by the
// offset to the database server's clock, so charges, bill days, reminders and shift cuts
// agree across stations whose clocks drift. The offset is measured on PostgreSQL (at start
// and on each refresh); a SQLite file has no clock of its own and the offset stays zero.
class DeskClock final : public Clock {
public:
    explicit DeskClock(const Clock& local) : m_local(local) {}
    QDateTime now() const override { return m_local.now().addSecs(m_offset); }

    // Reads the server's clock once; on failure the last offset stays.
    void measure(Connection& connection);
    qint64 offsetSeconds() const { return m_offset; }

private:
    const Clock& m_local;
    qint64 m_offset = 0;
};

}  // namespace lanxi
