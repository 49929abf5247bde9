#pragma once

#include "app/Context.h"
#include "reports/QueryWidgets.h"
#include "reports/spxftjLogic.h"

#include <QDialog>

class QLineEdit;
class QTabWidget;

namespace lanxi {
class DbGrid;
class FilePicker;
struct ReportForm;

// "商品消费统计": the goods sold in a period, summed per item and line by line.
class TspxftjForm final : public QDialog {
    Q_OBJECT
public:
    TspxftjForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);
    void prepare();  // today on both pages, both run, the summary shown
    void done(int result) override;
    ReportForm summaryReport() const;
    ReportForm detailReport() const;

private:
    Context m_ctx;
    FilePicker& m_files;
    TspxftjLogic m_logic;
    QTabWidget* PageControl1;
    PeriodBoxes m_summary;
    PeriodBoxes m_detail;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
};

}  // namespace lanxi
