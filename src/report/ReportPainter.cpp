/*
 * Draws prepared pages onto a painter, and runs that drawing over all pages for a PDF or over a
 * page range for a printer. Page positions are in millimetres; paintPage works out one scale and
 * origin per target and maps every rectangle through them, so screen, PDF and paper share the same
 * layout. Both output functions report progress after each page and return true when the callback
 * stops them; false means that painting could not be started or finished.
 */
#include "report/ReportPainter.h"

#include <QFile>

#include "db/Money.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace lanxi {

// The size is handed over in portrait form with the orientation beside it: 297 × 210 becomes 210 ×
// 297 plus Landscape. Margins are zero because paintPage measures from the corner of the paper.
QPageLayout pageLayoutOf(const PageSetup& page) {
    const QSizeF s = page.sizeMm;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Returns how many bars apart the labels stand. With slots of 5 and a widest label of 12, 15 is
// needed: steps 1 and 2 give 5 and 10, so the result is 5. Past 14 it goes up in thirties. The
// check for a zero width also keeps the last loop from running forever.
int chartLabelStep(double slotWidth, double labelWidth) {
    if (slotWidth <= 0) return 1;
    const double needed = labelWidth * 1.25;  // a quarter of a label between two
    for (int step : {1, 2, 5, 7, 10, 14})
        if (step * slotWidth >= needed) return step;
    int step = 30;
    while (step * slotWidth < needed) step += 30;
    return step;
}

namespace {
// The bars of a chart band: heights in proportion to the highest value, a label under every
// bar or, when they are crowded, under every few so that they never run together.
template <typename ToPx>
void paintChart(QPainter& painter, const PreparedBand& band, const ToPx& px, double ptFactor) {
    double top = 0;
    for (const PreparedCell& c : band.cells) top = std::max(top, c.lines.value(1).toDouble());
    // With no value above zero, 1 stands in so that the bar heights are not divided by zero.
    if (top <= 0) top = 1;
    const double labelH = 4;
    const double valueH = 4;
    const QRectF area = band.rectMm.adjusted(0, valueH, 0, -labelH);
    painter.setFont(reportFont(6 * ptFactor, false));
    painter.drawLine(px(QRectF(area.bottomLeft(), area.bottomRight())).topLeft(),
                     px(QRectF(area.bottomLeft(), area.bottomRight())).topRight());
    painter.drawText(px(QRectF(band.rectMm.left(), band.rectMm.top(), 40, valueH)),
                     int(Qt::AlignLeft | Qt::AlignVCenter), formatMoney(top));
    const int n = int(band.cells.size());
    // Measured at paper size, without ptFactor, because the slot widths are in millimetres too.
    // The choice of labels therefore stays the same at every zoom.
    const QFont labelFont = reportFont(6, false);
    double labelW = 0;
    for (const PreparedCell& c : band.cells)
        labelW = std::max(labelW, textWidthMm(labelFont, c.lines.value(0)));
    const int step = n > 0 ? chartLabelStep(band.cells[0].rectMm.width(), labelW) : 1;
    for (int i = 0; i < n; ++i) {
        const PreparedCell& c = band.cells[i];
        // A negative value gets a bar of no height instead of one below the base line.
        const double v = std::max(0.0, c.lines.value(1).toDouble());
        const double h = area.height() * v / top;
        const double w = c.rectMm.width();
        // The bar fills the middle 70 % of its slot. In a 60 mm band the area is 52 mm high, so a
        // value of 50 against a top of 200 gives 13 mm.
        const QRectF bar(c.rectMm.left() + w * 0.15, area.bottom() - h, w * 0.7, h);
        painter.fillRect(px(bar), QColor(30, 140, 150));
        // The label's box is twice the widest label and centred on the bar, since a label may be
        // wider than its slot.
        if (i % step == 0)
            painter.drawText(
                px(QRectF(c.rectMm.left() + w / 2 - labelW, area.bottom(), 2 * labelW, labelH)),
                int(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip), c.lines.value(0));
    }
}
}  // namespace

void paintPage(QPainter& painter, const PreparedReport& report, int index, const QRectF& target) {
    if (index < 0 || index >= report.pageCount() || target.isEmpty()) return;
    const QSizeF paper = report.page.sizeMm;
    // The smaller ratio keeps the whole paper inside the target; the origin then centres it.
    const double scale = std::min(target.width() / paper.width(), target.height() / paper.height());
    const QPointF origin(target.x() + (target.width() - paper.width() * scale) / 2,
                         target.y() + (target.height() - paper.height() * scale) / 2);
    auto px = [&](const QRectF& mm) {
        return QRectF(origin.x() + mm.x() * scale, origin.y() + mm.y() * scale, mm.width() * scale,
                      mm.height() * scale);
    };
    // Type sizes are given in points of the paper; the device may be a screen at any zoom.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // At 96 dpi and true size the scale is 96 / 25.4, which makes the factor 1; at double zoom it
    // is 2.
    const double ptFactor = scale * 25.4 / dpi;

    painter.save();
    painter.fillRect(px(QRectF(QPointF(0, 0), paper)), Qt::white);
    QPen rule(Qt::black);
    // A quarter of a millimetre, but at least one device unit so that small zooms still show the
    // rule.
    rule.setWidthF(std::max(1.0, 0.25 * scale));
    // Starting from Title means that a foot opening a page gets no rule.
    BandKind previous = BandKind::Title;
    for (const PreparedBand& band : report.pages[index].bands) {
        const QRectF b = px(band.rectMm);
        painter.setPen(rule);
        // Rules close the column headings and open the summary (or the foot after the rows).
        const bool afterRows = previous == BandKind::Detail || previous == BandKind::ColumnHeading;
        if (band.kind == BandKind::ColumnHeading) {
            painter.drawLine(b.topLeft(), b.topRight());
            painter.drawLine(b.bottomLeft(), b.bottomRight());
        } else if (band.kind == BandKind::Summary || (band.kind == BandKind::Footer && afterRows)) {
            painter.drawLine(b.topLeft(), b.topRight());
        }
        previous = band.kind;
        painter.setPen(Qt::black);
        if (band.kind == BandKind::Chart) {
            paintChart(painter, band, px, ptFactor);
            continue;
        }
        for (const PreparedCell& cell : band.cells) {
            QFont font = reportFont(cell.pt * ptFactor, cell.bold);
            painter.setFont(font);
            // Taken from the unscaled font in millimetres; px scales the result, so using the
            // scaled font here would apply the zoom twice.
            const double lineH = lineHeightMm(reportFont(cell.pt, cell.bold));
            double y = cell.rectMm.y() + cellPadYMm;
            for (const QString& line : cell.lines) {
                const QRectF r(cell.rectMm.x() + cellPadXMm, y,
                               cell.rectMm.width() - 2 * cellPadXMm, lineH);
                painter.drawText(
                    px(r),
                    int(cell.align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
                    line);
                y += lineH;
            }
        }
    }
    painter.restore();
}

bool writePdf(const PreparedReport& report, const QString& path, const PageProgress& progress) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(report.caption);
    writer.setCreator(QStringLiteral("lanxi"));
    // Set before the painter begins, so that the first page already has this size.
    if (!writer.setPageLayout(pageLayoutOf(report.page))) return false;
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QRectF target(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(painter, report, i, target);
        if (progress && !progress(i + 1, report.pageCount())) {
            // Ended before the removal, because ending the painter still writes to the file.
            painter.end();
            QFile::remove(path);
            return true;
        }
    }
    return painter.end();
}

bool printPages(const PreparedReport& report, QPrinter& printer, int from, int to,
                const PageProgress& progress) {
    // Pages count from 1 here. In a report of 5 pages, 4 to 9 becomes 4 to 5, and 4 to 2 becomes 4
    // to 4.
    from = std::clamp(from, 1, std::max(1, report.pageCount()));
    to = std::clamp(to, from, std::max(1, report.pageCount()));
    printer.setFullPage(true);
    printer.setDocName(report.caption);
    // A printer that makes copies itself gets the pages once. Otherwise the range is repeated as
    // whole sets: 3 copies of pages 2 to 4 make 9 progress steps.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool first = true;
    const int total = copies * (to - from + 1);
    int done = 0;
    for (int c = 0; c < copies; ++c) {
        for (int p = from; p <= to; ++p) {
            // The painter starts on a fresh page, so a new one is asked for only between pages,
            // including between two copies.
            if (!first) printer.newPage();
            first = false;
            paintPage(painter, report, p - 1, printer.paperRect(QPrinter::DevicePixel));
            if (progress && !progress(++done, total)) {
                printer.abort();
                painter.end();
                return true;
            }
        }
    }
    return painter.end();
}

}  // namespace lanxi
