#pragma once

#include "app/Context.h"
#include "checkout/lhjzLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanxi {
class CurrencyEdit;

// 联合结帐方式: one settlement paid with any mix of cash, voucher, credit card and the card.
class TlhjzForm : public QDialog {
    Q_OBJECT
public:
    explicit TlhjzForm(const Context& ctx, QWidget* parent = nullptr);

    // Shows the preset window; true when the bill was settled (the cashier window closes).
    bool showFor(CheckoutState& state, const CombinedPayment& payment, OpenRechargeFn openRecharge);
    void BitBtn3Click();
    // The receipt number of the settlement made, once showFor returned true.
    const QString& written() const { return m_written; }

    CurrencyEdit* CurrencyEdit1;
    QCheckBox* CheckBox1;
    CurrencyEdit* CurrencyEdit2;
    QCheckBox* CheckBox2;
    CurrencyEdit* CurrencyEdit3;
    QCheckBox* CheckBox3;
    CurrencyEdit* CurrencyEdit4;
    QLineEdit* Edit1;
    QCheckBox* CheckBox4;
    CurrencyEdit* CurrencyEdit5;
    QLineEdit* Edit2;
    QComboBox* PayWayBox;  // "自动识别" and the active ways
    CurrencyEdit* PayAmountEdit;
    QLineEdit* PayCodeEdit;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

private:
    void readBack();
    QString m_written;
    void showPayment();
    CurrencyEdit* field(int kind) const;
    QCheckBox* box(int kind) const;

    Context m_ctx;
    CheckoutState* m_state = nullptr;
    CombinedPayment m_payment;
    OpenRechargeFn m_openRecharge;
};

}  // namespace lanxi
