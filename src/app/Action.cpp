#include "app/Action.h"

#include "db/DbError.h"
#include "db/Transaction.h"

namespace lanxi {

bool runAction(Connection& connection, Prompter& prompter, const std::function<bool()>& body) {
    try {
        Transaction t(connection);
        if (!body()) return false;
        t.commit();
        return true;
    } catch (const DbError& e) {
        prompter.error(e.message());
        return false;
    }
}

}  // namespace lanxi
