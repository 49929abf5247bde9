#pragma once

#include <QString>

namespace lanxi {

// The stored form of an operator or member card password: a salted argon2id hash. A stored
// value not in that form is a plain password from an older database.
QString StorePassword(const QString& password);
// Yes when typed, exactly as typed, is the password behind stored.
bool VerifyPassword(const QString& stored, const QString& typed);
bool isHashedPassword(const QString& stored);

}  // namespace lanxi
