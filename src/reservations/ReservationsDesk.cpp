/*
 * Connects the desk's reservation entries to one shared management window and the registration
 * form reached through it. Handlers are only registered here; the windows are used when an entry
 * fires.
 */
#include "reservations/ReservationsDesk.h"

#include "app/kit/Desk.h"
#include "db/Codes.h"
#include "reservations/yddj.h"
#include "reservations/ydgl.h"

namespace lanxi {

namespace {

struct ReservationWindows {
    explicit ReservationWindows(Desk& d)
        : ydgl(d.shelf,
               [&d] { return new reservations::TydglForm(d.ctx, d.files, d.mainWindow); }) {}
    Lazy<reservations::TydglForm> ydgl;  // with yddj, ydbjcx
};

}  // namespace

void wireReservations(Desk& desk) {
    // The desk keeps this object because the handlers below hold a reference to it after this
    // function has returned.
    auto& w = desk.keep(std::make_unique<ReservationWindows>(desk));
    Desk::Boards& b = desk.boards;
    desk.frontDesk("ToolButton2", [&w] { w.ydgl->ToolButton2Click(); });
    // The selection is read at the click, not when the handler is registered.
    desk.frontDesk("tagBkyd",
                   [&] { w.ydgl->yddjForm()->ReserveFromBoard(code::natureTag, b.selectedTag()); });
    desk.frontDesk("roomYdfj", [&] {
        w.ydgl->yddjForm()->ReserveFromBoard(code::natureRoom, b.selectedRoom());
    });
    desk.offers.reserve = [&w](const QString& kind, const QString& number) {
        w.ydgl->yddjForm()->ReserveEntry(kind, number);
    };
}

}  // namespace lanxi
