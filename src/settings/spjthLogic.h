#pragma once

#include "app/Context.h"

#include <optional>

namespace lanxi::settings {

// A stock receipt ("商品进货") or return ("商品退货") of one tracked item.
struct StockMovement {
    QString code;  // 项目编码
    bool receipt = true;
    QString quantity;  // as typed
    QString remark;
};

// Refuses an untracked item ("该项目不允许进退货！").
bool mayMoveStock(const Context& ctx, const QString& code);

// Writes the movement row and moves the stock by the quantity in one action, relative to
// what is stored (sales at other stations meanwhile are kept). The new stock, or nothing.
std::optional<double> saveStockMovement(const Context& ctx, const StockMovement& movement);

}  // namespace lanxi::settings
