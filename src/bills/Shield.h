#pragma once

#include "app/Prompter.h"
#include "db/DbError.h"

#include <functional>

namespace lanxi::bills {

// Runs a window's handler. Writes already run inside an action; a database failure in a
// read (a lost connection, a locked file) is shown with the driver's text instead of
// ending the program.
inline void shielded(Prompter& prompter, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const DbError& e) {
        prompter.error(e.message());
    }
}

}  // namespace lanxi::bills
