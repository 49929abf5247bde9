#pragma once

namespace lanxi {
struct Desk;

// Maintenance on the desk: backup, restore, compaction and clean-up, the log of sensitive
// actions, this station in the register of stations at work (a restore waits until the
// others have left) and the scheduled backups.
void wireMaintenance(Desk& desk);

}  // namespace lanxi
