#pragma once

#include "app/Context.h"
#include "checkout/jdyhLogic.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lanxi {
class PasswordEdit;

// 签单优惠: an operator signs a reduction of the amount to collect with his own password.
class TjdyhForm : public QDialog {
    Q_OBJECT
public:
    explicit TjdyhForm(const Context& ctx, QWidget* parent = nullptr);

    // Presets from the cashier's checkout and shows the window; true when the sign-off was
    // applied to `state`.
    bool showFor(CheckoutState& state);
    void BitBtn1Click();

    QComboBox* ComboBox1;
    PasswordEdit* Edit1;
    QLineEdit* Edit2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLabel* Label6;
    QLineEdit* Edit3;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void showSignOff();
    void modeChosen(SignOff::Mode mode);

    Context m_ctx;
    CheckoutState* m_state = nullptr;
    SignOff m_signOff;
};

}  // namespace lanxi
