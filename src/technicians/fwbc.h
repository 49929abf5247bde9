#pragma once

#include "technicians/EntryEditor.h"
#include "technicians/fwbcLogic.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace lanxi::technicians {

// Shared by the shift windows: an "hh:nn:ss" field (mask 99:99:99), and the focus on the
// field a refused entry names.
QLineEdit* timeEdit(QWidget* parent, const char* name);
void focusField(EntryField field, QWidget* name, QWidget* start, QWidget* end);
// "<start> 到 <end>" (or another word between) on one row.
QHBoxLayout* timeRange(QWidget* parent, QLineEdit* start, const QString& between, QLineEdit* end);
// The editors' "确定" (BitBtn1) and "取消" (BitBtn2, closes without writing).
void confirmButtons(QDialog* window, QPushButton*& ok, QPushButton*& cancel);

// 服务班次: a shift's name, hours and whether it takes part in the rotation.
class TfwbcForm : public EntryEditor<ShiftEntry> {
    Q_OBJECT
public:
    explicit TfwbcForm(const Context& ctx, QWidget* parent = nullptr);

    // The settings page's "增加班次" (showNew) and "修改班次": true when the shift was saved.
    bool showEdit(const QString& shift);
    void load(const ShiftEntry& entry) override;
    bool BitBtn1Click() override;

    QLineEdit* Edit1;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QCheckBox* CheckBox1;
};

}  // namespace lanxi::technicians
