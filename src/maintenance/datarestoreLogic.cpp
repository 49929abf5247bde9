#include "maintenance/datarestoreLogic.h"

#include "app/Action.h"
#include "db/ActionLog.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/SqliteFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace lanxi::maintenance {

namespace {

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The reopened database answers: its schema is brought up to date and its tables read.
void reopen(Connection& c, const ReopenSteps& steps) {
    c.open();
    schema::upgrade(c);
    Query::scalar(c, QStringLiteral("SELECT count(*) FROM [手牌房间]"));
    if (steps.afterOpen) steps.afterOpen();
}

void closeFor(Connection& c, const ReopenSteps& steps) {
    if (steps.beforeClose) steps.beforeClose();
    c.close();
}

bool restoreSqlite(Connection& c, Prompter& prompter, const QString& file,
                   const ReopenSteps& steps) {
    const QString live = c.settings().sqlitePath;
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(live).canonicalFilePath()) {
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
        // Both copies are made while the database is still open: the backup is copied next
        // to the live file (same disk, so the rename below is one step) and checked again.
        copyDatabaseFile(live, kept + QStringLiteral(".part"));
        syncFile(kept + QStringLiteral(".part"));
        if (!renameOver(kept + QStringLiteral(".part"), kept))
            throw DbError(QStringLiteral("无法保存当前数据库的副本：%1").arg(kept));
        reachedStep(steps, "kept");
        copyDatabaseFile(file, incoming);
        const FileCheck again = checkDatabaseFile(incoming, schema::latestVersion());
        if (!again.ok) throw DbError(again.problem);
        QFile::setPermissions(incoming, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
        QFile::copy(kept, live + QStringLiteral(".back"));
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
    try {
        version = checkDump(file);
    } catch (const DbError& e) {
        prompter.error(QStringLiteral("所选文件不是本系统的备份文件：%1").arg(e.message()));
        return false;
    }
    if (version > schema::latestVersion()) {
        prompter.error(newerVersionProblem(version, schema::latestVersion()));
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

void reachedStep(const ReopenSteps& steps, const char* step) {
    if (steps.reached) steps.reached(step);
}

QString keptCopyOf(const QString& databaseFile) {
    return databaseFile + QStringLiteral(".before-restore");
}

bool Restore(Connection& c, Prompter& prompter, const QString& file,
             const QStringList& otherStations, const ReopenSteps& steps, const Signer& by) {
    const QString name = file.trimmed();
    if (name.isEmpty()) {
        prompter.error(QStringLiteral("还原文件名称不能为空！"));
        return false;
    }
    if (!QFileInfo(name).isFile()) {
        prompter.error(QStringLiteral("还原文件不存在：%1").arg(name));
        return false;
    }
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
    const bool ok = c.engine() == Engine::SQLite ? restoreSqlite(c, prompter, name, steps)
                                                 : restorePostgres(c, prompter, name, steps);
    if (ok) {
        runAction(c, prompter, [&] {
            const int kept = actionlog::carryOver(c, log);
            logAction(c, by,
                      {.action = actionlog::act::restore,
                       .detail = QStringLiteral("%1，保留恢复前的日志 %2 条").arg(name).arg(kept)});
            return true;
        });
    }
    if (ok) prompter.warning(QStringLiteral("恭喜，您已经恢复数据成功！"));
    return ok;
}

}  // namespace lanxi::maintenance
