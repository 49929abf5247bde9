#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace lanxi::maintenance {

// PostgreSQL's own tools, run with argument lists (nothing passes through a shell); the
// password comes from libpq's own sources (~/.pgpass, a service file, PGPASSWORD), never
// from a command line. Each throws DbError with the tool's message, or says which tool is
// missing.
void dumpDatabase(const ConnectionSettings& settings, const QString& file);
void restoreDatabase(const ConnectionSettings& settings, const QString& file);
// pg_restore --list: the archive is readable and whole, and holds this program's tables;
// returns the schema version stored in it (0 when it holds none). With layoutProblem given,
// also measures the archive against the layout of that version: a missing table, or a
// trigger, view, rule, function, index or table the program does not make (the change feed's
// own are its), is told there for the operator, by name; empty when there is none.
int checkDump(const QString& file, QString* layoutProblem = nullptr);

// The other sessions connected to the database (client address and application name).
QStringList otherSessions(Connection& connection);

}  // namespace lanxi::maintenance
