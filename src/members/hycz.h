#pragma once

#include "app/Context.h"
#include "members/hyczLogic.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace lanxi {
class CurrencyEdit;
class FilePicker;

// The recharge window ("会员储值卡充值") of a stored-value card.
class ThyczForm final : public QDialog {
    Q_OBJECT
public:
    ThyczForm(const Context& ctx, FilePicker* picker, QWidget* parent = nullptr);

    // From the member window's "充值": true when the card was recharged.
    bool RechargeFromMemberWindow(const QString& memberNumber);
    // From checkout, with the figures the cashier window shows: the card's new balance
    // after a recharge, nothing when the cashier cancelled.
    std::optional<double> RechargeFromCheckout(const QString& memberNumber,
                                               const QString& memberName, double shownBalance,
                                               double ratio);

    // Fills the window without showing it (for the two above and for tests).
    void prepare(const RechargeCard& card);
    const std::optional<RechargeReceipt>& lastReceipt() const { return m_receipt; }

    void BitBtn1Click();

private:
    std::optional<double> run(const RechargeCard& card);

    Context m_ctx;
    ThyczLogic m_logic;
    FilePicker* m_picker;
    std::optional<RechargeCard> m_card;
    std::optional<RechargeReceipt> m_receipt;
    bool m_writing = false;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    CurrencyEdit* CurrencyEdit1;
    CurrencyEdit* CurrencyEdit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi
