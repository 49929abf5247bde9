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
// dumped with pg_dump. The new file is made beside the old one (with the live file's mode and
// group, never readable by others), checked, and only then renamed over the old backup, which
// stays as it was on any failure; the check's result is noted in checkFileOf(file). One
// backup into a folder at a time, across stations and programs: a second one waits up to
// waitMs for the first, else is refused. Unfinished copies a program left in the folder when
// it was stopped are removed first. Throws DbError with the reason.
void writeBackup(Connection& connection, const QString& file, int waitMs = 60000);

// An advisory lock (flock) on a file in a backup folder, held while a backup is written there;
// the system releases it when the program ends, however it ends.
class BackupFolderLock {
public:
    // Waits up to waitMs for another holder; held() says whether it was taken. The lock file,
    // when it is made, gets the mode of model (db/PrivateFile.h).
    BackupFolderLock(const QString& folder, int waitMs, const QString& model = {});
    ~BackupFolderLock();
    BackupFolderLock(const BackupFolderLock&) = delete;
    BackupFolderLock& operator=(const BackupFolderLock&) = delete;
    bool held() const { return m_fd >= 0 && m_held; }
    // The system's text when the lock file could not be opened (empty otherwise).
    const QString& openError() const { return m_openError; }

private:
    int m_fd = -1;
    QString m_openError;
    bool m_held = false;
};

// Removes the unfinished copies (*.part) a stopped program left in folder, when no backup is
// being written there. Returns the number removed.
int removeUnfinishedBackups(const QString& folder);

// Where writeBackup notes that the file passed its check.
QString checkFileOf(const QString& backup);

// "备份": a backup into folder/zy.qvb; tells the operator the outcome. A backup made is
// recorded in the log of sensitive actions, signed by `by`.
bool Backup(Connection& connection, Prompter& prompter, const QString& folder, const Signer& by);

}  // namespace lanxi::maintenance
