/*
 * Asks where to save one kind's list and writes it there, with the format chosen by the file
 * name's ending. CSV is written from the fetched records, while a spreadsheet runs its own select
 * and goes through a report form. The records are fetched in both cases, because the closing
 * message counts them.
 */
#include "transfer/ExportList.h"

#include "app/kit/FilePicker.h"
#include "db/Dataset.h"
#include "report/ReportForm.h"
#include "report/XlsxExport.h"
#include "transfer/CsvText.h"
#include "transfer/Export.h"

#include <QFile>
#include <QFileInfo>

namespace lanxi::transfer {

namespace {
bool writeSheet(Connection& db, ImportKind kind, const QString& path, QString* error) {
    QVector<SheetColumn> columns;
    Dataset list(db);
    // sheetSelect fills columns as well as returning the SQL, so it has to run before the loop
    // that builds the form's columns.
    list.setSql(sheetSelect(kind, columns));
    list.open();
    ReportForm form = ReportForm::a4(QStringLiteral("exportForm"),
                                     kindCaption(kind) + QStringLiteral("资料"), list, true);
    form.title = form.caption;
    for (const SheetColumn& c : columns)
        form.columns << (c.money    ? ReportColumn::money(c.heading, c.field)
                         : c.number ? ReportColumn::number(c.heading, c.field)
                                    : ReportColumn::text(c.heading, c.field));
    form.showSummary = false;
    return writeXlsx(form, path, error);
}
}  // namespace

bool exportList(const Context& ctx, FilePicker& files, ImportKind kind, QWidget* parent) {
    const QString path = files.saveFile(parent, QStringLiteral("导出"),
                                        kindCaption(kind) + QStringLiteral("资料.csv"),
                                        QStringLiteral("CSV 文件 (*.csv);;Excel 文件 (*.xlsx)"));
    if (path.isEmpty()) return false;
    const QVector<QStringList> records = exportRecords(ctx.db(), kind);
    QString error;
    bool written = false;
    // Only the name decides, not the filter picked: "a.XLSX" gives a spreadsheet, any other ending
    // CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        written = writeSheet(ctx.db(), kind, path, &error);
    } else {
        QFile f(path);
        // Without the flush, a failure on buffered data would surface only after success was
        // reported.
        written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  f.write(writeCsv(records)) >= 0 && f.flush();
        error = f.errorString();
    }
    if (!written) {
        ctx.prompter.error(
            QStringLiteral("文件“%1”无法写入：%2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    // The first record is the header, so 41 records are reported as 40.
    ctx.prompter.information(
        QStringLiteral("已导出%1条%2记录！").arg(records.size() - 1).arg(kindCaption(kind)));
    return true;
}

}  // namespace lanxi::transfer
