/*
 * Joins the board window to the rest of the desk in both directions. The desk's board callbacks
 * read or drive the BoardWidget, while the widget's signals call desk.offers to open bill, room
 * and reservation windows. A third set of connections takes ChangeFeed news to the technician
 * window and the status bar. The callbacks hold plain pointers and references, so the desk and the
 * widget must outlive their use.
 */
#include "board/BoardDesk.h"

#include "app/Action.h"
#include "app/kit/Desk.h"
#include "board/BoardWidget.h"
#include "board/ChangeFeed.h"
#include "board/TimeCharge.h"
#include "board/mrtx.h"

#include <QApplication>
#include <QTimer>

namespace lanxi {

// A const at namespace scope is normally private to its source file; the extern declaration in
// BoardDesk.h, included above, gives this one external linkage. Keep that include.
const char* const connectionLostText = "与数据库的连接已断开，正在重新连接……";

namespace {

struct BoardWindows {
    explicit BoardWindows(Desk& d)
        : mrtx(d.shelf, [&d] { return new TmrtxForm(d.ctx, d.mainWindow); }) {}
    Lazy<TmrtxForm> mrtx;
};

// Each callback asks the widget when it is called, so the answers follow the current selection and
// page instead of a copy taken here.
void offerBoards(Desk& desk, BoardWidget* boards) {
    Desk::Boards& b = desk.boards;
    b.selectedTag = [boards] { return boards->selectedCaption(BoardPageKind::Tags); };
    b.selectedRoom = [boards] { return boards->selectedCaption(BoardPageKind::Rooms); };
    b.roomPageShown = [boards] { return boards->shownPage() == BoardPageKind::Rooms; };
    b.showDetails = [boards] {
        if (boards->shownPage() == BoardPageKind::Rooms)
            boards->ShowRoomDetails();
        else
            boards->ShowTagDetails();
    };
    b.readAnew = [boards] {
        boards->RefreshTagBoard();
        boards->RefreshRoomBoard();
    };
    b.setTimer = [boards](bool running) {
        if (running)
            boards->timer()->start();
        else
            boards->timer()->stop();
    };
    b.refreshTimeCharges = [](const Context& c) { RefreshTimeCharges(c.db(), c.clock.now()); };
}

// The boards' double-clicks and the status window open the other subsystems' windows.
void openFromBoards(Desk& desk, BoardWidget* boards) {
    Prompter& prompter = desk.ctx.prompter;
    // The slots below reach the offers through this reference and look up checkIn, openRoom and
    // the others when a signal arrives, so an offer may be filled in or replaced after this
    // wiring.
    Desk::Offers& o = desk.offers;
    QObject::connect(
        boards, &BoardWidget::checkInRequested, boards,
        shieldedSlot(prompter, [&](const QString& kind, const QString& number, bool asked) {
            o.checkIn(EntryCaption(kind, number), asked);
        }));
    QObject::connect(boards, &BoardWidget::addConsumptionRequested, boards,
                     shieldedSlot(prompter, [&](const QString& kind, const QString& number) {
                         o.addConsumption(EntryCaption(kind, number));
                     }));
    QObject::connect(
        boards, &BoardWidget::roomOpeningRequested, boards,
        shieldedSlot(prompter, [&](const QString& kind, const QString& number, bool asked) {
            o.openRoom(EntryCaption(kind, number), asked);
        }));
    QObject::connect(boards, &BoardWidget::reservationRequested, boards,
                     shieldedSlot(prompter, [&](const QString& kind, const QString& number) {
                         o.reserve(kind, number);
                     }));
    for (const char* status : {"menuSpzt", "tagSpzt", "roomGbft"})
        desk.setHandler(QString::fromLatin1(status), [boards] { boards->OpenStatusWindow(); });
}

// Other stations' commits reach this station's boards and technician window.
void followFeed(Desk& desk, ChangeFeed& feed) {
    // The technician window does not count as busy even when it is the active modal one, because
    // the techniciansChanged slot below has to keep its list current while it is open.
    feed.setBusy([&desk] {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != desk.offers.technicianWindow();
    });
    QObject::connect(&feed, &ChangeFeed::techniciansChanged, desk.mainWindow,
                     shieldedSlot(desk.ctx.prompter, [&desk] {
                         const QWidget* technicians = desk.offers.technicianWindow();
                         // A hidden or absent technician window costs no query here.
                         if (technicians && technicians->isVisible())
                             desk.ctx.dm.ADODS_jsgl.requery();
                     }));
    QObject::connect(&feed, &ChangeFeed::connectionLost, desk.mainWindow, [&desk] {
        desk.frame.statusMessage(QString::fromUtf8(connectionLostText), 0);
    });
    // The empty text replaces the connection-lost message.
    QObject::connect(&feed, &ChangeFeed::connectionBack, desk.mainWindow,
                     [&desk] { desk.frame.statusMessage({}, 0); });
}

}  // namespace

BoardWidget* wireBoards(Desk& desk, BoardModel& model, ChangeFeed& feed) {
    auto* boards = new BoardWidget(desk.ctx, model, desk.mainWindow);
    offerBoards(desk, boards);
    openFromBoards(desk, boards);
    followFeed(desk, feed);
    // desk.keep takes ownership of the windows and returns a reference, which the login callback
    // captures; the object must therefore stay in place until afterLogin has run.
    auto& w = desk.keep(std::make_unique<BoardWindows>(desk));
    desk.frame.afterLogin.push_back([&w] { w.mrtx->remindAtLogin(); });
    return boards;
}

}  // namespace lanxi
