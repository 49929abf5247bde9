#pragma once

#include "app/Context.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QTimer;

namespace lanxi {

class DbGrid;

// "会员生日提醒": the members with a birthday ahead, a blinking picture, "每次运行显示" and
// "关闭" (which alone saves the tick).
class TmrtxForm : public QDialog {
    Q_OBJECT
public:
    TmrtxForm(const Context& ctx, QWidget* parent = nullptr);

    // Fills the list; shows the window modally when anybody is in it. Called at login.
    void remindAtLogin();
    // Lays out the list and ticks "每次运行显示" (before showing).
    void prepare();

private:
    void closeClicked();

    Context m_ctx;
    DbGrid* m_grid;
    QCheckBox* m_each;
    QLabel* m_picture;
    QTimer* m_blink;
};

}  // namespace lanxi
