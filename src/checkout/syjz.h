#pragma once

#include "app/Context.h"
#include "checkout/PaymentWays.h"
#include "checkout/syjzLogic.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace lanxi {
class CurrencyEdit;
class DbGrid;

// 收银结帐: the cashier window. Shows the checkout prepared from the board, lets the cashier
// identify a member, adjust the price, choose how the bill ends, take payment and settle.
class TsyjzForm : public QDialog {
    Q_OBJECT
public:
    explicit TsyjzForm(const Context& ctx, QWidget* parent = nullptr);

    // The member card password window (members) and the recharge window (recharge) are
    // handed in by the main window once they exist.
    void setAskMemberPassword(AskMemberPasswordFn fn) { m_askPassword = std::move(fn); }
    void setOpenRecharge(OpenRechargeFn fn) { m_openRecharge = std::move(fn); }

    // Fills the window from a prepared checkout and shows it modally; true when settled.
    bool showCheckout(const CheckoutState& state);
    // "宾客结帐" and "分拆结帐" of the board: prepares the selected tag's bill and, unless
    // refused, shows it; returns when the window closes, true when settled.
    bool PrepareAndShow(const PrepareRequest& request);
    // For tests and the windows that inspect it: the checkout as shown.
    const CheckoutState& checkout() const { return m_state; }

    // Leaving the member number (or Enter in it) applies the member typed.
    MemberOutcome Edit1Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void N1Click();
    void BitBtn5Click();
    // Return in the payment code (a scanner ends with it): settles by the way chosen or
    // recognised from the code, the rest of the amount in cash as typed in the payment.
    void PayCodeReturn();

    QLabel* Label8;
    QLabel* Label14;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;
    QLabel* Label28;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    CurrencyEdit* CurrencyEdit1;
    CurrencyEdit* CurrencyEdit2;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QLabel* Panel9;
    DbGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* N1;
    QToolButton* SpeedButton1;
    QFrame* Panel4;
    QLineEdit* Edit3;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QComboBox* PayWayBox;  // "自动识别" and the active ways
    QLineEdit* PayCodeEdit;
    CurrencyEdit* PayAmountEdit;    // what the way pays (a coupon: its face value)
    QComboBox* CouponKindBox;       // "手工输入" and the kinds of a coupon way
    CurrencyEdit* CouponPriceEdit;  // the platform's price of a coupon typed by hand

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The parts of the window, then what each control does.
    QLayout* buildItemList();
    QLayout* buildFigures();
    QLayout* buildSettlePanel();
    void connectControls();
    void showState();
    void loadWays();
    void wayChosen();
    void showKinds(bool coupon);
    void kindChosen();
    // Whether the amount fields hold amounts the checkout can use; otherwise says why.
    bool amountsReadable();
    void readBack();
    void endingClicked(QCheckBox* box, Ending ending);
    void reloadList();
    void printReceipt(const QString& number);

    Context m_ctx;
    CheckoutState m_state;
    AskMemberPasswordFn m_askPassword;
    OpenRechargeFn m_openRecharge;
    bool m_showing = false;
    bool m_applying = false;
    QVector<CouponKind> m_kinds;  // of the way chosen
};

}  // namespace lanxi
