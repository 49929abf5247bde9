#pragma once

#include "app/Context.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lanxi::maintenance {
class TselctdirectoryForm;

// 数据备份: a verified backup of the database into a chosen folder.
class TbackupForm : public QDialog {
    Q_OBJECT
public:
    TbackupForm(const Context& ctx, const QString& programDir, QWidget* parent = nullptr);

    // The menu entry "数据备份" (the rights check is the main window's).
    void OpenBackup();
    // "备份".
    void BackupClick();
    // "选择路径".
    void ChooseFolderClick();
    // The backups in the folder of Edit1 and in the scheduled backups' folder, with their
    // size, time and check.
    void ListBackups();
    QString scheduledFolder;

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QTableWidget* ListView1;
    TselctdirectoryForm* selctdirectoryForm;

private:
    Context m_ctx;
    QString m_programDir;
};

}  // namespace lanxi::maintenance
