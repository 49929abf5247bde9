#pragma once

#include "app/Context.h"
#include "bills/xgdjLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi {
class CurrencyEdit;
}

namespace lanxi::bills {

// 修改登记: tops up the deposit and changes the remark of one occupied tag.
class TxgdjForm : public QDialog {
    Q_OBJECT
public:
    explicit TxgdjForm(const Context& ctx, QWidget* parent = nullptr);

    // The main menu and the tag pop-up: checks the selection, fills and shows the window;
    // true when the registration was changed.
    bool N18Click(bool roomPageShown, const QString& tagCaption);
    void fill(const Registration& registration);
    bool BitBtn1Click();

    QLabel* Label1;
    CurrencyEdit* CurrencyEdit1;
    CurrencyEdit* CurrencyEdit2;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Context m_ctx;
    Registration m_registration;
};

}  // namespace lanxi::bills
