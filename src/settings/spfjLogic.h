#pragma once

#include "app/Context.h"

#include <QStringList>
#include <optional>

namespace lanxi::settings {

// The type list of the tag windows: "name(nature)" per room type, in table order.
QStringList placeTypeEntries(const Context& ctx);

struct PlaceType {
    QString name;    // 名称
    QString nature;  // 性质
};
// Splits "name(nature)"; nothing when the entry has no "(" and ")".
std::optional<PlaceType> parsePlaceType(const QString& entry);

// A tag or room as the single window edits it.
struct Place {
    qint64 id = 0;      // ID of the row edited; 0 for a new one
    QString number;     // 编号
    QString typeEntry;  // "name(nature)"
    QString area;       // 所在区域
};

// Refuses to edit a tag or room in use ("此手牌正在使用，不能修改！").
bool mayEditPlace(const Context& ctx, const QString& state);

// Saves one new or changed tag or room. A room keeps its goods row: created with it, moved
// with its number or type, removed when it stops being a room.
bool savePlace(const Context& ctx, const Place& place, bool isNew);

// Deletes a free (or out of service) tag or room after asking, a room with its goods row.
bool deletePlace(const Context& ctx, qint64 id);

// Inside an action: checks a number against the others of its nature (and a room number
// against the goods codes) and inserts the row with its goods row. False, with the
// operator told, when refused.
bool insertPlace(const Context& ctx, const QString& number, const PlaceType& type,
                 const QString& area);

}  // namespace lanxi::settings
