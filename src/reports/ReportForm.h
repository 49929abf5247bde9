#pragma once

// Report forms: every printed output of the front desk.
//
// A window that prints builds a ReportForm over one of the data module's lists and asks for
// the preview; nothing is printed without it:
//
//     ReportForm f = ReportForm::a4(QStringLiteral("fwsxxreportForm"), QStringLiteral("服务生信息"),
//                                   ctx.dm.ADODS_jsgl);
//     f.title = QStringLiteral("服务生信息");
//     f.headingLines = {QStringLiteral("统计时间：") + from + QStringLiteral(" 至 ") + to};
//     f.columns = {ReportColumn::text(QStringLiteral("编号"), QStringLiteral("编号")),
//                  ReportColumn::money(QStringLiteral("金额"), QStringLiteral("金额")).summed()};
//     showPreview(f, this);          // ReportPreview.h: opens "打印预览", does not block
//
// 58 mm rolls: ReportForm::receipt(name, caption, list, lengthMm) with the length the form gives
// (for example 80 + 6 × rows for the checkout receipt); receipts usually set summaryLabel,
// footerLines and pageNumbers = false.
//
// The list is read once, when the pages are prepared: rows in the dataset's current order and
// under its current filter. The prepared pages are a snapshot; the dataset may change later.

#include "db/Dataset.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lanxi {

// How a column shows its value.
enum class ColumnFormat {
    Text,      // as stored
    Money,     // "0.00"
    Number,    // quantities: shortest form, "2", "1.5"
    Integer,   // whole numbers
    DateTime,  // datePattern (Qt pattern letters, see db/Formats.h)
};

struct ReportColumn {
    QString heading;
    QString field;   // column of the bound list
    ColumnFormat format = ColumnFormat::Text;
    QString datePattern;
    bool sum = false;       // summed in the summary band; "----" otherwise
    double widthMm = 0;     // 0: shared out by the width of the contents
    Qt::Alignment align = Qt::AlignLeft;

    static ReportColumn text(QString heading, QString field);
    static ReportColumn money(QString heading, QString field);      // right-aligned "0.00"
    static ReportColumn number(QString heading, QString field);     // right-aligned
    static ReportColumn integer(QString heading, QString field);    // right-aligned
    static ReportColumn dateTime(QString heading, QString field, QString pattern);
    ReportColumn& summed()
    {
        sum = true;
        return *this;
    }
    ReportColumn& width(double mm)
    {
        widthMm = mm;
        return *this;
    }
};

// The page of a form: size and margins in millimetres, and its type sizes in points.
struct PageSetup {
    QSizeF sizeMm{210, 297};
    QMarginsF marginsMm{15, 15, 15, 15};  // left, top, right, bottom
    double titlePt = 16;
    double headingPt = 10;
    double bodyPt = 9;

    bool landscape() const { return sizeMm.width() > sizeMm.height(); }
    QSizeF contentMm() const
    {
        return {sizeMm.width() - marginsMm.left() - marginsMm.right(),
                sizeMm.height() - marginsMm.top() - marginsMm.bottom()};
    }

    static PageSetup a4Portrait(double sideMarginMm = 15);
    static PageSetup a4Landscape(double sideMarginMm = 15);
    // A 58 mm roll with the given length; margins default to those of the receipts.
    static PageSetup receipt(double lengthMm, QMarginsF marginsMm = {6, 6, 6, 6});
};

// What the printer dialog chose for a form; kept per form for the whole run.
struct ReportPrinterSettings {
    bool setUp = false;    // false until the first preview of the form fills in its paper
    QString printerName;   // empty: the default printer
    int copies = 1;
    bool landscape = false;
    bool allPages = true;
    int fromPage = 1;
    int toPage = 1;
};

struct ReportForm {
    QString name;     // the form's name, e.g. "fwsxxreportForm"
    QString caption;  // e.g. "服务生信息"
    Dataset* list = nullptr;
    PageSetup page;

    QString title;
    QStringList headingLines;  // set by the caller; usually one or two
    QVector<ReportColumn> columns;
    bool showColumnHeadings = true;
    bool showSummary = true;
    QString summaryLabel = QStringLiteral("合计：");
    QStringList footerLines;  // after the summary, on the last page
    bool pageNumbers = true;  // always printed when the report runs over several pages

    static ReportForm a4(QString name, QString caption, Dataset& list, bool landscape = false);
    static ReportForm receipt(QString name, QString caption, Dataset& list, double lengthMm);
};

// The printer settings a form keeps for the whole run (by form name).
ReportPrinterSettings& printerSettingsOf(const QString& formName);

}  // namespace lanxi
