/*
 * Keeps the log key as hex text in a file beside the settings. loadOrCreateLogKey first tries to
 * create the file, and only when it already exists does it read and decode it, so an existing key
 * is never overwritten.
 */
#include "app/LogKey.h"

#include "db/DbError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace lanxi {

namespace {

DbError fileError(const QString& file, int why) {
    return DbError(QStringLiteral("无法读取或建立操作日志的密钥文件 %1（%2）")
                       .arg(file, QString::fromLocal8Bit(std::strerror(why))));
}

}  // namespace

QString logKeyFileFor(const QString& settingsFile) {
    return QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("lanxi.logkey"));
}

QByteArray loadOrCreateLogKey(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    // O_EXCL makes the test for a file and its creation one step: of two programs starting
    // together, only one gets to write a key.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        QByteArray key(32, Qt::Uninitialized);
        // Eight 32-bit numbers fill the 32 bytes, which become 64 hex digits in the file.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), 8);
        const QByteArray hex = key.toHex();
        const bool ok =
            ::write(fd, hex.constData(), size_t(hex.size())) == hex.size() && ::fsync(fd) == 0;
        // Saved at once, because close and unlink may change errno.
        const int why = errno;
        ::close(fd);
        // A partly written file must go, or the next start would take it for the key.
        if (!ok) {
            ::unlink(name.constData());
            throw fileError(file, why);
        }
        return key;
    }
    if (errno != EEXIST) throw fileError(file, errno);
    fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw fileError(file, errno);
    struct stat st {};
    // The mask 077 picks the group and other bits: 0644 leaves 044, so the mode is set to 0600.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, S_IRUSR | S_IWUSR);
    char buf[129] = {};
    // Takes at most 128 characters, enough for a 64-byte key in hex.
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    const int why = errno;
    ::close(fd);
    if (n < 0) throw fileError(file, why);
    QByteArray key = QByteArray::fromHex(QByteArray(buf, int(n)).trimmed());
    // An empty or cut-off file decodes to too few bytes and is refused rather than replaced by a
    // new key.
    if (key.size() < 16) throw DbError(QStringLiteral("操作日志的密钥文件 %1 已损坏").arg(file));
    return key;
}

}  // namespace lanxi
