#pragma once

#include "app/Context.h"

#include <QStringList>
#include <optional>

namespace lanxi::settings {

// One row of 房间类型: a kind of hand tag ("手牌") or of room ("包间").
struct RoomType {
    qint64 id = 0;        // 编号; 0 for a new type
    QString name;         // 项目名称, fixed once created
    QString nature;       // 项目性质, fixed once created
    QString tariff;       // 计费方式: a tariff name or empty
    QString capacity;     // 容纳人数 as typed; empty = 0
    double minimum = 0;   // 最低消费
    double dayPrice = 0;  // 全天房价
    double extra = 0;     // 超员费 per person beyond the capacity
};

// The tariff list of the window: every 钟点计费 name in table order.
QStringList tariffNames(const Context& ctx);
std::optional<RoomType> readRoomType(const Context& ctx, qint64 id);

// Saves a new or changed type. A new room type ("包间") also becomes a goods category; a
// changed one moves its rooms' goods rows to the new tariff and whole-day price. False when
// refused (the operator was told why) or not written.
bool saveRoomType(const Context& ctx, const RoomType& type, bool isNew);

// Deletes a type with its tags or rooms and the rooms' goods rows, after asking; refused
// while one of its tags or rooms is occupied or reserved.
bool deleteRoomType(const Context& ctx, qint64 id);

}  // namespace lanxi::settings
