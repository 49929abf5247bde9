#pragma once

#include "app/Context.h"
#include "technicians/jspbLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanxi::technicians {

// 技师排班: one technician's shift and hours.
class TjspbForm : public QDialog {
    Q_OBJECT
public:
    explicit TjspbForm(const Context& ctx, QWidget* parent = nullptr);

    // "排班" of the technician window: true when the assignment was saved.
    bool showFor(const QString& technician);
    // Fills the window for a technician (what showFor does before opening).
    bool prepare(const QString& technician);
    void ComboBox1Change();
    bool BitBtn1Click();  // 确定

    QComboBox* ComboBox1;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    Context m_ctx;
    QString m_technician;
};

}  // namespace lanxi::technicians
