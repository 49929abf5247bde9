#pragma once

namespace lanxi {
struct Desk;

// Data import on the desk: "数据导入" of the maintenance menu.
void wireTransfer(Desk& desk);

}  // namespace lanxi
