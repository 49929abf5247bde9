#pragma once

#include <QByteArray>
#include <QString>

namespace lanxi {

// The number cells of a worksheet's XML written in their shortest exact form: the spreadsheet
// writer prints a double with 16 digits (8522.45 as 8522.450000000001); each number cell
// (one without a type attribute) gets the shortest text that reads back as the same double.
QByteArray shortestNumbers(const QByteArray& sheetXml);

// Rewrites the worksheets of a written .xlsx file so; false with the reason on failure.
bool writeShortestNumbers(const QString& path, QString* error);

}  // namespace lanxi
