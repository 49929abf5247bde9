#pragma once

#include "app/LogAction.h"
#include "app/Prompter.h"
#include "db/Connection.h"
#include "maintenance/datarestoreLogic.h"

namespace lanxi::maintenance {

// "开始压缩": rewrites the database in place through the engine (SQLite: VACUUM, then the
// write-ahead log folded back into the file; PostgreSQL: VACUUM (ANALYZE)). The file is never
// deleted or renamed: an interrupted compaction leaves the database as it was. A compaction
// done is recorded in the log of sensitive actions, signed by `by`.
bool Compact(Connection& connection, Prompter& prompter, const ReopenSteps& steps,
             const Signer& by);

}  // namespace lanxi::maintenance
