// Every window of the program on a 1024 × 768 screen: each opens no larger than the screen
// and can be laid out within it, and the key columns of its lists show without scrolling
// sideways. With LANXI_SHOTS set, each window is grabbed at 1024 × 768 at most.
#include "ProgramWalk.h"
#include "app/kavoDM.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Desk.h"
#include "db/DbError.h"
#include "db/ShiftRule.h"
#include "frame/main.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollBar>

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QSize screen(1024, 768);

struct KeyColumn {
    const char* window;
    const char* grid;
    const char* field;
};

// The columns a cashier reads in each list.
const KeyColumn keyColumns[] = {
    {.window = "zjxfForm", .grid = "DBGrid2", .field = "金额"},
    {.window = "jsglForm", .grid = "DBGrid1", .field = "当前状态"},
    {.window = "xzjsForm", .grid = "DBGrid1", .field = "技师类型"},
    {.window = "syjzForm", .grid = "DBGrid1", .field = "消费金额"},
    {.window = "hyglForm", .grid = "DBGrid1", .field = "储值卡余额"},
    {.window = "fwstccxForm", .grid = "DBGrid1", .field = "提成金额"},
    {.window = "fwstccxForm", .grid = "DBGrid2", .field = "提成金额"},
};

// The windows the main window owns (dialogs and the preview), message boxes left out.
QList<QWidget*> programWindows(QWidget* main) {
    QList<QWidget*> out;
    for (QWidget* w : main->findChildren<QWidget*>()) {
        if (!w->isWindow() || qobject_cast<QMessageBox*>(w)) continue;
        if (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)) out << w;
    }
    return out;
}

// Opens what a window's lists show, as far as they open without a bill or a member.
void openLists(QWidget* window, const QDateTime& now) {
    for (DbGrid* g : window->findChildren<DbGrid*>()) {
        Dataset* ds = g->dataset();
        if (!ds || ds->isOpen()) continue;
        for (const QString& p : onShiftParams()) ds->setParam(p, now);
        try {
            ds->open();
        } catch (const DbError&) {
        }
    }
}

bool columnShows(DbGrid* grid, const QString& field) {
    const int c = grid->datasetModel()->columnOf(field);
    if (c < 0 || grid->isColumnHidden(c)) return false;
    const int x = grid->columnViewportPosition(c);
    return x >= 0 && x + grid->columnWidth(c) <= grid->viewport()->width();
}

// Shows a window as the screen would, no larger than the screen.
void showWithin(QWidget* w) {
    w->resize(w->size().boundedTo(screen));
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << w->objectName().toStdString();
    waitFor([] { return false; }, 10);
}

TEST_F(FrontDeskWalk, EveryWindowFitsA1024By768Screen) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        main->showNormal();
        main->resize(screen);
        waitFor([] { return false; }, 10);
        // The board's items: five rows at least under their titles.
        auto* items = main->findChild<DbGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(items, nullptr);
        EXPECT_GE(items->viewport()->height(), 5 * items->verticalHeader()->defaultSectionSize())
            << items->height() << " min " << items->minimumHeight();
        // Windows are made on first use: every one of them, made now.
        auto* shelf = main->findChild<WindowShelf*>(QStringLiteral("windowShelf"));
        ASSERT_NE(shelf, nullptr);
        shelf->makeAll();
        const QList<QWidget*> windows = programWindows(main);
        EXPECT_GT(windows.size(), 40);
        for (QWidget* w : windows) {
            const std::string name = w->objectName().toStdString();
            EXPECT_LE(w->width(), screen.width()) << name;
            EXPECT_LE(w->height(), screen.height()) << name;
            const QSize least = w->minimumSizeHint();
            EXPECT_LE(least.width(), screen.width()) << name;
            EXPECT_LE(least.height(), screen.height()) << name;
        }
        for (const KeyColumn& k : keyColumns) {
            QWidget* w = nullptr;
            for (QWidget* c : windows)
                if (c->objectName() == QLatin1String(k.window)) w = c;
            ASSERT_NE(w, nullptr) << k.window;
            openLists(w, clock.now());
            showWithin(w);
            DbGrid* grid = nullptr;  // the window's own, not one of a window it opens
            for (DbGrid* g : w->findChildren<DbGrid*>(QLatin1String(k.grid)))
                if (g->window() == w) grid = g;
            ASSERT_NE(grid, nullptr) << k.window << " " << k.grid;
            const int c = grid->datasetModel()->columnOf(QString::fromUtf8(k.field));
            EXPECT_TRUE(columnShows(grid, QString::fromUtf8(k.field)))
                << k.window << " " << k.grid << " " << k.field << " column " << c << " at "
                << grid->columnViewportPosition(c) << " wide " << grid->columnWidth(c) << " in "
                << grid->viewport()->width();
            w->hide();
        }
        if (shotsFolder().isEmpty()) return;
        shot(main, "size-main");
        for (QWidget* w : windows) {
            openLists(w, clock.now());
            showWithin(w);
            shot(w, ("size-" + w->objectName().toStdString()).c_str());
            w->hide();
        }
    }));
}

}  // namespace
