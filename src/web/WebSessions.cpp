/*
 * Holds what the site remembers of browsers between requests: open sessions, failed log-ins per
 * address, and the key behind the log-in form's tokens. Time comes from the clock passed in, and
 * old entries are dropped when a call comes across them, not by a timer. The maps have no lock, so
 * calls on one object must stay on one thread.
 */
#include "web/WebSessions.h"

#include <sodium.h>

namespace lanxi::web {

namespace {
QByteArray randomBytes(int n) {
    QByteArray bytes(n, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return bytes;
}
}  // namespace

QByteArray randomToken() {
    // sodium_init gives 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) qFatal("libsodium");
    return randomBytes(32).toHex();
}

bool sameSecret(const QByteArray& a, const QByteArray& b) {
    // The sizes are compared first because sodium_memcmp reads the same length from both. Two
    // empty values do not match, so a missing token never passes.
    return a.size() == b.size() && !a.isEmpty() &&
           sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QByteArray SessionStore::open(const QString& operatorName) {
    const QDateTime now = m_clock.now();
    // Sessions past their time go when a new one comes.
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = it->expires <= now ? m_sessions.erase(it) : std::next(it);
    QByteArray token = randomToken();
    m_sessions.insert(token, {operatorName, randomToken(), now.addSecs(lifetimeSecs)});
    return token;
}

std::optional<SessionStore::Session> SessionStore::find(const QByteArray& token) {
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.constEnd()) return std::nullopt;
    // The moment of expiry is already too late: a session opened at 08:00 is gone at 20:00.
    if (it->expires <= m_clock.now()) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    return *it;
}

void SessionStore::close(const QByteArray& token) {
    m_sessions.remove(token);
}

void LoginGuard::prune(Record& r, const QDateTime& now) const {
    const QDateTime since = now.addSecs(-windowSecs);
    r.failures.removeIf([&](const QDateTime& t) { return t <= since; });
}

bool LoginGuard::refused(const QString& address) {
    const auto it = m_records.find(address);
    return it != m_records.end() && it->lockedUntil.isValid() && m_clock.now() < it->lockedUntil;
}

void LoginGuard::failed(const QString& address) {
    const QDateTime now = m_clock.now();
    Record& r = m_records[address];
    prune(r, now);
    r.failures.push_back(now);
    // Failures at 10:00, 10:03, 10:06, 10:09 and 10:12 lock the address until 10:27. The list is
    // emptied, so counting starts anew afterwards.
    if (r.failures.size() >= allowedFailures) {
        r.lockedUntil = now.addSecs(windowSecs);
        r.failures.clear();
    }
}

void LoginGuard::succeeded(const QString& address) {
    m_records.remove(address);
}

FormTokens::FormTokens() {
    if (sodium_init() < 0) qFatal("libsodium");
    m_key = randomBytes(crypto_generichash_KEYBYTES);
}

QByteArray FormTokens::tokenFor(const QByteArray& cookie) const {
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    const QByteArray message = "login-form:" + cookie;
    crypto_generichash(
        reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
        reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()),
        reinterpret_cast<const unsigned char*>(m_key.constData()), size_t(m_key.size()));
    return out.toHex();
}

bool FormTokens::matches(const QByteArray& cookie, const QByteArray& token) const {
    // No list of issued tokens is kept; the right one is computed again from the cookie.
    return !cookie.isEmpty() && sameSecret(tokenFor(cookie), token);
}

}  // namespace lanxi::web
