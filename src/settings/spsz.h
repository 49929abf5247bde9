/*
 * Declares the goods windows for a category, an item and a stock movement, which share one
 * pattern: a prepare method loads the boxes and the private state, then BitBtn1Click reads both
 * and saves. Call prepare before each showing, and where it returns a bool, show the window only
 * on true.
 */
#pragma once

#include "app/Context.h"
#include "settings/Editors.h"
#include "settings/spjthLogic.h"
#include "settings/splbLogic.h"
#include "settings/spszLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lanxi {
class CurrencyEdit;
}

namespace lanxi::settings {

// 商品类别设置: a goods category.
class TsplbForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TsplbForm(const Context& ctx, QWidget* parent = nullptr);
    void prepareNew();
    void prepareEdit(qint64 id, const QString& name, bool needsService);
    bool BitBtn1Click();

    QLineEdit* Edit1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;

private:
    Context m_ctx;
    // Tells saveCategory whether to add or change; set by the prepare methods.
    bool m_new = true;
    // Key of the category being edited, 0 for a new one.
    qint64 m_id = 0;
};

// 商品项目设置: a goods item.
class TspszForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TspszForm(const Context& ctx, QWidget* parent = nullptr);
    void prepareNew();
    bool prepareEdit(const QString& code);
    bool BitBtn1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    CurrencyEdit* CurrencyEdit1;
    QComboBox* ComboBox1;
    CurrencyEdit* CurrencyEdit2;
    QComboBox* ComboBox2;
    QLineEdit* Edit4;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLineEdit* Edit5;

private:
    // Reloads both combo boxes; must run before an entry is selected in them.
    void fillLists();
    Context m_ctx;
    bool m_new = true;
};

// 商品进退货: a stock receipt or return of one item.
class TspjthForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TspjthForm(const Context& ctx, QWidget* parent = nullptr);
    // False for an untracked item (the operator was told).
    bool prepare(const QString& code);
    bool BitBtn1Click();

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLabel* Label1;  // "进货数量：" / "退货数量："
    QLabel* code;
    QLabel* name;
    QLabel* cost;
    QLabel* price;
    QLabel* stock;
    QLineEdit* Edit1;
    QLineEdit* Edit2;

private:
    Context m_ctx;
    // The item to book the movement on; replaced only when prepare succeeds.
    QString m_code;
};

}  // namespace lanxi::settings
