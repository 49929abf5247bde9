#pragma once

#include "app/AppSettings.h"
#include "app/Clock.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <memory>

namespace lanxi {

// A database that opens but lacks parts of the program's schema (a table or column of its
// version): nothing of the program can work on it. The message names what is missing.
class UnusableDatabase : public DbError {
public:
    using DbError::DbError;
};

// Opens the database the settings name and brings its schema up to date. A missing SQLite
// file, or an empty PostgreSQL database, is first created with the schema and the starter
// rows; that needs the configured initial super-user password. Unfinished copies a stopped
// restore left beside an SQLite file are removed first. Throws UnusableDatabase for a
// database that lacks parts of its schema, DbError with the driver's text otherwise (the
// caller shows it and ends the program).
std::unique_ptr<Connection> OpenDatabase(const AppSettings& settings, const Clock& clock);

// The copy of the database a restore replaced, kept beside it.
QString beforeRestoreCopyOf(const QString& databaseFile);

// Puts the kept copy back in place of the database file (which is kept as
// <file>.unusable): copied beside it with the file's own mode and group, flushed, and
// renamed over it in one step. Throws DbError naming the file when it cannot.
void putBackKeptCopy(const QString& databaseFile);

// Creates a new database file with schema and starter rows (the installers' switch
// --create-database). Refuses an existing file.
void CreateDatabaseFile(const QString& path, const QString& initialPassword, const Clock& clock);

}  // namespace lanxi
