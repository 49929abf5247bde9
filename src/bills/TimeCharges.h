#pragma once

#include "app/Context.h"

#include <functional>

namespace lanxi::bills {

// Repricing of the time-billed items, supplied by the board (its RefreshTimeCharges). Opening
// a tag or room runs it so a new time charge shows its opening price at once, and closing a
// room runs it before the charge is frozen. Without a board (tests) it does nothing.
struct TimeCharges {
    std::function<void(const Context&)> refresh;
    void operator()(const Context& ctx) const {
        if (refresh) refresh(ctx);
    }
};

}  // namespace lanxi::bills
