#pragma once

#include "app/Context.h"
#include "maintenance/datarestoreLogic.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace lanxi {
class FilePicker;
}

namespace lanxi::maintenance {

class TysgcForm;

// 数据恢复: replaces the database by a chosen backup.
class TrestoreForm : public QDialog {
    Q_OBJECT
public:
    TrestoreForm(const Context& ctx, FilePicker& picker, const QString& programDir,
                 QWidget* parent = nullptr);

    // What the program does around the closed database, and the other stations at work.
    ReopenSteps reopen;
    std::function<QStringList()> otherStations;
    // After a successful restore: the operator logs in again.
    std::function<void()> restored;
    // The panel that says a long step is at work (none: nothing shown).
    TysgcForm* progress = nullptr;

    void OpenRestore();
    void RestoreClick();
    void ChooseFileClick();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

private:
    Context m_ctx;
    FilePicker& m_picker;
    QString m_programDir;
};

}  // namespace lanxi::maintenance
