#pragma once

namespace lanxi {

struct Desk;

// The counter's receipt printer for the run ([printer] of the settings file), the cash drawer
// entry and the printer's page of the settings window.
void wireReceipts(Desk& desk);

}  // namespace lanxi
