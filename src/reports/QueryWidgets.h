#pragma once

#include "app/Context.h"
#include "app/Period.h"

#include <QString>
#include <QVector>
#include <functional>

class QHBoxLayout;
class QLabel;
class QTimeEdit;
class QToolButton;
class QWidget;

namespace lanxi {
class Dataset;
class FilePicker;
struct ReportForm;
class DateEdit;
class DbGrid;

// The pieces the query windows share: their speed buttons, grids, caption bars and the
// start/end boxes of a period.
QToolButton* querySpeedButton(int number, const QString& caption);              // "SpeedButton<n>"
DbGrid* queryGrid(int number, Dataset* list, const QStringList& moneyColumns);  // "DBGrid<n>"
QLabel* captionBar(const QString& text);
// A row of speed buttons numbered from 1 in the order of their captions, a stretch after.
QHBoxLayout* speedButtonRow(const QStringList& captions, QVector<QToolButton*>& buttons);

// "打印" previews and "导出" writes to a spreadsheet the form `report` builds at the click.
void connectReportButtons(QWidget* window, QToolButton* print, QToolButton* exportButton,
                          Prompter& prompter, FilePicker& files,
                          const std::function<ReportForm()>& report);

// "列清单" of a bill list: the settled lines of the list's current bill in the preview
// ("个人消费明细"); nothing on an empty list.
void connectItemsButton(QWidget* window, QToolButton* button, const Context& ctx, FilePicker& files,
                        const Dataset& bills);

// "起始时间：" date (and time) "终止时间：" date (and time) boxes added to a row; the date boxes
// are named DateEdit<first>, DateEdit<first+1>, the time boxes MaskEdit<first>, …
struct PeriodBoxes {
    DateEdit* fromDate = nullptr;
    QTimeEdit* fromTime = nullptr;  // null on a page of dates only
    DateEdit* toDate = nullptr;
    QTimeEdit* toTime = nullptr;

    void addTo(QHBoxLayout* row, int first, bool withTimes, const QString& fromLabel,
               const QString& toLabel);
    // Whole days from the first to the last (00:00:00 to 23:59:59), or a period: its first
    // and its last second.
    void setDays(const QDate& first, const QDate& last);
    void setPeriod(const Period& period);
    Period period() const;
    QDate firstDay() const;
    QDate lastDay() const;
    // The texts of the range lines: "yyyy-mm-dd" and, with times, " hh:nn:ss".
    QString fromText() const;
    QString toText() const;
};

}  // namespace lanxi
