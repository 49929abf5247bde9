#include "app/Action.h"

#include "db/DbError.h"
#include "db/Interrupt.h"
#include "db/Transaction.h"

namespace lanxi {

bool runAction(Connection& connection, Prompter& prompter, const std::function<bool()>& body,
               OnConflict onConflict) {
    const bool outermost = connection.transactionDepth() == 0;
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction t(connection);
            if (!body()) return false;
            t.commit();
            return true;
        } catch (const StatementsCancelled&) {
            throw;  // rolled back; the window that let it be stopped shows nothing
        } catch (const ConnectionBusy&) {
            return false;  // started from an event handled while a query runs: nothing ran
        } catch (const DbError& e) {
            if (e.isConflict() && outermost && onConflict == OnConflict::RetryOnce && attempt == 0)
                continue;  // rolled back: the race is over, run it again
            prompter.error(e.message());
            return false;
        }
    }
}

bool runOnWorkList(Connection& connection, Prompter& prompter, const std::function<bool()>& body) {
    // On SQLite a read transaction, which does not queue for the file's one write lock; on
    // PostgreSQL writing a temporary table locks nothing another station waits for, so the
    // plain transaction (one statement fewer than a snapshot's) serves.
    if (connection.engine() == Engine::PostgreSQL) return runAction(connection, prompter, body);
    try {
        ReadTransaction t(connection);
        if (!body()) return false;
        t.done();
        return true;
    } catch (const StatementsCancelled&) {
        throw;
    } catch (const ConnectionBusy&) {
        return false;
    } catch (const DbError& e) {
        prompter.error(e.message());
        return false;
    }
}

}  // namespace lanxi
