#pragma once

#include "technicians/EntryEditor.h"
#include "technicians/jsszLogic.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lanxi::technicians {

// 技师设置: a technician's particulars.
class TjsszForm : public EntryEditor<TechnicianEntry> {
    Q_OBJECT
public:
    explicit TjsszForm(const Context& ctx, QWidget* parent = nullptr);

    // The settings page's "添加技师" (showNew) and "修改技师": true when the technician was
    // saved.
    bool showEdit(const QString& number);
    void load(const TechnicianEntry& entry) override;
    bool BitBtn1Click() override;  // 确定

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPlainTextEdit* Memo1;
};

}  // namespace lanxi::technicians
