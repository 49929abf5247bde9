#pragma once

#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <functional>

namespace lanxi {

// One operator action that writes. body runs inside one transaction and returns true to
// keep what it wrote; false (after it told the operator why) or a database error rolls
// everything back. A database error is shown with the driver's text. Returns whether the
// action's writes were committed.
bool runAction(Connection& connection, Prompter& prompter, const std::function<bool()>& body);

// Runs a window's handler. Writes already run inside an action; a database failure outside
// one (a read on a lost connection, a locked file) is shown with the driver's text instead of
// ending the program, and the handler ends with `failed`.
template <typename T, typename F>
T guarded(Prompter& prompter, T failed, F&& body) {
    try {
        return body();
    } catch (const DbError& e) {
        prompter.error(e.message());
        return failed;
    }
}

inline void shielded(Prompter& prompter, const std::function<void()>& handler) {
    guarded(prompter, false, [&] {
        handler();
        return true;
    });
}

}  // namespace lanxi
