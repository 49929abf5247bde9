#pragma once

#include <sqlite3.h>

namespace lanxi::maintenance {

// The name of a file layer over the system's default one that gathers writes to consecutive
// offsets into one write of up to 124 KiB: the online backup writes a copy page by page, in
// page order, and a write per page costs more than the copying itself. A file written
// through it holds what SQLite wrote once its connection has run flushGathered; reads,
// sizes, truncation, syncing and closing see the gathered writes as written. Meant for a
// file that one connection writes alone (a copy that becomes a file only once complete).
const char* gatheringVfs();

// Writes out what is still gathered for the main database of db (opened through
// gatheringVfs()): SQLITE_OK, or the error of the write (a full disk).
int flushGathered(sqlite3* db);

}  // namespace lanxi::maintenance
