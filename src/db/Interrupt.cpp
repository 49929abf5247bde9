#include "db/Interrupt.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QLibrary>
#include <QSqlDriver>
#include <chrono>
#include <future>
#include <initializer_list>

namespace lanxi {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto askEvery = std::chrono::milliseconds(10);

// The driver's handle when it is of one of the type names (Qt names PGconn* by its struct).
template <typename Handle>
Handle handleOf(Connection& connection, std::initializer_list<const char*> types) {
    const QVariant handle = connection.database().driver()->handle();
    if (!handle.isValid()) return nullptr;
    for (const char* type : types)
        if (qstrcmp(handle.typeName(), type) == 0)
            return *static_cast<const Handle*>(handle.constData());
    return nullptr;
}

struct SqliteWatch {
    const KeepGoing* keepGoing;
    Clock::time_point nextAsk;
    bool stopped = false;
};

// Called by SQLite every 1000 virtual machine steps; asks at most every askEvery.
int sqliteProgress(void* data) {
    auto* w = static_cast<SqliteWatch*>(data);
    if (w->stopped) return 1;
    const auto now = Clock::now();
    if (now < w->nextAsk) return 0;
    w->stopped = !(*w->keepGoing)();
    w->nextAsk = Clock::now() + askEvery;
    return w->stopped ? 1 : 0;
}

bool execOnSqlite(sqlite3* h, QSqlQuery& query, const KeepGoing& keepGoing, bool& cancelled) {
    SqliteWatch watch{&keepGoing, Clock::now() + askEvery};
    sqlite3_progress_handler(h, 1000, sqliteProgress, &watch);
    const bool ok = query.exec();
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    cancelled = watch.stopped;
    return ok;
}

// The client library's cancel request, taken from the library the PostgreSQL driver loaded:
// the program does not link it, so a station on SQLite never loads it (it and what it needs
// take several milliseconds of every start).
struct CancelCalls {
    using Get = PGcancel* (*)(PGconn*);
    using Send = int (*)(PGcancel*, char*, int);
    using Free = void (*)(PGcancel*);
    Get get = nullptr;
    Send send = nullptr;
    Free free = nullptr;
};

const CancelCalls& cancelCalls() {
    static const CancelCalls calls = [] {
        QLibrary pq(QStringLiteral("pq"), 5);
        CancelCalls c;
        c.get = reinterpret_cast<CancelCalls::Get>(pq.resolve("PQgetCancel"));
        c.send = reinterpret_cast<CancelCalls::Send>(pq.resolve("PQcancel"));
        c.free = reinterpret_cast<CancelCalls::Free>(pq.resolve("PQfreeCancel"));
        return c.get && c.send && c.free ? c : CancelCalls{};
    }();
    return calls;
}

void sendCancel(PGconn* conn) {
    const CancelCalls& pq = cancelCalls();
    if (!pq.get) return;
    if (PGcancel* c = pq.get(conn)) {
        char error[256];
        pq.send(c, error, int(sizeof error));
        pq.free(c);
    }
}

// The statement runs on a thread of its own while this one asks keepGoing; the connection
// is used by one thread at a time (this one only waits meanwhile).
bool execOnPostgres(PGconn* conn, QSqlQuery& query, const KeepGoing& keepGoing, bool& cancelled) {
    std::future<bool> done = std::async(std::launch::async, [&query] { return query.exec(); });
    int waited = 0;
    while (done.wait_for(askEvery) != std::future_status::ready) {
        if (!cancelled && !keepGoing()) {
            cancelled = true;
            sendCancel(conn);
        } else if (cancelled && ++waited % 20 == 0) {
            sendCancel(conn);  // the first request came before the server began the statement
        }
    }
    return done.get();
}
}  // namespace

WatchedStatements::WatchedStatements(Connection& connection, KeepGoing keepGoing)
    : m_connection(connection), m_keepGoing(std::move(keepGoing)), m_outer(connection.keepGoing()) {
    m_connection.setKeepGoing(&m_keepGoing);
}

WatchedStatements::~WatchedStatements() {
    m_connection.setKeepGoing(m_outer);
}

bool execWatched(Connection& connection, QSqlQuery& query, const KeepGoing& keepGoing,
                 bool& cancelled) {
    cancelled = false;
    struct Running {
        Connection& c;
        explicit Running(Connection& connection) : c(connection) { c.setRunningWatched(true); }
        ~Running() { c.setRunningWatched(false); }
    };
    if (auto* h = handleOf<sqlite3*>(connection, {"sqlite3*"})) {
        Running running(connection);
        return execOnSqlite(h, query, keepGoing, cancelled);
    }
    if (auto* conn = handleOf<PGconn*>(connection, {"PGconn*", "pg_conn*"})) {
        Running running(connection);
        return execOnPostgres(conn, query, keepGoing, cancelled);
    }
    return query.exec();
}

}  // namespace lanxi
