#pragma once

namespace lanxi {
struct Desk;

// The members' windows on the desk: member management ("会员管理") with the windows it opens,
// and the card password the cashier window asks.
void wireMembers(Desk& desk);

}  // namespace lanxi
