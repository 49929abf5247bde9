#pragma once

namespace lanxi {
struct Desk;

// "对帐" of the 系统维护 menu.
void wireReconcile(Desk& desk);

}  // namespace lanxi
