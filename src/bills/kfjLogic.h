#pragma once

#include "app/Context.h"
#include "bills/TagPicker.h"
#include "bills/TimeCharges.h"

#include <optional>

namespace lanxi::bills {

// A room as the open-room window shows it.
struct RoomOpening {
    QString type;
    QString number;
    QString priorState;
    QString priorGuests;  // 来宾手牌
    int priorCount = 0;   // 人数
    int capacity = 0;
    double minimum = 0;
    double fullDayPrice = 0;
    double excessFee = 0;
    QStringList billingChoices;  // "不计费", the hourly types, "按全天计费"
    int billingIndex = 0;        // preselected; -1 when the type's own is not in the list
};

// The room pop-up "开房间" and a double click on a room: rights, state, reservation.
// reservationAsked: the board has already asked about the reservation of the room it found
// reserved.
std::optional<RoomOpening> prepareRoomOpening(const Context& ctx, const QString& caption,
                                              bool reservationAsked = false);

struct RoomTags {
    QVector<TagChoice> tags;  // the tags to add, in list order
    QString mainTag;
    QString billing;      // the chosen 计费方式 text
    QString minutesText;  // timer minutes as typed
};

// Opens the room for the tags (or adds them to the occupied room). True when written.
bool OpenRoom(const Context& ctx, const RoomOpening& room, const RoomTags& tags,
              const TimeCharges& charges = {});

// Adding a tag that has no bill yet asks first; false keeps it where it was.
bool confirmTagForRoom(const Context& ctx, const QString& tag);

// The room pop-up "退房间": freezes the room's charge and frees the room.
bool CloseRoom(const Context& ctx, const QString& caption, const TimeCharges& charges = {});

// "更换房间"/"更换手牌"/"换房间".
struct SwapSource {
    QString mode;   // "手牌" or "包间"
    QString entry;  // kind or type, a blank, the number
    QStringList choices;
};
std::optional<SwapSource> prepareSwap(const Context& ctx, bool roomPageShown,
                                      const QString& caption);
// False (after a message) when the choice is empty, the same, or taken meanwhile.
bool SwapTagOrRoom(const Context& ctx, const QString& mode, const QString& oldEntry,
                   const QString& newEntry);

// "房内宾客": every occupied room with the tags of the bill that holds its charge, for the
// consumption detail window. Nothing when the selected room is not occupied (the operator
// has been told) or when an occupied room has no open bill holding its charge.
struct RoomGuests {
    QString selectedRoom;
    QVector<std::pair<QString, QStringList>> rooms;  // room number, its guests' tags
    QString heading;                                 // "在店宾客人数：N个"
};
std::optional<RoomGuests> ListRoomGuests(const Context& ctx, const QString& caption);

// Validates typed timer minutes: empty counts as 0; nothing for text that is not a count.
std::optional<int> parseMinutes(const QString& text);

// The room charge item of a room: 编号 of the open bill's item named after the room; 0 if none.
qint64 roomChargeItem(Connection& db, const QString& roomNumber);

}  // namespace lanxi::bills
