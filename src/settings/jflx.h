/*
 * Declares the window for one hourly tariff: the caller prepares it for a new or an existing one,
 * and the confirm button saves and closes it.
 */
#pragma once

#include "app/Context.h"
#include "settings/Editors.h"
#include "settings/jflxLogic.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace lanxi {
class CurrencyEdit;
}

namespace lanxi::settings {

// 包厢计费类型: an hourly tariff, new or changed.
class TjflxForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TjflxForm(const Context& ctx, QWidget* parent = nullptr);

    void prepareNew();
    // False when no tariff of that name exists any more; the window should not be opened then.
    bool prepareEdit(const QString& name);
    bool BitBtn1Click();

    QLineEdit* Edit1;
    CurrencyEdit* CurrencyEdit1;
    QLineEdit* Edit2;
    CurrencyEdit* CurrencyEdit2;
    QGroupBox* GroupBox1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    CurrencyEdit* CurrencyEdit3;
    QLineEdit* Edit5;
    CurrencyEdit* CurrencyEdit4;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;

private:
    // Fills the fields. It hides QWidget::show, so a TjflxForm cannot be opened by calling show()
    // on it directly.
    void show(const Tariff& t);
    Context m_ctx;
    // Set by the prepare methods; tells saveTariff whether to insert or to update.
    bool m_new = true;
};

}  // namespace lanxi::settings
