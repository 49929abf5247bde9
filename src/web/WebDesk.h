#pragma once

namespace lanxi {
struct Desk;

// The owner's page, served by this station when the settings file has [web] Enabled=1: the
// server runs on a thread of its own with its own connection; a server that cannot start
// says why once, and the desk goes on without it.
void wireWeb(Desk& desk);

}  // namespace lanxi
