#pragma once

#include "app/Context.h"
#include "reports/QueryWidgets.h"
#include "reports/symxcxLogic.h"

#include <QDialog>

class QComboBox;

namespace lanxi {
class DbGrid;
class FilePicker;
struct ReportForm;

// "按收银员查询收款": the bills a cashier took in a period, by payment way.
class TsymxcxForm final : public QDialog {
    Q_OBJECT
public:
    TsymxcxForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);
    void prepare();  // every cashier and way, today
    void done(int result) override;
    ReportForm report() const;

private:
    void query();
    Context m_ctx;
    FilePicker& m_files;
    TsymxcxLogic m_logic;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    DbGrid* DBGrid1;
    PeriodBoxes m_period;
};

}  // namespace lanxi
