#pragma once

#include "app/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace lanxi::web {

// 32 random bytes from libsodium, as 64 hex digits.
QByteArray randomToken();

// The signed-in browsers, in this program's memory only: a restart signs everyone out. A
// session lasts 12 hours from its log-in, or until its log-out.
class SessionStore {
public:
    static constexpr qint64 lifetimeSecs = 12LL * 3600;
    struct Session {
        QString operatorName;
        QByteArray formToken;  // the anti-forgery token of the log-out form
        QDateTime expires;
    };
    explicit SessionStore(const Clock& clock) : m_clock(clock) {}

    QByteArray open(const QString& operatorName);  // the new session's token
    std::optional<Session> find(const QByteArray& token);
    void close(const QByteArray& token);
    int size() const { return int(m_sessions.size()); }

private:
    const Clock& m_clock;
    QHash<QByteArray, Session> m_sessions;
};

// Failed log-ins counted per address: the fifth within 15 minutes refuses every further try
// from that address for 15 minutes. Only the web's tries count, and only by address: the
// desk's own login never sees them.
class LoginGuard {
public:
    static constexpr int allowedFailures = 5;
    static constexpr qint64 windowSecs = 15LL * 60;
    explicit LoginGuard(const Clock& clock) : m_clock(clock) {}

    bool refused(const QString& address);
    void failed(const QString& address);
    void succeeded(const QString& address);

private:
    struct Record {
        QVector<QDateTime> failures;
        QDateTime lockedUntil;
    };
    void prune(Record& r, const QDateTime& now) const;
    const Clock& m_clock;
    QHash<QString, Record> m_records;
};

// The anti-forgery token of the log-in form, bound to the browser's form cookie with this
// run's key: the same cookie always gives the same token, and nobody without the key can
// make one.
class FormTokens {
public:
    FormTokens();
    QByteArray tokenFor(const QByteArray& cookie) const;
    bool matches(const QByteArray& cookie, const QByteArray& token) const;

private:
    QByteArray m_key;
};

// Equal without telling by its time where two differ.
bool sameSecret(const QByteArray& a, const QByteArray& b);

}  // namespace lanxi::web
