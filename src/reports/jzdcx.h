#pragma once

#include "app/Context.h"
#include "reports/QueryWidgets.h"
#include "reports/jzdcxLogic.h"

#include <QDialog>

class QLineEdit;
class QMenu;

namespace lanxi {
class DbGrid;
class FilePicker;
struct ReportForm;

// "结帐单查询": the bill states settled in a period (today when opened).
class TjzdcxForm final : public QDialog {
    Q_OBJECT
public:
    TjzdcxForm(const Context& ctx, FilePicker& files, QWidget* parent = nullptr);
    void prepare();
    void done(int result) override;
    ReportForm report() const;
    QMenu* filterMenu() const { return PopupMenu1; }
    // "重打小票": the current bill's receipt again on the counter's printer.
    void ReprintClick();

private:
    QStringList amountColumns() const;
    void showWays();  // the way columns captioned with the ways' names
    Context m_ctx;
    FilePicker& m_files;
    TjzdcxLogic m_logic;
    QLineEdit* Edit1;
    DbGrid* DBGrid1;
    PeriodBoxes m_period;
    QMenu* PopupMenu1;
};

}  // namespace lanxi
