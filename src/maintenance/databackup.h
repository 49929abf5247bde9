#pragma once

#include "app/Context.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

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
    bool BackupClick();
    // "选择路径".
    void ChooseFolderClick();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    TselctdirectoryForm* selctdirectoryForm;

private:
    Context m_ctx;
    QString m_programDir;
};

}  // namespace lanxi::maintenance
