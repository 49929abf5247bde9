#pragma once

#include "app/Context.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QUrl;
class QVBoxLayout;

namespace lanxi {
class ClockLabel;

// The main window: menus, tool bar, the two pop-up menus, the clock and the status bar
// around the boards.
//
// Every entry is a QAction found by its object name (window.findChild<QAction*>(name));
// a tool button and the menu item leading to the same place share one action, named like
// the tool button. An entry does nothing and is disabled until a handler is set with
// setHandler(name, ...); a guarded entry asks the rights check before its handler runs and
// refuses with the right's message.
//
//   tool bar (and menu)       ToolButton1 顾客开单 (来宾登记)   ToolButton4 增加消费
//                             ToolButton3 宾客结帐 (收银结算)   ToolButton2 预订管理 (来宾登记)
//                             ToolButton5 会员管理  ToolButton6 营业查询  ToolButton12 技师管理
//                             ToolButton7 系统设置  ToolButton9 更改密码  ToolButton10 用户信息
//                             ToolButton11 换班登录
//   menu 来宾登记              menuGhfj 更换房间  menuXgdj 修改登记  menuSpzt 手牌状态
//   menu 收银结算              menuHbzd 合并帐单  menuYgzdjz 已挂帐单结帐  menuDjqgl 代金券管理
//                             menuKqx 开钱箱
//   menu 系统维护              menuCzqx 操作权限  menuSjbf 数据备份  menuSjhf 数据恢复
//                             menuSjys 数据压缩  menuSjql 数据清理  menuCzrz 操作日志 (超级用户)
//   menu bar                  menuSrf 设置输入法  menuCzsc 操作手册  menuTcxt 退出系统
//   PopupMenu1 (tag board)    tagGkkd 顾客开单  tagZjxf 增加消费  tagBkjz 宾客结帐
//                             tagFcjz 分拆结帐  tagBkyd 宾客预订  tagXfmx 消费明细
//                             tagXgdj 修改登记  tagHbzd 合并帐单  tagGhsp 更换手牌
//                             tagSpzt 手牌状态
//   PopupMenu2 (room board)   roomKfj 开房间  roomTfj 退房间  roomFnbk 房内宾客  roomHfj 换房间
//                             roomHfws 换服务生  roomYdfj 预订房间  roomGbft 改变房态
//
// The boards go into boardArea() (right, the tag and room pages) and leftArea() (left,
// under the clock: counters and details of the selected entry); both have a vertical
// layout to add to.
class TmainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TmainForm(const Context& ctx, QWidget* parent = nullptr);

    QAction* entry(const QString& name) const;
    // The rights name an entry checks ("" for none).
    QString entryRight(const QString& name) const;
    QStringList entryNames() const;
    void setHandler(const QString& name, std::function<void()> handler);
    // Runs an entry as a click would: rights check, then its handler.
    void trigger(const QString& name);

    QWidget* boardArea() const { return m_boardArea; }
    QWidget* leftArea() const { return m_leftArea; }
    QVBoxLayout* boardLayout() const;
    QVBoxLayout* leftLayout() const;
    QMenu* PopupMenu1;  // tag board
    QMenu* PopupMenu2;  // room board
    QToolBar* ToolBar1;
    ClockLabel* clock() const { return m_clock; }

    // Status bar panels: 0 the vendor line, 1 the operator, 2 the venue.
    QString statusPanel(int index) const;
    void setStatusPanel(int index, const QString& text);
    void setVenueName(const QString& venueName);
    void setOperatorName(const QString& currentOperator);

    // After a successful login: title, status bar, shown maximised; then the login tasks.
    void afterLogin();
    // Run after the main window is shown at login (the birthday reminder goes here).
    std::function<void()> loginTasks;

    // "退出系统" and the close box: asks, and on OK ends the run.
    bool LeaveSystem();
    // "操作手册": readme.htm in the program's folder with the desktop's program for it, or in a
    // window of its own when no program opens it.
    void OpenManual();
    void setProgramDir(const QString& dir) { m_programDir = dir; }
    // How a document is opened (tests replace it).
    std::function<bool(const QUrl&)> openDocument;

signals:
    // The operator confirmed leaving: the frame disconnects and ends the program.
    void leaveSystem();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Entry {
        QAction* action = nullptr;
        QString right;
        std::function<void()> handler;
    };
    QAction* makeEntry(const QString& name, const QString& caption, const QString& right);
    void buildMenus();
    void buildToolBar();
    void buildPopups();
    void buildCentre();
    void buildStatusBar();

    Context m_ctx;
    QHash<QString, Entry> m_entries;
    QStringList m_order;
    QWidget* m_boardArea = nullptr;
    QWidget* m_leftArea = nullptr;
    ClockLabel* m_clock = nullptr;
    QList<QLabel*> m_panels;
    QString m_programDir;
    bool m_leaving = false;
};

}  // namespace lanxi
