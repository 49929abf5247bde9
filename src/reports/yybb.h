#pragma once

#include "app/Context.h"
#include "reports/QueryWidgets.h"
#include "reports/yybbLogic.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class QTabWidget;

namespace lanxi {
class DbGrid;
class FilePicker;
class MonthChart;
struct ReportForm;

// "日/月  营业报表": the bills of a period (page "日营业报表") and the takings per day of a
// range of dates with their chart (page "月营业报表"), each printed and exported.
class TyybbForm final : public QDialog {
    Q_OBJECT
public:
    TyybbForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);

    // As the business query opens it: the month so far on both pages, every bill, both
    // queries run, the day page shown.
    void prepare();
    void done(int result) override;

    // The forms "打印" and "导出" use, as the pages stand.
    ReportForm dayReport() const;
    ReportForm monthReport() const;
    TyybbLogic& logic() { return m_logic; }
    // The totals line under a page's grid: the figures of the last query and what they hold.
    static QString totalsLine(const Takings& t);

private:
    QWidget* page(bool day);  // "日营业报表" or "月营业报表"
    BillChoice choice(QRadioButton* const (&buttons)[4]) const;
    void SpeedButton1Click();
    void SpeedButton4Click();

    Context m_ctx;
    FilePicker& m_files;
    TyybbLogic m_logic;
    QTabWidget* PageControl1;
    PeriodBoxes m_day;
    PeriodBoxes m_month;
    QRadioButton* m_dayChoice[4];
    QRadioButton* m_monthChoice[4];
    DbGrid* DBGrid1;
    DbGrid* DBGrid2;
    MonthChart* m_chart;
    QLabel* Label1;  // the day page's totals
    QLabel* Label2;  // the month page's totals
};

}  // namespace lanxi
