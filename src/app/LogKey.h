#pragma once

#include <QByteArray>
#include <QString>

namespace lanxi {

// The key that signs the rows of the record of sensitive actions: kept outside the database,
// in a file beside the settings file, readable and writable by its owner only. The first
// start makes it (32 random bytes, as hex); stations that check each other's rows share it.
QString logKeyFileFor(const QString& settingsFile);

// Reads the key, making the file when there is none; a file open to others is closed to them
// first. Throws DbError naming the file when it cannot be read or made.
QByteArray loadOrCreateLogKey(const QString& keyFile);

}  // namespace lanxi
