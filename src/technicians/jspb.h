#pragma once

#include "technicians/EntryEditor.h"
#include "technicians/jspbLogic.h"

class QComboBox;
class QLineEdit;

namespace lanxi::technicians {

// 技师排班: one technician's shift and hours.
class TjspbForm : public EditorFrame {
    Q_OBJECT
public:
    explicit TjspbForm(const Context& ctx, QWidget* parent = nullptr);

    // "排班" of the technician window: true when the assignment was saved.
    bool showFor(const QString& technician);
    // Fills the window for a technician (what showFor does before opening).
    bool prepare(const QString& technician);
    void ComboBox1Change();
    bool BitBtn1Click() override;  // 确定

    QComboBox* ComboBox1;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;

private:
    QString m_technician;
};

}  // namespace lanxi::technicians
