/*
 * Writes a database backup so that a failure while copying leaves the previous one in place.
 * Backup checks the folder and reports to the user, while writeBackup does the work under a lock
 * on the folder: it clears leftovers, writes a .part file, renames that over the old backup and
 * then adds the check mark. SQLite databases are copied and checked, PostgreSQL ones are dumped
 * and flushed. removeUnfinishedBackups takes the same lock, so it cannot delete a .part file that
 * a running backup is still writing.
 */
#include "maintenance/databackupLogic.h"

#include "app/Action.h"
#include "db/DbError.h"
#include "db/PrivateFile.h"
#include "db/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/SqliteFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace lanxi::maintenance {

namespace {

// The backup a new one replaces, held open across the rename so that the rename does not
// wait while the system frees the old file's blocks (a tenth of a second for a large file):
// they are freed when it is closed, on a thread of its own once the new backup is in place.
class Replaced {
public:
    // Without an earlier backup the open fails and m_fd is -1, which makes the other methods do
    // nothing.
    explicit Replaced(const QString& file)
        : m_fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Replaced() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

    // The descriptor now belongs to the thread. Setting m_fd to -1 keeps the destructor from
    // closing the same number again, when it might already stand for another file. If an exception
    // comes before this call, the destructor closes it instead.
    void releaseLater() {
        if (m_fd >= 0) std::thread([fd = m_fd] { ::close(fd); }).detach();
        m_fd = -1;
    }

private:
    int m_fd;
};

const QString lockFileName = QStringLiteral(".zy-backup.lock");

// The caller must hold the folder's lock; otherwise this could delete the file another program is
// writing. Returns how many files were really removed.
int removeUnfinishedIn(const QString& folder) {
    int n = 0;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden))
        if (QFile::remove(dir.filePath(name))) ++n;
    return n;
}

}  // namespace

// Does not throw a DbError but leaves one of three outcomes: openError() is set when the lock file
// cannot be made or opened, held() is true when the lock was taken, and neither holds when someone
// else kept it for the whole wait.
BackupFolderLock::BackupFolderLock(const QString& folder, int waitMs, const QString& model) {
    const QString path = QDir(folder).filePath(lockFileName);
    const QByteArray name = QFile::encodeName(path);
    // Any reader may lock: the file holds nothing.
    m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0 && errno == ENOENT) {
        try {
            // The file is prepared under another name and then linked, so the lock file appears
            // with its mode and group already set. EEXIST means another program made it first, and
            // that one is used.
            createPrivateFile(path + QStringLiteral(".new"), model);
            if (::link(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                       name.constData()) != 0 &&
                errno != EEXIST)
                m_openError = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(path + QStringLiteral(".new"));
        } catch (const DbError& e) {
            m_openError = e.message();
        }
        if (!m_openError.isEmpty()) return;
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (m_fd < 0) {
        m_openError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // Tries before it looks at the time, so waitMs 0 means exactly one try. With waitMs 120 it
    // tries at about 0, 50, 100 and 150 ms and then gives up. An error other than a lock held
    // elsewhere ends the wait at once.
    for (int waited = 0;; waited += 50) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if (errno != EWOULDBLOCK || waited >= waitMs) return;
        ::usleep(50000);
    }
}

// The lock file stays in the folder. If it were removed, a program could lock a new file of that
// name while another still held the old one.
BackupFolderLock::~BackupFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // releases the lock
}

// Does not wait: a lock held elsewhere means a backup is running, and its .part file must stay.
// The result is then 0, as it is for a folder that does not exist.
int removeUnfinishedBackups(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return 0;
    const BackupFolderLock lock(folder, 0);
    return lock.held() ? removeUnfinishedIn(folder) : 0;
}

QString defaultBackupFolder(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("backup"));
}

QString checkFileOf(const QString& backup) {
    return backup + QStringLiteral(".check");
}

void writeBackup(Connection& connection, const QString& file, int waitMs) {
    const QFileInfo target(file);
    if (!QDir().mkpath(target.absolutePath()))
        throw DbError(QStringLiteral("无法建立备份路径：%1").arg(target.absolutePath()));
    const BackupFolderLock lock(
        target.absolutePath(), waitMs,
        connection.engine() == Engine::SQLite ? connection.settings().sqlitePath : QString());
    if (!lock.openError().isEmpty())
        throw DbError(QStringLiteral("无法在备份路径 %1 中写入文件（%2）")
                          .arg(QDir::toNativeSeparators(target.absolutePath()), lock.openError()));
    if (!lock.held())
        throw DbError(QStringLiteral("另一台电脑或程序正在向 %1 备份，请稍后再试！")
                          .arg(QDir::toNativeSeparators(target.absolutePath())));
    // With the lock held, a .part file found here was left by a run that ended early.
    removeUnfinishedIn(target.absolutePath());
    // Kept in the target's own folder, because rename() works only within one file system.
    const QString part = file + QStringLiteral(".part");
    try {
        if (connection.engine() == Engine::SQLite) {
            const FileCheck check =
                writeCheckedCopy(connection.settings().sqlitePath, part, schema::latestVersion());
            if (!check.ok) throw DbError(check.problem);
        } else {
            // The file gets its restricted mode before the dump puts data into it. The flush is
            // needed only here, since writeCheckedCopy does its own.
            createPrivateFile(part, {});
            dumpDatabase(connection.settings(), part);
            syncFile(part);
        }
        // rename() replaces the old backup in one step: it is there, whole, until then.
        Replaced old(file);
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) !=
            0)
            throw DbError(QStringLiteral("无法写入备份文件：%1").arg(file));
        syncFile(target.absolutePath());  // the rename itself
        old.releaseLater();
        // The mark is written only after the checked or dumped file has taken its final name, and
        // it takes mode and group from the backup.
        const QString checkFile = checkFileOf(file);
        createPrivateFile(checkFile, file);
        QFile check(checkFile);
        if (check.open(QIODevice::WriteOnly | QIODevice::Truncate))
            check.write(QStringLiteral("已校验").toUtf8());
    } catch (...) {
        // Catches everything, so a half-written copy does not stay behind. After a successful
        // rename the .part name no longer exists and this removes nothing.
        QFile::remove(part);
        throw;
    }
}

// Returns true only when the backup was written; in the other cases the user has already been told
// why.
bool Backup(Connection& connection, Prompter& prompter, const QString& folder, const Signer& by) {
    const QString dir = folder.trimmed();
    if (dir.isEmpty()) {
        prompter.error(QStringLiteral("备份路径不能为空！"));
        return false;
    }
    // The name is fixed, so a new backup replaces the earlier one in the same folder.
    const QString file = QDir(dir).filePath(backupFileName);
    try {
        writeBackup(connection, file);
    } catch (const DbError& e) {
        prompter.error(QStringLiteral("备份失败，原有备份保持不变：%1").arg(e.message()));
        return false;
    }
    // Logged after the copy is finished, so the entry for this backup is in the live database but
    // not in the backup itself.
    logRun(connection, prompter, by, {.action = actionlog::act::backup, .detail = file});
    prompter.information(QStringLiteral("恭喜，您已经备份数据成功！"));
    return true;
}

}  // namespace lanxi::maintenance
