#pragma once

#include "app/LogAction.h"
#include "app/Prompter.h"
#include "db/Connection.h"

#include <QStringList>
#include <functional>

namespace lanxi::maintenance {

// What the program does around the moment the database is closed for a restore: before,
// the board timer stops and every dataset is closed; after, the reopened database is brought
// up to date and the timer runs again.
struct ReopenSteps {
    std::function<void()> beforeClose;
    std::function<void()> afterOpen;
    // Told the name of each step of a restore or compaction as it is done (the files or the
    // server's database as they stand then). Tests stop the run there, as a crash would, to
    // see that the state between any two steps is a working database.
    std::function<void(const char* step)> reached = {};
};

// Tells steps.reached, when set, that `step` is done.
void reachedStep(const ReopenSteps& steps, const char* step);

// "恢复": replaces the connected database by the backup in file. The file is checked
// read-only first (an SQLite database that passes its check, with this program's tables and
// a schema version not newer than the program's; for PostgreSQL a readable dump), the live
// file itself is refused, and so is a restore while other stations (otherStations) work on
// the database. The current database is kept as <file>.before-restore beside it; the
// backup replaces it in one rename, no journal of the old file is left beside it, and the
// reopened database must answer before success is reported. On any failure the current
// database is left (or put back) as it was. The log of sensitive actions outlives the
// restore: the rows written since the backup are put back onto the restored log, followed by
// the restore's own row, signed by `by`; for SQLite both go into the copy before it replaces
// the live file.
bool Restore(Connection& connection, Prompter& prompter, const QString& file,
             const QStringList& otherStations, const ReopenSteps& steps, const Signer& by);

// What a start says of a restore that was stopped before its end (empty when none was): that
// the database was restored (its row is the log's last) or is as it was before.
QString interruptedRestoreNotice(Connection& connection);
// The checks of the file a restore names: not empty, not a folder, there.
bool restorableFile(Prompter& prompter, const QString& file);
// The newest backup (*.qvb) of a folder, or nothing.
QString newestBackup(const QString& folder);

// The kept copy of the database a restore replaced.
QString keptCopyOf(const QString& databaseFile);

}  // namespace lanxi::maintenance
