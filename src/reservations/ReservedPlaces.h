#pragma once

#include "db/Connection.h"

#include <QString>
#include <optional>

namespace lanxi::reservations {

// A tag or room found by its type (名称) and number (编号) together.
struct ReservedPlace {
    QString nature;  // 性质: which board shows it
    QString state;   // 状态
};
std::optional<ReservedPlace> placeOf(Connection& db, const QString& type, const QString& number);

// Frees a tag or room ("预订" → "可供") that no active reservation holds any longer; a tag
// whose guest has since been checked in, or that another reservation holds, is left alone.
// True when it was freed.
bool freeWhenUnheld(Connection& db, const QString& type, const QString& number);

}  // namespace lanxi::reservations
