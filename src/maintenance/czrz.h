#pragma once

#include "app/Context.h"
#include "maintenance/czrzLogic.h"
#include "reports/QueryWidgets.h"

#include <QDialog>

class QComboBox;

namespace lanxi {
class FilePicker;
struct ReportForm;
}  // namespace lanxi

namespace lanxi::maintenance {

// The printed log: the listed rows of the period, A4 landscape.
ReportForm czrzreportForm(Dataset& list, const QString& from, const QString& to,
                          const QString& operatorName);

// "操作日志" (main menu 系统维护, the super user only): the log of sensitive actions by
// period and operator, its chain check ("校验") and its print and export.
class TczrzForm final : public QDialog {
    Q_OBJECT
public:
    TczrzForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);
    // Opens on today, every operator; refused for anyone but the super user.
    void ShowLog();
    void prepare();
    void done(int result) override;
    ReportForm report();
    TczrzLogic& logic() { return m_logic; }

private:
    void query();
    Context m_ctx;
    FilePicker& m_files;
    TczrzLogic m_logic;
    QComboBox* ComboBox1;
    PeriodBoxes m_period;
};

}  // namespace lanxi::maintenance
