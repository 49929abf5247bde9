#pragma once

#include <QString>

namespace lanxi {

// Files that hold the venue's data (copies of the database, backups, dumps) are created with
// the mode and group of the file they copy from their first byte on: read and write for the
// owner, and for the group when the model gives it to its group (a shared data folder), never
// anything for others. A model that does not exist gives the owner alone.

// The permission bits a copy of `model` gets (owner read/write, group read/write as the
// model's, nothing else).
unsigned privateModeLike(const QString& model);

// Creates path anew (an older file there is removed first) with that mode and the model's
// group, and closes it empty. Throws DbError naming the file when it cannot.
void createPrivateFile(const QString& path, const QString& model);

}  // namespace lanxi
