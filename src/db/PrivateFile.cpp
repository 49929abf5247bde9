/*
 * Creates an empty file whose group and permissions follow a model file. The file starts with
 * owner rights only, then gets the model's group, and only then the wider mode, all through the
 * open descriptor.
 */
#include "db/PrivateFile.h"

#include "db/DbError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace lanxi {

unsigned privateModeLike(const QString& model) {
    struct stat st {};
    if (::stat(QFile::encodeName(model).constData(), &st) != 0) return S_IRUSR | S_IWUSR;
    // A model with mode 0664 gives 0660, and 0644 gives 0640.
    return S_IRUSR | S_IWUSR | (st.st_mode & (S_IRGRP | S_IWGRP));
}

void createPrivateFile(const QString& path, const QString& model) {
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    // Created for the owner alone; the group is set before the group gets any right.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw DbError(QStringLiteral("无法建立文件：%1（%2）")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Stays owner-only if the group cannot be matched; otherwise the group bits would open the
    // file to a different group.
    unsigned mode = S_IRUSR | S_IWUSR;
    struct stat st {};
    struct stat own {};
    if (::stat(QFile::encodeName(model).constData(), &st) == 0 && ::fstat(fd, &own) == 0) {
        const bool sameGroup =
            own.st_gid == st.st_gid || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
        if (sameGroup) mode = privateModeLike(model);
    }
    // Unlike the mode given to open(), this one is not reduced by the umask.
    const bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    // Saved because close() and unlink() may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(name.constData());
        throw DbError(QStringLiteral("无法设置文件权限：%1（%2）")
                          .arg(path, QString::fromLocal8Bit(std::strerror(why))));
    }
}

}  // namespace lanxi
