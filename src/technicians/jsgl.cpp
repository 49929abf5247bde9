/*
 * Runs the modal technician window, which shows the same people on two pages: a grid over
 * ADODS_jsgl and a list of coloured icons from technicianIcons. ToolButton12Click checks the
 * right, has fill reset both pages and then blocks in exec; done takes the filter off and closes
 * the dataset. A state button acts on the grid's current row, and setState writes the change
 * before it updates both pages. The schedule window and the commission callback are supplied from
 * outside, and their buttons do nothing while these are not set.
 */
#include "technicians/jsgl.h"

#include "app/Action.h"
#include "app/kit/DbGrid.h"
#include "bills/RowColours.h"
#include "db/Codes.h"
#include "report/ReportPreview.h"
#include "technicians/jspb.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::technicians {

namespace {

// The icon list's pictures: free green, busy red, off work grey.
QIcon stateIcon(int image) {
    // The order of the colours is the meaning of the image number: 0 free, 1 busy, 2 off work. The
    // clamp below keeps other numbers inside the array, so 5 is drawn grey and -1 green.
    static const QColor colours[] = {QColor(0, 160, 0), QColor(220, 0, 0), QColor(128, 128, 128)};
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colours[std::clamp(image, 0, 2)]);
    painter.setPen(Qt::NoPen);
    // Head and body share the centre line of the 40-pixel picture: 12 + 16/2 and 6 + 28/2 are both
    // 20.
    painter.drawEllipse(QRect(12, 2, 16, 16));
    painter.drawRoundedRect(QRect(6, 20, 28, 18), 6, 6);
    return QIcon(p);
}

// Hands the widget back, so that it can be created, named and stored in one statement.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QToolButton* tool(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QPushButton* push(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QPushButton(text, parent), name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name box
    // could then press one of them, such as a state button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TjsglForm::TjsglForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("jsglForm"));
    setWindowTitle(QStringLiteral("技师管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(buildBoardPage(), QStringLiteral("技师管理"));
    PageControl1->addTab(buildStatesPage(), QStringLiteral("技师状态"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    // Comes last because it uses the buttons of both pages and the menu made in buildStatesPage.
    connectControls();
}

// Builds the grid page and sets the member pointers for its controls. The dataset is only attached
// here; fill opens it each time the window is shown.
QWidget* TjsglForm::buildBoardPage() {
    auto* board = new QWidget(this);
    ComboBox1 = named(new QComboBox(board), "ComboBox1");
    ComboBox1->setMinimumWidth(110);
    Edit1 = named(new QLineEdit(board), "Edit1");
    SpeedButton4 = tool(board, "SpeedButton4", QStringLiteral("查询"));
    SpeedButton5 = tool(board, "SpeedButton5", QStringLiteral("刷新"));
    SpeedButton6 = tool(board, "SpeedButton6", QStringLiteral("打印"));
    DBGrid1 = named(new DbGrid(board), "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_ctx.dm.ADODS_jsgl);
    DBGrid1->setMinimumSize(720, 300);
    // Narrow enough that 当前状态 shows beside the name on a 1024-pixel screen.
    DBGrid1->setColumnWidths({{QStringLiteral("编号"), 50},
                              {QStringLiteral("姓名"), 70},
                              {QStringLiteral("性别"), 40},
                              {QStringLiteral("技师类型"), 80},
                              {QStringLiteral("联系方式"), 100},
                              {QStringLiteral("身份证号"), 150},
                              {QStringLiteral("描述"), 100},
                              {QStringLiteral("当前状态"), 70}});
    new bills::RowColours(DBGrid1, bills::technicianColour);
    BitBtn4 = push(board, "BitBtn4", QStringLiteral("排班"));
    BitBtn5 = push(board, "BitBtn5", QStringLiteral("停工"));
    BitBtn6 = push(board, "BitBtn6", QStringLiteral("开工"));
    BitBtn7 = push(board, "BitBtn7", QStringLiteral("空闲"));
    BitBtn8 = push(board, "BitBtn8", QStringLiteral("繁忙"));
    BitBtn9 = push(board, "BitBtn9", QStringLiteral("提成查询"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("服务班次："), board));
    filters->addWidget(ComboBox1);
    filters->addWidget(new QLabel(QStringLiteral("技师姓名："), board));
    filters->addWidget(Edit1);
    filters->addWidget(SpeedButton4);
    filters->addWidget(SpeedButton5);
    filters->addWidget(SpeedButton6);
    filters->addStretch();
    auto* stateButtons = new QHBoxLayout;
    stateButtons->addStretch();
    // Inserted ahead of the stretch, so the commission button stands at the left edge and the five
    // added next at the right.
    stateButtons->insertWidget(0, BitBtn9);
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8}) stateButtons->addWidget(b);
    auto* boardLayout = new QVBoxLayout(board);
    boardLayout->addLayout(filters);
    boardLayout->addWidget(new QLabel(QStringLiteral("服务生信息"), board));
    boardLayout->addWidget(DBGrid1);
    boardLayout->addLayout(stateButtons);
    return board;
}

// Builds the icon page. The list stays empty until showIcons fills it, and the menu belongs to the
// window itself, not to the page.
QWidget* TjsglForm::buildStatesPage() {
    auto* states = new QWidget(this);
    ListView1 = named(new QListWidget(states), "ListView1");
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(40, 40));
    // A cell 72 high leaves 32 pixels under the 40-pixel icon for the caption and spacing.
    ListView1->setGridSize(QSize(96, 72));
    ListView1->setResizeMode(QListView::Adjust);
    // Icon mode would otherwise let the operator drag the icons about.
    ListView1->setMovement(QListView::Static);
    SpeedButton1 = tool(states, "SpeedButton1", QStringLiteral("闲状态"));
    SpeedButton2 = tool(states, "SpeedButton2", QStringLiteral("忙状态"));
    SpeedButton3 = tool(states, "SpeedButton3", QStringLiteral("停工状态"));
    SpeedButton7 = tool(states, "SpeedButton7", QStringLiteral("过滤状态"));
    SpeedButton8 = tool(states, "SpeedButton8", QStringLiteral("刷新"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // connectControls picks these four actions by position, so their order must match the states
    // connected there: all, free, busy, off work.
    QAction* n1 = PopupMenu1->addAction(QStringLiteral("所有服务生"));
    QAction* n2 = PopupMenu1->addAction(QStringLiteral("空闲服务生"));
    QAction* n3 = PopupMenu1->addAction(QStringLiteral("繁忙服务生"));
    QAction* n4 = PopupMenu1->addAction(QStringLiteral("停工服务生"));
    n1->setObjectName(QStringLiteral("N1"));
    n2->setObjectName(QStringLiteral("N2"));
    n3->setObjectName(QStringLiteral("N3"));
    n4->setObjectName(QStringLiteral("N4"));
    auto* stateBar = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton7, SpeedButton8})
        stateBar->addWidget(b);
    stateBar->addStretch();
    auto* statesLayout = new QVBoxLayout(states);
    statesLayout->addLayout(stateBar);
    statesLayout->addWidget(ListView1);
    return states;
}

// Each handler is wrapped in shieldedSlot with the window's prompter. The three state buttons of
// the icon page and the menu entries lead to the same showIcons calls.
void TjsglForm::connectControls() {
    const QList<QAction*> filters = PopupMenu1->actions();
    QAction* n1 = filters.at(0);
    QAction* n2 = filters.at(1);
    QAction* n3 = filters.at(2);
    QAction* n4 = filters.at(3);
    connect(SpeedButton4, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton6Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn4Click(); }));
    connect(BitBtn9, &QPushButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                // Looked up at the click and not when connecting, so the callback can be set after
                // the window has been constructed.
                if (openCommissions) openCommissions();
            }));
    connect(BitBtn5, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { setState(StateButton::OffWork); }));
    connect(BitBtn6, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { setState(StateButton::BackToWork); }));
    connect(BitBtn7, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { setState(StateButton::Free); }));
    connect(BitBtn8, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { setState(StateButton::Busy); }));
    connect(SpeedButton1, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(code::techIdle); }));
    connect(SpeedButton2, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(code::techBusy); }));
    connect(SpeedButton3, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(code::techOff); }));
    connect(SpeedButton8, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(std::nullopt); }));
    connect(SpeedButton7, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { PopupMenu1->popup(QCursor::pos()); }));
    connect(n1, &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(std::nullopt); }));
    connect(n2, &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(code::techIdle); }));
    connect(n3, &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(code::techBusy); }));
    connect(n4, &QAction::triggered, this,
            shieldedSlot(m_ctx.prompter, [this] { showIcons(code::techOff); }));
}

// Returns false only when the right is missing. True is returned after the window has been closed
// again, whatever was done in it.
bool TjsglForm::ToolButton12Click() {
    if (!mayManageTechnicians(m_ctx)) return false;
    fill();
    exec();
    return true;
}

// Brings the window back to its starting state, since the same window object can be opened again:
// first shift choice, no name, unfiltered grid, all icons and the grid page in front.
void TjsglForm::fill() {
    ComboBox1->clear();
    ComboBox1->addItems(shiftChoices(m_ctx));
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    Dataset& ds = m_ctx.dm.ADODS_jsgl;
    // Closing and opening again reads the technicians afresh, and clearing the filter in between
    // makes the list start complete.
    ds.close();
    ds.clearFilter();
    ds.open();
    showIcons(std::nullopt);
    PageControl1->setCurrentIndex(0);
}

// Applies the shift and the name together. Changing either box has no effect on the grid until
// this button is pressed.
void TjsglForm::SpeedButton4Click() {
    m_ctx.dm.ADODS_jsgl.setFilter(technicianFilter(ComboBox1->currentText(), Edit1->text()));
}

// The boxes are reset together with the filter, so they do not go on naming a choice that the grid
// no longer follows.
void TjsglForm::SpeedButton5Click() {
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    m_ctx.dm.ADODS_jsgl.clearFilter();
}

void TjsglForm::SpeedButton6Click() {
    ReportForm f = ReportForm::a4(QStringLiteral("fwsxxreportForm"), QStringLiteral("服务生信息"),
                                  m_ctx.dm.ADODS_jsgl);
    f.page = PageSetup::a4Portrait(10);
    f.title = QStringLiteral("服务生信息");
    // The first text is the printed heading and the second the dataset field. They differ for
    // 服务等级, which prints 技师类型, and the current state is not among the columns.
    f.columns = {ReportColumn::text(QStringLiteral("编号"), QStringLiteral("编号")),
                 ReportColumn::text(QStringLiteral("姓名"), QStringLiteral("姓名")),
                 ReportColumn::text(QStringLiteral("性别"), QStringLiteral("性别")),
                 ReportColumn::text(QStringLiteral("服务等级"), QStringLiteral("技师类型")),
                 ReportColumn::text(QStringLiteral("联系方式"), QStringLiteral("联系方式")),
                 ReportColumn::text(QStringLiteral("身份证号"), QStringLiteral("身份证号")),
                 ReportColumn::text(QStringLiteral("描    述"), QStringLiteral("描述"))};
    f.showSummary = false;
    showPreview(f, this);
}

// Returns false without changing anything on screen when there is no current row or
// SetTechnicianState declines.
bool TjsglForm::setState(StateButton button) {
    Dataset& ds = m_ctx.dm.ADODS_jsgl;
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return false;
    // The number is read before the requery below, as it must still name the technician whose row
    // was current at the click.
    const QString number = ds.text(QStringLiteral("编号"));
    if (!SetTechnicianState(m_ctx, number, button)) return false;
    ds.requery();
    // Only the matching icon is repainted, because refilling the list would lose the state it was
    // narrowed to. A technician set to busy while only free ones are listed therefore stays there,
    // in red, until the list is filled again.
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem* item = ListView1->item(i);
        // The number is the part of the caption before the first bracket: "12(...)" gives 12. The
        // whole part is compared, so technician 1 is not taken for 12.
        if (item->text().section(QLatin1Char('('), 0, 0) == number) {
            item->setIcon(stateIcon(buttonImage(button)));
            item->setData(Qt::UserRole, buttonImage(button));
            break;
        }
    }
    return true;
}

// The grid is read again only when showFor reports true, so that it picks up what the schedule
// window changed. Without a schedule window or a current row the button has no effect.
bool TjsglForm::BitBtn4Click() {
    Dataset& ds = m_ctx.dm.ADODS_jsgl;
    if (!m_schedule || !ds.isOpen() || ds.isEmpty() || ds.recNo() < 0) return false;
    if (!m_schedule->showFor(ds.text(QStringLiteral("编号")))) return false;
    ds.requery();
    return true;
}

// Refills the list from technicianIcons; nullopt asks for all states.
void TjsglForm::showIcons(const std::optional<QString>& state) {
    ListView1->clear();
    for (const TechnicianIcon& t : technicianIcons(m_ctx, state)) {
        // Passing the list as parent adds the item to it and gives it ownership, so there is no
        // addItem call and clear() deletes the items.
        auto* item = new QListWidgetItem(stateIcon(t.image), t.caption, ListView1);
        item->setData(Qt::UserRole, t.image);
    }
}

// Accepting, rejecting and closing a QDialog all end here, so the clean-up needs no other place.
// The filter is removed because the dataset belongs to the context and outlives this showing of
// the window.
void TjsglForm::done(int result) {
    m_ctx.dm.ADODS_jsgl.clearFilter();
    m_ctx.dm.ADODS_jsgl.close();
    QDialog::done(result);
}

}  // namespace lanxi::technicians
