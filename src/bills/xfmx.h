#pragma once

#include "app/Context.h"
#include "bills/xfmxLogic.h"
#include "report/ReportForm.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanxi {
class DbGrid;
}

namespace lanxi::bills {

// 个人消费明细查询: the running consumption of the tags in the venue, read only.
class TxfmxForm : public QDialog {
    Q_OBJECT
public:
    explicit TxfmxForm(const Context& ctx, QWidget* parent = nullptr);

    // The tag pop-up "消费明细" (and the query gateway): the tag kinds with their tags, the
    // selected tag's lines shown. False when the window did not open.
    bool N29Click(const QString& tagCaption);
    // The room pop-up "房内宾客": the occupied rooms with their guests' tags.
    bool N38Click(const QString& roomCaption);

    // Fills the window without showing it (the two entries do this first).
    bool prepareTags(const QString& tagCaption);
    bool prepareRooms(const QString& roomCaption);
    // A tag chosen in the tree or typed into "指定手牌：".
    void chooseTag(const QString& tag);
    void Edit1Enter();
    void BitBtn1Click();

    QLabel* Label1;  // 在店宾客人数
    QLineEdit* Edit1;
    QTreeWidget* TreeView1;
    QLabel* Label2;  // 消费合计
    QLabel* Label3;  // 所在包间
    QPushButton* BitBtn1;
    DbGrid* DBGrid1;

protected:
    void done(int result) override;

private:
    void showTree(const DetailTree& tree);
    void clearDetail();
    Context m_ctx;
    DetailTree m_tree;
};

// The print of the window (xfmxreportForm): the lines of the tag shown, with the time.
ReportForm consumptionDetailReport(const Context& ctx);

}  // namespace lanxi::bills
