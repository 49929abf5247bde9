#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"

#include <functional>
#include <initializer_list>

class QWidget;

namespace lanxi {

// Runs a query window's statements (body) so that a long one shows "正在查询，请稍候……"
// after half a second, and "取消" there stops the running statement: what body changed is
// undone, nothing is shown for it and the window's lists are put back as they were. Returns
// false when the operator stopped it. Other failures pass on to the caller.
bool runLongQuery(QWidget* window, Connection& connection, std::initializer_list<Dataset*> lists,
                  const std::function<void()>& body);

}  // namespace lanxi
