/*
 * Writes a report form out as a workbook in two passes: writeXlsx lays the rows out with
 * libxlsxwriter and closes the book, then writeShortestNumbers rewrites the finished file in
 * place. One row counter runs down the sheet through titles, headings, detail rows, summary and
 * footer, so a block the form lacks takes up no row. exportToSpreadsheet puts the file question in
 * front of this and the error message behind it.
 */
#include "report/XlsxExport.h"

#include "app/Prompter.h"
#include "app/kit/FilePicker.h"
#include "db/Money.h"
#include "report/PreparedReport.h"
#include "report/XlsxNumbers.h"

#include <xlsxwriter.h>
#include <QDir>

namespace lanxi {

namespace {

// Decides both which columns get a number format and which cells are written as numbers; the two
// must agree, since the other columns have a null entry in formats.
bool isNumeric(ColumnFormat f) {
    return f == ColumnFormat::Money || f == ColumnFormat::Number || f == ColumnFormat::Integer;
}

const char* numberFormat(ColumnFormat f) {
    switch (f) {
        case ColumnFormat::Money:
            return "0.00";
        case ColumnFormat::Integer:
            return "0";
        default:
            return "0.##";
    }
}

}  // namespace

bool writeXlsx(const ReportForm& form, const QString& path, QString* error) {
    const QByteArray file = QDir::toNativeSeparators(path).toLocal8Bit();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        if (error) *error = QStringLiteral("无法建立文件：") + path;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 14);
    // One entry per column, at the same index as form.columns; the formats belong to the workbook
    // and go with it.
    QVector<lxw_format*> formats;
    for (const ReportColumn& c : form.columns) {
        lxw_format* f = nullptr;
        if (isNumeric(c.format)) {
            f = workbook_add_format(book);
            format_set_num_format(f, numberFormat(c.format));
        }
        formats << f;
    }
    const auto put = [&](lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* f) {
        worksheet_write_string(sheet, row, col, text.toUtf8().constData(), f);
    };
    // The next free row. A two-line title and one heading line fill rows 0 to 2, row 3 stays
    // blank, the column headings land in row 4 and the details start in row 5.
    lxw_row_t row = 0;
    for (const QString& line : form.title.split(QLatin1Char('\n'))) put(row++, 0, line, title);
    for (const ReportLine& line : form.headingLines) put(row++, 0, line.text, nullptr);
    ++row;
    for (int c = 0; c < form.columns.size(); ++c)
        put(row, lxw_col_t(c), form.columns[c].heading, bold);
    ++row;
    if (form.list) form.list->fetchAll();  // the whole list, not the pages shown so far
    const Dataset* list = form.list;
    // Counted after fetchAll, or the rows still to be fetched would be missing; a form without a
    // list gets no detail rows.
    const int rows = list ? list->recordCount() : 0;
    for (int r = 0; r < rows; ++r, ++row)
        for (int c = 0; c < form.columns.size(); ++c) {
            const ReportColumn& col = form.columns[c];
            const QVariant v = col.field.isEmpty() ? QVariant() : list->valueAt(r, col.field);
            if (isNumeric(col.format) && !v.isNull()) {
                // Amounts to the cent, as the page shows them.
                const double value =
                    col.format == ColumnFormat::Money ? roundCents(v.toDouble()) : v.toDouble();
                worksheet_write_number(sheet, row, lxw_col_t(c), value, formats[c]);
            } else
                put(row, lxw_col_t(c), formatCell(col, v), nullptr);
        }
    if (form.showSummary) {
        for (int c = 0; c < form.columns.size(); ++c) {
            const ReportColumn& col = form.columns[c];
            if (col.sum) {
                const double total = totalText(col, columnTotal(form, c)).toDouble();
                worksheet_write_number(sheet, row, lxw_col_t(c), total, formats[c]);
            } else {
                put(row, lxw_col_t(c), c == 0 ? form.summaryLabel : QStringLiteral("----"), bold);
            }
        }
        // With a summed first column the label has no place there and goes right of the last one:
        // column index 3 for three columns.
        if (!form.columns.isEmpty() && form.columns[0].sum)
            put(row, lxw_col_t(form.columns.size()), form.summaryLabel, bold);
        ++row;
    }
    for (const ReportLine& line : form.footerLines) put(row++, 0, line.text, nullptr);
    for (int c = 0; c < form.columns.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             form.columns[c].format == ColumnFormat::DateTime ? 20 : 12, nullptr);
    // The file is put together and written here, and book, sheet and formats are gone afterwards,
    // whatever the result.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("导出失败：") + QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return writeShortestNumbers(path, error);
}

// False for a cancelled dialog as well as for a failed write; only the failure brings up a
// message.
bool exportToSpreadsheet(const ReportForm& form, QWidget* parent, FilePicker& files,
                         Prompter& prompter) {
    QString suggested = form.caption;
    // A slash would be taken for a folder separator: "A/B" is suggested as "A-B.xlsx".
    suggested.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString path =
        files.saveFile(parent, QStringLiteral("导出"), suggested + QStringLiteral(".xlsx"),
                       QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty()) return false;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    QString error;
    if (!writeXlsx(form, path, &error)) {
        prompter.error(error);
        return false;
    }
    return true;
}

}  // namespace lanxi
