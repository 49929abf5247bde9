#pragma once

#include "app/Context.h"
#include "checkout/PaymentWays.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lanxi {
class CurrencyEdit;

// The "券种" part of the payment ways page: the kinds of coupon of the group-buy way chosen
// above, each with its face value, the platform's price, how its fee is reckoned and the
// codes of the goods and services it covers.
class TCouponKindsBox : public QGroupBox {
    Q_OBJECT
public:
    TCouponKindsBox(const Context& ctx, QWidget* parent = nullptr);

    // The way chosen on the page; a way of another kind, or none, has no kinds to edit.
    void showWay(const QString& way, bool coupon);
    void NewClick();
    void SaveClick();
    void DeleteClick();

    QTableWidget* KindsGrid;
    QLineEdit* KindNameEdit;
    CurrencyEdit* FaceEdit;
    CurrencyEdit* PriceEdit;
    QCheckBox* DifferenceBox;  // the fee is the face value less the price, else the way's rate
    QLineEdit* ItemsEdit;      // codes, separated by commas
    QPushButton* KindNewButton;
    QPushButton* KindSaveButton;
    QPushButton* KindDeleteButton;

private:
    void reload();
    void showKinds();
    void rowChosen();

    Context m_ctx;
    QString m_way;
    QVector<CouponKind> m_kinds;
    qint64 m_id = 0;  // the kind being edited; 0 for a new one
};

}  // namespace lanxi
