/*
 * Decides whether a daily backup is due, makes it, logs it and removes the ones past their keeping
 * time; it also lists the backups of a folder. No state is kept between calls: the file name gives
 * the day and the modification time tells whether the daily time was covered, so both must stay
 * true to the program's clock.
 */
#include "maintenance/ScheduledBackup.h"

#include "db/DbError.h"
#include "db/Transaction.h"
#include "maintenance/databackupLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace lanxi::maintenance {

namespace {

QDateTime writtenAt(const QString& file) {
    return QFileInfo(file).lastModified();
}

}  // namespace

QString scheduledFileName(const QDate& day) {
    return QStringLiteral("zy-%1.qvb").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

bool scheduledBackupDue(const BackupSchedule& s, const QDateTime& now) {
    if (s.keepDays <= 0 || s.folder.trimmed().isEmpty()) return false;
    const QString today = QDir(s.folder).filePath(scheduledFileName(now.date()));
    if (!QFileInfo::exists(today)) return true;
    const QDateTime dailyTime(now.date(), s.at);
    // With a daily time of 23:00, a file stamped 09:00 is replaced at the first check from 23:00
    // on. The new stamp is no longer earlier than 23:00, so the next check finds nothing due.
    return now >= dailyTime && writtenAt(today) < dailyTime;
}

QString runScheduledBackup(Connection& c, const BackupSchedule& s, const QDateTime& now,
                           const Signer& by) {
    if (!scheduledBackupDue(s, now)) return {};
    const QString file = QDir(s.folder).filePath(scheduledFileName(now.date()));
    writeBackup(c, file);  // checked before it replaces today's earlier one
    {
        // Stamped with the program's clock, which the schedule compares with.
        QFile f(file);
        if (f.open(QIODevice::ReadWrite)) f.setFileTime(now, QFileDevice::FileModificationTime);
    }
    {
        // Logged only once the file is complete, so the backup does not contain its own log entry.
        Transaction t(c);
        logAction(c, by,
                  {.action = actionlog::act::backup, .detail = QStringLiteral("自动备份 ") + file});
        t.commit();
    }
    // Today counts as one of the days kept: with keepDays 7 on the 20th, oldest is the 14th and
    // the file of the 13th goes.
    const QDate oldest = now.date().addDays(-(s.keepDays - 1));
    const QStringList names =
        QDir(s.folder).entryList({QStringLiteral("zy-????????.qvb")}, QDir::Files);
    for (const QString& name : names) {
        // The pattern's question marks match letters too, so a name whose eight characters are no
        // date is left alone.
        const QDate day = QDate::fromString(name.mid(3, 8), QStringLiteral("yyyyMMdd"));
        if (day.isValid() && day < oldest) {
            QFile::remove(QDir(s.folder).filePath(name));
            QFile::remove(checkFileOf(QDir(s.folder).filePath(name)));
        }
    }
    return QStringLiteral("已自动备份：%1").arg(file);
}

QVector<BackupInfo> listBackups(const QString& folder) {
    QVector<BackupInfo> out;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.qvb")}, QDir::Files)) {
        BackupInfo b;
        b.file = fi.absoluteFilePath();
        b.bytes = fi.size();
        b.written = fi.lastModified();
        QFile check(checkFileOf(b.file));
        b.check = check.open(QIODevice::ReadOnly) ? QString::fromUtf8(check.readAll()).trimmed()
                                                  : QStringLiteral("未校验");
        out.push_back(b);
    }
    std::sort(out.begin(), out.end(),
              [](const BackupInfo& a, const BackupInfo& b) { return a.written > b.written; });
    return out;
}

}  // namespace lanxi::maintenance
