/*
 * Builds the column, page and form descriptions that callers then adjust, and keeps one printer
 * settings entry per form name. The column factories differ only in format and alignment and share
 * one helper. The form factories pick a page setup and bind the list, leaving columns and lines to
 * the caller.
 */
#include "report/ReportForm.h"

#include <QHash>

namespace lanxi {

namespace {
ReportColumn make(QString heading, QString field, ColumnFormat format, Qt::Alignment align) {
    ReportColumn c;
    c.heading = std::move(heading);
    c.field = std::move(field);
    c.format = format;
    c.align = align;
    return c;
}
}  // namespace

ReportColumn ReportColumn::text(QString heading, QString field) {
    return make(std::move(heading), std::move(field), ColumnFormat::Text, Qt::AlignLeft);
}

ReportColumn ReportColumn::money(QString heading, QString field) {
    return make(std::move(heading), std::move(field), ColumnFormat::Money, Qt::AlignRight);
}

ReportColumn ReportColumn::number(QString heading, QString field) {
    return make(std::move(heading), std::move(field), ColumnFormat::Number, Qt::AlignRight);
}

ReportColumn ReportColumn::integer(QString heading, QString field) {
    return make(std::move(heading), std::move(field), ColumnFormat::Integer, Qt::AlignRight);
}

ReportColumn ReportColumn::dateTime(QString heading, QString field, QString pattern) {
    ReportColumn c =
        make(std::move(heading), std::move(field), ColumnFormat::DateTime, Qt::AlignLeft);
    c.datePattern = std::move(pattern);
    return c;
}

PageSetup PageSetup::a4Portrait(double sideMarginMm) {
    PageSetup p;
    p.sizeMm = {210, 297};
    // Only the side margins follow the argument; top and bottom stay at 15 mm, so the content is
    // 267 mm high.
    p.marginsMm = {sideMarginMm, 15, sideMarginMm, 15};
    return p;
}

PageSetup PageSetup::a4Landscape(double sideMarginMm) {
    PageSetup p;
    p.sizeMm = {297, 210};
    // With 12 mm above and below, the content is 186 mm high.
    p.marginsMm = {sideMarginMm, 12, sideMarginMm, 12};
    return p;
}

PageSetup PageSetup::receipt(double lengthMm, QMarginsF marginsMm) {
    PageSetup p;
    p.sizeMm = {58, lengthMm};
    p.marginsMm = marginsMm;
    // Smaller type than the defaults of 16, 10 and 9 points, as the default margins leave 46 mm of
    // the 58 mm for text.
    p.titlePt = 10;
    p.headingPt = 7.5;
    p.bodyPt = 7.5;
    return p;
}

ReportForm ReportForm::a4(QString name, QString caption, Dataset& list, bool landscape) {
    ReportForm f;
    f.name = std::move(name);
    f.caption = std::move(caption);
    // Copied from the member, because the caption parameter has just been moved from.
    f.title = f.caption;
    // The form stores only a pointer, so the list must outlive every use of the form.
    f.list = &list;
    f.page = landscape ? PageSetup::a4Landscape() : PageSetup::a4Portrait();
    return f;
}

ReportForm ReportForm::receipt(QString name, QString caption, Dataset& list, double lengthMm) {
    ReportForm f;
    f.name = std::move(name);
    f.caption = std::move(caption);
    f.title = f.caption;
    f.list = &list;
    f.page = PageSetup::receipt(lengthMm);
    f.pageNumbers = false;
    return f;
}

ReportPrinterSettings& printerSettingsOf(const QString& formName) {
    // The forms live for the whole run, and so do their printer choices.
    static QHash<QString, ReportPrinterSettings> settings;
    // The first request for a name adds a default entry with setUp false. The caller gets a
    // reference, so its changes are found again at the next request for that name.
    return settings[formName];
}

}  // namespace lanxi
