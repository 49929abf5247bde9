#pragma once

#include "app/LogAction.h"
#include "app/Prompter.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QString>

namespace lanxi::maintenance {

// The backup file's name in its folder.
inline const QString backupFileName = QStringLiteral("zy.qvb");

// The folder the backup and restore windows propose: the program's folder + "backup".
QString defaultBackupFolder(const QString& programDir);

// Writes a verified backup of the connected database into file: an SQLite database is
// copied consistently while the other stations go on working, a PostgreSQL database is
// dumped with pg_dump. The new file is made beside the old one, checked, made readable by its
// owner only, and only then renamed over the old backup, which stays as it was on any
// failure; the check's result is noted in checkFileOf(file). Throws DbError with the reason.
void writeBackup(Connection& connection, const QString& file);

// Where writeBackup notes that the file passed its check.
QString checkFileOf(const QString& backup);

// "备份": a backup into folder/zy.qvb; tells the operator the outcome. A backup made is
// recorded in the log of sensitive actions, signed by `by`.
bool Backup(Connection& connection, Prompter& prompter, const QString& folder,
            const Signer& by);

}  // namespace lanxi::maintenance
