/*
 * Administers operators and their rights on two shared datasets: the operator list and the rights
 * of its current row. Ticks collect in the rights dataset's cache, and writeBack stores them with
 * a log record before another operator is shown, an operator is added or the lists are closed.
 * Deleting an operator drops his ticks instead. The two lists must stay in step, so after the
 * operator list moves, openRightsOf reloads the rights for the new current name.
 */
#include "auth/czyszLogic.h"

#include "app/Action.h"
#include "app/LogAction.h"
#include "db/DbError.h"
#include "db/Password.h"
#include "db/Query.h"

#include <QHash>

namespace lanxi {

namespace {
const QString kOperator = QStringLiteral("操作人员");
const QString kRight = QStringLiteral("操作权限");

// The ticks of the rights list that differ from the stored ones, as the log tells them:
// "<operator>：授予 A、B；取消 C".
QString rightsChange(Connection& db, Dataset& rights, const QString& who) {
    // Reads the stored rights afresh, so the comparison is between the database and the cached
    // ticks.
    QHash<QString, bool> stored;
    Query q(db, QStringLiteral("SELECT [系统功能名称], [操作权限] FROM [工作人员操作权限] WHERE "
                               "[操作人员]=:czry"));
    q.bind(QStringLiteral("czry"), who);
    q.exec();
    while (q.next()) stored.insert(q.text(QStringLiteral("系统功能名称")), q.yesNo(kRight));
    QStringList granted, withdrawn;
    for (int row = 0; row < rights.recordCount(); ++row) {
        const QString name = rights.valueAt(row, QStringLiteral("系统功能名称")).toString();
        const bool now = rights.valueAt(row, kRight).toInt() != 0;
        // A function without a stored row defaults to the opposite of its tick and so counts as
        // changed. For example, ticked now and stored as yes is skipped; ticked now and stored as
        // no, or not stored, goes under "授予".
        if (stored.value(name, !now) == now) continue;
        (now ? granted : withdrawn) << name;
    }
    QStringList parts;
    if (!granted.isEmpty()) parts << QStringLiteral("授予 ") + granted.join(QStringLiteral("、"));
    if (!withdrawn.isEmpty())
        parts << QStringLiteral("取消 ") + withdrawn.join(QStringLiteral("、"));
    return who + QStringLiteral("：") + parts.join(QStringLiteral("；"));
}
}  // namespace

// Empty when the list is closed or has no current row, so callers must check before using the
// name.
QString RightsAdmin::currentOperator() const {
    Dataset& ops = m_ctx.dm.ADODS_gzry;
    if (!ops.isOpen() || ops.recNo() < 0) return {};
    return ops.text(kOperator);
}

// Reloading drops the rows held so far, so callers write back or cancel pending ticks first. The
// dataset is closed before its parameter changes, and the new name takes effect when it opens.
void RightsAdmin::openRightsOf(const QString& name) {
    Dataset& rights = m_ctx.dm.ADOQ_czqx;
    rights.close();
    rights.setParam(QStringLiteral("czry"), name);
    rights.open();
}

// True means nothing is left to write, also when there was nothing at all. On false the callers
// that would switch operators stop, so the ticks are not replaced by another operator's rows.
bool RightsAdmin::writeBack() {
    Dataset& rights = m_ctx.dm.ADOQ_czqx;
    if (!rights.isOpen() || !rights.hasPendingUpdates()) return true;
    // The name comes from the rights rows themselves, which all belong to one operator, so the log
    // names the owner of the ticks.
    const QString who = rights.valueAt(0, kOperator).toString();
    const bool ok = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        // Must come before applyUpdates: once the ticks are stored, they no longer differ from the
        // table and the log text would list no change.
        const QString change = rightsChange(m_ctx.db(), rights, who);
        rights.applyUpdates();
        logAction(m_ctx, {.action = actionlog::act::rightsChanged, .detail = change});
        return true;
    });
    // Written but rolled back with its record: the list shows again what is stored.
    if (!ok && !rights.hasPendingUpdates()) rights.requery();
    return ok;
}

// Both lists are closed first so that the operators are read again. When there are none, the
// rights list stays closed, which makes writeBack and toggleRight do nothing.
bool RightsAdmin::open() {
    Dataset& ops = m_ctx.dm.ADODS_gzry;
    ops.close();
    m_ctx.dm.ADOQ_czqx.close();
    ops.open();
    if (ops.isEmpty()) return false;
    ops.first();
    openRightsOf(ops.text(kOperator));
    return true;
}

void RightsAdmin::selectOperator(int row) {
    Dataset& ops = m_ctx.dm.ADODS_gzry;
    if (!ops.isOpen() || ops.isEmpty() || row < 0 || row >= ops.recordCount()) return;
    if (!writeBack()) return;  // the ticks stay in the cache and on screen
    // The list moves after the write, so a failed write leaves the previous operator current
    // beside his own ticks.
    ops.setRecNo(row);
    openRightsOf(ops.text(kOperator));
}

// post puts the flipped value into the cache; the database changes at the next writeBack. Two
// clicks on one row bring back the old value, and rightsChange then leaves that row out.
bool RightsAdmin::toggleRight() {
    Dataset& rights = m_ctx.dm.ADOQ_czqx;
    if (!rights.isOpen() || rights.isEmpty() || rights.recNo() < 0) return false;
    rights.setValue(kRight, !rights.yesNo(kRight));
    rights.post();
    return true;
}

void RightsAdmin::close() {
    writeBack();
    m_ctx.dm.ADOQ_czqx.close();
    m_ctx.dm.ADODS_gzry.close();
}

// The checks run in order and the first failure is reported: name, password, duplicate name,
// repeated password. All three texts are trimmed, so " 12 " and "12" count as the same password.
RightsAdmin::AddResult RightsAdmin::addOperator(const QString& name, const QString& password,
                                                const QString& repeated) {
    const QString who = name.trimmed();
    const QString pw = password.trimmed();
    if (who.isEmpty()) {
        m_ctx.prompter.error(QStringLiteral("操作人员不能为空！"));
        return AddResult::EmptyName;
    }
    if (pw.isEmpty()) {
        m_ctx.prompter.error(QStringLiteral("操作密码不能为空！"));
        return AddResult::EmptyPassword;
    }
    Dataset& same = m_ctx.dm.ADOQ_findsamery;
    same.close();
    same.setParam(QStringLiteral("czry"), who);
    same.open();
    const bool exists = !same.isEmpty();
    // Closed as soon as the answer is known, so each way out below leaves the lookup closed.
    same.close();
    if (exists) {
        m_ctx.prompter.error(QStringLiteral("请输入不同的操作人员！"));
        return AddResult::Duplicate;
    }
    if (pw != repeated.trimmed()) {
        m_ctx.prompter.error(QStringLiteral("两次密码不同,请重新输入！"));
        return AddResult::Mismatch;
    }
    // Ticks made for the operator shown so far are written before the lists are read again.
    if (!writeBack()) return AddResult::Failed;

    // The operator, his rights rows and the log record belong to one action, so a failure does not
    // leave an operator without his rights rows.
    const bool ok = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        Query add = m_ctx.dm.ADOQ_change(QStringLiteral(
            "INSERT INTO [操作人员] ([操作人员], [操作密码]) VALUES (:zyxm, :czmm)"));
        add.bind(QStringLiteral("zyxm"), who);
        add.bind(QStringLiteral("czmm"), StorePassword(pw));
        add.exec();

        Dataset& functions = m_ctx.dm.ADODS_gzqx;
        functions.close();
        functions.open();
        Query right =
            m_ctx.dm.ADOQ_change(QStringLiteral("INSERT INTO [工作人员操作权限] ([操作人员], "
                                                "[系统功能类别], [系统功能名称], [操作权限]) "
                                                "VALUES (:czry, :gnlb, :gnmc, :czqx)"));
        // One row per function of the system, with the same query bound again each time: 30
        // functions give 30 rows. The rights window flips existing rows and adds none, so each
        // function needs its row from the start.
        for (functions.first(); !functions.eof(); functions.next()) {
            right.bind(QStringLiteral("czry"), who);
            right.bind(QStringLiteral("gnlb"), functions.text(QStringLiteral("系统功能类别")));
            right.bind(QStringLiteral("gnmc"), functions.text(QStringLiteral("系统功能名称")));
            // A new operator starts without any right; they are ticked afterwards in the rights
            // window.
            right.bind(QStringLiteral("czqx"), false);
            right.exec();
        }
        functions.close();
        logAction(m_ctx, {.action = actionlog::act::operatorAdded, .detail = who});
        return true;
    });
    if (!ok) return AddResult::Failed;

    Dataset& ops = m_ctx.dm.ADODS_gzry;
    ops.close();
    ops.open();
    // The list returns to its first operator, who need not be the one just added, and the rights
    // are loaded to match.
    ops.first();
    openRightsOf(ops.text(kOperator));
    return AddResult::Ok;
}

// Nothing is returned without a question when no operator is current. The datasets are touched
// only after the operator has agreed.
RightsAdmin::DeleteResult RightsAdmin::deleteOperator() {
    Dataset& ops = m_ctx.dm.ADODS_gzry;
    if (!ops.isOpen() || ops.isEmpty() || ops.recNo() < 0) return DeleteResult::Nothing;
    if (!m_ctx.prompter.question(QStringLiteral("您确定删除本记录吗？")))
        return DeleteResult::Cancelled;
    // Taken before the delete, because afterwards the current row is another operator or none.
    const QString who = ops.text(kOperator);
    Dataset& rights = m_ctx.dm.ADOQ_czqx;
    // Ticks of other operators were written when they were left; those of the deleted
    // one go with him.
    if (rights.isOpen() && rights.hasPendingUpdates()) rights.cancelUpdates();
    const bool ok = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        // The rights rows go before the operator's own row, so they never refer to a name already
        // removed.
        Query del = m_ctx.dm.ADOQ_change(
            QStringLiteral("DELETE FROM [工作人员操作权限] WHERE [操作人员]=:czry"));
        del.bind(QStringLiteral("czry"), who);
        del.exec();
        ops.deleteCurrent();
        logAction(m_ctx, {.action = actionlog::act::operatorDeleted, .detail = who});
        return true;
    });
    if (!ok) {
        // The delete may already have taken the row out of the list when the action failed, so the
        // list is read again from the database.
        ops.requery();
        return DeleteResult::Failed;
    }
    if (ops.isEmpty()) {
        rights.close();
        ops.close();
        return DeleteResult::LastDeleted;
    }
    // The list now stands on a neighbouring operator, whose rights must replace those of the
    // deleted one.
    openRightsOf(ops.text(kOperator));
    return DeleteResult::Deleted;
}

}  // namespace lanxi
