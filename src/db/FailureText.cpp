/*
 * Sorts the error of a failed statement into a Failure kind and words that kind for the operator.
 * failureText() gives the engine, driver text and code to failureOf(), then passes the kind to
 * fileFailureText() together with the SQLite path or the database name. PostgreSQL errors come out
 * as Lost or Other; SQLite errors get one of the other kinds or Other, never Lost.
 */
#include "db/FailureText.h"

#include <QDir>
#include <QFileInfo>

namespace lanxi {

namespace {

QString withDetail(const QString& sentence, const QString& detail) {
    // Both values go in through one arg() call, so a "%2" inside the sentence or the driver's text
    // is left as it is.
    return detail.isEmpty() ? sentence
                            : QStringLiteral("%1\n（详细信息：%2）").arg(sentence, detail);
}

bool mentions(const QString& text, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (text.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

Failure failureOf(Engine engine, const QString& text, const QString& code) {
    if (engine == Engine::PostgreSQL) {
        // A failure with no text at all counts as a lost connection. The phrases are needed
        // because libpq gives no SQLSTATE for errors it finds on the client side.
        if (text.isEmpty() || code.startsWith(QLatin1String("08")) ||
            code.startsWith(QLatin1String("57P0")) ||
            mentions(text,
                     {"server closed the connection", "terminating connection",
                      "no connection to the server", "could not connect", "connection to server",
                      "connection refused", "unable to connect", "could not send data",
                      "could not receive data", "the database system is"}))
            return Failure::Lost;
        return Failure::Other;
    }
    // SQLite's extended codes keep the primary code in the low byte: 778 (a failed write) & 0xff
    // is 10, a disk error. A code that is not a number gives 0, and the text alone decides.
    const int primary = code.toInt() & 0xff;
    if (primary == 13 || mentions(text, {"database or disk is full"})) return Failure::Full;
    if (primary == 14 || mentions(text, {"unable to open database file"}))
        return Failure::CannotOpen;
    if (primary == 8 || mentions(text, {"readonly database", "read-only"}))
        return Failure::ReadOnly;
    if (primary == 10 || mentions(text, {"disk I/O error"})) return Failure::DiskError;
    return Failure::Other;
}

QString fileFailureText(Failure f, const QString& file, const QString& text) {
    const QString name = QDir::toNativeSeparators(file);
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    switch (f) {
        case Failure::Full:
            return withDetail(QStringLiteral("磁盘空间不足，无法写入 %1，请清理磁盘 %2 后再试。")
                                  .arg(name, folder),
                              text);
        case Failure::CannotOpen:
            return withDetail(
                QStringLiteral("无法打开 %1，请检查文件夹 %2 是否存在、是否可以读写。")
                    .arg(name, folder),
                text);
        case Failure::ReadOnly:
            return withDetail(
                QStringLiteral("%1 不能写入（文件或文件夹 %2 是只读的），请检查其权限。")
                    .arg(name, folder),
                text);
        case Failure::DiskError:
            return withDetail(
                QStringLiteral("读写 %1 时磁盘出错，请检查该文件所在的磁盘。").arg(name), text);
        case Failure::Lost:
            return withDetail(
                QStringLiteral("与数据库服务器的连接已中断，正在恢复连接，请稍后再试。"), text);
        case Failure::Other:
            break;
    }
    return text.isEmpty() ? QStringLiteral("数据库操作失败，没有得到错误信息。") : text;
}

QString failureText(const ConnectionSettings& s, const QString& text, const QString& code) {
    const Failure f = failureOf(s.engine, text, code);
    // On PostgreSQL the kind is Lost or Other, whose wording uses no file name, so the database
    // name does not show up in the message.
    return fileFailureText(f, s.engine == Engine::SQLite ? s.sqlitePath : s.database, text);
}

}  // namespace lanxi
