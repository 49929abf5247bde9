/*
 * Writes a JSON array of objects straight into one string. row() has to come before the first
 * field of an object; each value method then writes its key through key() and its value after it.
 * An object's closing brace is left to the next row() or to json().
 */
#include "db/JsonRows.h"

#include "db/Money.h"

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
    m_out += m_rows > 0 ? QStringLiteral("},{") : QStringLiteral("{");
    ++m_rows;
    m_first = true;
    return *this;
}

void JsonRows::key(const char* key) {
    if (!m_first) m_out += QLatin1Char(',');
    m_first = false;
    m_out += QLatin1Char('"');
    // The key goes in unescaped, so it must contain no quote, backslash or control character.
    m_out += QLatin1String(key);
    m_out += QStringLiteral("\":");
}

JsonRows& JsonRows::text(const char* name, const QString& value) {
    key(name);
    appendJsonText(m_out, value);
    return *this;
}

JsonRows& JsonRows::integer(const char* name, qint64 value) {
    key(name);
    m_out += QString::number(value);
    return *this;
}

JsonRows& JsonRows::cents(const char* name, double yuan) {
    return integer(name, Cents(yuan).count());
}

JsonRows& JsonRows::price(const char* centsKey, const char* exactKey, double yuan) {
    const Cents c(yuan);
    // 12.5 survives the trip through 1250 cents; 0.125 rounds to 12 cents, differs, and is written
    // with 17 digits, enough to read back the same double.
    if (c.yuan() == yuan) return integer(centsKey, c.count());
    key(exactKey);
    m_out += QString::number(yuan, 'g', 17);
    return *this;
}

}  // namespace lanxi
