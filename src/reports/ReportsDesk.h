#pragma once

namespace lanxi {
struct Desk;

// The business queries on the desk: the gateway "营业查询" and the windows it opens.
void wireReports(Desk& desk);

}  // namespace lanxi
