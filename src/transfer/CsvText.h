#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lanxi::transfer {

// The text encodings a file from another program comes in: UTF-8 (with or without the
// byte-order mark) or the Chinese Windows default, GB18030.
enum class TextEncoding { Utf8, Gb18030 };

// UTF-8 when the bytes carry its mark or decode as UTF-8 without a fault; GB18030 otherwise.
TextEncoding detectEncoding(const QByteArray& bytes);
QString encodingName(TextEncoding encoding);  // "UTF-8", "GB18030"

// The separator of the first record: whichever of ',', ';' and tab occurs most often
// outside quotes (',' when none does).
char detectSeparator(const QByteArray& bytes);

// A file read as records of fields (quotes, doubled quotes, separators and line breaks
// inside quotes as RFC 4180 has them), each field decoded from the encoding. line is the
// file line each record starts on (1 for the first).
struct CsvRecords {
    QVector<QStringList> records;
    QVector<int> lines;
    QString error;  // empty when the file was read to its end
};
CsvRecords readCsv(const QByteArray& bytes, TextEncoding encoding, char separator);

// Records as a spreadsheet opens them: UTF-8 with its mark, ',' between fields, a field in
// quotes when it holds a separator, a quote or a line break, CRLF after each record.
QByteArray writeCsv(const QVector<QStringList>& records);

}  // namespace lanxi::transfer
