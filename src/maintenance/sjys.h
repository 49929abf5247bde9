/*
 * Declares the dialog that starts a compaction; its owner supplies the steps around the closed
 * database.
 */
#pragma once

#include "app/Context.h"
#include "maintenance/datarestoreLogic.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lanxi::maintenance {
class TysgcForm;

// 数据压缩: rewrites the database file in place.
class TsjysForm : public QDialog {
    Q_OBJECT
public:
    TsjysForm(const Context& ctx, TysgcForm& progress, QWidget* parent = nullptr);

    ReopenSteps reopen;

    void OpenCompact() { exec(); }
    void CompactClick();

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

private:
    Context m_ctx;
    // Held by reference, so the panel must outlive this dialog.
    TysgcForm& m_progress;
};

}  // namespace lanxi::maintenance
