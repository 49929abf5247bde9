/*
 * Unpacks an .xlsx, which is a zip archive, into memory, shortens the numbers in its worksheets
 * and packs everything again under the same names and in the same order. The new archive is built
 * beside the old one and takes its place only once all its entries are written.
 */
#include "report/XlsxNumbers.h"

#include <unzip.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>

namespace lanxi {

QByteArray shortestNumbers(const QByteArray& sheetXml) {
    // The value must follow directly on a cell tag that has at most a reference and a style. A
    // cell with a type attribute, such as a shared string whose value is an index, does not match
    // and stays as it is.
    static const QRegularExpression cell(
        QStringLiteral("(<c r=\"[A-Z]+[0-9]+\"(?: s=\"[0-9]+\")?>)<v>([-+0-9.Ee]+)</v>"));
    const QString xml = QString::fromUtf8(sheetXml);
    QString out;
    out.reserve(xml.size());
    // End of the input copied so far; the stretch between two matches is passed through unchanged.
    qsizetype at = 0;
    for (auto it = cell.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const double value = m.captured(2).toDouble(&ok);
        out += QStringView(xml).mid(at, m.capturedStart() - at);
        out += m.captured(1) + QStringLiteral("<v>");
        // Text made of the right characters that is still no number, such as "1-2", is kept as it
        // was.
        out += ok ? QString::number(value, 'g', QLocale::FloatingPointShortest) : m.captured(2);
        out += QStringLiteral("</v>");
        at = m.capturedEnd();
    }
    out += QStringView(xml).mid(at);
    return out.toUtf8();
}

namespace {

struct Entry {
    QByteArray name;
    QByteArray data;
};

bool readEntries(const QByteArray& file, QVector<Entry>& entries) {
    unzFile in = unzOpen64(file.constData());
    if (!in) return false;
    bool ok = true;
    for (int r = unzGoToFirstFile(in); ok && r == UNZ_OK; r = unzGoToNextFile(in)) {
        unz_file_info64 info{};
        char name[512];
        ok = unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
                 UNZ_OK &&
             unzOpenCurrentFile(in) == UNZ_OK;
        if (!ok) break;
        Entry e{QByteArray(name), QByteArray(qsizetype(info.uncompressed_size), '\0')};
        // The whole entry is read in one call; an empty one has nothing to read and counts as 0
        // bytes.
        const int read =
            e.data.isEmpty() ? 0 : unzReadCurrentFile(in, e.data.data(), unsigned(e.data.size()));
        // Closing also checks the entry's checksum, so damaged data fails here just as a short
        // read does.
        ok = unzCloseCurrentFile(in) == UNZ_OK && read == e.data.size();
        entries.push_back(std::move(e));
    }
    unzClose(in);
    return ok;
}

bool writeEntries(const QByteArray& file, const QVector<Entry>& entries) {
    zipFile out = zipOpen64(file.constData(), APPEND_STATUS_CREATE);
    if (!out) return false;
    bool ok = true;
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip64(out, e.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(out, e.data.constData(), unsigned(e.data.size())) == ZIP_OK &&
             zipCloseFileInZip(out) == ZIP_OK;
        if (!ok) break;
    }
    // zipClose stands first so that it runs after a failed entry too; it writes the archive's
    // directory and releases the file.
    return zipClose(out, nullptr) == ZIP_OK && ok;
}

}  // namespace

bool writeShortestNumbers(const QString& path, QString* error) {
    QVector<Entry> entries;
    const QByteArray file = QDir::toNativeSeparators(path).toLocal8Bit();
    const QString rewritten = path + QStringLiteral(".part");
    bool ok = readEntries(file, entries);
    if (ok) {
        // The ending matters: relationship files below the same folder end in ".rels" and are left
        // alone.
        for (Entry& e : entries)
            if (e.name.startsWith("xl/worksheets/") && e.name.endsWith(".xml"))
                e.data = shortestNumbers(e.data);
        ok = writeEntries(QDir::toNativeSeparators(rewritten).toLocal8Bit(), entries);
    }
    // QFile::rename does not replace an existing file, so the old one has to go first, and only
    // after the new archive is complete.
    ok = ok && QFile::remove(path) && QFile::rename(rewritten, path);
    if (!ok) {
        QFile::remove(rewritten);
        if (error) *error = QStringLiteral("导出失败：无法写入 ") + path;
    }
    return ok;
}

}  // namespace lanxi
