#pragma once

#include "app/Context.h"
#include "checkout/CheckoutState.h"
#include "report/ReportForm.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QToolButton;

namespace lanxi {
class DbGrid;

// 挂帐单结帐: the hung bills with their items; settles one through the cashier window in
// hung-bill mode.
class TgzdjzForm : public QDialog {
    Q_OBJECT
public:
    explicit TgzdjzForm(const Context& ctx, QWidget* parent = nullptr);

    // The cashier window: shows a checkout modally, true when it was settled.
    using ShowCheckoutFn = std::function<bool(const CheckoutState&)>;
    void setShowCheckout(ShowCheckoutFn fn) { m_showCheckout = std::move(fn); }

    // The main menu "已挂帐单结帐" (after the rights check).
    void N23Click();
    void prepare();
    void SpeedButton1Click();  // 查询
    bool SpeedButton2Click();  // 结帐
    void SpeedButton3Click();  // 刷新
    void SpeedButton4Click();  // 打印
    void ReprintClick();       // 重打小票: the current hung bill's receipt

    QLineEdit* Edit1;
    DbGrid* DBGrid1;  // 会员挂帐单
    DbGrid* DBGrid2;  // 消费明细
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* reprintButton;

protected:
    void done(int result) override;

private:
    Context m_ctx;
    ShowCheckoutFn m_showCheckout;
};

// "宾客挂帐表" (gzdreportForm) over the hung bills as filtered.
ReportForm hungBillsReport(const Context& ctx);

}  // namespace lanxi
