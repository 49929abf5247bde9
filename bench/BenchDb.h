#pragma once

#include "db/Connection.h"

#include <memory>

namespace lanxi::bench {

// The benchmark databases: a new empty one (schema and starter rows), or the generated
// venue of `days` days, made once and kept in the build folder (SQLite) or under a fixed
// name on the server named by LANXI_BENCH_ENGINE=postgresql and PGHOST/PGPORT/PGUSER.
std::unique_ptr<Connection> openBenchDatabase(int days);

}  // namespace lanxi::bench
