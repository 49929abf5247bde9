#include "maintenance/SqliteFile.h"

#include "db/DbError.h"
#include "db/FailureText.h"
#include "db/PrivateFile.h"
#include "db/Schema.h"
#include "maintenance/GatheringVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace lanxi::maintenance {

namespace {

// An sqlite3 handle closed on every path.
class Handle {
public:
    Handle(const QString& path, int flags, const char* vfs = nullptr) {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, vfs);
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

    // Runs statements that return nothing of interest; false with error() set on failure.
    bool exec(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) m_error = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return rc == SQLITE_OK;
    }
    // Reads the database file through a memory map (the engine caps the size): no read call
    // and no copy per page.
    void mapFile() { exec("PRAGMA mmap_size=1099511627776"); }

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

QString quoted(const QString& name) {
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The quick check of each table (its b-tree and its indexes), the schema table first (with it
// the list of free pages), each on one of several read-only connections to uri at once; the
// larger tables (by their highest rowid) are taken first. The first problem found, or empty.
// What this leaves out of one whole quick check is only the count of pages across the
// b-trees (a page that none uses, or two).
QString quickCheckByTable(const QString& uri, Handle& first) {
    QStringList tables;
    if (!first.rows("SELECT name FROM sqlite_schema WHERE type = 'table'", tables))
        return first.error();
    std::vector<std::pair<qint64, QString>> bySize;
    for (const QString& t : std::as_const(tables)) {
        QStringList last;
        const QByteArray sql = QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(t)).toUtf8();
        // A table without rowid cannot say: it counts as small.
        bySize.emplace_back(first.rows(sql.constData(), last) ? last.value(0).toLongLong() : 0, t);
    }
    std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a > b; });
    QStringList order{QStringLiteral("sqlite_schema")};
    for (const auto& [size, t] : bySize) order << t;

    std::atomic<qsizetype> next{0};
    std::mutex found;
    QString problem;
    const auto report = [&](const QString& p) {
        const std::lock_guard<std::mutex> lock(found);
        if (problem.isEmpty()) problem = p.isEmpty() ? QStringLiteral("检查没有结果") : p;
        next = order.size();  // the others stop at their next table
    };
    const auto work = [&] {
        Handle h(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (!h.error().isEmpty()) return report(h.error());
        h.mapFile();
        for (qsizetype i; (i = next++) < order.size();) {
            QStringList out;
            const QByteArray sql =
                QStringLiteral("PRAGMA quick_check(%1)").arg(quoted(order[i])).toUtf8();
            if (!h.rows(sql.constData(), out)) return report(h.error());
            if (out != QStringList{QStringLiteral("ok")}) return report(out.value(0));
        }
    };
    const int helpers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4) - 1;
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(helpers));
    for (int k = 0; k < helpers; ++k) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return problem;
}

// One consistent snapshot of source through the engine's online backup, into `to` (which
// becomes an in-memory database, or is a file). One step: the copy reads one snapshot of
// the source. In WAL mode a reader holds no lock that writers wait for, so the other
// stations keep settling meanwhile (a copy made in several steps would restart each time
// another station commits).
void backupInto(Handle& to, const QString& source) {
    Handle from(source, SQLITE_OPEN_READONLY);
    if (!from.error().isEmpty()) throw DbError(from.error());
    from.mapFile();
    sqlite3_busy_timeout(from.get(), 15000);
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b) throw DbError(to.text(sqlite3_errcode(to.get())));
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
}

}  // namespace

namespace {
void copyInto(const QString& source, const QString& target);
}

void copyDatabaseFile(const QString& source, const QString& target, const QString& modeOf) {
    if (!QFileInfo(source).isFile())
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(source));
    createPrivateFile(target, modeOf.isEmpty() ? source : modeOf);
    try {
        copyInto(source, target);
    } catch (const DbError& e) {
        // A full disk or a folder that cannot be written is the copy's (named), not the data's.
        const Failure f = failureOf(Engine::SQLite, e.message(), e.code());
        if (f == Failure::Other) throw;
        throw DbError(fileFailureText(f, target, e.message()), e.code());
    }
}

namespace {
void copyInto(const QString& source, const QString& target) {
    // The pages go on to the file in page order: gathered into few large writes.
    Handle to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, gatheringVfs());
    if (!to.error().isEmpty()) throw DbError(to.error());
    // Until it is checked and flushed the copy is scratch: no journal and no flush per
    // write (the caller syncs it once), no lock taken per step, and a small cache (the
    // pages go straight on to the file).
    if (!to.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                 "PRAGMA locking_mode=EXCLUSIVE; PRAGMA cache_size=100"))
        throw DbError(to.error());
    backupInto(to, source);
    // The copy is a plain rollback-journal file: nothing lives beside it.
    if (!to.exec("PRAGMA journal_mode=DELETE")) throw DbError(to.error());
    if (const int rc = flushGathered(to.get()); rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), QString::number(rc));
}
}  // namespace

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const int why = errno;
    if (fd >= 0) ::close(fd);
    errno = why;
    if (!ok)
        throw DbError(QStringLiteral("无法写入文件：%1（%2）")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

namespace {

// The names of a short list, the first few of a long one.
QString listed(const QStringList& names) {
    constexpr int shown = 8;
    if (names.size() <= shown) return names.join(QStringLiteral("、"));
    return QStringLiteral("%1 等 %2 项")
        .arg(names.mid(0, shown).join(QStringLiteral("、")))
        .arg(names.size());
}

// The file holds the whole layout of its version and nothing else: no table or column of it
// is missing (an index may be: older files lack some that later steps make), and no trigger, view,
// index or table the program does not make would come into use with it. Empty when it does.
QString layoutProblem(Handle& h, int version) {
    const schema::Layout& layout = schema::layoutAt(version);
    QStringList entries;
    if (!h.rows("SELECT type || char(9) || name FROM sqlite_master "
                "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name",
                entries))
        return QStringLiteral("数据库文件已损坏：%1").arg(h.error());
    QStringList foreign;
    QStringList tables;
    for (const QString& e : std::as_const(entries)) {
        const QString type = e.section(QLatin1Char('\t'), 0, 0);
        const QString name = e.section(QLatin1Char('\t'), 1);
        if (type == QLatin1String("table") && layout.tables.contains(name)) {
            tables << name;
        } else if (type == QLatin1String("index") && layout.indexes.contains(name)) {
        } else if (type == QLatin1String("table")) {
            foreign << QStringLiteral("表 %1").arg(name);
        } else if (type == QLatin1String("index")) {
            foreign << QStringLiteral("索引 %1").arg(name);
        } else if (type == QLatin1String("trigger")) {
            foreign << QStringLiteral("触发器 %1").arg(name);
        } else {
            foreign << QStringLiteral("视图 %1").arg(name);
        }
    }
    if (!foreign.isEmpty())
        return QStringLiteral("所选文件含有本系统以外的数据库对象，不能恢复：%1")
            .arg(listed(foreign));
    QStringList missing;
    for (auto it = layout.tables.cbegin(); it != layout.tables.cend(); ++it) {
        if (!tables.contains(it.key())) {
            missing << QStringLiteral("表 %1").arg(it.key());
            continue;
        }
        QStringList columns;
        const QByteArray sql =
            QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                .arg(QLatin1Char('\'') +
                     QString(it.key()).replace(QLatin1Char('\''), QStringLiteral("''")) +
                     QLatin1Char('\''))
                .toUtf8();
        if (!h.rows(sql.constData(), columns))
            return QStringLiteral("数据库文件已损坏：%1").arg(h.error());
        for (const QString& c : it.value())
            if (!columns.contains(c)) missing << QStringLiteral("表 %1 的列 %2").arg(it.key(), c);
    }
    if (!missing.isEmpty())
        return QStringLiteral("所选文件缺少本系统数据库版本 %1 的内容，不能恢复：%2")
            .arg(version)
            .arg(listed(missing));
    return {};
}

// The checks of checkDatabaseFile; byTable: the quick check table by table, at once;
// whole: the layout of its version, and nothing else, is required.
FileCheck checkFile(const QString& path, int latestVersion, bool byTable, bool whole) {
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
    if (!h.error().isEmpty()) {
        r.problem = QStringLiteral("数据库文件已损坏：%1").arg(h.error());
        return r;
    }
    h.mapFile();
    if (byTable) {
        const QString problem = quickCheckByTable(uri, h);
        if (!problem.isEmpty()) {
            r.problem = QStringLiteral("数据库文件已损坏：%1").arg(problem);
            return r;
        }
    } else if (!h.rows("PRAGMA quick_check", out)) {
        r.problem = QStringLiteral("数据库文件已损坏：%1").arg(h.error());
        return r;
    } else if (out != QStringList{QStringLiteral("ok")}) {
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
    if (whole) {
        try {
            r.problem = layoutProblem(h, r.schemaVersion);
        } catch (const DbError& e) {
            r.problem = e.message();
        }
        if (!r.problem.isEmpty()) return r;
    }
    r.ok = true;
    return r;
}

}  // namespace

FileCheck checkDatabaseFile(const QString& path, int latestVersion) {
    return checkFile(path, latestVersion, false, true);
}

FileCheck checkCopy(const QString& path, int latestVersion) {
    return checkFile(path, latestVersion, true, false);
}

FileCheck writeCheckedCopy(const QString& source, const QString& target, int latestVersion) {
    copyDatabaseFile(source, target);
    // The copy goes to the disk while it is checked.
    QString unsynced;
    std::thread flush([&] {
        try {
            syncFile(target);
        } catch (const DbError& e) {
            unsynced = e.message();
        }
    });
    FileCheck check = checkCopy(target, latestVersion);
    flush.join();
    if (check.ok && !unsynced.isEmpty()) throw DbError(unsynced);
    return check;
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
