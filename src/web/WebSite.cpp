/*
 * Answers the requests of the owner's page: handle() picks by path, checks the method and, for the
 * figures, requires a session. A browser first fetches /api/form, which gives it a form cookie and
 * the matching token. /api/login takes both back with the name and password and sets the session
 * cookie, which opens the read paths and, together with the session's own token, /api/logout.
 * Sessions, failed tries and the form key live in members, and a DbError that reaches handle()
 * becomes a 503 answer.
 */
#include "web/WebSite.h"

#include "app/LogAction.h"
#include "auth/Rights.h"
#include "db/DbError.h"
#include "db/Password.h"
#include "db/Query.h"
#include "web/WebFigures.h"

#include <QFile>
#include <QJsonDocument>

// The page is compiled into a static library: its resource is registered by hand.
static void initWebResource() {
    // Stands outside the namespace because Q_INIT_RESOURCE cannot be used within one.
    Q_INIT_RESOURCE(web);
}

namespace lanxi::web {

namespace {

Response json(int status, const QJsonObject& body) {
    return Response::of(status, "application/json; charset=utf-8",
                        QJsonDocument(body).toJson(QJsonDocument::Compact));
}
Response message(int status, const QString& text) {
    return json(status, {{QStringLiteral("error"), text}});
}
Response methodNotAllowed(const QByteArray& allowed) {
    Response r = message(405, QStringLiteral("不支持的请求方式"));
    r.headers.push_back({"Allow", allowed});
    return r;
}

const QByteArray& pageHtml() {
    // The lambda runs on the first call only; later requests get the same bytes without reading
    // the resource again.
    static const QByteArray page = [] {
        initWebResource();
        QFile f(QStringLiteral(":/web/owner.html"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return page;
}

}  // namespace

WebSite::WebSite(Connection& db, const Clock& clock, QString station, bool secure)
    : m_db(db),
      m_clock(clock),
      m_station(std::move(station)),
      m_secure(secure),
      m_dm(db),
      m_sessions(clock),
      m_guard(clock) {}

QByteArray WebSite::cookie(const QByteArray& name, const QByteArray& value, qint64 maxAge) const {
    QByteArray c = name + '=' + value +
                   "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + QByteArray::number(maxAge);
    // Left off over plain HTTP, where a browser may refuse to keep or return a Secure cookie.
    if (m_secure) c += "; Secure";
    return c;
}

void WebSite::record(const QString& action, const QString& operatorName, const QString& detail) {
    logAction(m_db, Signer{m_clock, m_station, operatorName},
              {.action = action, .detail = detail, .operatorName = operatorName});
}

Response WebSite::handle(const Request& request) {
    const QString& path = request.path;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    try {
        if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
            if (!get) return methodNotAllowed("GET");
            Response page = Response::of(200, "text/html; charset=utf-8", pageHtml());
            // Scripts and styles must stand inside the page itself: the policy names no source for
            // files of either kind, so a linked script or stylesheet would be blocked.
            page.headers.push_back(
                {"Content-Security-Policy",
                 "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                 "connect-src 'self'; img-src 'self'; form-action 'self'; frame-ancestors 'none'"});
            return page;
        }
        if (path == QLatin1String("/api/form")) {
            if (!get) return methodNotAllowed("GET");
            QByteArray form = request.cookie(formCookie);
            // A cookie of the right length is kept, so a log-in form already open in another tab
            // stays valid; any other value is replaced by a new one of 64 digits.
            if (form.size() != 64) form = randomToken();
            Response r =
                json(200, {{QStringLiteral("token"), QString::fromLatin1(m_forms.tokenFor(form))}});
            r.headers.push_back({"Set-Cookie", cookie(formCookie, form, 24LL * 3600)});
            return r;
        }
        if (path == QLatin1String("/api/login")) {
            if (!post) return methodNotAllowed("POST");
            return login(request);
        }
        if (path == QLatin1String("/api/logout")) {
            if (!post) return methodNotAllowed("POST");
            return logout(request);
        }
        static const QStringList readPaths = {
            QStringLiteral("/api/session"), QStringLiteral("/api/today"),
            QStringLiteral("/api/places"),  QStringLiteral("/api/technicians"),
            QStringLiteral("/api/days"),    QStringLiteral("/api/items")};
        // An unknown path gets 404 before the session is looked at; a known one is checked for its
        // method, then for a session.
        if (!readPaths.contains(path)) return message(404, QStringLiteral("没有这个页面"));
        if (!get) return methodNotAllowed("GET");
        const auto session = m_sessions.find(request.cookie(sessionCookie));
        if (!session) return message(401, QStringLiteral("请先登录"));
        if (path == QLatin1String("/api/session"))
            return json(200, {{QStringLiteral("operator"), session->operatorName},
                              {QStringLiteral("token"), QString::fromLatin1(session->formToken)}});
        return figures(path);
    } catch (const DbError& e) {
        // The driver's text stays on this computer; the page is told the figures are away.
        qWarning("web: %s", qPrintable(e.message()));
        return message(503, QStringLiteral("暂时读不到数据，请稍后再试"));
    }
}

Response WebSite::figures(const QString& path) {
    const QDate today = m_clock.today();
    // Comes before the figures functions open their transactions, so that a connection lost since
    // the last request can be recovered first.
    m_db.recoverIfLost();
    if (path == QLatin1String("/api/today")) return json(200, todayFigures(m_db, today));
    if (path == QLatin1String("/api/places")) return json(200, placeFigures(m_db));
    if (path == QLatin1String("/api/technicians")) return json(200, technicianFigures(m_db));
    if (path == QLatin1String("/api/days")) return json(200, dayFigures(m_db, today));
    // Only /api/items is left here: handle() lets just the listed paths through and answers
    // /api/session itself.
    return json(200, itemFigures(m_db, today));
}

Response WebSite::login(const Request& request) {
    const QHash<QString, QString> fields = request.formFields();
    // The checks that need no database come first: a wrong form token or a locked address is
    // turned away before any query, and neither adds to the failures.
    if (!m_forms.matches(request.cookie(formCookie),
                         fields.value(QStringLiteral("token")).toLatin1()))
        return message(403, expiredFormMessage);
    const QString& address = request.peer;
    if (m_guard.refused(address)) return message(429, lockedOutMessage);
    const QString name = fields.value(QStringLiteral("user"));
    const QString typed = fields.value(QStringLiteral("password"));
    m_db.recoverIfLost();
    Query q(m_db, QStringLiteral("SELECT [操作密码] FROM [操作人员] WHERE [操作人员]=:czry"));
    q.bind(QStringLiteral("czry"), name).exec();
    const bool known = q.next();
    const QString stored = known ? q.text(QStringLiteral("操作密码")) : QString();
    // The password has been copied, so the result is finished before the rights check and the log
    // use the database.
    q.raw().finish();
    const QString where = QStringLiteral("远程查看，来自") + address;
    // An unknown name and a wrong password get the same status and text, so the answer does not
    // tell which names exist. The log takes at most 40 characters of a name that may be anything
    // the browser sent.
    if (!known || !VerifyPassword(stored, typed)) {
        m_guard.failed(address);
        record(actionlog::act::loginFailed, name.left(40), where);
        return message(401, wrongLoginMessage);
    }
    // The password was right, so a missing right adds no failure for the address, but it does not
    // clear the earlier ones either.
    if (!CheckRight(m_dm, name, remoteViewRight)) {
        record(actionlog::act::loginFailed, name, where + QStringLiteral("，无远程查看权限"));
        return message(403, refusalMessage(remoteViewRight));
    }
    m_guard.succeeded(address);
    record(actionlog::act::login, name, where);
    Response r = json(200, {{QStringLiteral("operator"), name}});
    r.headers.push_back(
        {"Set-Cookie", cookie(sessionCookie, m_sessions.open(name), SessionStore::lifetimeSecs)});
    return r;
}

Response WebSite::logout(const Request& request) {
    const QByteArray token = request.cookie(sessionCookie);
    // find() returns a copy, so the operator's name can still be read after close().
    const auto session = m_sessions.find(token);
    if (!session) return message(401, QStringLiteral("请先登录"));
    if (!sameSecret(session->formToken,
                    request.formFields().value(QStringLiteral("token")).toLatin1()))
        return message(403, expiredFormMessage);
    m_sessions.close(token);
    Response r = json(200, {{QStringLiteral("operator"), session->operatorName}});
    // Max-Age=0 makes the browser drop its cookie.
    r.headers.push_back({"Set-Cookie", cookie(sessionCookie, "", 0)});
    return r;
}

}  // namespace lanxi::web
