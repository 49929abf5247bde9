#pragma once

#include "app/Context.h"
#include "technicians/jsszLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lanxi::technicians {

// 技师设置: a technician's particulars.
class TjsszForm : public QDialog {
    Q_OBJECT
public:
    explicit TjsszForm(const Context& ctx, QWidget* parent = nullptr);

    // The settings page's "添加技师" and "修改技师": true when the technician was saved.
    bool showNew();
    bool showEdit(const QString& number);
    void load(const TechnicianEntry& entry);
    bool BitBtn1Click();  // 确定

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Context m_ctx;
    bool m_isNew = true;
};

}  // namespace lanxi::technicians
