#pragma once

namespace lanxi {
struct Desk;

// The technicians' windows on the desk: the technician window ("技师管理") with its schedule
// and commissions, and the shift, technician and commission-rule editors the settings open.
void wireTechnicians(Desk& desk);

}  // namespace lanxi
