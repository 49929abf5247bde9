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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<DayBar> m_bars;
};

}  // namespace lanxi
