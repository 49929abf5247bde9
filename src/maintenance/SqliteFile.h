#pragma once

#include <QString>

namespace lanxi::maintenance {

// Copies an SQLite database that other connections may be writing to into target, as one
// consistent state (the engine's online backup: a reader, so writers carry on in WAL mode).
// target is created or overwritten. Throws DbError with the engine's text (a full disk, a
// folder that cannot be written, a file that is no database).
void copyDatabaseFile(const QString& source, const QString& target);

// What a read-only look at a database file found.
struct FileCheck {
    bool ok = false;
    QString problem;        // why it cannot be used, for the operator
    int schemaVersion = 0;  // the stored schema version
};

// Opens path read-only and checks that it is an SQLite database that passes its quick check,
// holds this program's tables and a schema version not newer than latestVersion.
FileCheck checkDatabaseFile(const QString& path, int latestVersion);

// Why a file written by a newer program (schema version `found`) cannot be restored.
QString newerVersionProblem(int found, int latestVersion);

// Removes the -wal and -shm files beside a database file that is closed.
void removeJournalFiles(const QString& databaseFile);

}  // namespace lanxi::maintenance
