#pragma once

#include "reports/PreparedReport.h"

#include <QPageLayout>
#include <QRectF>

class QPainter;
class QPrinter;

namespace lanxi {

// The paper of a report as Qt page layout (zero margins: the bands carry their own).
QPageLayout pageLayoutOf(const PageSetup& page);

// Draws page index (0-based) of the report into target (device pixels of the painter's
// device), scaled to fit and centred.
void paintPage(QPainter& painter, const PreparedReport& report, int index, const QRectF& target);

// Writes every page to a PDF file; false when the file cannot be written.
bool writePdf(const PreparedReport& report, const QString& path);

// Prints pages from..to (1-based, clamped to the report) on a printer that is set up already
// (printer, copies, orientation); false when the printer could not be started.
bool printPages(const PreparedReport& report, QPrinter& printer, int from, int to);

}  // namespace lanxi
