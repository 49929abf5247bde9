#pragma once

#include "app/AppSettings.h"
#include "app/Clock.h"
#include "db/Connection.h"

#include <memory>

namespace lanxi {

// Opens the database the settings name and brings its schema up to date. A missing SQLite
// file, or an empty PostgreSQL database, is first created with the schema and the starter
// rows; that needs the configured initial super-user password. Throws DbError with the
// driver's text (the caller shows it and ends the program).
std::unique_ptr<Connection> OpenDatabase(const AppSettings& settings, const Clock& clock);

// Creates a new database file with schema and starter rows (the installers' switch
// --create-database). Refuses an existing file.
void CreateDatabaseFile(const QString& path, const QString& initialPassword, const Clock& clock);

}  // namespace lanxi
