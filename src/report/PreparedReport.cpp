#include "report/PreparedReport.h"

#include "db/Formats.h"
#include "db/Money.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace lanxi {

namespace {

constexpr double padX = cellPadXMm;
constexpr double padY = cellPadYMm;
constexpr double minShrink = 0.6;  // numbers shrink down to this share of their size, then wrap
constexpr int measureDpi = 1200;

const QPaintDevice& measureDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(measureDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

double pxToMm(double px) {
    return px * 25.4 / measureDpi;
}

QString numberText(double v) {
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

// The stored "yyyy-mm-dd hh:nn:ss" text read field by field: a long list formats many, and
// the general parser is slow. Invalid for any other text.
QDateTime storedDateTime(const QString& s) {
    if (s.size() < 19 || s[4] != u'-' || s[7] != u'-' || (s[10] != u' ' && s[10] != u'T') ||
        s[13] != u':' || s[16] != u':')
        return {};
    const QStringView v(s);
    int n[6];
    const int at[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = v.mid(at[i][0], at[i][1]).toInt(&ok);
        if (!ok) return {};
    }
    const QDate d(n[0], n[1], n[2]);
    const QTime t(n[3], n[4], n[5]);
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t, Qt::UTC);
}

bool shrinksFirst(const ReportColumn& c) {
    return c.format != ColumnFormat::Text;
}

QString bandName(BandKind k) {
    switch (k) {
        case BandKind::Title:
            return QStringLiteral("title");
        case BandKind::Heading:
            return QStringLiteral("heading");
        case BandKind::ColumnHeading:
            return QStringLiteral("column-headings");
        case BandKind::Detail:
            return QStringLiteral("detail");
        case BandKind::Summary:
            return QStringLiteral("summary");
        case BandKind::Footer:
            return QStringLiteral("footer");
        case BandKind::Chart:
            return QStringLiteral("chart");
        case BandKind::PageNumber:
            return QStringLiteral("page-number");
    }
    return {};
}

// A field's text set in width w: shrunk (numbers) or wrapped (text) until it fits.
PreparedCell makeCell(const QString& text, double x, double w, Qt::Alignment align, double pt,
                      bool bold, bool shrinkFirst) {
    PreparedCell cell;
    cell.align = align;
    cell.bold = bold;
    cell.pt = pt;
    const double inner = std::max(0.5, w - 2 * padX);
    if (text.contains(QLatin1Char('\n'))) {  // each paragraph on lines of its own
        double size = pt;
        for (const QString& part : text.split(QLatin1Char('\n'))) {
            const PreparedCell p = makeCell(part, x, w, align, pt, bold, shrinkFirst);
            cell.lines += p.lines;
            size = std::min(size, p.pt);
        }
        cell.pt = size;
    } else if (const double natural = textWidthMm(reportFont(pt, bold), text); natural <= inner) {
        cell.lines = QStringList{text};
    } else if (shrinkFirst && inner / natural >= minShrink) {
        cell.pt = pt * inner / natural * 0.98;
        cell.lines = QStringList{text};
    } else {
        cell.lines = wrapText(reportFont(pt, bold), text, inner);
        double widest = 0;
        for (const QString& line : cell.lines)
            widest = std::max(widest, textWidthMm(reportFont(pt, bold), line));
        if (widest > inner) {  // a single character wider than the field
            cell.pt = pt * inner / widest * 0.98;
            cell.lines = wrapText(reportFont(cell.pt, bold), text, inner);
        }
    }
    const double h = cell.lines.size() * lineHeightMm(reportFont(cell.pt, bold)) + 2 * padY;
    cell.rectMm = QRectF(x, 0, w, h);
    return cell;
}

class Layout {
public:
    Layout(const ReportForm& form, double footReserve, const ReportProgress& progress)
        : m_form(form), m_page(form.page), m_reserve(footReserve), m_progress(progress) {
        m_left = m_page.marginsMm.left();
        m_width = m_page.contentMm().width();
        m_bottom = m_page.sizeMm.height() - m_page.marginsMm.bottom() - m_reserve;
    }

    bool cancelled() const { return m_cancelled; }

    PreparedBand chartBand() const {
        PreparedBand band;
        band.kind = BandKind::Chart;
        const double h = std::min(m_form.chartHeightMm, m_bottom - m_page.marginsMm.top());
        band.rectMm = QRectF(m_left, 0, m_width, h);
        const double slot = m_width / m_form.chart.size();
        for (int i = 0; i < m_form.chart.size(); ++i) {
            PreparedCell cell;
            cell.rectMm = QRectF(m_left + i * slot, 0, slot, h);
            cell.lines = {m_form.chart[i].label, formatMoney(roundCents(m_form.chart[i].value))};
            cell.pt = 6;
            cell.align = Qt::AlignHCenter;
            band.cells << cell;
        }
        return band;
    }

    QVector<PreparedPage> run() {
        begin(false);
        if (!step(-1)) return {};
        finish();
        return m_pages;
    }

    // The first part: the rows read so far (all of them unless `firstPart`), the column
    // widths from them, and the title, heading lines and column headings.
    void begin(bool firstPart) {
        m_sums = QVector<double>(m_form.columns.size(), 0.0);
        if (m_form.list && !firstPart) m_form.list->fetchAll();
        readRows();
        columnWidths();
        newPage();
        if (!m_form.title.isEmpty()) {
            PreparedBand title =
                fullWidth(BandKind::Title, m_form.title, Qt::AlignHCenter, m_page.titlePt, true);
            const double gap =
                lineHeightMm(reportFont(m_page.bodyPt, false)) * 0.4;  // air below the title
            title.rectMm.setHeight(title.rectMm.height() + gap);
            title.cells[0].rectMm.setHeight(title.rectMm.height());
            place(title);
        }
        for (const ReportLine& line : m_form.headingLines)
            place(lineBand(BandKind::Heading, line, m_page.headingPt));
        if (!m_form.headingLines.isEmpty()) m_y += 1.0;  // a little air before the table
        if (m_form.showColumnHeadings && !m_form.columns.isEmpty()) place(columnHeadings());
        m_repeatHeadings = m_form.showColumnHeadings && !m_form.columns.isEmpty();
    }

    // Up to `rows` more detail lines (every one left when negative), reading the list's next
    // page when the rows read are used up; false when cancelled.
    bool step(int rows) {
        for (int done = 0; rows < 0 || done < rows;) {
            if (m_next >= m_rows.size()) {
                if (!m_form.list || !m_form.list->canFetchMore()) break;
                m_form.list->fetchMore();
                readRows();
                continue;
            }
            if (m_progress && m_next % 500 == 0 && !m_progress(m_next, int(m_rows.size()))) {
                m_cancelled = true;
                return false;
            }
            place(rowBand(BandKind::Detail, m_rows[m_next], false));
            m_rows[m_next] = QStringList();  // laid out: its texts are not needed again
            ++m_next;
            ++done;
        }
        m_detailDone = m_next >= m_rows.size() && !(m_form.list && m_form.list->canFetchMore());
        return true;
    }
    bool detailDone() const { return m_detailDone; }

    // The summary and footer lines and the chart, after the last detail line.
    void finish() {
        if (m_form.showSummary) place(rowBand(BandKind::Summary, summaryTexts(), false));
        for (const ReportLine& line : m_form.footerLines)
            place(lineBand(BandKind::Footer, line, m_page.bodyPt));
        if (!m_form.chart.isEmpty()) place(chartBand());
    }
    const QVector<PreparedPage>& pages() const { return m_pages; }

private:
    // Formats the rows of the list not formatted yet, adding up the summed columns.
    void readRows() {
        if (!m_form.list) return;
        const Dataset& list = *m_form.list;
        for (int r = int(m_rows.size()); r < list.recordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m_form.columns.size(); ++c) {
                const ReportColumn& col = m_form.columns[c];
                const QVariant v = col.field.isEmpty() ? QVariant() : list.valueAt(r, col.field);
                row << formatCell(col, v);
                if (col.sum) m_sums[c] += v.toDouble();
            }
            m_rows << row;
        }
    }

    // What the summary shows for a summed column: the caller's total, else the sum so far.
    double sumOf(int c) const {
        const auto given = m_form.totals.constFind(m_form.columns[c].field);
        return given != m_form.totals.cend() ? *given : m_sums[c];
    }

    QStringList summaryTexts() const {
        QStringList out;
        for (int c = 0; c < m_form.columns.size(); ++c) {
            const ReportColumn& col = m_form.columns[c];
            const QString value = col.sum ? totalText(col, sumOf(c)) : QStringLiteral("----");
            out << (c == 0 ? (col.sum ? m_form.summaryLabel + value : m_form.summaryLabel) : value);
        }
        if (out.isEmpty()) out << m_form.summaryLabel;
        return out;
    }

    void columnWidths() {
        const int n = int(m_form.columns.size());
        const QFont body = reportFont(m_page.bodyPt, false);
        const QFont bold = reportFont(m_page.bodyPt, true);
        const QStringList sums = summaryTexts();
        QVector<double> natural(n);
        for (int c = 0; c < n; ++c) {
            const ReportColumn& col = m_form.columns[c];
            double w = std::max(textWidthMm(bold, col.heading), textWidthMm(body, sums.value(c)));
            for (const QStringList& row : m_rows) w = std::max(w, textWidthMm(body, row[c]));
            natural[c] = col.widthMm > 0 ? col.widthMm : w + 2 * padX + 0.2;
        }
        m_colW = natural;
        double fixed = 0, free = 0;
        for (int c = 0; c < n; ++c) (m_form.columns[c].widthMm > 0 ? fixed : free) += natural[c];
        if (fixed + free <= m_width) {
            // Room to spare: the free columns share it, so the form spans the page.
            const double spare = m_width - fixed - free;
            for (int c = 0; c < n; ++c)
                if (m_form.columns[c].widthMm <= 0 && free > 0)
                    m_colW[c] += spare * natural[c] / free;
        } else {
            double fixedScale = fixed > m_width * 0.8 ? m_width * 0.8 / fixed : 1.0;
            double rest = m_width - fixed * fixedScale;
            QVector<int> open;
            for (int c = 0; c < n; ++c) {
                if (m_form.columns[c].widthMm > 0)
                    m_colW[c] = natural[c] * fixedScale;
                else
                    open << c;
            }
            // Narrow columns keep their width; the wide ones share what is left and wrap.
            std::sort(open.begin(), open.end(),
                      [&](int a, int b) { return natural[a] < natural[b]; });
            for (int i = 0; i < open.size(); ++i) {
                const double share = rest / double(open.size() - i);
                const int c = open[i];
                m_colW[c] = std::min(natural[c], share);
                rest -= m_colW[c];
            }
        }
        m_colX = QVector<double>(n);
        double x = m_left;
        for (int c = 0; c < n; ++c) {
            m_colX[c] = x;
            x += m_colW[c];
        }
    }

    PreparedBand fullWidth(BandKind kind, const QString& text, Qt::Alignment align, double pt,
                           bool bold) {
        PreparedBand band;
        band.kind = kind;
        band.cells << makeCell(text, m_left, m_width, align, pt, bold, false);
        band.rectMm = QRectF(m_left, 0, m_width, band.cells[0].rectMm.height());
        return band;
    }

    PreparedBand lineBand(BandKind kind, const ReportLine& line, double pt) {
        if (line.right.isEmpty()) return fullWidth(kind, line.text, line.align, pt, false);
        // The value keeps its width (shrunk if it must); the text wraps in what is left.
        const double rightW = std::min(
            m_width * 0.6, textWidthMm(reportFont(pt, false), line.right) + 2 * padX + 0.2);
        PreparedBand band;
        band.kind = kind;
        band.cells << makeCell(line.text, m_left, m_width - rightW, line.align, pt, false, false)
                   << makeCell(line.right, m_left + m_width - rightW, rightW, Qt::AlignRight, pt,
                               false, true);
        const double h = std::max(band.cells[0].rectMm.height(), band.cells[1].rectMm.height());
        for (PreparedCell& cell : band.cells) cell.rectMm.setHeight(h);
        band.rectMm = QRectF(m_left, 0, m_width, h);
        return band;
    }

    PreparedBand columnHeadings() {
        QStringList texts;
        for (const ReportColumn& c : m_form.columns) texts << c.heading;
        return rowBand(BandKind::ColumnHeading, texts, true);
    }

    PreparedBand rowBand(BandKind kind, const QStringList& texts, bool bold) {
        PreparedBand band;
        band.kind = kind;
        double h = 0;
        for (int c = 0; c < texts.size(); ++c) {
            const ReportColumn* col = c < m_form.columns.size() ? &m_form.columns[c] : nullptr;
            const bool headingOrLabel = kind == BandKind::ColumnHeading ||
                                        (kind == BandKind::Summary && c == 0 && !(col && col->sum));
            const Qt::Alignment align = kind == BandKind::ColumnHeading ? Qt::AlignHCenter
                                        : col && !headingOrLabel        ? col->align
                                                                        : Qt::AlignLeft;
            const double x = col ? m_colX[c] : m_left;
            const double w = col ? m_colW[c] : m_width;
            band.cells << makeCell(texts[c], x, w, align, m_page.bodyPt, bold,
                                   col && shrinksFirst(*col) && kind != BandKind::ColumnHeading);
            h = std::max(h, band.cells.last().rectMm.height());
        }
        for (PreparedCell& cell : band.cells) cell.rectMm.setHeight(h);
        band.rectMm = QRectF(m_left, 0, m_width, h);
        return band;
    }

    void newPage() {
        m_pages.push_back(PreparedPage());
        m_y = m_page.marginsMm.top();
        m_pageHasBody = false;
        if (m_repeatHeadings) put(columnHeadings());
    }

    void place(PreparedBand band) {
        if (m_y + band.rectMm.height() > m_bottom + 1e-6 && m_pageHasBody) newPage();
        // A band taller than a whole page goes on over the next pages, line by line.
        while (m_y + band.rectMm.height() > m_bottom + 1e-6) {
            PreparedBand rest;
            if (!splitBand(band, m_bottom - m_y, rest)) break;
            put(std::move(band));
            newPage();
            band = std::move(rest);
        }
        put(std::move(band));
        m_pageHasBody = true;
    }

    // Keeps in band the lines of each field that fit in room and moves the others to rest;
    // false when not one line fits.
    static bool splitBand(PreparedBand& band, double room, PreparedBand& rest) {
        rest = band;
        bool any = false;
        double restH = 0;
        for (int i = 0; i < band.cells.size(); ++i) {
            PreparedCell& head = band.cells[i];
            PreparedCell& tail = rest.cells[i];
            const double lineH = lineHeightMm(reportFont(head.pt, head.bold));
            const int fit = std::max(0, int((room - 2 * padY + 1e-6) / lineH));
            if (fit >= 1 || head.lines.isEmpty()) any = true;
            tail.lines = head.lines.mid(std::min<qsizetype>(fit, head.lines.size()));
            head.lines = head.lines.mid(0, fit);
            if (head.lines.isEmpty()) head.lines << QString();
            if (tail.lines.isEmpty()) tail.lines << QString();
            restH = std::max(restH, tail.lines.size() * lineH + 2 * padY);
        }
        if (!any) return false;
        band.rectMm.setHeight(room);
        for (PreparedCell& cell : band.cells) cell.rectMm.setHeight(room);
        rest.rectMm.setHeight(restH);
        for (PreparedCell& cell : rest.cells) cell.rectMm.setHeight(restH);
        return true;
    }

    void put(PreparedBand band) {
        band.rectMm.moveTop(m_y);
        for (PreparedCell& cell : band.cells) cell.rectMm.moveTop(m_y);
        m_y += band.rectMm.height();
        m_pages.last().bands.push_back(std::move(band));
    }

    const ReportForm& m_form;
    const PageSetup& m_page;
    double m_reserve;
    double m_left = 0, m_width = 0, m_bottom = 0, m_y = 0;
    QVector<QStringList> m_rows;
    int m_next = 0;  // the next row to lay out
    bool m_detailDone = false;
    QVector<double> m_sums, m_colX, m_colW;
    ReportProgress m_progress;
    bool m_cancelled = false;
    QVector<PreparedPage> m_pages;
    bool m_repeatHeadings = false;
    bool m_pageHasBody = false;
};

}  // namespace

QFont reportFont(double pt, bool bold) {
    // A long report asks for the same few fonts for every field: each is made once.
    thread_local QVector<std::pair<std::pair<double, bool>, QFont>> made;
    for (const auto& m : made)
        if (m.first.first == pt && m.first.second == bold) return m.second;
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimSun")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pt);
    font.setBold(bold);
    if (made.size() >= 32) made.clear();
    made.push_back({{pt, bold}, font});
    return font;
}

double textWidthMm(const QFont& font, const QString& text) {
    // The metrics of each font once, and each text measured once per font: a long list
    // repeats its tags, states, names and amounts on many lines.
    // Where the font's digits all have one width (tabular figures, as in the report fonts),
    // texts that differ in their digits only are as wide: amounts, times and numbers are
    // measured once per shape ("0000-00-00 00:00").
    struct Measured {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        bool tabularDigits = false;
        QHash<QString, double> widths;
    };
    thread_local std::vector<Measured> fonts;
    Measured* m = nullptr;
    for (Measured& f : fonts)
        if (f.font == font) m = &f;
    if (!m) {
        if (fonts.size() >= 16) fonts.clear();
        auto metrics = std::make_unique<QFontMetricsF>(font, &measureDevice());
        bool tabular = true;
        const double zero = metrics->horizontalAdvance(QStringLiteral("00"));
        for (char16_t d = u'1'; d <= u'9'; ++d)
            tabular = tabular && metrics->horizontalAdvance(QString(2, QChar(d))) == zero &&
                      metrics->horizontalAdvance(QStringLiteral("0") + QChar(d)) == zero;
        fonts.push_back({font, std::move(metrics), tabular, {}});
        m = &fonts.back();
    }
    QString key = text;
    if (m->tabularDigits)
        for (QChar& ch : key)
            if (ch >= u'1' && ch <= u'9') ch = u'0';
    if (const auto w = m->widths.constFind(key); w != m->widths.cend()) return *w;
    const double w = pxToMm(m->metrics->horizontalAdvance(key));
    if (m->widths.size() >= 200000) m->widths.clear();
    m->widths.insert(key, w);
    return w;
}

double lineHeightMm(const QFont& font) {
    // A fixed leading rather than the font's own (CJK fonts carry a tall one), so receipts
    // keep to the lengths their forms give.
    return font.pointSizeF() * 25.4 / 72 * 1.25;
}

QStringList wrapText(const QFont& font, const QString& text, double widthMm) {
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (textWidthMm(font, rest) <= widthMm) {
            lines << rest;
            break;
        }
        // The longest head that fits, at least one character.
        int fit = 1;
        while (fit < rest.size() && textWidthMm(font, rest.left(fit + 1)) <= widthMm) ++fit;
        if (fit < rest.size() && rest[fit - 1].isHighSurrogate()) ++fit;
        const int blank = rest.left(fit + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > 0 && blank < fit + 1 && fit < rest.size())
            fit = blank + 1;  // the blank stays at the end of its line
        lines << rest.left(fit);
        rest = rest.mid(fit);
    }
    if (lines.isEmpty()) lines << QString();
    return lines;
}

QString formatCell(const ReportColumn& column, const QVariant& value) {
    if (value.isNull()) return {};
    switch (column.format) {
        case ColumnFormat::Text:
            return value.toString();
        case ColumnFormat::Money:
            return formatMoney(value.toDouble());
        case ColumnFormat::Number:
            return numberText(value.toDouble());
        case ColumnFormat::Integer:
            return QString::number(qRound64(value.toDouble()));
        case ColumnFormat::DateTime: {
            QDateTime t = value.metaType().id() == QMetaType::QDateTime
                              ? value.toDateTime()
                              : storedDateTime(value.toString());
            if (!t.isValid()) t = parseDateTime(value.toString());
            if (!t.isValid()) return value.toString();
            // The wall-clock time as stored, shown without asking for a time zone.
            return QDateTime(t.date(), t.time(), Qt::UTC).toString(column.datePattern);
        }
    }
    return value.toString();
}

namespace {
double pageNumberHeight(const ReportForm& form) {
    return lineHeightMm(reportFont(form.page.bodyPt, false)) + 2 * padY;
}

// "第 n 页，共 m 页" at the foot of every page.
void addPageNumbers(QVector<PreparedPage>& pages, const ReportForm& form) {
    const int n = int(pages.size());
    const double left = form.page.marginsMm.left();
    const double width = form.page.contentMm().width();
    const double top =
        form.page.sizeMm.height() - form.page.marginsMm.bottom() - pageNumberHeight(form);
    for (int i = 0; i < n; ++i) {
        PreparedBand band;
        band.kind = BandKind::PageNumber;
        band.cells << makeCell(QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(n), left, width,
                               Qt::AlignHCenter, form.page.bodyPt, false, true);
        band.cells[0].rectMm.moveTop(top);
        band.rectMm = QRectF(left, top, width, band.cells[0].rectMm.height());
        pages[i].bands << band;
    }
}

PreparedReport emptyReport(const ReportForm& form) {
    PreparedReport report;
    report.name = form.name;
    report.caption = form.caption;
    report.page = form.page;
    return report;
}
}  // namespace

// The rest of a long list being laid out: its own reading of the list (the window's list may
// be queried again meanwhile), the form over it and the layout where it stopped.
struct PreparedReport::Rest {
    std::unique_ptr<Dataset> list;
    ReportForm form;
    std::unique_ptr<Layout> layout;
};

PreparedReport prepareReport(const ReportForm& form, const ReportProgress& progress) {
    if (form.list) form.list->fetchAll();  // a list read page by page is printed whole
    PreparedReport report = emptyReport(form);
    Layout layout(form, form.pageNumbers ? pageNumberHeight(form) : 0, progress);
    report.pages = layout.run();
    if (layout.cancelled()) {
        report.cancelled = true;
        return report;
    }
    if (!form.pageNumbers && report.pages.size() > 1)  // several pages always say which is which
        report.pages = Layout(form, pageNumberHeight(form), progress).run();
    if (form.pageNumbers || report.pages.size() > 1) addPageNumbers(report.pages, form);
    return report;
}

PreparedReport prepareFirstPages(const ReportForm& form, int rows) {
    if (!form.list || !form.list->canFetchMore()) return prepareReport(form);
    PreparedReport report = emptyReport(form);
    auto rest = std::make_shared<PreparedReport::Rest>();
    const Dataset& shown = *form.list;
    rest->list = std::make_unique<Dataset>(shown.connection(), shown.name());
    rest->list->setSql(shown.sql(), shown.baseTable());
    for (auto it = shown.params().cbegin(); it != shown.params().cend(); ++it)
        rest->list->setParam(it.key(), it.value());
    rest->list->setPageRows(shown.pageRows());
    rest->list->open();
    rest->form = form;
    rest->form.list = rest->list.get();
    // Several pages always say which is which: room for the numbers from the start.
    rest->layout = std::make_unique<Layout>(rest->form, pageNumberHeight(form), ReportProgress());
    rest->layout->begin(true);
    rest->layout->step(rows);
    report.pages = rest->layout->pages();
    report.m_rest = std::move(rest);
    if (report.m_rest->layout->detailDone()) report.layOutMore(0);
    return report;
}

bool PreparedReport::layOutMore(int rows) {
    if (!m_rest) return false;
    Layout& layout = *m_rest->layout;
    if (!layout.detailDone()) layout.step(rows);
    if (layout.detailDone()) {
        layout.finish();
        pages = layout.pages();
        addPageNumbers(pages, m_rest->form);
        m_rest.reset();
        return false;
    }
    pages = layout.pages();
    return true;
}

QString PreparedReport::toText() const {
    QStringList out;
    out << QStringLiteral("form %1 \"%2\" %3 x %4 mm")
               .arg(name, caption, numberText(page.sizeMm.width()),
                    numberText(page.sizeMm.height()));
    for (int p = 0; p < pages.size(); ++p) {
        out << QStringLiteral("page %1/%2").arg(p + 1).arg(pages.size());
        for (const PreparedBand& band : pages[p].bands) {
            QStringList fields;
            for (const PreparedCell& cell : band.cells)  // a bar: "label=value"
                fields << (band.kind == BandKind::Chart ? cell.lines.join(QLatin1Char('='))
                                                        : cell.text());
            out << bandName(band.kind) + QStringLiteral(": ") + fields.join(QStringLiteral(" | "));
        }
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace lanxi

namespace lanxi {

QString totalText(const ReportColumn& column, double total) {
    switch (column.format) {
        case ColumnFormat::Integer:
            return QString::number(qRound64(total));
        case ColumnFormat::Number:
            return numberText(total);
        default:
            return formatMoney(roundCents(total));
    }
}

double columnTotal(const ReportForm& form, int column) {
    const ReportColumn& col = form.columns.at(column);
    const auto given = form.totals.constFind(col.field);
    if (given != form.totals.cend()) return *given;
    double sum = 0;
    Cents cents;  // amounts add up in cents
    if (form.list) form.list->fetchAll();
    if (form.list && !col.field.isEmpty())
        for (int r = 0; r < form.list->recordCount(); ++r) {
            const double v = form.list->valueAt(r, col.field).toDouble();
            sum += v;
            cents += Cents(v);
        }
    return col.format == ColumnFormat::Money ? cents.yuan() : sum;
}

}  // namespace lanxi
