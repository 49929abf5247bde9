#pragma once

#include "app/Context.h"
#include "settings/Editors.h"
#include "settings/fjlxLogic.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lanxi {
class CurrencyEdit;
}

namespace lanxi::settings {

// 房间类型: a tag kind or room type, new or changed.
class TfjlxForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TfjlxForm(const Context& ctx, QWidget* parent = nullptr);

    // Prepares the window ("添加" / "修改"); false when the type is gone.
    void prepareNew();
    bool prepareEdit(qint64 id);
    bool BitBtn1Click();

    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    CurrencyEdit* CurrencyEdit1;
    CurrencyEdit* CurrencyEdit2;
    CurrencyEdit* CurrencyEdit3;
    QCheckBox* CheckBox1;
    QComboBox* ComboBox2;

private:
    Context m_ctx;
    bool m_new = true;
    qint64 m_id = 0;
};

}  // namespace lanxi::settings
