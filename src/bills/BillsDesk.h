#pragma once

namespace lanxi {
struct Desk;

// The bills' windows on the desk: check-in, rooms, consumption and the technicians of a
// service, tag and room swaps, and the corrections (registration, merging, the detail).
void wireBills(Desk& desk);

}  // namespace lanxi
