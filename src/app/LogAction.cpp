/*
 * Writes rows of the record of sensitive actions. Both logAction forms end in actionlog::append on
 * the caller's connection and open no transaction, so the row stands or falls with the action
 * around it; logRun supplies a transaction through runAction.
 */
#include "app/LogAction.h"

#include "app/Action.h"
#include "app/Context.h"

namespace lanxi {

// The Signer refers to the context's clock and copies the rest, so it must not outlive that clock.
Signer signerOf(const Context& ctx) {
    return {ctx.clock, ctx.session.station, ctx.session.currentOperator, ctx.session.logKey};
}

void logAction(Connection& connection, const Signer& by, const actionlog::Entry& entry) {
    actionlog::append(connection, by.clock.now(), by.station, by.operatorName, entry, by.key);
}

void logAction(const Context& ctx, const actionlog::Entry& entry) {
    logAction(ctx.db(), signerOf(ctx), entry);
}

bool logRun(Connection& connection, Prompter& prompter, const Signer& by,
            const actionlog::Entry& entry) {
    return runAction(connection, prompter, [&] {
        logAction(connection, by, entry);
        return true;
    });
}

}  // namespace lanxi
