#pragma once

#include "app/BoardUpdates.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/kavoDM.h"

namespace lanxi {

// Everything a window's logic works with: the data module (and through it the one
// connection), the message boxes, the clock, the session and the board. Windows build it
// once; tests build it with a scripted prompter, a manual clock and NoBoard.
struct Context {
    TkavoDMForm& dm;
    Prompter& prompter;
    const Clock& clock;
    Session& session;
    BoardUpdates& board;

    Connection& db() const { return dm.mainADOC; }
};

}  // namespace lanxi
