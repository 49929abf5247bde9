#pragma once

#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace lanxi::maintenance {

// 硬盘备份路径选择: a folder tree (folders only) from the user's desktop down.
class TselctdirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TselctdirectoryForm(QWidget* parent = nullptr);
    // Shows the tree with start selected; the folder chosen with "确定", empty for "取消".
    QString choose(const QString& start);
    QString selectedFolder() const;
    void selectFolder(const QString& path);

    QTreeView* DirectoryListBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QFileSystemModel* m_model;
};

}  // namespace lanxi::maintenance
