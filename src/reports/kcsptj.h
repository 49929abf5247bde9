#pragma once

#include "app/Context.h"
#include "reports/QueryWidgets.h"
#include "reports/kcsptjLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace lanxi {
class FilePicker;
struct ReportForm;

// "库存商品统计": the stock and its value per item, and the stock movements of a range.
class TkcsptjForm final : public QDialog {
    Q_OBJECT
public:
    TkcsptjForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);
    void prepare();  // every category, today's movements, the stock page shown
    void done(int result) override;
    ReportForm stockReport() const;
    ReportForm movementReport() const;

private:
    Context m_ctx;
    FilePicker& m_files;
    TkcsptjLogic m_logic;
    QTabWidget* PageControl1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    PeriodBoxes m_dates;
};

}  // namespace lanxi
