#pragma once

namespace lanxi {
struct Desk;

// The frame's own windows on the desk: the venue information ("用户信息") and the input
// method ("设置输入法").
void wireFrameWindows(Desk& desk);

}  // namespace lanxi
