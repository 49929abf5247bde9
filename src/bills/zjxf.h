#pragma once

#include "app/Context.h"
#include "bills/TimeCharges.h"
#include "bills/zjxfLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanxi {
class DbGrid;
}

namespace lanxi::bills {
class TgktcForm;
class TxfzdForm;
class TxzjsForm;

// 增加消费: books goods and services on one tag's open bill.
class TzjxfForm : public QDialog {
    Q_OBJECT
public:
    explicit TzjxfForm(const Context& ctx, QWidget* parent = nullptr);

    TimeCharges charges;

    // The tool button "增加消费", the tag pop-up and a double click on an occupied tag.
    bool ToolButton4Click(bool roomPageShown, const QString& tagCaption);
    // Fills the window for a tag (ToolButton4Click does it before showing).
    void fill(const ConsumptionTarget& target);

    bool AddItem();       // 加单
    bool BitBtn2Click();  // 退单
    bool BitBtn3Click();  // 赠单
    void BitBtn4Click();  // 打印
    bool BitBtn5Click();  // 转单
    void Edit1Change();
    // Enter in the search: the first item found is taken and the quantity is next.
    void Edit1Enter();
    void selectListRow();
    void selectTreeItem(QTreeWidgetItem* item);

    // The technician window used for services (created with this window).
    TxzjsForm* technicianWindow() const { return m_xzjs; }
    // The return and transfer windows (created with this window).
    TgktcForm* returnWindow() const { return m_gktc; }
    TxfzdForm* transferWindow() const { return m_xfzd; }

    QTabWidget* PageControl1;
    DbGrid* DBGrid1;
    QTreeWidget* TreeView1;
    DbGrid* DBGrid2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;

protected:
    void done(int result) override;

private:
    // What each control does.
    void connectControls();
    void buildTree();
    void pickShownItem();
    void reopenBill();
    qint64 currentBillRow() const;
    Context m_ctx;
    ConsumptionTarget m_target;
    std::optional<PickedItem> m_picked;
    TxzjsForm* m_xzjs;
    TgktcForm* m_gktc;
    TxfzdForm* m_xfzd;
};

}  // namespace lanxi::bills
