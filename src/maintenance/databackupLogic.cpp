#include "maintenance/databackupLogic.h"

#include "app/Action.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace lanxi::maintenance {

QString defaultBackupFolder(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("backup"));
}

QString checkFileOf(const QString& backup) {
    return backup + QStringLiteral(".check");
}

void writeBackup(Connection& connection, const QString& file) {
    const QFileInfo target(file);
    if (!QDir().mkpath(target.absolutePath()))
        throw DbError(QStringLiteral("无法建立备份路径：%1").arg(target.absolutePath()));
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        if (connection.engine() == Engine::SQLite) {
            const FileCheck check =
                writeCheckedCopy(connection.settings().sqlitePath, part, schema::latestVersion());
            if (!check.ok) throw DbError(check.problem);
        } else {
            dumpDatabase(connection.settings(), part);
            syncFile(part);
        }
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // rename() replaces the old backup in one step: it is there, whole, until then.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) !=
            0)
            throw DbError(QStringLiteral("无法写入备份文件：%1").arg(file));
        syncFile(target.absolutePath());  // the rename itself
        QFile check(checkFileOf(file));
        if (check.open(QIODevice::WriteOnly | QIODevice::Truncate))
            check.write(QStringLiteral("已校验").toUtf8());
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

bool Backup(Connection& connection, Prompter& prompter, const QString& folder,
            const Signer* by) {
    const QString dir = folder.trimmed();
    if (dir.isEmpty()) {
        prompter.error(QStringLiteral("备份路径不能为空！"));
        return false;
    }
    const QString file = QDir(dir).filePath(backupFileName);
    try {
        writeBackup(connection, file);
    } catch (const DbError& e) {
        prompter.error(QStringLiteral("备份失败，原有备份保持不变：%1").arg(e.message()));
        return false;
    }
    if (by) logRun(connection, prompter, *by, {.action = actionlog::act::backup, .detail = file});
    prompter.warning(QStringLiteral("恭喜，您已经备份数据成功！"));
    return true;
}

}  // namespace lanxi::maintenance
