#include "transfer/CsvText.h"

#include <csv.h>
#include <QStringDecoder>
#include <memory>

namespace lanxi::transfer {

namespace {
const QByteArray utf8Mark("\xEF\xBB\xBF", 3);

QByteArray withoutMark(const QByteArray& bytes) {
    return bytes.startsWith(utf8Mark) ? bytes.mid(3) : bytes;
}

struct Reader {
    QStringDecoder decoder;
    CsvRecords out;
    QStringList record;
    int line = 1;        // line of the bytes handed to the parser
    int recordLine = 1;  // line the record being read started on
};

void onField(void* data, size_t length, void* self) {
    auto& r = *static_cast<Reader*>(self);
    const QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    r.record << r.decoder.decode(bytes);
}

void onRecordEnd(int, void* self) {
    auto& r = *static_cast<Reader*>(self);
    r.out.records << r.record;
    r.out.lines << r.recordLine;
    r.record.clear();
    r.recordLine = r.line + 1;  // the record ended at the line break of line r.line
}
}  // namespace

TextEncoding detectEncoding(const QByteArray& bytes) {
    if (bytes.startsWith(utf8Mark)) return TextEncoding::Utf8;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextEncoding::Gb18030 : TextEncoding::Utf8;
}

QString encodingName(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
}

char detectSeparator(const QByteArray& bytes) {
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const char c : withoutMark(bytes)) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        comma += c == ',';
        semicolon += c == ';';
        tab += c == '\t';
    }
    if (semicolon > comma && semicolon >= tab) return ';';
    if (tab > comma && tab > semicolon) return '\t';
    return ',';
}

CsvRecords readCsv(const QByteArray& bytes, TextEncoding encoding, char separator) {
    // The separators, quotes and line breaks are single ASCII bytes in both encodings and
    // never part of a multi-byte character, so the bytes are split first and each field
    // decoded after.
    Reader r{encoding == TextEncoding::Utf8 ? QStringDecoder(QStringDecoder::Utf8)
                                            : QStringDecoder("GB18030"),
             {},
             {}};
    const QByteArray body = encoding == TextEncoding::Utf8 ? withoutMark(bytes) : bytes;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
        r.out.error = QStringLiteral("内存不足！");
        return r.out;
    }
    const std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    // Fed line by line, so that each record knows the line it starts on.
    qsizetype from = 0;
    bool failed = false;
    while (from < body.size() && !failed) {
        qsizetype to = body.indexOf('\n', from);
        to = to < 0 ? body.size() : to + 1;
        const qsizetype length = to - from;
        if (csv_parse(&parser, body.constData() + from, size_t(length), onField, onRecordEnd, &r) !=
            size_t(length))
            failed = true;
        if (to < body.size() || body.endsWith('\n')) ++r.line;
        from = to;
    }
    if (!failed && csv_fini(&parser, onField, onRecordEnd, &r) != 0) failed = true;
    if (failed)
        r.out.error = QStringLiteral("第%1行的引号不成对，文件无法读取！").arg(r.recordLine);
    // A record of one empty field is a blank line.
    for (qsizetype i = r.out.records.size() - 1; i >= 0; --i)
        if (r.out.records[i].size() == 1 && r.out.records[i].first().isEmpty()) {
            r.out.records.removeAt(i);
            r.out.lines.removeAt(i);
        }
    return r.out;
}

QByteArray writeCsv(const QVector<QStringList>& records) {
    QByteArray out = utf8Mark;
    for (const QStringList& record : records) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0) out += ',';
            QString f = record[i];
            if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) ||
                f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))) {
                f.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                f = QLatin1Char('"') + f + QLatin1Char('"');
            }
            out += f.toUtf8();
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace lanxi::transfer
