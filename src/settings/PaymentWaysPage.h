#pragma once

#include "app/Context.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lanxi {
class TCouponKindsBox;

// The "支付方式" page of the settings window: the venue's phone payments, coupons and other
// ways, their commission rate (in per cent) and whether the counter offers them.
class TPaymentWaysPage : public QWidget {
    Q_OBJECT
public:
    explicit TPaymentWaysPage(const Context& ctx, QWidget* parent = nullptr);

    void reload();  // the ways as they stand: as the settings window opens, after a change
    void NewClick();
    void SaveClick();
    void DeleteClick();

    QTableWidget* WaysGrid;
    QLineEdit* NameEdit;
    QComboBox* KindBox;
    QLineEdit* RateEdit;
    QCheckBox* ActiveBox;
    QPushButton* NewButton;
    QPushButton* SaveButton;
    QPushButton* DeleteButton;
    TCouponKindsBox* KindsBox;  // the kinds of the coupon way chosen

private:
    void rowChosen();

    Context m_ctx;
    QString m_original;  // the way being edited; empty for a new one
};

}  // namespace lanxi
