#pragma once

#include "app/Context.h"
#include "bills/gktcLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi::bills {

// 退单窗口: returns a quantity of one booked row.
class TgktcForm : public QDialog {
    Q_OBJECT
public:
    explicit TgktcForm(const Context& ctx, QWidget* parent = nullptr);

    // "退单" of the consumption window for the bill grid's row (0: empty grid); true when a
    // return was written.
    bool showFor(qint64 itemId);
    void fill(const ReturnSource& source);
    bool BitBtn1Click();

    QLabel* Label1;  // the item
    QLabel* Label3;  // "可退数量："
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Context m_ctx;
    ReturnSource m_source;
};

}  // namespace lanxi::bills
