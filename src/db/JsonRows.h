#pragma once

#include <QString>
#include <QtGlobal>

namespace lanxi {

class Cents;

// A set of rows written as one JSON array of objects, to be bound to the one parameter that
// Dialect::jsonRows() reads in a statement: a bill's lines go to the server in one round trip
// instead of one statement each. Amounts travel as whole hundredths and are divided by 100 in
// the statement (`key / 100.0`), which gives exactly the double the cents rule gives here.
class JsonRows {
public:
    // Starts the next row; the values that follow are its keys.
    JsonRows& row();
    JsonRows& integer(QLatin1StringView key, qint64 value);
    JsonRows& text(QLatin1StringView key, const QString& value);
    // A null text travels as JSON null and reads as NULL; any other as text() writes it.
    JsonRows& textOrNull(QLatin1StringView key, const QString& value);
    JsonRows& hundredths(QLatin1StringView key, Cents value);
    // A stored number: as whole hundredths under `centsKey` when it is whole cents, else as
    // the exact double under `exactKey` (read with COALESCE(centsKey / 100.0, exactKey)).
    JsonRows& number(QLatin1StringView centsKey, QLatin1StringView exactKey, double value);

    qsizetype size() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    // The array: "[{...},{...}]".
    QString json() const { return m_out + (m_rows > 0 ? QLatin1String("}]") : QLatin1String("]")); }

private:
    void key(QLatin1StringView name);

    QString m_out = QStringLiteral("[");
    qsizetype m_rows = 0;
    bool m_firstKey = true;
};

// The text as a JSON string, quotes included.
void appendJsonText(QString& out, const QString& text);

}  // namespace lanxi
