/*
 * Declares the windows for adding or changing one place and for adding a series. The first
 * remembers between its prepare call and the save whether it is editing and which row; the second
 * only ever creates rows and keeps no such state.
 */
#pragma once

#include "app/Context.h"
#include "settings/Editors.h"
#include "settings/plspfjLogic.h"
#include "settings/spfjLogic.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lanxi::settings {

// 增加手牌、房间: one tag or room, new or changed.
class TspfjForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TspfjForm(const Context& ctx, QWidget* parent = nullptr);

    void prepareNew();
    void prepareEdit(qint64 id, const QString& number, const QString& typeEntry,
                     const QString& area);
    // True only when the place was saved and the window accepted.
    bool BitBtn1Click();

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;

private:
    Context m_ctx;
    // Set together with m_id: prepareNew gives true and 0, prepareEdit gives false and the ID of
    // the row.
    bool m_new = true;
    qint64 m_id = 0;
};

// 批量增加手牌、房间: a numbered series.
class TplspfjForm : public EditorWindow {
    Q_OBJECT
public:
    explicit TplspfjForm(const Context& ctx, QWidget* parent = nullptr);

    void prepare();
    bool BitBtn1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QComboBox* ComboBox1;
    QLineEdit* Edit4;

private:
    Context m_ctx;
};

}  // namespace lanxi::settings
