/*
 * Paints one bar per day from the list given to setBars. layout() works out the plot area, slot
 * width and label texts from the present size, font and bars, and paintEvent asks for it afresh
 * each time, so a resize needs no stored geometry updated. The bars must come in date order,
 * because the label style is chosen from the first and last day.
 */
#include "reports/MonthChart.h"

#include "db/Money.h"
#include "report/ReportPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace lanxi {

MonthChart::MonthChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MonthChart"));
    setMinimumHeight(150);
}

void MonthChart::setBars(QVector<DayBar> bars) {
    m_bars = std::move(bars);
    update();
}

MonthChart::Layout MonthChart::layout() const {
    Layout l;
    const QFontMetricsF fm(font());
    double top = 0;
    for (const DayBar& b : m_bars) top = std::max(top, b.received);
    l.topLabel = formatMoney(top > 0 ? top : 0);
    const double left = std::max(50.0, fm.horizontalAdvance(l.topLabel) + 8);
    l.area = QRectF(rect()).adjusted(left, 20, -10, -24);
    // Leaves slot at 0 and labelStep at 1; going on would call first() on an empty list.
    if (m_bars.isEmpty()) return l;
    const bool longRange = m_bars.first().day.daysTo(m_bars.last().day) > 31;
    double widest = 0;
    for (const DayBar& b : m_bars) {
        l.labels << (longRange ? QStringLiteral("%1/%2").arg(b.day.month()).arg(b.day.day())
                               : QString::number(b.day.day()));
        widest = std::max(widest, fm.horizontalAdvance(l.labels.last()));
    }
    l.slot = l.area.width() / m_bars.size();
    l.labelStep = chartLabelStep(l.slot, widest);
    return l;
}

void MonthChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const Layout l = layout();
    const QRectF area = l.area;
    p.setPen(Qt::black);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    if (m_bars.isEmpty()) {
        p.drawText(area, Qt::AlignCenter, QStringLiteral("没有营业数据"));
        return;
    }
    double top = 0;
    for (const DayBar& b : m_bars) top = std::max(top, b.received);
    // Keeps the division below from dividing by zero when no day took anything in.
    if (top <= 0) top = 1;
    p.drawText(QRectF(0, area.top() - 8, area.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
               l.topLabel);
    const QColor fill(30, 140, 150);
    for (int i = 0; i < m_bars.size(); ++i) {
        const DayBar& b = m_bars[i];
        // With an area 200 high and a top of 1000, 250 gives a bar 50 high; a negative amount
        // gives height 0.
        const double h = area.height() * std::max(0.0, b.received) / top;
        // A slot 20 wide holds a bar 14 wide that starts 3 in.
        const QRectF bar(area.left() + i * l.slot + l.slot * 0.15, area.bottom() - h,
                         std::max(1.0, l.slot * 0.7), h);
        p.fillRect(bar, fill);
        if (i % l.labelStep == 0) {
            const double centre = area.left() + (i + 0.5) * l.slot;
            p.drawText(QRectF(centre - 40, area.bottom() + 2, 80, 18),
                       Qt::AlignHCenter | Qt::AlignTop, l.labels[i]);
        }
    }
}

}  // namespace lanxi
