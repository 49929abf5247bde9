#include "maintenance/datarestoreLogic.h"

#include "app/Action.h"
#include "app/OpenDatabase.h"
#include "db/ActionLog.h"
#include "db/DbError.h"
#include "db/PrivateFile.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/SqliteFile.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace lanxi::maintenance {

namespace {

// Two names of one file (a hard link), whatever their paths.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString databaseName(const ConnectionSettings& s) {
    return s.engine == Engine::SQLite ? s.sqlitePath : s.database;
}

// The reopened database answers: its schema is brought up to date and its tables read.
void reopen(Connection& c, const ReopenSteps& steps) {
    c.open();
    schema::upgrade(c);
    if (const QStringList missing = schema::missingParts(c); !missing.isEmpty())
        throw DbError(schema::missingPartsText(databaseName(c.settings()), missing));
    Query::scalar(c, QStringLiteral("SELECT count(*) FROM [手牌房间]"));
    if (steps.afterOpen) steps.afterOpen();
}

void closeFor(Connection& c, const ReopenSteps& steps) {
    if (steps.beforeClose) steps.beforeClose();
    c.close();
}

// The note a restore keeps beside the live file while it runs (the backup's name), so that a
// start after a stop can say what became of it.
QString noteOf(const QString& live) {
    return live + QStringLiteral(".restoring-from");
}

void writeNote(const QString& live, const QString& file) {
    createPrivateFile(noteOf(live), live);
    QFile note(noteOf(live));
    if (!note.open(QIODevice::WriteOnly) || note.write(file.toUtf8()) < 0)
        throw DbError(QStringLiteral("无法写入文件：%1").arg(noteOf(live)));
}

QString restoreDetail(const QString& file, int kept) {
    return QStringLiteral("%1，保留恢复前的日志 %2 条").arg(file).arg(kept);
}

// The log since the backup and the restore's own row go into the copy before it replaces the
// live file, so a stop right after the replacement finds them there.
void carryLogInto(const ConnectionSettings& live, const QString& copyFile,
                  const QVector<actionlog::Row>& log, const QString& file, const Signer& by) {
    ConnectionSettings s = live;
    s.sqlitePath = copyFile;
    {
        Connection copy(s);
        copy.open();
        schema::upgrade(copy);
        const int kept = actionlog::carryOver(copy, log, by.key);
        logAction(copy, by,
                  {.action = actionlog::act::restore, .detail = restoreDetail(file, kept)});
        copy.run(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    removeJournalFiles(copyFile);
}

bool restoreSqlite(Connection& c, Prompter& prompter, const QString& file, const ReopenSteps& steps,
                   const QVector<actionlog::Row>& log, const Signer& by) {
    const QString live = c.settings().sqlitePath;
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(live).canonicalFilePath() ||
        sameFile(file, live)) {
        prompter.error(QStringLiteral("不能用正在使用的数据库文件本身恢复！"));
        return false;
    }
    const FileCheck check = checkDatabaseFile(file, schema::latestVersion());
    if (!check.ok) {
        prompter.error(check.problem);
        return false;
    }
    const QString kept = keptCopyOf(live);
    const QString incoming = live + QStringLiteral(".restoring");
    try {
        writeNote(live, file);
        // Both copies are made while the database is still open: the backup is copied next
        // to the live file (same disk, so the rename below is one step) and checked again.
        copyDatabaseFile(live, kept + QStringLiteral(".part"));
        syncFile(kept + QStringLiteral(".part"));
        if (!renameOver(kept + QStringLiteral(".part"), kept))
            throw DbError(QStringLiteral("无法保存当前数据库的副本：%1").arg(kept));
        reachedStep(steps, "kept");
        copyDatabaseFile(file, incoming, live);
        const FileCheck again = checkDatabaseFile(incoming, schema::latestVersion());
        if (!again.ok) throw DbError(again.problem);
        carryLogInto(c.settings(), incoming, log, file, by);
        syncFile(incoming);
        reachedStep(steps, "copied");
    } catch (const DbError& e) {
        QFile::remove(kept + QStringLiteral(".part"));
        QFile::remove(incoming);
        prompter.error(QStringLiteral("恢复失败，数据库保持不变：%1").arg(e.message()));
        return false;
    }
    if (steps.beforeClose) steps.beforeClose();
    // Every commit of the log goes into the file first: the log is removed below, and the
    // file must then hold all of them. A reader elsewhere would keep part of the log back.
    try {
        Query checkpoint(c, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        checkpoint.exec();
        if (!checkpoint.next() || checkpoint.value(0).toInt() != 0)
            throw DbError(QStringLiteral("其他程序正在使用数据库，请先退出其他程序再恢复！"));
    } catch (const DbError& e) {
        QFile::remove(incoming);
        if (steps.afterOpen) steps.afterOpen();
        prompter.error(QStringLiteral("恢复失败，数据库保持不变：%1").arg(e.message()));
        return false;
    }
    c.close();
    // The journal beside the old file belongs to it: left there, it would be read into the
    // restored one.
    removeJournalFiles(live);
    reachedStep(steps, "closed");
    if (!renameOver(incoming, live)) {
        QFile::remove(incoming);
        reopen(c, steps);
        prompter.error(QStringLiteral("恢复失败，数据库保持不变：无法替换 %1").arg(live));
        return false;
    }
    reachedStep(steps, "replaced");
    try {
        syncFile(QFileInfo(live).absolutePath());  // the rename itself
        reopen(c, steps);
    } catch (const DbError& e) {
        c.close();
        removeJournalFiles(live);
        copyDatabaseFile(kept, live + QStringLiteral(".back"), kept);
        renameOver(live + QStringLiteral(".back"), live);
        reopen(c, steps);
        prompter.error(
            QStringLiteral("恢复后的数据库无法使用，已还原为恢复前的数据：%1").arg(e.message()));
        return false;
    }
    return true;
}

bool restorePostgres(Connection& c, Prompter& prompter, const QString& file,
                     const ReopenSteps& steps) {
    int version = 0;
    QString problem;
    try {
        version = checkDump(file, &problem);
    } catch (const DbError& e) {
        prompter.error(QStringLiteral("所选文件不是本系统的备份文件：%1").arg(e.message()));
        return false;
    }
    if (version > schema::latestVersion()) {
        prompter.error(newerVersionProblem(version, schema::latestVersion()));
        return false;
    }
    if (!problem.isEmpty()) {
        prompter.error(problem);
        return false;
    }
    closeFor(c, steps);
    reachedStep(steps, "closed");
    try {
        // One transaction on the server: a failed restore leaves the database as it was.
        restoreDatabase(c.settings(), file);
        reachedStep(steps, "replaced");
    } catch (const DbError& e) {
        reopen(c, steps);
        prompter.error(QStringLiteral("恢复失败，数据库保持不变：%1").arg(e.message()));
        return false;
    }
    reopen(c, steps);
    return true;
}

}  // namespace

QString interruptedRestoreNotice(Connection& c) {
    if (c.engine() != Engine::SQLite) return {};
    const QString live = c.settings().sqlitePath;
    QFile note(noteOf(live));
    if (!note.open(QIODevice::ReadOnly)) return {};
    const QString file = QString::fromUtf8(note.readAll());
    note.close();
    QString lastAction, lastDetail;
    {
        Query q(c, QStringLiteral("SELECT [操作], [说明] FROM [%1] ORDER BY [序号] DESC LIMIT 1")
                       .arg(actionlog::table));
        q.exec();
        if (q.next()) {
            lastAction = q.value(0).toString();
            lastDetail = q.value(1).toString();
        }
    }
    QFile::remove(noteOf(live));
    if (lastAction == actionlog::act::restore && lastDetail.startsWith(file + QStringLiteral("，")))
        return QStringLiteral(
                   "上次从 %1 恢复数据时程序中断：恢复已经完成，恢复前的数据库保留在 %2。")
            .arg(file, keptCopyOf(live));
    return QStringLiteral("上次从 %1 恢复数据时程序中断：恢复没有完成，数据库保持恢复前的状态。")
        .arg(file);
}

void reachedStep(const ReopenSteps& steps, const char* step) {
    if (steps.reached) steps.reached(step);
}

QString keptCopyOf(const QString& databaseFile) {
    return beforeRestoreCopyOf(databaseFile);
}

bool restorableFile(Prompter& prompter, const QString& file) {
    const QString name = file.trimmed();
    if (name.isEmpty()) {
        prompter.error(QStringLiteral("还原文件名称不能为空！"));
        return false;
    }
    if (QFileInfo(name).isDir()) {
        prompter.error(QStringLiteral("“%1”是文件夹，请选择要还原的备份文件！").arg(name));
        return false;
    }
    if (!QFileInfo(name).isFile()) {
        prompter.error(QStringLiteral("还原文件不存在：%1").arg(name));
        return false;
    }
    return true;
}

QString newestBackup(const QString& folder) {
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.qvb")}, QDir::Files, QDir::Time);
    return files.isEmpty() ? QString() : files.first().absoluteFilePath();
}

bool Restore(Connection& c, Prompter& prompter, const QString& file,
             const QStringList& otherStations, const ReopenSteps& steps, const Signer& by) {
    const QString name = file.trimmed();
    if (!restorableFile(prompter, name)) return false;
    if (!otherStations.isEmpty()) {
        prompter.error(
            QStringLiteral("其他电脑正在使用数据库（%1），请先退出这些电脑上的程序再恢复！")
                .arg(otherStations.join(QStringLiteral("、"))));
        return false;
    }
    // The log as it stands, to go back onto the restored one (a database too damaged to read
    // it from restores without).
    QVector<actionlog::Row> log;
    try {
        log = actionlog::readAll(c);
    } catch (const DbError&) {
    }
    const bool sqlite = c.engine() == Engine::SQLite;
    const bool ok = sqlite ? restoreSqlite(c, prompter, name, steps, log, by)
                           : restorePostgres(c, prompter, name, steps);
    // The run came to its end: only a stopped one leaves its note (see writeNote).
    if (sqlite) QFile::remove(noteOf(c.settings().sqlitePath));
    if (ok && !sqlite) {
        runAction(c, prompter, [&] {
            const int kept = actionlog::carryOver(c, log, by.key);
            logAction(c, by,
                      {.action = actionlog::act::restore, .detail = restoreDetail(name, kept)});
            return true;
        });
    }
    if (ok) prompter.information(QStringLiteral("恭喜，您已经恢复数据成功！"));
    return ok;
}

}  // namespace lanxi::maintenance
