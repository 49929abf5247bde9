#pragma once

#include "app/Context.h"
#include "members/xzdhspLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi {
class DbGrid;

// The exchange window ("选择兑换商品") for the member selected in the member window.
class TxzdhspForm final : public QDialog {
    Q_OBJECT
public:
    explicit TxzdhspForm(const Context& ctx, QWidget* parent = nullptr);

    // From the member window's "兑换商品": true when an exchange was saved.
    bool ExchangeGoods(const QString& memberNumber);
    // Fills the window without showing it; false (after the message) when refused.
    bool prepare(const QString& memberNumber);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    void showPoints();

    Context m_ctx;
    TxzdhspLogic m_logic;
    bool m_writing = false;
    QLabel* Label1;
    DbGrid* DBGrid1;
    QLineEdit* Edit1;
    DbGrid* DBGrid2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
};

}  // namespace lanxi
