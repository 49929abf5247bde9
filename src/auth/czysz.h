#pragma once

#include "auth/czyszLogic.h"

#include <QDialog>

class QPushButton;

namespace lanxi {
class DbGrid;
class TgzrysingleForm;

// 操作人员权限设置: the operators on the left, the ticked rights of the picked one on the
// right. Ticks are held and written back when another operator is picked and when the
// window closes, however it closes.
class TczszForm : public QDialog {
    Q_OBJECT
public:
    explicit TczszForm(const Context& ctx, QWidget* parent = nullptr);
    // The window "增加" opens (created after this one).
    void setOperatorWindow(TgzrysingleForm* window) { m_operatorWindow = window; }

    // The menu "操作权限" (after the rights check): opens both lists and shows the window.
    int showRights();

    void DBGrid1CellClick(int row);
    void DBGrid2CellClick(int row, const QString& field);
    void BitBtn1Click();  // 增加
    void BitBtn2Click();  // 删除
    void unlockClick();   // 解除锁定: the picked operator's password lock

    DbGrid* DBGrid1;
    DbGrid* DBGrid2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* unlockButton;

protected:
    void done(int result) override;

private:
    void layoutRights();

    Context m_ctx;
    RightsAdmin m_admin;
    TgzrysingleForm* m_operatorWindow = nullptr;
};

}  // namespace lanxi
