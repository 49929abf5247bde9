#pragma once

#include "app/LogAction.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace lanxi::maintenance {

// The scheduled backups: zy-yyyyMMdd.qvb in their folder, one a day, made at the first start
// of the day and made again once the daily time has passed; each one checked when written,
// with the result kept beside it (<file>.check); the ones older than keepDays removed.
struct BackupSchedule {
    QString folder;
    QTime at{23, 0};
    int keepDays = 7;  // 0: no scheduled backups
};

QString scheduledFileName(const QDate& day);

// Whether a backup is due now: none of today yet, or today's was made before the daily time
// and that time has passed.
bool scheduledBackupDue(const BackupSchedule& schedule, const QDateTime& now);

// Makes the backup that is due (if any) and removes the old ones; returns what it did, for
// the status line ("" when nothing was due). Throws DbError when the backup failed (the
// earlier backups stay). A backup made is recorded in the log of sensitive actions, signed
// by `by`.
QString runScheduledBackup(Connection& connection, const BackupSchedule& schedule,
                           const QDateTime& now, const Signer& by);

struct BackupInfo {
    QString file;
    qint64 bytes = 0;
    QDateTime written;
    QString check;  // "已校验" or what the check found; "未校验" for a file without its result
};
// The backups in folder (the manual zy.qvb and the scheduled ones), newest first.
QVector<BackupInfo> listBackups(const QString& folder);

}  // namespace lanxi::maintenance
