#pragma once

// Report forms: every printed output of the front desk.
//
// A window that prints builds a ReportForm over one of the data module's lists and asks for
// the preview; nothing is printed without it:
//
//     ReportForm f = ReportForm::a4(QStringLiteral("fwsxxreportForm"),   // name
//                                   QStringLiteral("服务生信息"),         // caption (and title)
//                                   ctx.dm.ADODS_jsgl);                  // bound list
//     f.title = QStringLiteral("服务生信息");
//     f.headingLines = {QStringLiteral("统计时间：") + from + QStringLiteral(" 至 ") + to};
//     f.columns = {ReportColumn::text(QStringLiteral("编号"), QStringLiteral("编号")),
//                  ReportColumn::money(QStringLiteral("金额"), QStringLiteral("金额")).summed()};
//     f.page = PageSetup::a4Portrait(10);   // side margins in mm; a4Landscape, receipt(length)
//     showPreview(f, this);                 // ReportPreview.h: opens "打印预览", does not block
//
// Columns: text, money ("0.00", right), number (quantities), integer, dateTime(pattern from
// db/Formats.h); .summed() sums a column in the "合计：" band ("----" under the others),
// .width(mm) fixes a width (the others share the rest). Text too wide for its field wraps,
// numbers shrink a little first; a band taller than the page runs on over the next pages.
//
// 58 mm rolls: ReportForm::receipt(name, caption, list, lengthMm) with the length the form gives
// (for example 80 + 6 × rows for the checkout receipt). Receipts put their label lines in
// headingLines and footerLines; a line may carry a value set flush right on the same line and
// may be centred:
//
//     f.title = venueName + QLatin1Char('\n') + QStringLiteral("欢迎光临");   // two centred lines
//     f.headingLines = {QStringLiteral("结帐单号:") + number};
//     f.showSummary = false;
//     f.footerLines = {ReportLine(QStringLiteral("合计:"), formatMoney(a)),
//                      ReportLine::centred(QStringLiteral("谢谢惠顾"))};
//
// The list is read once, when the pages are prepared: rows in the dataset's current order and
// under its current filter. The prepared pages are a snapshot; the dataset may change later.

#include "db/Dataset.h"

#include <QHash>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <type_traits>
#include <utility>

namespace lanxi {

// How a column shows its value.
enum class ColumnFormat {
    Text,      // as stored
    Money,     // "0.00"
    Number,    // quantities: shortest form, "2", "1.5"
    Integer,   // whole numbers
    DateTime,  // datePattern (Qt pattern letters, see db/Formats.h)
};

// A line of the title area or the foot: text, optionally a value flush right.
struct ReportLine {
    ReportLine() = default;
    ReportLine(QString text, QString right) : text(std::move(text)), right(std::move(right)) {}
    // Any text: a QString, a concatenation, a literal where literals are allowed.
    template <class T, std::enable_if_t<std::is_convertible_v<T, QString>, int> = 0>
    ReportLine(T&& text) : text(QString(std::forward<T>(text))) {}
    static ReportLine centred(QString text) {
        ReportLine l(std::move(text));
        l.align = Qt::AlignHCenter;
        return l;
    }
    QString text;
    QString right;
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportColumn {
    QString heading;
    QString field;  // column of the bound list
    ColumnFormat format = ColumnFormat::Text;
    QString datePattern;
    bool sum = false;    // summed in the summary band; "----" otherwise
    double widthMm = 0;  // 0: shared out by the width of the contents
    Qt::Alignment align = Qt::AlignLeft;

    static ReportColumn text(QString heading, QString field);
    static ReportColumn money(QString heading, QString field);    // right-aligned "0.00"
    static ReportColumn number(QString heading, QString field);   // right-aligned
    static ReportColumn integer(QString heading, QString field);  // right-aligned
    static ReportColumn dateTime(QString heading, QString field, QString pattern);
    ReportColumn& summed() {
        sum = true;
        return *this;
    }
    ReportColumn& width(double mm) {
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
    QSizeF contentMm() const {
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
    bool setUp = false;   // false until the first preview of the form fills in its paper
    QString printerName;  // empty: the default printer
    int copies = 1;
    bool landscape = false;
    bool allPages = true;
    int fromPage = 1;
    int toPage = 1;
};

// One bar of a chart printed under a report: its label and its height in the unit of values.
struct ReportBar {
    QString label;
    double value = 0;
};

struct ReportForm {
    QString name;     // the form's name, e.g. "fwsxxreportForm"
    QString caption;  // e.g. "服务生信息"
    Dataset* list = nullptr;
    PageSetup page;

    QString title;                     // centred; "\n" starts another line
    QVector<ReportLine> headingLines;  // set by the caller; usually one or two
    QVector<ReportColumn> columns;
    bool showColumnHeadings = true;
    bool showSummary = true;
    QString summaryLabel = QStringLiteral("合计：");
    QVector<ReportLine> footerLines;  // after the summary, on the last page
    // A summed column's total given by the caller (an aggregate read with the list, by
    // field); other summed columns add up their printed lines.
    QHash<QString, double> totals;
    // A bar chart after the foot (for example what was taken in per day); none when empty.
    QVector<ReportBar> chart;
    double chartHeightMm = 60;
    bool pageNumbers = true;  // always printed when the report runs over several pages

    static ReportForm a4(QString name, QString caption, Dataset& list, bool landscape = false);
    static ReportForm receipt(QString name, QString caption, Dataset& list, double lengthMm);
};

// Columns from UTF-8 literals, for the report form definitions.
namespace columns {
inline ReportColumn text(const char* heading, const char* field) {
    return ReportColumn::text(QString::fromUtf8(heading), QString::fromUtf8(field));
}
inline ReportColumn money(const char* heading, const char* field) {
    return ReportColumn::money(QString::fromUtf8(heading), QString::fromUtf8(field));
}
inline ReportColumn number(const char* heading, const char* field) {
    return ReportColumn::number(QString::fromUtf8(heading), QString::fromUtf8(field));
}
inline ReportColumn integer(const char* heading, const char* field) {
    return ReportColumn::integer(QString::fromUtf8(heading), QString::fromUtf8(field));
}
inline ReportColumn when(const char* heading, const char* field, const QString& pattern) {
    return ReportColumn::dateTime(QString::fromUtf8(heading), QString::fromUtf8(field), pattern);
}
}  // namespace columns

// The printer settings a form keeps for the whole run (by form name).
ReportPrinterSettings& printerSettingsOf(const QString& formName);

}  // namespace lanxi
