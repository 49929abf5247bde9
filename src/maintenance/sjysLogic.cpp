#include "maintenance/sjysLogic.h"

#include "app/Action.h"
#include "db/DbError.h"

namespace lanxi::maintenance {

bool Compact(Connection& c, Prompter& prompter, const ReopenSteps& steps, const Signer& by) {
    // No statement of this connection may be open while the engine rewrites the file.
    if (steps.beforeClose) steps.beforeClose();
    bool ok = true;
    try {
        if (c.engine() == Engine::SQLite) {
            c.run(QStringLiteral("VACUUM"));
            reachedStep(steps, "vacuumed");
            c.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } else {
            c.run(QStringLiteral("VACUUM (ANALYZE)"));
            reachedStep(steps, "vacuumed");
        }
    } catch (const DbError&) {
        ok = false;
    }
    if (steps.afterOpen) steps.afterOpen();
    if (!ok) {
        prompter.warning(
            QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
        return false;
    }
    logRun(c, prompter, by, {.action = actionlog::act::compact});
    // The record goes into the rewritten file as well, not into a journal left beside it.
    if (c.engine() == Engine::SQLite) {
        try {
            c.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        } catch (const DbError&) {
        }
    }
    prompter.information(QStringLiteral("恭喜，您已经压缩数据成功！"));
    return true;
}

}  // namespace lanxi::maintenance
