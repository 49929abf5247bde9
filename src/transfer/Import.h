#pragma once

#include "app/Context.h"
#include "db/Money.h"
#include "transfer/CsvText.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace lanxi::transfer {

// What a file brings in.
enum class ImportKind { Members, Goods, Technicians };
QString kindCaption(ImportKind kind);  // "会员", "商品", "技师"

// One field of the program a column of the file can fill: its caption (as the lists and the
// export name it) and the other headers an old system's file may give it.
struct ImportField {
    QString caption;
    QStringList aliases{};
};
// The fields of a kind, in the order of the export's columns.
const QVector<ImportField>& importFields(ImportKind kind);

// For each field of the kind, the column of the file that fills it (-1: none).
using ColumnMapping = QVector<int>;
// The columns whose header is a field's caption or one of its aliases (blanks and case
// aside), each column used once.
ColumnMapping matchColumns(ImportKind kind, const QStringList& header);
// The mapping as the settings file keeps it ("会员编号=卡号;会员姓名=姓名"): by header text,
// so that it holds for the next file of the old system whatever its column order.
QString mappingText(ImportKind kind, const QStringList& header, const ColumnMapping& mapping);
ColumnMapping readMappingText(ImportKind kind, const QStringList& header, const QString& text);

// The operator's choices before the preview.
struct ImportOptions {
    bool updateExisting = false;  // existing rows get their non-money fields; else skipped
    bool createMissing = false;   // unknown levels, categories, types and shifts are created
};

// One record of the file as it will be written, or why it will not be.
struct PreviewRow {
    int line = 0;           // line of the file
    QStringList values{};   // per field of the kind, as it will be stored ("" for none)
    QString problem{};      // empty for a row that will be written
    bool existing = false;  // the number is already in the database (updated, not added)
};

struct ImportPreview {
    ImportKind kind = ImportKind::Members;
    QVector<PreviewRow> rows;
    int good = 0;
    int bad = 0;
    Cents balanceTotal;     // the balances of the members that will be added
    double stockTotal = 0;  // the stock of the goods that will be added
    QStringList created;    // levels, categories, types or shifts to create, for review
    QStringList notes;      // what of the file is not imported, and why
    QString error;          // the file could not be read at all
};

// Reads the records (the first one is the header) under the mapping and checks every row
// against the file and the database. Writes nothing.
ImportPreview previewImport(const Context& ctx, ImportKind kind, const CsvRecords& file,
                            const ColumnMapping& mapping, const ImportOptions& options);

// Writes the good rows of the preview in one action, or nothing: added rows get their
// balances, points and stock as opening figures, existing rows (when chosen) their other
// fields only; one row of the record of sensitive actions names the count and the balance
// or stock total. False (after telling the operator why) when nothing was written, e.g.
// because another station added one of the numbers since the preview.
bool writeImport(const Context& ctx, const ImportPreview& preview, const ImportOptions& options);

namespace importText {
inline const QString changedElsewhere =
    QStringLiteral("预览之后数据已被其他站点修改，请重新预览后再导入！");
inline const QString nothingToImport = QStringLiteral("没有可以导入的记录！");
inline const QString hashedPasswords =
    QStringLiteral("密码列为无法识别的加密形式，不导入，这些会员没有密码。");
}  // namespace importText

}  // namespace lanxi::transfer
