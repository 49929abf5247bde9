#pragma once

#include "app/Context.h"
#include "settings/yhfaLogic.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lanxi {
class CurrencyEdit;
class DbGrid;
}  // namespace lanxi

namespace lanxi::settings {

// 按消费金额优惠: a new discount scheme with the ratio of each of its goods.
class TyhfaForm : public QDialog {
    Q_OBJECT
public:
    explicit TyhfaForm(const Context& ctx, QWidget* parent = nullptr);

    void prepare();
    void Edit1Change();
    bool BitBtn1Click();  // 添加到优惠项目
    bool BitBtn2Click();  // 确定
    const SchemeDraft& draft() const { return m_draft; }

    QLineEdit* Edit1;
    DbGrid* DBGrid1;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QLineEdit* Edit2;
    CurrencyEdit* CurrencyEdit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QTableWidget* DBGrid2;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

protected:
    void done(int result) override;

private:
    void showDraft();
    Context m_ctx;
    SchemeDraft m_draft;
};

}  // namespace lanxi::settings
