#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// gtest prints Qt strings as text (found by argument-dependent lookup, so in Qt's namespace).
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << l.join(QStringLiteral(" | ")).toStdString();
}
QT_END_NAMESPACE

namespace lanxi::test {

// A UTF-8 literal as a QString.
inline QString u(const char* t) {
    return QString::fromUtf8(t);
}
// The same under the short name the checkout, schema and log tests use.
inline QString s(const char* t) {
    return u(t);
}

}  // namespace lanxi::test
