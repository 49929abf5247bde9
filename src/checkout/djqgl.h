#pragma once

#include "app/Context.h"

#include <QDialog>

class QTimeEdit;
class QToolButton;

namespace lanxi {
class DateEdit;
class DbGrid;
class TffdjqForm;

// 代金券管理: the voucher register: query, issue, change, delete.
class TdjqglForm : public QDialog {
    Q_OBJECT
public:
    explicit TdjqglForm(const Context& ctx, QWidget* parent = nullptr);

    // The main menu "代金券管理" (after the rights check).
    void N24Click();
    void prepare();
    void SpeedButton1Click();  // 发放
    void SpeedButton2Click();  // 修改
    void SpeedButton3Click();  // 删除
    void SpeedButton4Click();  // 查询
    TffdjqForm* issueWindow() const { return m_ffdjq; }

    DateEdit* DateEdit1;
    QTimeEdit* MaskEdit1;
    DateEdit* DateEdit2;
    QTimeEdit* MaskEdit2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    DbGrid* DBGrid1;

protected:
    void done(int result) override;

private:
    Context m_ctx;
    TffdjqForm* m_ffdjq;
};

}  // namespace lanxi
