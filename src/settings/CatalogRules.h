#pragma once

#include "app/Context.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lanxi::settings {

// What the catalog editors refuse before anything is written. Each check returns the
// message to show, or nothing when the value is fine.

// A room type, goods category or scheme name: no blank (the board splits its captions at
// the first blank) and no "(" or ")" (the type lists read "name(nature)").
std::optional<QString> badTypeName(const QString& name);
// A tag or room number: ";" separates the guest tags of a room.
std::optional<QString> badPlaceNumber(const QString& number);
// Names the bills give their own rows: "最低消费", "包间费", "超员费", "最低消费补差", any
// name ending "包间", "(退)" or "(赠)".
bool isReservedItemName(const QString& name);
// Billing codes that are not tariffs: "预设单价", "不计费", "停止计费", "按全天计费".
bool isBillingCode(const QString& name);

// An amount that must not be negative; the message names the field.
std::optional<QString> negativeAmount(const QString& field, double value);

// Reads a number typed into a box (blank = fallback); nothing when it is not a number.
std::optional<double> readNumber(const QString& text, double fallback);
std::optional<qint64> readWhole(const QString& text, qint64 fallback);
// The message for a text that is not a number.
QString notANumber(const QString& text);

// The values of one column of a select, in its order (the editors' choice lists).
QStringList columnValues(Connection& db, const QString& sql, const QString& column);

// Counts rows of a select with parameters (for the in-use checks inside an action).
int countRows(Connection& db, const QString& sql, const QVariantMap& params);

// A deletion: `free` (told the operator why not, or empty for always) is checked, the
// question "您确定删除本记录吗？" asked, and `free` checked again inside the deleting action
// before `remove` runs (another station may have taken the row meanwhile).
bool deleteAfterAsking(const Context& ctx, const std::function<bool()>& free,
                       const std::function<bool()>& remove);

}  // namespace lanxi::settings
