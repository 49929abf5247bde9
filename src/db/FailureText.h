#pragma once

#include "db/Connection.h"

#include <QString>

namespace lanxi {

// What the operator is told of a failed statement: for the failures a venue meets (a lost
// connection to the server, a full disk, a file or folder that cannot be opened or written,
// a disk error) a Chinese sentence naming the file or folder, with the driver's text as
// detail; any other failure keeps the driver's text. Never empty.
QString failureText(const ConnectionSettings& settings, const QString& driverText,
                    const QString& code);

// The kinds told apart above; the SQLite ones also for a file the program copies (name).
enum class Failure { Other, Lost, Full, CannotOpen, ReadOnly, DiskError };
Failure failureOf(Engine engine, const QString& driverText, const QString& code);
QString fileFailureText(Failure failure, const QString& file, const QString& driverText);

}  // namespace lanxi
