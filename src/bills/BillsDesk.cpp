/*
 * Connects the front desk's commands and the boards' offers to the windows that open, change and
 * correct bills. wireBills first hands the set of windows to the desk and then registers handlers
 * that refer to it. A handler reads the board's selection when it runs, passes it to a window, and
 * for bookings, registration changes and merges refreshes the details if the window reports
 * success. Windows that reprice time charges get the boards' refresh function as they are created.
 */
#include "bills/BillsDesk.h"

#include "app/kit/Desk.h"
#include "bills/btjs.h"
#include "bills/kfj.h"
#include "bills/kfjLogic.h"
#include "bills/lbdj.h"
#include "bills/xfmx.h"
#include "bills/xgdj.h"
#include "bills/xzjs.h"
#include "bills/zjxf.h"

namespace lanxi {

namespace {

// Returns a factory and builds nothing yet. It holds the desk by reference, so the desk must
// outlive it.
template <class T>
std::function<T*()> plainWindow(Desk& d) {
    return [&d] { return new T(d.ctx, d.mainWindow); };
}

// A window that reprices the time charges as it opens a tag or a room.
template <class T>
std::function<T*()> repricingWindow(Desk& d) {
    return [&d] {
        auto* f = new T(d.ctx, d.mainWindow);
        // Set before the window is handed out, so its first use can already reprice. The boards'
        // function is looked up at each call, not copied here.
        f->charges.refresh = [&d](const Context& c) { d.boards.refreshTimeCharges(c); };
        return f;
    };
}

struct BillsWindows {
    explicit BillsWindows(Desk& d)
        : lbdj(d.shelf, repricingWindow<bills::TlbdjForm>(d)),
          kfj(d.shelf, repricingWindow<bills::TkfjForm>(d)),
          zjxf(d.shelf, repricingWindow<bills::TzjxfForm>(d)),
          xzjs(d.shelf, plainWindow<bills::TxzjsForm>(d)),
          thsp(d.shelf, plainWindow<bills::TthspForm>(d)),
          xgdj(d.shelf, plainWindow<bills::TxgdjForm>(d)),
          btjs(d.shelf, plainWindow<bills::TbtjsForm>(d)),
          xfmx(d.shelf, plainWindow<bills::TxfmxForm>(d)) {}

    Lazy<bills::TlbdjForm> lbdj;
    Lazy<bills::TkfjForm> kfj;
    Lazy<bills::TzjxfForm> zjxf;
    Lazy<bills::TxzjsForm> xzjs;
    Lazy<bills::TthspForm> thsp;
    Lazy<bills::TxgdjForm> xgdj;
    Lazy<bills::TbtjsForm> btjs;
    Lazy<bills::TxfmxForm> xfmx;
};

// The handlers run long after this function has returned. Their reference captures stay valid
// because they refer to the desk, its boards and the kept windows, not to locals of this function.
void wireOpenings(Desk& desk, BillsWindows& w) {
    Desk::Boards& b = desk.boards;
    desk.frontDesk("ToolButton1", [&w] { w.lbdj->ToolButton1Click(); });
    desk.frontDesk("tagGkkd", [&] { w.lbdj->N25Click(b.selectedTag()); });
    // After booking, the board shows the selected entry's items and amount as they now are.
    const auto addConsumption = [&] {
        if (w.zjxf->ToolButton4Click(b.roomPageShown(), b.selectedTag())) b.showDetails();
    };
    desk.frontDesk("ToolButton4", addConsumption);
    desk.frontDesk("tagZjxf", addConsumption);
    desk.frontDesk("roomKfj", [&] { w.kfj->N35Click(b.selectedRoom()); });
    desk.frontDesk("roomTfj", [&] {
        // Closing a room needs no window from the set, so the charges object is built for each
        // click, with the refresh function the boards hold at that moment.
        bills::TimeCharges charges;
        charges.refresh = b.refreshTimeCharges;
        bills::CloseRoom(desk.ctx, b.selectedRoom(), charges);
    });
    desk.frontDesk("menuGhfj", [&] {
        // The page shown decides both the flag and which selection is read, so the two always
        // agree. The two commands after this one fix the flag instead, false for a tag and true
        // for a room.
        const bool rooms = b.roomPageShown();
        w.thsp->N17Click(rooms, rooms ? b.selectedRoom() : b.selectedTag());
    });
    desk.frontDesk("tagGhsp", [&] { w.thsp->N17Click(false, b.selectedTag()); });
    desk.frontDesk("roomHfj", [&] { w.thsp->N17Click(true, b.selectedRoom()); });
    desk.frontDesk("roomHfws", [&] { w.xzjs->N40Click(b.selectedRoom()); });
    // The boards' double-clicks open the same windows.
    desk.offers.checkIn = [&w](const QString& caption, bool asked) {
        w.lbdj->N25Click(caption, asked);
    };
    // The caption comes from the caller, not from the selection; false says that it does not come
    // from the room page.
    desk.offers.addConsumption = [&](const QString& caption) {
        if (w.zjxf->ToolButton4Click(false, caption)) b.showDetails();
    };
    desk.offers.openRoom = [&w](const QString& caption, bool asked) {
        w.kfj->N35Click(caption, asked);
    };
}

// Registration, merging and the consumption detail (returns and transfers open from the
// consumption window).
void wireCorrections(Desk& desk, BillsWindows& w) {
    Desk::Boards& b = desk.boards;
    const auto modifyRegistration = [&] {
        if (w.xgdj->N18Click(b.roomPageShown(), b.selectedTag())) b.showDetails();
    };
    desk.frontDesk("menuXgdj", modifyRegistration);
    desk.frontDesk("tagXgdj", modifyRegistration);
    // Merging takes nothing from the board's selection, unlike the other commands here.
    const auto mergeBills = [&] {
        if (w.btjs->N22Click()) b.showDetails();
    };
    desk.frontDesk("menuHbzd", mergeBills);
    desk.frontDesk("tagHbzd", mergeBills);
    desk.frontDesk("tagXfmx", [&] { w.xfmx->N29Click(b.selectedTag()); });
    desk.frontDesk("roomFnbk", [&] { w.xfmx->N38Click(b.selectedRoom()); });
}

}  // namespace

void wireBills(Desk& desk) {
    // The handlers keep a reference to this object, so it must outlive the call; that is why the
    // desk takes ownership before anything is wired.
    auto& w = desk.keep(std::make_unique<BillsWindows>(desk));
    wireOpenings(desk, w);
    wireCorrections(desk, w);
}

}  // namespace lanxi
