/*
 * Empties the business tables after a chain of refusals: wrong word, unpaid bill, hung bill,
 * failed backup. The order matters, since nothing may be deleted before the backup is written. The
 * bill checks run twice because other stations can go on working during the backup. Rooms and
 * technicians are reset rather than deleted, and the log row is written in the same action as the
 * deletes.
 */
#include "maintenance/sjqlLogic.h"

#include "app/Action.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "maintenance/databackupLogic.h"

#include <QDir>

namespace lanxi::maintenance {

// The names go into the DELETE text as they are, so they must stay fixed table names. A table
// added here is emptied by the next clean-up.
const QStringList& cleanUpTables() {
    static const QStringList all = {
        QStringLiteral("兑换商品记录"), QStringLiteral("顾客开单"),   QStringLiteral("顾客消费"),
        QStringLiteral("会员充值"),     QStringLiteral("会员转帐"),   QStringLiteral("技师提醒"),
        QStringLiteral("结帐单"),       QStringLiteral("结帐清单"),   QStringLiteral("结帐状态"),
        QStringLiteral("开房提醒"),     QStringLiteral("商品进退单"), QStringLiteral("预订包间"),
        QStringLiteral("员工提成"),     QStringLiteral("结帐收款")};
    return all;
}

bool CleanUp(Connection& c, Prompter& prompter, const QString& typedWord,
             const QString& backupFolder, const QDateTime& now, const Signer& by,
             const std::function<void(bool)>& busy) {
    // Calling an empty std::function would throw, and busy is optional.
    const auto setBusy = [&busy](bool on) {
        if (busy) busy(on);
    };
    // Spaces around the word are accepted, anything else beside it is not.
    if (typedWord.trimmed() != cleanUpWord) {
        prompter.error(QStringLiteral("请在确认栏中输入“%1”后再开始清理。").arg(cleanUpWord));
        return false;
    }
    const auto count = [&](const QString& sql) { return Query::scalar(c, sql).toInt(); };
    // Asked before the backup so that a refusal costs no long wait.
    if (count(QStringLiteral("SELECT count(*) FROM [顾客开单] WHERE [结帐标志] = 0")) > 0) {
        prompter.error(QStringLiteral("还有宾客未结帐，请先结帐后再清理数据！"));
        return false;
    }
    if (count(QStringLiteral("SELECT count(*) FROM [结帐单] WHERE [结帐状态] = '挂帐'")) > 0) {
        prompter.error(QStringLiteral("还有挂帐单未结帐，请先结帐后再清理数据！"));
        return false;
    }
    // A blank folder means the working directory. The time gives each clean-up its own file: 5
    // March 2024, 14:07:09 becomes zy-清理前-20240305140709.qvb, so the ordinary zy.qvb is not
    // replaced.
    const QString backup =
        QDir(backupFolder.trimmed().isEmpty() ? QStringLiteral(".") : backupFolder)
            .filePath(QStringLiteral("zy-清理前-%1.qvb")
                          .arg(now.toString(QStringLiteral("yyyyMMddhhmmss"))));
    setBusy(true);
    try {
        writeBackup(c, backup);
    } catch (const DbError& e) {
        setBusy(false);
        prompter.error(QStringLiteral("清理前的备份失败，没有清理任何数据：%1").arg(e.message()));
        return false;
    }
    // Tells a newly opened bill apart from other reasons for a false result. The message waits
    // until runAction has returned, so the operator does not read it while the write lock is held.
    bool openedMeanwhile = false;
    const bool ok = runAction(c, prompter, [&] {
        // Checked again under the write lock: a bill opened meanwhile stops the clean-up.
        if (count(QStringLiteral("SELECT count(*) FROM [顾客开单] WHERE [结帐标志] = 0")) > 0 ||
            count(QStringLiteral("SELECT count(*) FROM [结帐单] WHERE [结帐状态] = '挂帐'")) > 0) {
            openedMeanwhile = true;
            return false;
        }
        for (const QString& t : cleanUpTables()) c.run(QStringLiteral("DELETE FROM [%1]").arg(t));
        // A row whose state is NULL is left alone too, because the comparison is then not true.
        c.run(
            QStringLiteral("UPDATE [手牌房间] SET [状态] = '可供', [来宾手牌] = '', [人数] = 0 "
                           "WHERE [状态] <> '停用'"));
        c.run(
            QStringLiteral("UPDATE [技师] SET [当前状态] = '闲', [当前服务对象] = '' "
                           "WHERE [当前状态] <> '停工'"));
        // Emptied here and not through cleanUpTables(), so that list alone does not name every
        // table that loses its rows.
        c.run(QStringLiteral("DELETE FROM [即时提醒]"));
        // The detail is the backup's path, so the log says where the deleted records can be found.
        logAction(c, by, {.action = actionlog::act::cleanUp, .detail = backup});
        return true;
    });
    setBusy(false);
    if (openedMeanwhile) prompter.error(QStringLiteral("还有宾客未结帐，请先结帐后再清理数据！"));
    if (ok) prompter.information(QStringLiteral("数据清理完毕！"));
    return ok;
}

}  // namespace lanxi::maintenance
