/*
 * Builds the board window and connects it to the model: a left panel of counters, details and
 * quick find, two pages of icon lists with filters, and the items grid below. Tabs and filters ask
 * BoardModel to reload, and its signals bring counters and the page shown back to the labels.
 * Selecting an entry goes from its caption through the free functions of namespace lanxi to an
 * EntryDetails, which fills the labels and the grid. The constructor only builds and connects;
 * create() must follow to fill the filters, load the boards and start the timer. m_filling
 * silences the filter slots while code changes the combos.
 */
#include "board/BoardWidget.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "board/BoardPictures.h"
#include "board/Reminders.h"
#include "board/TimeChargeWorker.h"
#include "board/spzt.h"
#include "board/txck.h"
#include "db/Codes.h"

#include "db/DbError.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace lanxi {

namespace {

// QTimer counts in milliseconds, so a tick comes every 30 seconds.
constexpr int tickMs = 30000;

// The number becomes the object name, so 22 gives "Label22". The same numbers index m_labels for
// the labels that are written again later.
QLabel* makeLabel(QWidget* parent, int number, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label%1").arg(number));
    return l;
}

const QString activeTab = QStringLiteral(
    "QPushButton { background: #1a4fb0; color: yellow; border: 2px inset #0d2f70; font-weight: "
    "bold;"
    " font-size: 15px; padding: 6px 18px; }");
const QString inactiveTab = QStringLiteral(
    "QPushButton { background: palette(button); color: green; border: 2px outset #c0c0c0;"
    " font-weight: bold; font-size: 15px; padding: 6px 18px; }");

// Static movement keeps entries from being dragged about, and uniform sizes let the view measure
// one item for all. The custom context menu policy is what makes the view emit
// customContextMenuRequested, which buildPopups() relies on. The 112 by 92 cell leaves room under
// the 44 pixel icon for the two text lines of an entry.
void setUpBoardView(QListView* v) {
    v->setViewMode(QListView::IconMode);
    v->setMovement(QListView::Static);
    v->setResizeMode(QListView::Adjust);
    v->setWrapping(true);
    v->setUniformItemSizes(true);
    v->setIconSize(QSize(44, 44));
    v->setGridSize(QSize(112, 92));
    v->setTextElideMode(Qt::ElideNone);
    v->setSpacing(4);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    v->setStyleSheet(QStringLiteral(
        "QListView { background: #f4f8ff; font-size: 13px; }"
        "QListView::item:selected { background: #3d7be0; color: white; border-radius: 4px; }"));
}

}  // namespace

// The order of building matters: buildBoards() creates the two list views that buildPopups()
// connects to, and buildLeftPanel() creates the labels and legend that the model's slots write
// into.
BoardWidget::BoardWidget(const Context& ctx, BoardModel& model, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_model(model) {
    setObjectName(QStringLiteral("BoardWidget"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    m_left = buildLeftPanel();
    layout->addWidget(m_left);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(buildBoards());
    right->addWidget(buildItems());
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    layout->addWidget(right, 1);

    buildPopups();

    // window() is resolved here, at construction: it is the top-level window above the given
    // parent, or this widget itself when there is no parent.
    m_reminders = new TtxckForm(ctx.dm, this->window(), this);
    m_status = new TspztForm(ctx, this);
    // The status window's requests go out again as the board's own signals, so an owner connects
    // to the board alone, whether a request began with a double click or in the status window.
    connect(m_status, &TspztForm::checkInRequested, this, &BoardWidget::checkInRequested);
    connect(m_status, &TspztForm::roomOpeningRequested, this, &BoardWidget::roomOpeningRequested);
    connect(m_status, &TspztForm::reservationRequested, this, &BoardWidget::reservationRequested);

    // The timer is only prepared here; create() starts it once the boards are loaded.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::TimerTick));

    m_charges = new TimeChargeWorker(ctx.db().settings(), this);
    connect(m_charges, &TimeChargeWorker::repriced, this,
            shieldedSlot(m_ctx.prompter, [this](const RefreshResult& r) {
                // A pass that repriced nothing leaves the details and the grid as they are,
                // without another read.
                if (r.tags.isEmpty()) return;
                // A room's bills are its guests' tags: any repriced bill may be one of them.
                if (m_model.shown() == BoardPageKind::Rooms) return refreshSelectedDetails({});
                // The second half of the caption is the number: with "A 12" selected, only a
                // repriced tag 12 causes a read. The loop returns at the first match, so the
                // details are read once at most.
                const QString selected = SplitCaption(captionAt(BoardPageKind::Tags)).second;
                for (const auto& head : r.tags)
                    if (head.second == selected) return refreshSelectedDetails(selected);
            }));
    connect(m_charges, &TimeChargeWorker::failed, this,
            [this](const QString& message) { m_ctx.prompter.error(message); });

    connect(&m_model, &BoardModel::countersChanged, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::showCounters));
    connect(&m_model, &BoardModel::shownChanged, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::showPage));
    // The details and items of the selected entry follow a change of its state (a checkout
    // empties them, a check-in fills them); read once the writing action has ended.
    connect(&m_model, &BoardModel::entryChanged, this,
            [this](BoardPageKind page, const QString& number) {
                // A zero delay runs the slot when control is back in the event loop. The user may
                // have changed page or selection by then, so both are checked again. With this as
                // context object, the call is dropped if the widget has been destroyed meanwhile.
                QTimer::singleShot(0, this, shieldedSlot(m_ctx.prompter, [this, page, number] {
                                       if (page != m_model.shown()) return;
                                       // The space before the number keeps a shorter number from
                                       // matching the tail of a longer one: "A 18" ends with "8"
                                       // but not with " 8". An empty caption, meaning no
                                       // selection, never matches.
                                       if (!captionAt(page).endsWith(QLatin1Char(' ') + number))
                                           return;
                                       if (page == BoardPageKind::Tags)
                                           ShowTagDetails();
                                       else
                                           ShowRoomDetails();
                                   }));
            });
    followOtherStations();
}

// Creates the labels that setCaptions(), showDetails() and showCounters() later write to by
// number. Those methods use the pointers directly, so a number they use has to be entered in
// m_labels here.
QWidget* BoardWidget::buildLeftPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("BoardDetails"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(236);
    panel->setStyleSheet(QStringLiteral("#BoardDetails { background: #e8eef8; }"));
    auto* v = new QVBoxLayout(panel);
    v->setSpacing(6);

    auto* clock = new ClockLabel(m_ctx.clock, panel);
    clock->setObjectName(QStringLiteral("BoardClock"));
    // Kept so that hostIn() can hide this clock when the panel moves into a window with its own.
    m_ownClock = clock;
    clock->setAlignment(Qt::AlignCenter);
    clock->setStyleSheet(
        QStringLiteral("background: black; color: #30ff60; font: bold 22px monospace; padding: "
                       "4px; border-radius: 3px;"));
    v->addWidget(clock);

    // Adds the label straight to the panel's column, so the place of the call decides where the
    // heading appears. The text stays empty until setCaptions() sets it.
    auto heading = [&](int number) {
        QLabel* l = makeLabel(panel, number);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(
            QStringLiteral("font-weight: bold; font-size: 14px; color: #1a3f90;"
                           " border-bottom: 1px solid #8aa0c8; padding: 3px;"));
        m_labels[number] = l;
        v->addWidget(l);
    };
    // The caller makes the title; the value label is made here and kept in m_labels under its own
    // number.
    auto row = [&](QGridLayout* g, int r, QLabel* title, int value, const QString& colour) {
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* l = makeLabel(panel, value);
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(colour));
        m_labels[value] = l;
        g->addWidget(title, r, 0);
        g->addWidget(l, r, 1);
    };

    heading(7);
    auto* counters = new QGridLayout;
    m_labels[30] = makeLabel(panel, 30);
    row(counters, 0, m_labels[30], 22, QStringLiteral("#202020"));
    const QString titles[] = {QStringLiteral("当前占用："), QStringLiteral("当前可供："),
                              QStringLiteral("当前预订："), QStringLiteral("当前停用：")};
    const QString colours[] = {QStringLiteral("#d03030"), QStringLiteral("#20a040"),
                               QStringLiteral("#d08010"), QStringLiteral("#707070")};
    const int titleNumbers[] = {31, 32, 33, 34};
    // Row i shows label 23 + i: occupied 23, free 24, reserved 25, disabled 26, as showCounters()
    // fills them. This order differs from the picture numbers, where free is 0 and occupied is 1.
    // Titles 31 to 34 never change, so they are not kept in m_labels.
    for (int i = 0; i < 4; ++i) {
        QLabel* t = makeLabel(panel, titleNumbers[i], titles[i]);
        row(counters, i + 1, t, 23 + i, colours[i]);
    }
    v->addLayout(counters);

    heading(1);
    auto* details = new QGridLayout;
    // Pairs title 2 + i with value 11 + i, from 2 and 11 down to 6 and 15. Titles 2 to 4 are the
    // same for both pages and are set just below; 5 and 6 depend on the page and come from
    // setCaptions().
    for (int i = 0; i < 5; ++i) {
        m_labels[2 + i] = makeLabel(panel, 2 + i);
        row(details, i, m_labels[2 + i], 11 + i, QStringLiteral("#0040c0"));
        m_labels[11 + i]->setWordWrap(true);
    }
    m_labels[2]->setText(QStringLiteral("计费标准："));
    m_labels[3]->setText(QStringLiteral("登记时间："));
    m_labels[4]->setText(QStringLiteral("已用时间："));
    v->addLayout(details);

    v->addStretch(1);
    auto* findTitle = new QLabel(QStringLiteral("快速查找："), panel);
    findTitle->setObjectName(QStringLiteral("Label8"));
    v->addWidget(findTitle);
    m_find = new QLineEdit(panel);
    m_find->setObjectName(QStringLiteral("Edit1"));
    m_find->setToolTip(QStringLiteral("回车键确认输入完毕"));
    m_find->setPlaceholderText(QStringLiteral("回车键确认输入完毕"));
    connect(m_find, &QLineEdit::returnPressed, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::QuickFind));
    v->addWidget(m_find);

    auto* legend = new QGridLayout;
    // The order must follow the picture numbers, because index i picks both the picture and the
    // text beside it.
    const QString states[] = {code::stateFree, code::stateOccupied, code::stateReserved,
                              code::stateDisabled};
    for (int i = 0; i < 4; ++i) {
        auto* pic = new QLabel(panel);
        pic->setObjectName(QStringLiteral("Legend%1").arg(i + 1));
        pic->setPixmap(StatePicture(i, false, 24).pixmap(24, 24));
        m_legend[i] = pic;
        // Two states to a row, each taking a picture column and a text column: i = 3 lands in row
        // 1, columns 2 and 3.
        legend->addWidget(pic, i / 2, (i % 2) * 2);
        legend->addWidget(new QLabel(states[i], panel), i / 2, (i % 2) * 2 + 1);
    }
    v->addLayout(legend);
    return panel;
}

// Creates both pages with their filters and lists, and attaches the model's pages to the views.
// The combos are connected while still empty; create() fills them later under m_filling.
QWidget* BoardWidget::buildBoards() {
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    m_tabTags = new QPushButton(QStringLiteral("手牌管理"), area);
    m_tabTags->setObjectName(QStringLiteral("Panel5"));
    m_tabRooms = new QPushButton(QStringLiteral("房间管理"), area);
    m_tabRooms->setObjectName(QStringLiteral("Panel6"));
    // A click on a tab does more than switch pages: it resets that page's filters and reloads it,
    // even if it is already shown.
    connect(m_tabTags, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::RefreshTagBoard));
    connect(m_tabRooms, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::RefreshRoomBoard));
    tabs->addWidget(m_tabTags);
    tabs->addWidget(m_tabRooms);
    tabs->addStretch(1);
    v->addLayout(tabs);

    m_pages = new QStackedWidget(area);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    const QString comboTitles[] = {QStringLiteral("手牌项目："), QStringLiteral("过滤状态："),
                                   QStringLiteral("房间项目："), QStringLiteral("过滤状态：")};
    for (int p = 0; p < 2; ++p) {
        auto* sheet = new QWidget(m_pages);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(p + 1));
        auto* sv = new QVBoxLayout(sheet);
        sv->setContentsMargins(0, 4, 0, 0);
        auto* filters = new QHBoxLayout;
        for (int k = 0; k < 2; ++k) {
            // Numbers the combos 1 to 4 across the pages: 1 and 2 are kind and state for tags, 3
            // and 4 the same for rooms. For p = 1 and k = 0, n is 3. Titles count from 0, hence n
            // - 1.
            const int n = p * 2 + k + 1;
            filters->addWidget(new QLabel(comboTitles[n - 1], sheet));
            m_combo[n] = new QComboBox(sheet);
            m_combo[n]->setObjectName(QStringLiteral("ComboBox%1").arg(n));
            m_combo[n]->setMinimumWidth(120);
            filters->addWidget(m_combo[n]);
            filters->addSpacing(16);
        }
        filters->addStretch(1);
        sv->addLayout(filters);
        auto* list = new QListView(sheet);
        list->setObjectName(QStringLiteral("ListView%1").arg(p + 1));
        setUpBoardView(list);
        sv->addWidget(list, 1);
        // Pages are added in the order tags, rooms; showPage() selects them by the indexes 0 and
        // 1.
        m_pages->addWidget(sheet);
        (p == 0 ? m_tagView : m_roomView) = list;
    }
    v->addWidget(m_pages, 1);

    // The icons are drawn once, at the first call, and then shared by all entries. The mask keeps
    // the index within the four icons. Rooms have a provider of their own because their pictures
    // show a door.
    m_model.tags().setPictureProvider([](int picture) {
        static const QIcon icons[4] = {StatePicture(0, false), StatePicture(1, false),
                                       StatePicture(2, false), StatePicture(3, false)};
        return QVariant::fromValue(icons[picture & 3]);
    });
    m_model.rooms().setPictureProvider([](int picture) {
        static const QIcon icons[4] = {StatePicture(0, true), StatePicture(1, true),
                                       StatePicture(2, true), StatePicture(3, true)};
        return QVariant::fromValue(icons[picture & 3]);
    });
    m_tagView->setModel(&m_model.tags());
    m_roomView->setModel(&m_model.rooms());
    connect(m_tagView, &QListView::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::ShowTagDetails));
    connect(m_roomView, &QListView::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::ShowRoomDetails));
    // Qt emits clicked for the first click of a double click, so the details of the entry are
    // already shown when the opening slot runs.
    connect(m_tagView, &QListView::doubleClicked, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::OpenFromTag));
    connect(m_roomView, &QListView::doubleClicked, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::OpenFromRoom));
    // currentIndexChanged also comes when code clears, fills or resets a combo, which is why the
    // filter slots test m_filling first.
    for (int n : {1, 2})
        connect(m_combo[n], &QComboBox::currentIndexChanged, this,
                shieldedSlot(m_ctx.prompter, this, &BoardWidget::FilterTagBoard));
    for (int n : {3, 4})
        connect(m_combo[n], &QComboBox::currentIndexChanged, this,
                shieldedSlot(m_ctx.prompter, this, &BoardWidget::FilterRoomBoard));
    return area;
}

QWidget* BoardWidget::buildItems() {
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_itemsTitle = new QLabel(area);
    m_itemsTitle->setObjectName(QStringLiteral("Panel12"));
    m_itemsTitle->setMinimumHeight(24);
    m_itemsTitle->setStyleSheet(
        QStringLiteral("background: #2a5caa; color: white; font-weight: bold; padding-left: 8px;"));
    v->addWidget(m_itemsTitle);
    m_grid = new DbGrid(area);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRowSelect(true);
    // The grid is bound once to a dataset that belongs to the data module. Its rows change through
    // OpenItemsGrid(), which works on the data module and not on the grid.
    m_grid->setDataset(&m_ctx.dm.ADOQ_xfxm);
    m_grid->setMoneyColumns({QStringLiteral("项目单价"), QStringLiteral("消费金额")});
    m_grid->setColumnWidths({{QStringLiteral("消费项目"), 130},
                             {QStringLiteral("项目单价"), 70},
                             {QStringLiteral("打折比例"), 60},
                             {QStringLiteral("消费数量"), 60},
                             {QStringLiteral("消费金额"), 70},
                             {QStringLiteral("消费时间"), 150},
                             {QStringLiteral("服务生"), 60},
                             {QStringLiteral("记帐人"), 70}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Five items show whatever the board takes of a small screen (the titles take about a
    // row, the scroll bar under them its width).
    const int row = m_grid->verticalHeader()->defaultSectionSize();
    const int bar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Six rows are the five items and the titles. With 30 pixel rows, a 16 pixel scroll bar and a
    // frame of 1, the height is 180 + 4 + 16 + 2 = 202.
    m_grid->setMinimumHeight(6 * row + 4 + bar + 2 * m_grid->frameWidth());
    v->addWidget(m_grid, 1);
    return area;
}

// Splits the board between two layouts of a host window: the left panel goes to one, the rest of
// this widget to the other. Once those layouts are installed on widgets, the panel is a child of
// the host's widget and no longer of this one, while m_labels and the other members still point
// into it.
void BoardWidget::hostIn(QVBoxLayout* leftColumn, QVBoxLayout* boardArea) {
    layout()->removeWidget(m_left);
    m_ownClock->hide();  // the main window has its own
    // setFixedWidth sets minimum and maximum alike, so this lifts the 236 pixel limit but also
    // demands a huge minimum. The next line must follow to take that minimum back.
    m_left->setFixedWidth(QWIDGETSIZE_MAX);
    m_left->setMinimumWidth(0);
    leftColumn->addWidget(m_left, 1);
    boardArea->addWidget(this, 1);
}

// Only the pointers change. The right-click handlers read them at each click, so they need no new
// connection. The status actions connected in buildPopups() belong to the earlier menus, so lent
// menus must bring their own connections.
void BoardWidget::usePopupMenus(QMenu* tags, QMenu* rooms) {
    m_tagPopup = tags;
    m_roomPopup = rooms;
}

// Fills the filters, loads both boards and shows the tags. Each combo is cleared before it is
// filled, so a second call does not double its entries. The timer starts last, so the first tick
// comes a full interval after the boards were loaded.
void BoardWidget::create() {
    m_filling = true;
    m_find->clear();
    m_combo[1]->clear();
    m_combo[1]->addItems(KindFilterTexts(m_ctx.dm, code::natureTag));
    m_combo[3]->clear();
    m_combo[3]->addItems(KindFilterTexts(m_ctx.dm, code::natureRoom));
    for (int n : {2, 4}) {
        m_combo[n]->clear();
        m_combo[n]->addItems(StateFilterTexts());
    }
    for (int n = 1; n <= 4; ++n) m_combo[n]->setCurrentIndex(0);
    m_filling = false;
    clearDetails(BoardPageKind::Tags);
    CreateBoard(m_ctx, m_model);
    showPage(BoardPageKind::Tags);
    showCounters();
    m_timer->start();
}

// Sets the five texts that differ between tags and rooms; titles 2 to 4 keep what buildLeftPanel()
// gave them.
void BoardWidget::setCaptions(BoardPageKind page) {
    const PageCaptions c = CaptionsOf(page);
    m_labels[1]->setText(c.heading);
    m_labels[5]->setText(c.title5);
    m_labels[6]->setText(c.title6);
    m_labels[7]->setText(c.status);
    m_labels[30]->setText(c.total);
}

// Empties the labels and the items title but not the grid. Callers that want the grid empty too
// call OpenItemsGrid() with empty arguments.
void BoardWidget::clearDetails(BoardPageKind page) {
    setCaptions(page);
    for (int n = 11; n <= 15; ++n) m_labels[n]->clear();
    m_itemsTitle->clear();
}

// Replaces the page's general heading with that of the entry and opens the grid on its bill.
// Titles 5 and 6 are not set here, so clearDetails() has to run first with the right page.
void BoardWidget::showDetails(const EntryDetails& d) {
    m_labels[1]->setText(d.heading);
    m_labels[11]->setText(d.rule);
    m_labels[12]->setText(d.opened);
    m_labels[13]->setText(d.used);
    m_labels[14]->setText(d.value14);
    m_labels[15]->setText(d.value15);
    m_itemsTitle->setText(d.itemsTitle);
    OpenItemsGrid(m_ctx.dm, d.billNumber, d.tag);
}

void BoardWidget::showCounters() {
    const BoardCounters& c = m_model.counters();
    m_labels[22]->setText(QString::number(c.total));
    m_labels[23]->setText(QString::number(c.occupied));
    m_labels[24]->setText(QString::number(c.free));
    m_labels[25]->setText(QString::number(c.reserved));
    m_labels[26]->setText(QString::number(c.disabled));
}

// Sets widgets only and never calls the model, so it can run both from shownChanged and directly
// from the refresh methods without starting another reload.
void BoardWidget::showPage(BoardPageKind page) {
    const bool tags = page == BoardPageKind::Tags;
    m_pages->setCurrentIndex(tags ? 0 : 1);
    m_tabTags->setStyleSheet(tags ? activeTab : inactiveTab);
    m_tabRooms->setStyleSheet(tags ? inactiveTab : activeTab);
    // The legend shows the pictures of the page shown.
    for (int i = 0; i < 4; ++i) m_legend[i]->setPixmap(StatePicture(i, !tags, 24).pixmap(24, 24));
}

QListView* BoardWidget::view(BoardPageKind page) const {
    return page == BoardPageKind::Tags ? m_tagView : m_roomView;
}

// Qt keeps the current index apart from the selection, and an entry can stay current after it is
// deselected. Both are tested, so the result is empty unless an entry is really selected.
QString BoardWidget::captionAt(BoardPageKind page) const {
    const QModelIndex i = view(page)->currentIndex();
    if (!i.isValid() || !view(page)->selectionModel()->isSelected(i)) return {};
    return i.data(BoardPage::CaptionRole).toString();
}

QString BoardWidget::selectedCaption() const {
    return captionAt(m_model.shown());
}

// Without m_filling, each combo that changed would run FilterTagBoard() and read the page again.
// Entry 0 of both combos has to stand for "no filter", because refreshPage() then loads the full
// page.
void BoardWidget::RefreshTagBoard() {
    m_filling = true;
    m_combo[1]->setCurrentIndex(0);
    m_combo[2]->setCurrentIndex(0);
    m_filling = false;
    clearDetails(BoardPageKind::Tags);
    OpenItemsGrid(m_ctx.dm, {}, {});
    m_model.refreshPage(BoardPageKind::Tags);
    showPage(BoardPageKind::Tags);
}

// The room counterpart of RefreshTagBoard(), with combos 3 and 4.
void BoardWidget::RefreshRoomBoard() {
    m_filling = true;
    m_combo[3]->setCurrentIndex(0);
    m_combo[4]->setCurrentIndex(0);
    m_filling = false;
    clearDetails(BoardPageKind::Rooms);
    OpenItemsGrid(m_ctx.dm, {}, {});
    m_model.refreshPage(BoardPageKind::Rooms);
    showPage(BoardPageKind::Rooms);
}

// Both combo texts are passed whichever one changed, so the kind and state filters work together.
void BoardWidget::FilterTagBoard() {
    if (m_filling) return;
    clearDetails(BoardPageKind::Tags);
    OpenItemsGrid(m_ctx.dm, {}, {});  // emptied, its titles kept
    m_model.filterPage(BoardPageKind::Tags, m_combo[1]->currentText(), m_combo[2]->currentText());
}

void BoardWidget::FilterRoomBoard() {
    if (m_filling) return;
    clearDetails(BoardPageKind::Rooms);
    OpenItemsGrid(m_ctx.dm, {}, {});  // emptied, its titles kept
    m_model.filterPage(BoardPageKind::Rooms, m_combo[3]->currentText(), m_combo[4]->currentText());
}

// Clearing comes first: if the read throws, the labels are blank instead of still describing the
// previous entry. The lanxi:: prefix is needed because the member of the same name hides the free
// function.
void BoardWidget::ShowTagDetails() {
    clearDetails(BoardPageKind::Tags);
    showDetails(lanxi::ShowTagDetails(m_ctx.dm, m_ctx.clock.now(), captionAt(BoardPageKind::Tags)));
}

void BoardWidget::ShowRoomDetails() {
    clearDetails(BoardPageKind::Rooms);
    showDetails(
        lanxi::ShowRoomDetails(m_ctx.dm, m_ctx.clock.now(), captionAt(BoardPageKind::Rooms)));
}

// Searches only the page shown, and only the entries its filters have let through. When nothing is
// found the text stays, and a text that is not blank gets the focus back for correction.
void BoardWidget::QuickFind() {
    const BoardPageKind page = m_model.shown();
    const int row = lanxi::QuickFind(m_ctx, m_model.page(page), m_find->text());
    if (row < 0) {
        if (!m_find->text().trimmed().isEmpty()) m_find->setFocus();
        return;
    }
    QListView* v = view(page);
    const QModelIndex i = m_model.page(page).index(row);
    v->setFocus();
    // Setting the current index from code does not emit clicked, so the details are requested
    // explicitly at the end.
    v->setCurrentIndex(i);
    v->scrollTo(i);
    m_find->clear();
    if (page == BoardPageKind::Tags)
        ShowTagDetails();
    else
        ShowRoomDetails();
}

// The free function decides what a double click means for the entry; this method carries it out.
// Check-in and consumption go out as signals for the owner to handle, while the status window is
// opened here and blocks until closed. Other targets do nothing.
void BoardWidget::OpenFromTag() {
    const OpenRequest r = lanxi::OpenFromTag(m_ctx, captionAt(BoardPageKind::Tags));
    switch (r.target) {
        case OpenTarget::CheckIn:
            // The last argument tells the receiver that the tag was reserved, so false stands for
            // any other state.
            emit checkInRequested(r.kind, r.number, r.state == code::stateReserved);
            break;
        case OpenTarget::AddConsumption:
            emit addConsumptionRequested(r.kind, r.number);
            break;
        case OpenTarget::StatusWindow:
            m_status->setEntry(
                {EntryCaption(r.kind, r.number), code::stateDisabled, code::natureTag});
            m_status->exec();
            break;
        default:
            break;
    }
}

// Works like OpenFromTag(), but a room has no consumption target: it leads to the room opening, to
// the status window or to nothing.
void BoardWidget::OpenFromRoom() {
    const OpenRequest r = lanxi::OpenFromRoom(m_ctx, captionAt(BoardPageKind::Rooms));
    switch (r.target) {
        case OpenTarget::RoomOpening:
            emit roomOpeningRequested(r.kind, r.number, r.state == code::stateReserved);
            break;
        case OpenTarget::StatusWindow:
            m_status->setEntry(
                {EntryCaption(r.kind, r.number), code::stateDisabled, code::natureRoom});
            m_status->exec();
            break;
        default:
            break;
    }
}

// Serves the status entry of both pop-up menus; the page shown tells the free function which board
// the caption belongs to. An empty result means there is nothing to open.
void BoardWidget::OpenStatusWindow() {
    const auto entry = lanxi::OpenStatusWindow(m_ctx, selectedCaption(), m_model.shown());
    if (!entry) return;
    m_status->setEntry(*entry);
    m_status->exec();
}

void BoardWidget::TimerTick() {
    // A message box of a tick keeps the timer running; the next tick waits for it.
    if (m_ticking) return;
    m_ticking = true;
    // The time is read once, so the pricing request and the tick jobs work with the same moment.
    // Repriced bills come back through the worker's repriced signal, not as a result of this call.
    const QDateTime now = m_ctx.clock.now();
    m_charges->request(now);
    RunTickJobs(m_ctx, m_model, *m_reminders, now);
    m_ticking = false;
}

}  // namespace lanxi
