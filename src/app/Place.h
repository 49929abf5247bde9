#pragma once

#include "app/Context.h"

#include <QString>
#include <optional>

namespace lanxi {

// A tag or room as the board names it: its kind (名称) and its number (编号).
struct Place {
    QString kind;
    QString number;

    // The board's caption: "普通手牌 101".
    QString caption() const;
    // A caption split at its first blank; a caption without a blank is all kind.
    static Place fromCaption(const QString& caption);
};

inline const QString notOccupiedMessage =
    QStringLiteral("不能对处于非占用状态的手牌进行此项操作！");

// 状态 of a tag or room; nothing when there is no such row.
std::optional<QString> placeState(Connection& db, const QString& nature, const QString& kind,
                                  const QString& number);

// The selected tag or room (nature "手牌" or "包间") while it is still occupied: nothing when
// none is selected (after noSelection), its row is gone (silently) or it is not occupied
// (after notOccupiedMessage). Both are told through `tell`.
std::optional<Place> occupiedPlace(const Context& ctx, const QString& nature,
                                   const QString& caption, const QString& noSelection,
                                   void (Prompter::*tell)(const QString&) = &Prompter::warning);

}  // namespace lanxi
