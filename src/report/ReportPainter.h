#pragma once

#include "report/PreparedReport.h"

#include <QPageLayout>
#include <QRectF>
#include <functional>

class QPainter;
class QPrinter;

namespace lanxi {

// The paper of a report as Qt page layout (zero margins: the bands carry their own).
QPageLayout pageLayoutOf(const PageSetup& page);

// Draws page index (0-based) of the report into target (device pixels of the painter's
// device), scaled to fit and centred.
void paintPage(QPainter& painter, const PreparedReport& report, int index, const QRectF& target);

// Told after each page how many are done of how many (done, total); returning false stops
// the output: a PDF stopped so is removed, a print job stopped so is aborted.
using PageProgress = std::function<bool(int done, int total)>;

// Every how many bars a chart labels one so that labels of the given width (any unit, the
// same as the bars' slot) never run together: 1, 2, 5, 7, 10, 14, then whole months (30) and
// their multiples.
int chartLabelStep(double slotWidth, double labelWidth);

// Writes every page to a PDF file; false when the file cannot be written (a stopped file is
// not a failure).
bool writePdf(const PreparedReport& report, const QString& path, const PageProgress& progress = {});

// Prints pages from..to (1-based, clamped to the report) on a printer that is set up already
// (printer, copies, orientation); false when the printer could not be started.
bool printPages(const PreparedReport& report, QPrinter& printer, int from, int to,
                const PageProgress& progress = {});

}  // namespace lanxi
