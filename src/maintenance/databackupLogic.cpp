#include "maintenance/databackupLogic.h"

#include "app/Action.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/SqliteFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <thread>

namespace lanxi::maintenance {

namespace {

// The backup a new one replaces, held open across the rename so that the rename does not
// wait while the system frees the old file's blocks (a tenth of a second for a large file):
// they are freed when it is closed, on a thread of its own once the new backup is in place.
class Replaced {
public:
    explicit Replaced(const QString& file)
        : m_fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Replaced() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

    void releaseLater() {
        if (m_fd >= 0) std::thread([fd = m_fd] { ::close(fd); }).detach();
        m_fd = -1;
    }

private:
    int m_fd;
};

}  // namespace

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
        Replaced old(file);
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) !=
            0)
            throw DbError(QStringLiteral("无法写入备份文件：%1").arg(file));
        syncFile(target.absolutePath());  // the rename itself
        old.releaseLater();
        QFile check(checkFileOf(file));
        if (check.open(QIODevice::WriteOnly | QIODevice::Truncate))
            check.write(QStringLiteral("已校验").toUtf8());
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

bool Backup(Connection& connection, Prompter& prompter, const QString& folder,
            const Signer& by) {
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
    logRun(connection, prompter, by, {.action = actionlog::act::backup, .detail = file});
    prompter.warning(QStringLiteral("恭喜，您已经备份数据成功！"));
    return true;
}

}  // namespace lanxi::maintenance
