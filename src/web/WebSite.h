#pragma once

#include "app/Clock.h"
#include "app/kavoDM.h"
#include "db/Connection.h"
#include "web/HttpLayer.h"
#include "web/WebSessions.h"

#include <QString>

namespace lanxi::web {

// The right an operator needs to sign in to the owner's page.
inline const QString remoteViewRight = QStringLiteral("远程查看");

// The owner's read-only page and its figures: what each request gets. Every figure is read
// on the site's own connection; nothing a request sends reaches a statement but as a bound
// parameter (the operator's name at log-in), and nothing changes data but the log of
// sensitive actions.
//   GET  /                 the page
//   GET  /api/form         the log-in form's anti-forgery token (sets the form cookie)
//   POST /api/login        user, password, token: the session cookie
//   POST /api/logout       token (the session's)
//   GET  /api/session      who is signed in, and the log-out token
//   GET  /api/today, /api/places, /api/technicians, /api/days, /api/items   the figures
class WebSite {
public:
    // station: this computer's name on the log rows; secure: the cookies are sent over TLS
    // only.
    WebSite(Connection& db, const Clock& clock, QString station, bool secure);

    Response handle(const Request& request);

    static constexpr const char* sessionCookie = "lanxi_session";
    static constexpr const char* formCookie = "lanxi_form";

private:
    Response login(const Request& request);
    Response logout(const Request& request);
    Response figures(const QString& path);
    void record(const QString& action, const QString& operatorName, const QString& detail);
    QByteArray cookie(const QByteArray& name, const QByteArray& value, qint64 maxAge) const;

    Connection& m_db;
    const Clock& m_clock;
    QString m_station;
    bool m_secure;
    TkavoDMForm m_dm;
    SessionStore m_sessions;
    LoginGuard m_guard;
    FormTokens m_forms;
};

// The messages the page shows on a refused log-in.
inline const QString wrongLoginMessage = QStringLiteral("操作员或密码不对，不能登录！");
inline const QString lockedOutMessage = QStringLiteral("登录失败次数过多，请15分钟后再试！");
inline const QString expiredFormMessage = QStringLiteral("页面已过期，请刷新后再试！");

}  // namespace lanxi::web
