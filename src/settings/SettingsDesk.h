#pragma once

namespace lanxi {
struct Desk;

// The settings window ("系统设置") on the desk, with the editors of other windows it opens.
void wireSettings(Desk& desk);

}  // namespace lanxi
