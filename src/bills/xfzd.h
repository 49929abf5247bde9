#pragma once

#include "app/Context.h"
#include "bills/xfzdLogic.h"
#include "report/ReportForm.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace lanxi::bills {

// 消费转单: moves one booked row to another occupied tag's bill.
class TxfzdForm : public QDialog {
    Q_OBJECT
public:
    explicit TxfzdForm(const Context& ctx, QWidget* parent = nullptr);

    // "转单" of the consumption window for the bill grid's row (0: empty grid); true when
    // the row was moved.
    bool showFor(qint64 itemId);
    void fill(const TransferSource& source);
    bool BitBtn1Click();

    QLabel* Label4;  // 当前手牌
    QLabel* Label5;  // 转单项目
    QLabel* Label6;  // 转单金额
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Context m_ctx;
    TransferSource m_source;
};

// The transfer ticket xfzdreportForm (58 mm × 60 mm) of a moved row, read from the
// database as it now stands.
ReportForm transferTicket(const Context& ctx, const TransferSource& source, const QString& target);

}  // namespace lanxi::bills
