#pragma once

#include "app/Context.h"
#include "technicians/fwstccxLogic.h"

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace lanxi {
class DateEdit;
class DbGrid;
}  // namespace lanxi

namespace lanxi::technicians {

// 服务生提成查询: every technician's commission over a period and one technician's entries.
class TfwstccxForm : public QDialog {
    Q_OBJECT
public:
    explicit TfwstccxForm(const Context& ctx, QWidget* parent = nullptr);

    // Opens the window with the totals of a period built (after the rights check): the query
    // gateway and the technician window call it. showThisMonth: this month so far.
    bool showForPeriod(const Period& period);
    bool showThisMonth();
    // Fills the window for a period without showing it.
    void prepare(const Period& period);

    bool SpeedButton1Click();  // 查询
    bool SpeedButton2Click();  // 刷新
    void DBGrid1CellClick();   // a total row
    void SpeedButton3Click();  // 列清单
    void SpeedButton4Click();  // 打印

    DateEdit* DateEdit1;
    QLineEdit* MaskEdit1;
    DateEdit* DateEdit2;
    QLineEdit* MaskEdit2;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    DbGrid* DBGrid1;
    DbGrid* DBGrid2;

private:
    std::optional<Period> period();
    bool query(bool byName);
    void showDetailOfCurrent();
    Context m_ctx;
    Period m_period;
};

}  // namespace lanxi::technicians
