#pragma once

#include "app/Context.h"
#include "bills/BillItems.h"

#include <QString>
#include <optional>

namespace lanxi::bills {

// The tag board's selection for a correction: nothing when no tag is selected (after
// noTagMessage), the tag row is missing (silently) or the tag is not occupied.
std::optional<PlaceRef> occupiedTag(const Context& ctx, const QString& caption,
                                    const QString& noTagMessage);

inline const QString notOccupiedTagMessage =
    QStringLiteral("不能对处于非占用状态的手牌进行此项操作！");

}  // namespace lanxi::bills
