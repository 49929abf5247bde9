/*
 * Opens the program's database, creating it first where there is none, and puts back the copy a
 * restore kept. For SQLite, OpenDatabase clears leftovers, then looks for the file, and creates
 * one only when nothing beside it suggests that it once existed. Both engines then go through the
 * same steps: open, create or upgrade the schema, check that its parts are there. Failures found
 * here are thrown as DbError after the half-made file is removed.
 */
#include "app/OpenDatabase.h"

#include "db/DbError.h"
#include "db/Password.h"
#include "db/PrivateFile.h"
#include "db/Schema.h"
#include "db/Seed.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lanxi {

namespace {

// Returns the password in the form StorePassword gives it, ready for schema::createDatabase.
QString requirePassword(const QString& initialPassword) {
    if (initialPassword.isEmpty())
        throw DbError(QStringLiteral(
            "未设置超级用户的初始密码（设置文件 [setup] InitialPassword），无法建立新数据库！"));
    return StorePassword(initialPassword);
}

// Makes the folder too. O_EXCL refuses a file that appeared since the caller looked, and mode 0600
// is in force from the moment the file exists.
void createEmptyFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(QStringLiteral("无法建立数据库文件：%1（%2）")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

// What a restore writes beside the database file until it is done; a stopped one leaves them.
void removeUnfinishedCopies(const QString& file) {
    // The finished .before-restore copy is not in this list, only its .part: putBackKeptCopy needs
    // the former.
    const QStringList leftovers = {
        file + QStringLiteral(".restoring"), beforeRestoreCopyOf(file) + QStringLiteral(".part"),
        file + QStringLiteral(".back"), file + QStringLiteral(".putback")};
    for (const QString& left : leftovers) QFile::remove(left);
}

// Flushes a file or folder to the disk; false when the system cannot.
bool flushed(const QString& path) {
    // A read-only descriptor is enough for fsync and is the only kind a folder can be opened with.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

// What beside a missing database file says that it existed: its write-ahead log, the copy
// a restore kept, or a backup in the program's backup folder.
QString traceOfMissingFile(const QString& path) {
    const QFileInfo fi(path);
    // For /x/data/zy.db the last trace is /x/backup/zy.qvb: the backup folder lies beside the
    // database's folder.
    const QStringList traces = {path + QStringLiteral("-wal"),
                                path + QStringLiteral(".before-restore"),
                                fi.dir().filePath(QStringLiteral("../backup/zy.qvb"))};
    for (const QString& t : traces)
        if (QFileInfo::exists(t)) return QDir::cleanPath(t);
    return {};
}

}  // namespace

QString beforeRestoreCopyOf(const QString& databaseFile) {
    return databaseFile + QStringLiteral(".before-restore");
}

// Nothing may have the database open meanwhile, as its log files are deleted and the file under
// its name changes. The kept copy is only read, so it is still there afterwards.
void putBackKeptCopy(const QString& file) {
    const QString kept = beforeRestoreCopyOf(file);
    const QString part = file + QStringLiteral(".putback");
    QFile source(kept);
    if (!source.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("无法读取恢复前的数据库 %1（%2）").arg(kept, source.errorString()));
    // The database file is the model for the new file's access rights; when it is gone, the kept
    // copy is.
    createPrivateFile(part, QFileInfo::exists(file) ? file : kept);
    QFile target(part);
    bool ok = target.open(QIODevice::WriteOnly);
    while (ok && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        // An empty block before the end of the source means that reading failed, so it stops the
        // copy.
        ok = !block.isEmpty() && target.write(block) == block.size();
    }
    const QString why = target.errorString();
    target.close();
    // The data must be on the disk before the rename, or a power cut could leave the database's
    // name on an incomplete file.
    if (!ok || !flushed(part)) {
        QFile::remove(part);
        throw DbError(QStringLiteral("无法写入文件：%1（%2）").arg(part, why));
    }
    // These belong to the database being replaced; SQLite could apply an old log to the file put
    // in its place.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
    // link fails when its target exists, so an earlier .unusable goes first. A second link, unlike
    // a rename, leaves the database's own name in place until the new file takes it over.
    QFile::remove(file + QStringLiteral(".unusable"));
    ::link(QFile::encodeName(file).constData(),
           QFile::encodeName(file + QStringLiteral(".unusable")).constData());
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) !=
        0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        throw DbError(QStringLiteral("无法替换数据库文件 %1（%2）").arg(file, reason));
    }
    // Flushes the folder, since the rename is an entry there and not part of the file.
    flushed(QFileInfo(file).absolutePath());
}

void CreateDatabaseFile(const QString& path, const QString& initialPassword, const Clock& clock) {
    if (QFileInfo::exists(path)) throw DbError(QStringLiteral("数据库文件已存在：%1").arg(path));
    // Checked before the file is made, so a missing password leaves nothing behind.
    const QString stored = requirePassword(initialPassword);
    createEmptyFile(path);
    ConnectionSettings cs;
    cs.engine = Engine::SQLite;
    cs.sqlitePath = path;
    try {
        Connection c(cs);
        c.open();
        schema::createDatabase(c, stored, clock.today());
    } catch (...) {
        // The Connection belongs to the try block and is already destroyed here, so the file is no
        // longer in use when it is removed.
        QFile::remove(path);
        throw;
    }
}

std::unique_ptr<Connection> OpenDatabase(const AppSettings& settings, const Clock& clock) {
    const QString file = settings.database.sqlitePath;
    if (settings.database.engine == Engine::SQLite) removeUnfinishedCopies(file);
    if (settings.database.engine == Engine::SQLite && !QFileInfo::exists(file)) {
        // A file that was there and is gone is never silently replaced by an empty one.
        const QString trace = traceOfMissingFile(file);
        if (!trace.isEmpty())
            throw DbError(
                QStringLiteral(
                    "数据库文件 %1 不见了，但找到了 %2。为免丢失数据，程序没有建立新的空数据库："
                    "请找回该文件，或把备份复制为该文件后再启动。")
                    .arg(file, trace));
        CreateDatabaseFile(file, settings.initialPassword, clock);
    }
    auto c = std::make_unique<Connection>(settings.database);
    c->open();
    // Version 0 stands for a database without a schema, such as an empty PostgreSQL one; there the
    // password is needed too.
    if (schema::storedVersion(*c) == 0)
        schema::createDatabase(*c, requirePassword(settings.initialPassword), clock.today());
    else
        schema::upgrade(*c);
    // Checked after the upgrade, so that parts the upgrade adds are not reported as missing.
    if (const QStringList missing = schema::missingParts(*c); !missing.isEmpty())
        throw UnusableDatabase(schema::missingPartsText(
            settings.database.engine == Engine::SQLite ? file : settings.database.database,
            missing));
    return c;
}

}  // namespace lanxi
