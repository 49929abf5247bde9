#pragma once

#include <QString>

namespace lanxi {

// Appends the text as a JSON string literal (quoted, with quotes, backslashes and control
// characters escaped).
void appendJsonText(QString& out, const QString& text);

// A set of rows sent to one statement as a JSON array of objects, read there with
// Dialect::jsonRows:
//   JsonRows rows;
//   for (const Tag& t : tags) rows.row().text("mc", t.kind).text("bh", t.number);
//   q.bind(QStringLiteral("rows"), rows.json());
// Amounts travel as whole cents (cents()) and are divided by 100 in the statement, which
// gives exactly the double Cents::yuan() gives here.
class JsonRows {
public:
    JsonRows& row();  // starts the next object
    JsonRows& text(const char* key, const QString& value);
    JsonRows& integer(const char* key, qint64 value);
    JsonRows& cents(const char* key, double yuan);
    // A price that may not be whole cents: as cents under `centsKey` when it is, otherwise as
    // it is under `exactKey` (read as COALESCE(centsKey / 100.0, exactKey)).
    JsonRows& price(const char* centsKey, const char* exactKey, double yuan);

    bool isEmpty() const { return m_rows == 0; }
    int size() const { return m_rows; }
    QString json() const { return m_out + (m_rows > 0 ? QStringLiteral("}]") : QStringLiteral("]")); }

private:
    void key(const char* key);
    QString m_out = QStringLiteral("[");
    int m_rows = 0;
    bool m_first = true;  // no field yet in the current object
};

}  // namespace lanxi
