#pragma once

namespace lanxi {
struct Desk;
class BoardModel;
class BoardWidget;
class ChangeFeed;

// The boards on the desk: the board window in the main window, what the other windows read
// of it (the selection, the page shown, the refresh), its double-clicks leading to the
// bills' and reservations' windows, the status window's entries, the birthday reminder at
// login, and the feed of other stations' changes (held back while a modal window other than
// the technician window is open; a lost connection told in the status bar).
BoardWidget* wireBoards(Desk& desk, BoardModel& model, ChangeFeed& feed);

// The status-bar text while the connection to the database is lost.
extern const char* const connectionLostText;

}  // namespace lanxi
