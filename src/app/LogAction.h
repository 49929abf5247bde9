#pragma once

#include "app/Clock.h"
#include "app/Prompter.h"
#include "db/ActionLog.h"

namespace lanxi {
struct Context;

// Who signs a row of the record of sensitive actions: the clock, this station and the
// operator at work.
struct Signer {
    const Clock& clock;
    QString station;
    QString operatorName;
    QByteArray key{};  // the station's log key; empty: rows unsigned
};
Signer signerOf(const Context& ctx);

// Records one sensitive action, last thing inside the action's own transaction:
//   logAction(ctx, {.action = actionlog::act::billVoided, .bill = number, .before = amount});
void logAction(Connection& connection, const Signer& by, const actionlog::Entry& entry);
void logAction(const Context& ctx, const actionlog::Entry& entry);

// An action whose only write is its record (a failed log-in, a backup made): the row in a
// transaction of its own. False (after the driver's message) when it was not written.
bool logRun(Connection& connection, Prompter& prompter, const Signer& by,
            const actionlog::Entry& entry);

}  // namespace lanxi
