#pragma once

#include "reports/yybbLogic.h"

#include <QWidget>

namespace lanxi {

// The month page's bar chart: what was taken in (实收金额) per payment day, painted.
class MonthChart final : public QWidget {
    Q_OBJECT
public:
    explicit MonthChart(QWidget* parent = nullptr);
    void setBars(QVector<DayBar> bars);
    const QVector<DayBar>& bars() const { return m_bars; }

    // Where the bars go at the present size: the plot area (room on its left for the highest
    // amount), the width of each bar's slot, every how many bars a label is written and the
    // labels ("1".."31" within a month, "M/d" over a longer range).
    struct Layout {
        QRectF area;
        double slot = 0;
        int labelStep = 1;
        QStringList labels;
        QString topLabel;
    };
    Layout layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<DayBar> m_bars;
};

}  // namespace lanxi
