#pragma once

namespace lanxi {
struct Desk;

// The reservations on the desk: the management window ("预订管理"), the boards' pop-ups and
// the status window's "变为预订" (the entries' rights are checked by the main window and the
// status window).
void wireReservations(Desk& desk);

}  // namespace lanxi
