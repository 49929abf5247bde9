#pragma once

#include "app/Prompter.h"
#include "db/DbError.h"

namespace lanxi {

// Runs one operator action of the checkout windows; a database error (a lost connection, a
// locked file) is shown with the driver's text and the action ends with `failed`.
template <typename T, typename F>
T guarded(Prompter& prompter, T failed, F&& body) {
    try {
        return body();
    } catch (const DbError& e) {
        prompter.error(e.message());
        return failed;
    }
}

}  // namespace lanxi
