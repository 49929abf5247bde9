/*
 * Builds the main window and routes its commands. makeEntry() registers each command under a name
 * as a disabled action; setHandler() gives it work and enables it, and a click goes through
 * trigger(), which checks the right before running the handler. Tool bar, menus and pop-up menus
 * are all made of such entries, while the centre and left areas are empty containers for the
 * boards to fill. Leaving goes through LeaveSystem(), whether it starts from the menu or the close
 * box.
 */
#include "frame/main.h"

#include "app/Action.h"
#include "app/kit/Edits.h"
#include "app/userinfoLogic.h"
#include "auth/Rights.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lanxi {

namespace {

// A tool-bar picture: a rounded tile in the entry's colour with its first character.
QIcon tileIcon(const QString& caption, const QColor& colour) {
    // The 40 pixel size equals the tool bar's icon size, so the tile is shown unscaled. The
    // rectangle is inset by 2 so that its outline is not cut off at the edge.
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(QPen(colour.darker(140), 1));
    p.drawRoundedRect(QRectF(2, 2, 36, 36), 8, 8);
    QFont f = p.font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, caption.left(1));
    return QIcon(pm);
}

}  // namespace

TmainForm::TmainForm(const Context& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("mainForm"));
    setWindowTitle(QStringLiteral("岚汐保健按摩管理系统"));
    m_programDir = QCoreApplication::applicationDirPath();
    // OpenManual() calls this without testing it, so a replacement must be a callable function;
    // returning false leads to the built-in viewer.
    openDocument = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    // The tool bar comes before the menus because buildMenus() looks up some of its actions by
    // name and would get null pointers otherwise.
    buildToolBar();
    buildMenus();
    buildPopups();
    buildCentre();
    buildStatusBar();

    // Handlers can be set once the entries exist, since setHandler() ignores unknown names. These
    // two need nothing but the window itself; the other entries stay disabled until someone calls
    // setHandler() for them.
    setHandler(QStringLiteral("menuCzsc"), [this] { OpenManual(); });
    setHandler(QStringLiteral("menuTcxt"), [this] { LeaveSystem(); });
    resize(1024, 700);
}

// Names must be unique: a second entry with the same name would replace the first in m_entries,
// yet appear twice in m_order. An empty right means that no check is made.
QAction* TmainForm::makeEntry(const QString& name, const QString& caption, const QString& right) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setEnabled(false);
    // The slot keeps the name, not the entry, so a click finds the handler that is set at that
    // moment, even one set long after the action was made.
    connect(action, &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this, name] { trigger(name); }));
    m_entries.insert(name, Entry{action, right, {}});
    m_order << name;
    return action;
}

void TmainForm::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("工具栏"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(40, 40));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        int number;
        const char* caption;
        const char* right;
        QColor colour;
    };
    // The number forms the object name and says nothing about position: the second button is
    // ToolButton4. The row without a caption becomes a separator.
    const Button buttons[] = {
        {1, "顾客开单", "顾客开单", QColor(36, 120, 200)},
        {4, "增加消费", "", QColor(40, 150, 90)},
        {3, "宾客结帐", "宾客结帐", QColor(210, 90, 40)},
        {2, "预订管理", "预订管理", QColor(130, 80, 180)},
        {5, "会员管理", "会员管理", QColor(200, 150, 30)},
        {6, "营业查询", "", QColor(30, 140, 150)},
        {12, "技师管理", "技师管理", QColor(180, 60, 110)},
        {7, "系统设置", "系统设置", QColor(90, 100, 120)},
        {0, nullptr, nullptr, {}},
        {9, "更改密码", "", QColor(100, 120, 60)},
        {10, "用户信息", "", QColor(60, 110, 160)},
        {11, "换班登录", "", QColor(150, 100, 60)},
    };
    for (const Button& b : buttons) {
        if (!b.caption) {
            ToolBar1->addSeparator();
            continue;
        }
        const QString name = QStringLiteral("ToolButton%1").arg(b.number);
        const QString caption = QString::fromUtf8(b.caption);
        QAction* a = makeEntry(name, caption, QString::fromUtf8(b.right));
        a->setIcon(tileIcon(caption, b.colour));
        ToolBar1->addAction(a);
        // Action and button carry the same object name, so a search has to state the type: QAction
        // for the command, QToolButton for the widget.
        if (QWidget* button = ToolBar1->widgetForAction(a)) button->setObjectName(name);
    }
}

void TmainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* guests = bar->addMenu(QStringLiteral("来宾登记"));
    guests->setObjectName(QStringLiteral("menuLbdj"));
    // Reusing the action means that one setHandler() call enables both the button and the menu
    // item.
    guests->addAction(entry(QStringLiteral("ToolButton1")));
    guests->addAction(entry(QStringLiteral("ToolButton2")));
    guests->addSeparator();
    guests->addAction(makeEntry(QStringLiteral("menuGhfj"), QStringLiteral("更换房间"),
                                QStringLiteral("更换房间")));
    guests->addAction(makeEntry(QStringLiteral("menuXgdj"), QStringLiteral("修改登记"),
                                QStringLiteral("修改登记")));
    guests->addAction(makeEntry(QStringLiteral("menuSpzt"), QStringLiteral("手牌状态"),
                                QStringLiteral("手牌状态")));

    QMenu* cash = bar->addMenu(QStringLiteral("收银结算"));
    cash->setObjectName(QStringLiteral("menuSyjs"));
    cash->addAction(entry(QStringLiteral("ToolButton3")));
    cash->addAction(makeEntry(QStringLiteral("menuHbzd"), QStringLiteral("合并帐单"),
                              QStringLiteral("合并帐单")));
    cash->addSeparator();
    cash->addAction(makeEntry(QStringLiteral("menuYgzdjz"), QStringLiteral("已挂帐单结帐"),
                              QStringLiteral("已挂帐单结帐")));
    cash->addAction(makeEntry(QStringLiteral("menuDjqgl"), QStringLiteral("代金券管理"),
                              QStringLiteral("代金券管理")));
    cash->addAction(
        makeEntry(QStringLiteral("menuKqx"), QStringLiteral("开钱箱"), QStringLiteral("开钱箱")));

    QMenu* upkeep = bar->addMenu(QStringLiteral("系统维护"));
    upkeep->setObjectName(QStringLiteral("menuXtwh"));
    upkeep->addAction(makeEntry(QStringLiteral("menuCzqx"), QStringLiteral("操作权限"),
                                QStringLiteral("操作权限")));
    upkeep->addSeparator();
    // The caption doubles as the name of the right. 操作日志 has no row in starterRights(), in line
    // with the header marking it for the super user.
    const char* const upkeepItems[][2] = {{"menuSjbf", "数据备份"}, {"menuSjhf", "数据恢复"},
                                          {"menuSjys", "数据压缩"}, {"menuSjql", "数据清理"},
                                          {"menuSjdr", "数据导入"}, {"menuCzrz", "操作日志"}};
    for (const auto& item : upkeepItems) {
        const QString caption = QString::fromUtf8(item[1]);
        upkeep->addAction(makeEntry(QString::fromLatin1(item[0]), caption, caption));
    }
    upkeep->addSeparator();
    // Caption and right differ here: 对帐 is open to whoever holds 营业报表.
    upkeep->addAction(
        makeEntry(QStringLiteral("menuDz"), QStringLiteral("对帐"), QStringLiteral("营业报表")));

    // These sit directly on the menu bar and have an empty right, so they run without a rights
    // check.
    bar->addAction(makeEntry(QStringLiteral("menuSrf"), QStringLiteral("设置输入法"), {}));
    bar->addAction(makeEntry(QStringLiteral("menuCzsc"), QStringLiteral("操作手册"), {}));
    bar->addAction(makeEntry(QStringLiteral("menuTcxt"), QStringLiteral("退出系统"), {}));
}

void TmainForm::buildPopups() {
    struct Item {
        const char* name;
        const char* caption;
        const char* right;
    };
    // Some captions repeat those of the tool bar, but these are separate entries: tagGkkd and
    // ToolButton1 share the right 顾客开单, and each needs its own handler. 分拆结帐 has no right of its
    // own and uses 宾客结帐.
    const Item tagItems[] = {
        {"tagGkkd", "顾客开单", "顾客开单"}, {"tagZjxf", "增加消费", ""},
        {"tagBkjz", "宾客结帐", "宾客结帐"}, {"tagFcjz", "分拆结帐", "宾客结帐"},
        {nullptr, nullptr, nullptr},         {"tagBkyd", "宾客预订", "预订管理"},
        {"tagXfmx", "消费明细", ""},         {"tagXgdj", "修改登记", "修改登记"},
        {"tagHbzd", "合并帐单", "合并帐单"}, {"tagGhsp", "更换手牌", "更换房间"},
        {nullptr, nullptr, nullptr},         {"tagSpzt", "手牌状态", "手牌状态"},
    };
    const Item roomItems[] = {
        {"roomKfj", "开房间", "顾客开单"},    {"roomTfj", "退房间", ""},
        {"roomFnbk", "房内宾客", ""},         {"roomHfj", "换房间", "更换房间"},
        {"roomHfws", "换服务生", ""},         {nullptr, nullptr, nullptr},
        {"roomYdfj", "预订房间", "预订管理"}, {"roomGbft", "改变房态", "手牌状态"},
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // A row with a null name stands for a separator. The actions belong to the window, not to the
    // menu, and are found by name like the others.
    auto fill = [this](QMenu* menu, const Item* begin, const Item* end) {
        for (const Item* i = begin; i != end; ++i) {
            if (!i->name)
                menu->addSeparator();
            else
                menu->addAction(makeEntry(QString::fromLatin1(i->name),
                                          QString::fromUtf8(i->caption),
                                          QString::fromUtf8(i->right)));
        }
    };
    fill(PopupMenu1, std::begin(tagItems), std::end(tagItems));
    fill(PopupMenu2, std::begin(roomItems), std::end(roomItems));
}

void TmainForm::buildCentre() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("Panel3"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(4, 4, 4, 4);

    auto* left = new QFrame(centre);
    left->setObjectName(QStringLiteral("Panel1"));
    left->setFrameShape(QFrame::StyledPanel);
    // The left column keeps its width; the board area, with stretch 1, takes whatever the window
    // gains.
    left->setFixedWidth(230);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(4, 4, 4, 4);
    m_clock = new ClockLabel(m_ctx.clock, left);
    m_clock->setObjectName(QStringLiteral("RxClock1"));
    QFont f = m_clock->font();
    f.setPointSize(f.pointSize() + 10);
    f.setBold(true);
    m_clock->setFont(f);
    m_clock->setStyleSheet(QStringLiteral(
        "color: #00ff40; background: #102030; border: 2px inset #406080; padding: 6px;"));
    leftColumn->addWidget(m_clock);
    m_leftArea = new QWidget(left);
    m_leftArea->setObjectName(QStringLiteral("leftArea"));
    // boardLayout() and leftLayout() cast the layouts of these two areas to QVBoxLayout without
    // checking, so the type must stay the same here and below.
    auto* leftInner = new QVBoxLayout(m_leftArea);
    leftInner->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(m_leftArea, 1);

    m_boardArea = new QWidget(centre);
    m_boardArea->setObjectName(QStringLiteral("boardArea"));
    auto* boardInner = new QVBoxLayout(m_boardArea);
    boardInner->setContentsMargins(0, 0, 0, 0);

    row->addWidget(left);
    row->addWidget(m_boardArea, 1);
    setCentralWidget(centre);
}

void TmainForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QString texts[] = {QStringLiteral(" 岚汐足浴管理系统 4.5版  前台营业管理"),
                             operatorPanelText(QString()), venuePanelText(QString())};
    const int stretch[] = {1, 1, 2};
    // The position in m_panels is the index used by setStatusPanel(). Permanent widgets are not
    // covered by temporary status messages. The stretch factors 1, 1 and 2 favour the venue panel.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(panel, stretch[i]);
        m_panels << panel;
    }
}

// Gives a null pointer for an unknown name.
QAction* TmainForm::entry(const QString& name) const {
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : it->action;
}

// An unknown name gives the same empty text as an entry without a right.
QString TmainForm::entryRight(const QString& name) const {
    return m_entries.value(name).right;
}

// Creation order, which is tool bar, menus, then pop-up menus; it is kept in its own list because
// QHash has no defined order.
QStringList TmainForm::entryNames() const {
    return m_order;
}

// An unknown name is ignored silently, so a misspelt one shows up only as an entry that stays
// disabled. Passing an empty function takes the handler away and disables the entry again.
void TmainForm::setHandler(const QString& name, std::function<void()> handler) {
    auto it = m_entries.find(name);
    if (it == m_entries.end()) return;
    it->handler = std::move(handler);
    it->action->setEnabled(bool(it->handler));
}

void TmainForm::trigger(const QString& name) {
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd() || !it->handler) return;
    // The right is checked on each run against the operator in the session at that time, not once
    // when the menus are built.
    if (!it->right.isEmpty() && !CheckRight(m_ctx.dm, m_ctx.session.currentOperator, it->right)) {
        m_ctx.prompter.error(refusalMessage(it->right));
        return;
    }
    // Without the copy, a handler that calls setHandler() for its own entry would destroy the
    // function object while it is still running.
    const auto handler = it->handler;  // the handler may replace handlers
    handler();
}

QVBoxLayout* TmainForm::boardLayout() const {
    return static_cast<QVBoxLayout*>(m_boardArea->layout());
}

QVBoxLayout* TmainForm::leftLayout() const {
    return static_cast<QVBoxLayout*>(m_leftArea->layout());
}

// An index out of range reads as empty text here and is ignored by setStatusPanel().
QString TmainForm::statusPanel(int index) const {
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

void TmainForm::setStatusPanel(int index, const QString& text) {
    if (index >= 0 && index < m_panels.size()) m_panels[index]->setText(text);
}

void TmainForm::setVenueName(const QString& venueName) {
    setWindowTitle(mainWindowTitle(venueName));
    setStatusPanel(2, venuePanelText(venueName));
}

void TmainForm::setOperatorName(const QString& currentOperator) {
    setStatusPanel(1, operatorPanelText(currentOperator));
}

void TmainForm::afterLogin() {
    setVenueName(m_ctx.session.venueName);
    setOperatorName(m_ctx.session.currentOperator);
    showMaximized();
    // Runs last, when title, panels and window are already in place; loginTasks may be left unset.
    if (loginTasks) loginTasks();
}

bool TmainForm::LeaveSystem() {
    if (!m_ctx.prompter.question(QStringLiteral("您确定退出本系统吗？"))) return false;
    // Set before the signal, so that a receiver closing the window does not make closeEvent() ask
    // a second time.
    m_leaving = true;
    emit leaveSystem();
    return true;
}

void TmainForm::OpenManual() {
    const QString path = QDir(m_programDir).filePath(QStringLiteral("readme.htm"));
    if (!QFile::exists(path)) {
        m_ctx.prompter.error(QStringLiteral("操作手册不存在！"));
        return;
    }
    // True means the desktop accepted the document, and nothing more is shown.
    if (openDocument(QUrl::fromLocalFile(path))) return;
    // No program on this machine opens it: show it in a window of our own.
    auto* viewer = new QTextBrowser(this);
    viewer->setObjectName(QStringLiteral("manualViewer"));
    // The window flag makes the viewer a separate window although it has a parent; it is deleted
    // when closed or, at the latest, together with the main window.
    viewer->setWindowFlag(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(QStringLiteral("操作手册"));
    viewer->setOpenExternalLinks(true);
    viewer->setSource(QUrl::fromLocalFile(path));
    viewer->resize(760, 600);
    viewer->show();
}

void TmainForm::closeEvent(QCloseEvent* event) {
    // After a confirmed exit the first test settles it. Otherwise the close box asks through
    // LeaveSystem(), and a refusal ignores the event, which keeps the window open.
    if (m_leaving || LeaveSystem()) {
        event->accept();
        return;
    }
    event->ignore();
}

}  // namespace lanxi
