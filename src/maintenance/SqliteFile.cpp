#include "maintenance/SqliteFile.h"

#include "db/DbError.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>

namespace lanxi::maintenance {

namespace {

// An sqlite3 handle closed on every path.
class Handle {
public:
    Handle(const QString& path, int flags) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) m_error = text(rc);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* get() const { return m_db; }
    const QString& error() const { return m_error; }
    QString text(int rc) const {
        const char* msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
    }

    // The first column of each row of sql, as text; false with error() set on failure.
    bool rows(const char* sql, QStringList& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                out << QString::fromUtf8(t ? t : "");
            }
        }
        const bool ok = rc == SQLITE_DONE;
        if (!ok) m_error = text(rc);
        sqlite3_finalize(st);
        return ok;
    }

private:
    sqlite3* m_db = nullptr;
    QString m_error;
};

}  // namespace

void copyDatabaseFile(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile())
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(source));
    Handle from(source, SQLITE_OPEN_READONLY);
    if (!from.error().isEmpty()) throw DbError(from.error());
    QFile::remove(target);
    Handle to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!to.error().isEmpty()) throw DbError(to.error());
    sqlite3_busy_timeout(from.get(), 15000);
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b) throw DbError(to.text(sqlite3_errcode(to.get())));
    // One step: the copy reads one snapshot of the source. In WAL mode a reader holds no
    // lock that writers wait for, so the other stations keep settling meanwhile (a copy made
    // in several steps would restart each time another station commits).
    int rc;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(5);
    } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 3000));
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const QString msg = to.text(rc);
        throw DbError(msg.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : msg);
    }
    // The copy is a plain rollback-journal file: nothing lives beside it.
    char* err = nullptr;
    if (sqlite3_exec(to.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "journal_mode");
        sqlite3_free(err);
        throw DbError(msg);
    }
}

FileCheck checkDatabaseFile(const QString& path, int latestVersion) {
    FileCheck r;
    if (!QFileInfo(path).isFile()) {
        r.problem = QStringLiteral("还原文件不存在：%1").arg(path);
        return r;
    }
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16)) {
            r.problem = QStringLiteral("所选文件不是本系统的数据库文件：%1").arg(path);
            return r;
        }
    }
    const QString uri = QStringLiteral("file:%1?mode=ro").arg(QFileInfo(path).absoluteFilePath());
    Handle h(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    QStringList out;
    if (!h.error().isEmpty() || !h.rows("PRAGMA quick_check", out)) {
        r.problem = QStringLiteral("数据库文件已损坏：%1").arg(h.error());
        return r;
    }
    if (out != QStringList{QStringLiteral("ok")}) {
        r.problem = QStringLiteral("数据库文件已损坏：%1").arg(out.value(0));
        return r;
    }
    out.clear();
    if (!h.rows("SELECT name FROM sqlite_master WHERE type = 'table'", out) ||
        !out.contains(QStringLiteral("_schema_version")) ||
        !out.contains(QStringLiteral("手牌房间")) || !out.contains(QStringLiteral("结帐单"))) {
        r.problem = QStringLiteral("所选文件不是本系统的数据库文件：%1").arg(path);
        return r;
    }
    out.clear();
    if (!h.rows("SELECT max(version) FROM _schema_version", out) || out.isEmpty()) {
        r.problem = QStringLiteral("所选文件不是本系统的数据库文件：%1").arg(path);
        return r;
    }
    r.schemaVersion = out.first().toInt();
    if (r.schemaVersion > latestVersion) {
        r.problem = newerVersionProblem(r.schemaVersion, latestVersion);
        return r;
    }
    r.ok = true;
    return r;
}

QString newerVersionProblem(int found, int latestVersion) {
    return QStringLiteral("所选文件来自较新版本的程序（数据库版本 %1，本程序 %2），不能恢复！")
        .arg(found)
        .arg(latestVersion);
}

void removeJournalFiles(const QString& databaseFile) {
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(databaseFile + QLatin1String(suffix));
}

}  // namespace lanxi::maintenance
