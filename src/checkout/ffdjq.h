#pragma once

#include "app/Context.h"
#include "checkout/djqglLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace lanxi {
class CurrencyEdit;
class DateEdit;

// 发放代金券: issues a numbered range of vouchers, or changes one.
class TffdjqForm : public QDialog {
    Q_OBJECT
public:
    explicit TffdjqForm(const Context& ctx, QWidget* parent = nullptr);

    // "发放": empty numbers and note, "有效", value 0, now; true when vouchers were issued.
    bool showIssue();
    // "修改": the row's values, its number fixed; true when changed.
    bool showChange(qint64 id, const VoucherEntry& entry);
    void prepareIssue();
    void prepareChange(qint64 id, const VoucherEntry& entry);
    bool BitBtn1Click();

    QLineEdit* Edit1;  // 代金券编号
    QLineEdit* Edit2;  // 至
    CurrencyEdit* CurrencyEdit1;
    DateEdit* DateEdit1;
    QTimeEdit* MaskEdit1;
    QComboBox* ComboBox1;
    QLineEdit* Edit3;  // 说明
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    VoucherEntry entry() const;
    Context m_ctx;
    bool m_changing = false;
    qint64 m_id = 0;
};

}  // namespace lanxi
