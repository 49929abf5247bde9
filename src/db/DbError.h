#pragma once

#include <QString>
#include <stdexcept>

namespace lanxi {

// A failed database operation; message() is the driver's text, shown to the operator as is.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace lanxi
