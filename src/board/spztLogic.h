#pragma once

#include "board/BoardModel.h"

#include <QString>
#include <optional>

namespace lanxi {

struct Context;

// The entry the status window shows and the board it belongs to.
struct StatusEntry {
    QString caption;    // Label3
    QString state;      // Label4
    QString entryKind;  // "手牌" or "包间"
    QString kind() const { return SplitCaption(caption).first; }
    QString number() const { return SplitCaption(caption).second; }
};

// The menu and pop-up entries: the right, then the selected entry of the board shown (its
// caption, empty for none) with its state read now.
std::optional<StatusEntry> OpenStatusWindow(Context& ctx, const QString& selectedCaption,
                                            BoardPageKind shown);

// What the window does after a button.
enum class StatusNext {
    Stay,             // refused or not possible: the window stays
    Close,            // done (changed, or nothing to change)
    OpenCheckIn,      // close and open check-in with this tag
    OpenRoomOpening,  // close and open the room-opening window for this room
    OpenReservation,  // close and open a new reservation of this entry
};

// Each change is made only while the entry still has the state shown; when another station
// changed it first, the operator is told and the entry shows its real state.
StatusNext MakeFree(Context& ctx, const StatusEntry& entry);
StatusNext MakeOutOfService(Context& ctx, const StatusEntry& entry);
StatusNext MakeOccupied(Context& ctx, const StatusEntry& entry);
StatusNext MakeReserved(Context& ctx, const StatusEntry& entry);

}  // namespace lanxi
