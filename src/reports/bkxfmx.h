#pragma once

#include "app/Context.h"
#include "reports/QueryWidgets.h"
#include "reports/bkxfmxLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace lanxi {
class FilePicker;
struct ReportForm;

// "宾客消费明细": what guests in the venue have on their open bills, and the settled lines of
// guests who have left in a period.
class TbkxfmxForm final : public QDialog {
    Q_OBJECT
public:
    TbkxfmxForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);
    void prepare();  // today, first choices, both lists opened, the first page shown
    void done(int result) override;
    ReportForm report(bool inVenue) const;

private:
    void queryLeft();
    Context m_ctx;
    FilePicker& m_files;
    TbkxfmxLogic m_logic;
    QTabWidget* PageControl1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    PeriodBoxes m_period;
};

}  // namespace lanxi
