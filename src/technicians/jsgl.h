#pragma once

#include "app/Context.h"
#include "technicians/jsglLogic.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace lanxi {
class DbGrid;
}

namespace lanxi::technicians {

// 技师管理: every technician with his state, filters, the printed list and states by hand.
class TjspbForm;

class TjsglForm : public QDialog {
    Q_OBJECT
public:
    explicit TjsglForm(const Context& ctx, QWidget* parent = nullptr);

    // The tool button "技师管理".
    bool ToolButton12Click();
    // Fills the window as opening does (without showing it).
    void fill();

    void SpeedButton4Click();  // 查询
    void SpeedButton5Click();  // 刷新
    void SpeedButton6Click();  // 打印
    bool setState(StateButton button);
    // "排班": the scheduling window for the grid's technician; true when saved.
    bool BitBtn4Click();
    void setScheduleWindow(TjspbForm* window) { m_schedule = window; }
    // "提成查询": the commission query of this month (set by the start-up).
    std::function<void()> openCommissions;
    void showIcons(const std::optional<QString>& state);

    QTabWidget* PageControl1;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    DbGrid* DBGrid1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;
    QPushButton* BitBtn8;
    QPushButton* BitBtn9;
    QListWidget* ListView1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    QMenu* PopupMenu1;

protected:
    void done(int result) override;

private:
    // The two pages, then what each control does.
    QWidget* buildBoardPage();
    QWidget* buildStatesPage();
    void connectControls();

    Context m_ctx;
    TjspbForm* m_schedule = nullptr;
};

}  // namespace lanxi::technicians
