#pragma once

#include "app/Context.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lanxi {
class DbGrid;
}

namespace lanxi::bills {

// 合并帐单: puts the bills of several tags onto one main tag's bill.
class TbtjsForm : public QDialog {
    Q_OBJECT
public:
    explicit TbtjsForm(const Context& ctx, QWidget* parent = nullptr);

    // The main menu and tag pop-up (after the rights check): fills the lists and shows the
    // window; true when bills were merged.
    bool N22Click();
    void prepare();
    void SpeedButton1Click();  // 添加到合并区
    void SpeedButton2Click();  // 从合并区删除
    bool BitBtn1Click();

    QLineEdit* Edit1;  // 搜索手牌编号
    QLineEdit* Edit2;  // 合并后主单号
    DbGrid* DBGrid1;   // 在店宾客
    DbGrid* DBGrid2;   // 合并区
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void done(int result) override;

private:
    Context m_ctx;
};

}  // namespace lanxi::bills
