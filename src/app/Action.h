#pragma once

#include "app/Prompter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Interrupt.h"

#include <functional>
#include <utility>

namespace lanxi {

// What an action does when PostgreSQL ends it with a serialization failure or a deadlock
// (it lost a race with another station): report it, or run the whole body once more first.
// RetryOnce is for bodies that start from scratch each run (they set, not add to, what
// they report); only the outermost action retries.
enum class OnConflict { Report, RetryOnce };

// One operator action that writes. body runs inside one transaction and returns true to
// keep what it wrote; false (after it told the operator why) or a database error rolls
// everything back. A database error is shown with the driver's text. Returns whether the
// action's writes were committed.
bool runAction(Connection& connection, Prompter& prompter, const std::function<bool()>& body,
               OnConflict onConflict = OnConflict::Report);

// An action that writes only the connection's own working tables (a work list priced from
// the bill): one transaction that takes no write lock on the database (on SQLite it reads the
// database as it stood at its first statement), so no other station's writer waits for it. What it
// read is checked again where it is written to the database (the settlement holds the bill and
// compares its items). A database error is shown with the driver's text.
bool runOnWorkList(Connection& connection, Prompter& prompter, const std::function<bool()>& body);

// Runs a window's handler. Writes already run inside an action; a database failure outside
// one (a read on a lost connection, a locked file) is shown with the driver's text instead of
// ending the program, and the handler ends with `failed`. A query the operator stopped, or a
// handler run by an event while a query runs, ends with `failed` and no message.
template <typename T, typename F>
T guarded(Prompter& prompter, T failed, F&& body) {
    try {
        return body();
    } catch (const StatementsCancelled&) {
        return failed;
    } catch (const ConnectionBusy&) {
        return failed;
    } catch (const DbError& e) {
        prompter.error(e.message());
        return failed;
    }
}

// A logic entry point whose callers (and tests) read a failure in its result: a database
// failure in body is shown with the driver's text and `failed` returned, as guarded does. It is
// not a window's guard (a window guards its handlers at the connect, with shieldedSlot); the
// house check allows it in the logic libraries only.
template <typename T, typename F>
T failedAsResult(Prompter& prompter, T failed, F&& body) {
    return guarded(prompter, std::move(failed), std::forward<F>(body));
}

inline void shielded(Prompter& prompter, const std::function<void()>& handler) {
    guarded(prompter, false, [&] {
        handler();
        return true;
    });
}

namespace detail {
template <typename Handler, typename Call>
struct ShieldedSlot;
template <typename Handler, typename Class, typename... Args>
struct ShieldedSlot<Handler, void (Class::*)(Args...) const> {
    static auto make(Prompter& prompter, Handler handler) {
        return [&prompter, handler = std::move(handler)](Args... args) {
            shielded(prompter, [&] { handler(args...); });
        };
    }
};
}  // namespace detail

// The slot a window connects to a control: its handler run under shielded, so that a failed
// read shows the driver's text instead of ending the program. The one guard of a window's
// handlers, written where the handler is connected:
//   connect(BitBtn1, &QPushButton::clicked, this, shieldedSlot(m_ctx.prompter, this, &Form::Save));
//   connect(Edit1, &QLineEdit::textChanged, this, shieldedSlot(m_ctx.prompter, [this] { find();
//   }));
template <typename Owner, typename... Args>
auto shieldedSlot(Prompter& prompter, Owner* owner, void (Owner::*handler)(Args...)) {
    return [&prompter, owner, handler](Args... args) {
        shielded(prompter, [&] { (owner->*handler)(args...); });
    };
}

// A handler that is a lambda (or a std::function): the slot takes the handler's arguments.
template <typename Handler>
auto shieldedSlot(Prompter& prompter, Handler handler) {
    return detail::ShieldedSlot<Handler, decltype(&Handler::operator())>::make(prompter,
                                                                               std::move(handler));
}

}  // namespace lanxi
