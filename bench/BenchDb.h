#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace lanxi::bench {

// The benchmark databases: a new empty one (schema and starter rows), or the generated
// venue of `days` days, made once and kept in the build folder (SQLite) or under a fixed
// name on the server named by LANXI_BENCH_ENGINE=postgresql and PGHOST/PGPORT/PGUSER.
std::unique_ptr<Connection> openBenchDatabase(int days);

// Occupied tags of the third floor, each with an open bill opened at `opened` that holds a
// time charge (20 a unit, billed by `method(i)`) and a drink, booked over 50 minutes; tag,
// bill number and tag kind of the i-th (from 1) as given. One transaction.
struct OpenTags {
    int count = 0;
    QDateTime opened;
    std::function<QString(int)> tag, bill, kind, method;
};
void addOpenTags(Connection& c, const OpenTags& rows);

}  // namespace lanxi::bench
