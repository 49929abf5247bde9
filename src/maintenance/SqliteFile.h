#pragma once

#include <QString>

namespace lanxi::maintenance {

// Copies an SQLite database that other connections may be writing to into target, as one
// consistent state (the engine's online backup: a reader, so writers carry on in WAL mode).
// target is created or overwritten; it is a scratch file until it is checked: written
// without a journal and not yet flushed to the disk (syncFile). Throws DbError with the
// engine's text (a full disk, a folder that cannot be written, a file that is no database).
// From its first byte target has the mode and group of modeOf (empty: of source), never any
// right for others (db/PrivateFile.h).
void copyDatabaseFile(const QString& source, const QString& target, const QString& modeOf = {});

// Flushes a written file to the disk. Throws DbError when the system cannot.
void syncFile(const QString& path);

// What a read-only look at a database file found.
struct FileCheck {
    bool ok = false;
    QString problem;        // why it cannot be used, for the operator
    int schemaVersion = 0;  // the stored schema version
};

// Opens path read-only and checks that it is an SQLite database that passes its quick check,
// has a schema version not newer than latestVersion, holds every table and column the
// schema steps make up to that version, and nothing the program does not make (a trigger,
// view, index or table of its own is named in the problem).
FileCheck checkDatabaseFile(const QString& path, int latestVersion);

// The check writeCheckedCopy runs on the copy it wrote (see there).
FileCheck checkCopy(const QString& path, int latestVersion);

// Writes a consistent copy of the live database source into target (copyDatabaseFile),
// flushes it to the disk and checks it meanwhile: the quick check of each table with its
// indexes and of the schema table with its free pages, run on several read-only connections
// at once (every page that holds data is checked, in a fraction of the time of one whole
// quick check; only the count of pages across the b-trees is left out), then this
// program's tables and schema version. Throws DbError when the copy cannot be made or
// flushed; a copy that fails its check is reported in the result.
FileCheck writeCheckedCopy(const QString& source, const QString& target, int latestVersion);

// Why a file written by a newer program (schema version `found`) cannot be restored.
QString newerVersionProblem(int found, int latestVersion);

// Removes the -wal and -shm files beside a database file that is closed.
void removeJournalFiles(const QString& databaseFile);

}  // namespace lanxi::maintenance
