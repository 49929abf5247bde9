#pragma once

#include <QString>
#include <stdexcept>

namespace lanxi {

// A failed database operation; message() is the driver's text, shown to the operator as is.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& code = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString& message() const { return m_message; }
    // The driver's error code (PostgreSQL's SQLSTATE, SQLite's result code); may be empty.
    const QString& code() const { return m_code; }
    // A serialization failure or a deadlock: the transaction lost a race with another
    // station and may simply be run again.
    bool isConflict() const {
        return m_code == QLatin1String("40001") || m_code == QLatin1String("40P01");
    }
    // A row refused by a unique index: another station wrote the same key first.
    // PostgreSQL's unique_violation; SQLite's constraint failure (plain or extended code).
    bool isUniqueViolation() const {
        return m_code == QLatin1String("23505") || m_code == QLatin1String("2067") ||
               m_code == QLatin1String("1555") || m_code == QLatin1String("19");
    }

private:
    QString m_message;
    QString m_code;
};

}  // namespace lanxi
