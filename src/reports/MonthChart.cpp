/*
 * Paints one bar per day, scaled so that the largest received amount fills the plot height.
 * setBars replaces the data and asks for a repaint; paintEvent works out the geometry anew from
 * the current widget size.
 */
#include "reports/MonthChart.h"

#include "db/Money.h"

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

void MonthChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect area = rect().adjusted(50, 20, -10, -24);
    p.setPen(Qt::black);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    if (m_bars.isEmpty()) {
        p.drawText(area, Qt::AlignCenter, QStringLiteral("没有营业数据"));
        return;
    }
    double top = 0;
    for (const DayBar& b : m_bars) top = std::max(top, b.received);
    // Without a positive amount the scale becomes 1, which keeps the division below defined and
    // leaves the bars at height 0.
    if (top <= 0) top = 1;
    p.drawText(QRect(0, area.top() - 8, 48, 16), Qt::AlignRight | Qt::AlignVCenter,
               formatMoney(top));
    const double slot = double(area.width()) / m_bars.size();
    const QColor fill(30, 140, 150);
    for (int i = 0; i < m_bars.size(); ++i) {
        const DayBar& b = m_bars[i];
        // Negative amounts count as 0. With a height of 200 and a top of 1000, 250 received gives
        // a bar of 50.
        const int h = int(area.height() * std::max(0.0, b.received) / top);
        const QRectF bar(area.left() + i * slot + slot * 0.15, area.bottom() - h, slot * 0.7, h);
        p.fillRect(bar, fill);
        if (slot >= 14 || i % 5 == 0)
            p.drawText(QRectF(area.left() + i * slot - 6, area.bottom() + 2, slot + 12, 18),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(b.day.day()));
    }
}

}  // namespace lanxi
