// The owner's page on the generated venue: each endpoint asked over HTTP (the server on a
// thread of its own, as the desk runs it, with its own connection) against the same figures'
// aggregate statements run raw in the same process. LANXI_BENCH_DAYS sets the history.
#include "ReportVenue.h"
#include "app/Period.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "reports/spxftjLogic.h"
#include "reports/yybbLogic.h"
#include "web/WebServer.h"

#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlRecord>
#include <QThread>
#include <QUrlQuery>

using namespace lanxi;

namespace {

const QDate today = bench::reportToday;

bench::ReportVenue& venue() {
    return bench::reportVenue();
}

// Runs one statement on the venue's own connection and reads the result to its end, so the cost of
// fetching rows is measured along with the execution. Returns the row count, 0 for an empty
// result.
qint64 raw(const QString& sql, const QVariantMap& params = {}) {
    Query q(*venue().c, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    qint64 n = 0;
    // Taken after exec, since the record describes the result's columns only once the statement
    // has run.
    const int columns = q.raw().record().count();
    while (q.next()) {
        // Keeps the compiler from dropping a value that nothing else uses, so every column of
        // every row is really read.
        for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q.value(i));
        ++n;
    }
    return n;
}
// The names match the placeholders of the statements below. In countsSql endtime is compared with
// <, so a bill taken exactly at p.until falls outside the period.
QVariantMap periodParams(const Period& p) {
    return {{QStringLiteral("begintime"), p.from}, {QStringLiteral("endtime"), p.until}};
}

// The server on its thread and a client signed in as the super user.
struct Site {
    QThread thread;
    web::WebServer* server = nullptr;
    // Belongs to the thread that constructs Site, so requests must be sent from that thread. Its
    // cookie jar carries any cookie the login sets into the later requests.
    QNetworkAccessManager net;
    quint16 port = 0;

    Site() {
        // Port 0 lets the system pick a free port, so a run does not collide with a server already
        // listening.
        web::WebSettings s{.enabled = true,
                           .address = QStringLiteral("127.0.0.1"),
                           .port = 0,
                           .certificate = {},
                           .key = {}};
        server = new web::WebServer(venue().c->settings(), web::planListening(s),
                                    QStringLiteral("bench"), venue().clock);
        // Moved before start() is called, so that what start() creates belongs to the server's
        // thread and gets its events there.
        server->moveToThread(&thread);
        thread.start();
        bool started = false;
        // Blocks until start() has returned on the server's thread, which makes the captured
        // reference to started valid and its value ready for the check below.
        QMetaObject::invokeMethod(
            server, [&] { started = server->start(); }, Qt::BlockingQueuedConnection);
        if (!started) qFatal("web server: %s", qPrintable(server->errorString()));
        port = server->port();
        // The login posts back the token handed out here. Needs port to be set already, because
        // get() builds its address from it.
        const QString token = QJsonDocument::fromJson(get(QStringLiteral("/api/form")))
                                  .object()
                                  .value(QStringLiteral("token"))
                                  .toString();
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("user"), code::superUser);
        form.addQueryItem(QStringLiteral("password"), QStringLiteral("bench"));
        form.addQueryItem(QStringLiteral("token"), token);
        send("POST", QStringLiteral("/api/login"), form.query(QUrl::FullyEncoded).toUtf8());
    }
    ~Site() {
        // The server is deleted on the thread it lives on, and before quit(): once that event loop
        // has ended, a blocking queued call would never return.
        QMetaObject::invokeMethod(
            server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        // A QThread must not be destroyed while it is still running, so the destructor waits for
        // its end.
        thread.wait();
    }
    // Turns the asynchronous request into a blocking one by running a local event loop until the
    // reply has finished.
    QByteArray send(const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        QNetworkRequest r(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
        r.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = net.sendCustomRequest(r, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Any status but 200 ends the process, so an error page is never timed as a result. A
        // failed connection has no status and reads as 0, which ends it too.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            qFatal("web: %s answered %d", qPrintable(path),
                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
        const QByteArray out = reply->readAll();
        // Released later by the event loop, as Qt asks for replies, rather than deleted on the
        // spot.
        reply->deleteLater();
        return out;
    }
    QByteArray get(const QString& path) { return send("GET", path); }
};

// Built and signed in at the first call, then shared by the endpoint benchmarks, so they all use
// one session.
Site& site() {
    static Site s;
    return s;
}

void endpoint(benchmark::State& state, const char* path) {
    // Fetched before the timed loop, so starting the server and signing in do not count towards
    // the first benchmark.
    Site& s = site();
    qint64 bytes = 0;
    for (auto _ : state) bytes = s.get(QString::fromLatin1(path)).size();
    state.counters["bytes"] = double(bytes);
}

// The floor of every endpoint: a signed-in request that reads nothing from the database (the
// connection, the request read, the session looked up, the answer written, the thread hop).
void BM_Web_HttpFloor(benchmark::State& state) {
    endpoint(state, "/api/session");
}

const QString countsSql = QStringLiteral(
    "SELECT [结帐状态], count(*) FROM [结帐单] WHERE [收款时间]>=:begintime AND "
    "[收款时间]<:endtime GROUP BY [结帐状态]");

void BM_Web_Today(benchmark::State& state) {
    endpoint(state, "/api/today");
}
// Two statements for each of two days, today and the day before, make four per iteration.
void BM_Web_Today_RawAggregates(benchmark::State& state) {
    for (auto _ : state)
        for (const QDate& d : {today, today.addDays(-1)}) {
            const QVariantMap p = periodParams(Period::day(d));
            raw(takingsSql(false), p);
            raw(countsSql, p);
        }
}

void BM_Web_Places(benchmark::State& state) {
    endpoint(state, "/api/places");
}
// The first statement counts places by kind and state, the second lists the bills not yet settled.
void BM_Web_Places_RawAggregates(benchmark::State& state) {
    for (auto _ : state) {
        raw(QStringLiteral(
            "SELECT [性质], [状态], count(*) FROM [手牌房间] GROUP BY [性质], [状态]"));
        raw(
            QStringLiteral("SELECT [帐单号], [手牌号], [进店时间], [消费金额] FROM [顾客开单] "
                           "WHERE [结帐标志]=0 ORDER BY [进店时间], [手牌号]"));
    }
}

void BM_Web_Technicians(benchmark::State& state) {
    endpoint(state, "/api/technicians");
}
void BM_Web_Technicians_RawAggregates(benchmark::State& state) {
    for (auto _ : state)
        raw(
            QStringLiteral("SELECT [编号], [姓名], [当前状态], [当前服务对象], [终止时间] FROM "
                           "[技师] ORDER BY [编号]"));
}

void BM_Web_Days(benchmark::State& state) {
    endpoint(state, "/api/days");
}
void BM_Web_Days_RawAggregates(benchmark::State& state) {
    // Worked out once, outside the timed loop, as the first day of the month that today is in.
    const QDate monthStart = Period::monthTo(today).from.date();
    for (auto _ : state) {
        // Going back 29 days with today included gives 30 days.
        raw(monthSql(false), periodParams(Period::ofDays(today.addDays(-29), today)));
        raw(takingsSql(false), periodParams(Period::ofDays(monthStart, today)));
        // The same stretch one month earlier. addMonths clamps to the month's length: 31 March
        // becomes the last day of February.
        raw(takingsSql(false),
            periodParams(Period::ofDays(monthStart.addMonths(-1), today.addMonths(-1))));
        // The whole previous month: with monthStart at 1 March, from 1 February to the last day of
        // February.
        raw(takingsSql(false),
            periodParams(Period::ofDays(monthStart.addMonths(-1), monthStart.addDays(-1))));
    }
}

void BM_Web_Items(benchmark::State& state) {
    endpoint(state, "/api/items");
}
void BM_Web_Items_RawAggregates(benchmark::State& state) {
    for (auto _ : state) raw(goodsSummarySql(false), periodParams(Period::day(today)));
}

}  // namespace

BENCHMARK(BM_Web_HttpFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Today)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Today_RawAggregates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Places)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Places_RawAggregates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Technicians)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Technicians_RawAggregates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Days_RawAggregates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Web_Items_RawAggregates)->Unit(benchmark::kMillisecond);
