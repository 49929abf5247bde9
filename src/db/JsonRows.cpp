#include "db/JsonRows.h"

#include "db/Money.h"

#include <cmath>

namespace lanxi {

void appendJsonText(QString& out, const QString& text) {
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

JsonRows& JsonRows::row() {
    m_out += m_rows > 0 ? QLatin1String("},{") : QLatin1String("{");
    m_firstKey = true;
    ++m_rows;
    return *this;
}

void JsonRows::key(QLatin1StringView name) {
    if (!m_firstKey) m_out += QLatin1Char(',');
    m_firstKey = false;
    m_out += QLatin1Char('"');
    m_out += name;
    m_out += QLatin1String("\":");
}

JsonRows& JsonRows::integer(QLatin1StringView name, qint64 value) {
    key(name);
    m_out += QString::number(value);
    return *this;
}

JsonRows& JsonRows::text(QLatin1StringView name, const QString& value) {
    key(name);
    appendJsonText(m_out, value);
    return *this;
}

JsonRows& JsonRows::textOrNull(QLatin1StringView name, const QString& value) {
    if (!value.isNull()) return text(name, value);
    key(name);
    m_out += QLatin1String("null");
    return *this;
}

JsonRows& JsonRows::hundredths(QLatin1StringView name, Cents value) {
    return integer(name, value.count());
}

JsonRows& JsonRows::number(QLatin1StringView centsKey, QLatin1StringView exactKey, double value) {
    const Cents cents(value);
    if (cents.yuan() == value) return hundredths(centsKey, cents);
    key(exactKey);
    // A value that is no number at all (never stored by the counter) reads as NULL.
    m_out += std::isfinite(value) ? QString::number(value, 'g', 17) : QStringLiteral("null");
    return *this;
}

}  // namespace lanxi
