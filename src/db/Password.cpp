/*
 * Turns a password into a libsodium hash string and checks typed text against what is stored.
 * VerifyPassword() picks the way by the stored value's prefix: a hash is checked by libsodium,
 * anything else is compared directly as text.
 */
#include "db/Password.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace lanxi {

namespace {
void ensureSodium() {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

bool isHashedPassword(const QString& stored) {
    return stored.startsWith(QStringLiteral("$argon2"));
}

QString StorePassword(const QString& password) {
    ensureSodium();
    QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc =
        crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before rc is looked at, so the throw below does not skip it.
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    if (rc != 0) throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& stored, const QString& typed) {
    if (!isHashedPassword(stored)) return stored == typed;
    ensureSodium();
    QByteArray pw = typed.toUtf8();
    const QByteArray h = stored.toLatin1();
    // Salt and cost limits are read from the stored hash, so hashes made with other limits still
    // verify.
    const bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                             static_cast<unsigned long long>(pw.size())) == 0;
    sodium_memzero(pw.data(), static_cast<size_t>(pw.size()));
    return ok;
}

}  // namespace lanxi
