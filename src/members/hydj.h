#pragma once

#include "app/Context.h"
#include "members/hydjLogic.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lanxi {
class SpinEdit;

// The level window ("会员等级设置"). The settings window and the member window open it:
//     hydjForm->AddLevel();         // empty fields, a new level
//     hydjForm->EditLevel(name);    // the level's values; its name cannot be changed
// Both return true when the level was saved (the level lists are read again).
class ThydjForm final : public QDialog {
    Q_OBJECT
public:
    explicit ThydjForm(const Context& ctx, QWidget* parent = nullptr);

    bool AddLevel();
    bool EditLevel(const QString& name);
    // Fill the window without showing it; prepareEdit is false (after the message) when the
    // level no longer exists.
    void prepareAdd();
    bool prepareEdit(const QString& name);

    void BitBtn1Click();

private:
    void showLevel(const LevelInput& in);

    Context m_ctx;
    ThydjLogic m_logic;
    ThydjLogic::Mode m_mode = ThydjLogic::Mode::Add;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QCheckBox* CheckBox1;
    SpinEdit* RxSpinEdit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi
