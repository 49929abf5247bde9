#pragma once

#include "app/Context.h"
#include "technicians/tcszLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lanxi {
class DbGrid;
}

namespace lanxi::technicians {

// 提成设置: the commission rules of a goods item per technician type.
class TtcszForm : public QDialog {
    Q_OBJECT
public:
    explicit TtcszForm(const Context& ctx, QWidget* parent = nullptr);

    // The goods window's "提成设置" for an item: true when the rules were saved.
    bool showForItem(const QString& itemCode);
    // Fills the window for an item (what showForItem does before opening).
    bool prepare(const QString& itemCode);

    bool SpeedButton1Click();  // 添加
    void SpeedButton2Click();  // 删除
    bool BitBtn1Click();       // 确定

    QLabel* Label1;  // the item's name
    QLabel* Label2;  // its price
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QCheckBox* CheckBox1;
    DbGrid* DBGrid1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void done(int result) override;

private:
    Context m_ctx;
    RuleItem m_item;
};

}  // namespace lanxi::technicians
