#pragma once

#include "app/Prompter.h"
#include "db/Connection.h"

#include <functional>

namespace lanxi {

// One operator action that writes. body runs inside one transaction and returns true to
// keep what it wrote; false (after it told the operator why) or a database error rolls
// everything back. A database error is shown with the driver's text. Returns whether the
// action's writes were committed.
bool runAction(Connection& connection, Prompter& prompter, const std::function<bool()>& body);

}  // namespace lanxi
