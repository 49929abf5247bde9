#pragma once

#include "app/Context.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lanxi::maintenance {
class TysgcForm;

// 数据清理: deletes the business records once, after a typed confirmation and a backup.
class TsjqlForm : public QDialog {
    Q_OBJECT
public:
    TsjqlForm(const Context& ctx, TysgcForm& progress, const QString& programDir,
              QWidget* parent = nullptr);

    // After the clean-up: the boards show every entry free again.
    std::function<void()> cleaned;

    void OpenCleanUp();
    void CleanUpClick();

    QPlainTextEdit* Memo1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

private:
    Context m_ctx;
    TysgcForm& m_progress;
    QString m_programDir;
};

}  // namespace lanxi::maintenance
