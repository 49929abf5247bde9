#pragma once

#include "report/ReportForm.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace lanxi {

// Room inside a field, in millimetres, left/right and above/below its lines.
inline constexpr double cellPadXMm = 1.2;
inline constexpr double cellPadYMm = 0.4;

// A Chart band holds one field per bar: its label, then its value in "0.00".
enum class BandKind { Title, Heading, ColumnHeading, Detail, Summary, Footer, Chart, PageNumber };

// One field of a band, placed on the page in millimetres, its text already broken into the
// lines that fit the field's width at its type size.
struct PreparedCell {
    QRectF rectMm;
    QStringList lines;
    Qt::Alignment align = Qt::AlignLeft;
    double pt = 9;
    bool bold = false;
    QString text() const { return lines.join(QString()); }
};

struct PreparedBand {
    BandKind kind = BandKind::Detail;
    QRectF rectMm;
    QVector<PreparedCell> cells;
};

struct PreparedPage {
    QVector<PreparedBand> bands;
};

// The pages of a report, laid out once and then shown, printed or written to PDF as they are.
struct PreparedReport {
    QString name;
    QString caption;
    PageSetup page;
    QVector<PreparedPage> pages;

    bool cancelled = false;  // the operator stopped the preparation; no pages

    int pageCount() const { return int(pages.size()); }
    // A long list laid out in parts (prepareFirstPages): the pages so far, without their page
    // numbers until the last part is laid out. layOutMore lays out up to `rows` more lines
    // (every one left when negative) and says whether any are left.
    bool finished() const { return !m_rest; }
    bool layOutMore(int rows = -1);
    void finish() { layOutMore(-1); }
    // One line per band: its kind and its fields separated by " | ", pages headed "page n/m".
    QString toText() const;

    struct Rest;
    std::shared_ptr<Rest> m_rest;  // what is left to lay out; null when finished
};

// Reads the form's list (current order and filter) and lays out every page: title band and
// heading lines on the first page, the column headings on every page, one detail band per
// row, the summary and footer lines after the last row, page numbers at the foot.
// progress, when given, is told every few hundred rows how far the detail lines are
// (done, total) and stops the preparation by returning false.
using ReportProgress = std::function<bool(int done, int total)>;
PreparedReport prepareReport(const ReportForm& form, const ReportProgress& progress = {});
// A list read page by page with pages still to read: the first `rows` lines laid out now,
// with the column widths of the rows read so far (a wider value later shrinks or wraps in its
// field), the rest by layOutMore from a reading of its own. Any other form: prepareReport.
PreparedReport prepareFirstPages(const ReportForm& form, int rows = 200);

// The total of a summed column as the summary line shows it: the caller's total when the form
// gives one, else the sum of the list's values (the export writes the same figures).
double columnTotal(const ReportForm& form, int column);
// The text of a summary field: the total in the column's format.
QString totalText(const ReportColumn& column, double total);

// The text of one value as the column shows it.
QString formatCell(const ReportColumn& column, const QVariant& value);

// Fonts of the printed forms, and text measures in millimetres.
QFont reportFont(double pt, bool bold);
double textWidthMm(const QFont& font, const QString& text);
double lineHeightMm(const QFont& font);
// Breaks text into lines no wider than widthMm, at blanks where it can and between any two
// characters where it must. Nothing is dropped: the lines joined give the text back.
QStringList wrapText(const QFont& font, const QString& text, double widthMm);

}  // namespace lanxi
