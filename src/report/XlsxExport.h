#pragma once

// "导出": a report form's list written to a spreadsheet (.xlsx) with the columns, number
// formats and totals the printed form shows: the title and heading lines on top, the column
// headings, one row per detail line (amounts as numbers in "0.00"), then the "合计：" row and
// the footer lines.
//
//     exportToSpreadsheet(form, this, picker, prompter);   // asks for the file, tells failures

#include "report/ReportForm.h"

class QWidget;

namespace lanxi {

class FilePicker;
class Prompter;

// Writes the file; false with the reason in *error on failure.
bool writeXlsx(const ReportForm& form, const QString& path, QString* error = nullptr);

// Asks where to save (suggesting the form's caption), writes there and says when it could not.
// True when a file was written.
bool exportToSpreadsheet(const ReportForm& form, QWidget* parent, FilePicker& files,
                         Prompter& prompter);

}  // namespace lanxi
