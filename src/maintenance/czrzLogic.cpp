/*
 * Reads the action log for its dialog and verifies the chain that its rows form. query rebuilds
 * the SQL of one reused dataset for the chosen period and operator, while verify goes through the
 * whole log whatever is listed. Both report to the user through the prompter, so callers need not
 * show a message themselves.
 */
#include "maintenance/czrzLogic.h"

#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi::maintenance {

QString czrzText::intact(qint64 rows) {
    return QStringLiteral("操作日志校验通过，共 %1 条记录，没有发现改动。").arg(rows);
}

QString czrzText::changed(qint64 seq) {
    return QStringLiteral("操作日志在第 %1 条记录处断开：这条记录写入后被改动过！").arg(seq);
}

QString czrzText::missing(qint64 seq) {
    return QStringLiteral("操作日志在第 %1 条记录处断开：这条记录已被删除！").arg(seq);
}

TczrzLogic::TczrzLogic(const Context& ctx)
    : m_ctx(ctx), m_list(ctx.db(), QStringLiteral("ADODS_czrz")) {}

bool TczrzLogic::mayOpen() const {
    if (m_ctx.session.currentOperator == code::superUser) return true;
    m_ctx.prompter.error(czrzText::superUserOnly);
    return false;
}

QStringList TczrzLogic::operatorItems() const {
    QStringList items{allOperators};
    Query q(m_ctx.db(), QStringLiteral("SELECT [操作人员] FROM [操作人员] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) items << q.text(QStringLiteral("操作人员"));
    return items;
}

bool TczrzLogic::query(const Period& period, const QString& operatorName) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    // An empty name means the same as the "所有操作员" entry: no filter by operator.
    const bool one = !operatorName.isEmpty() && operatorName != allOperators;
    m_list.close();
    // Only the table name and the fixed filter text are pasted in; the values go as parameters. A
    // row stamped exactly period.until is left out, and rows with equal times follow their number.
    m_list.setSql(
        QStringLiteral("SELECT [序号], [操作时间], [工作站], [操作人员], [操作], [帐单号], "
                       "[会员编号], [操作前], [操作后], [说明] FROM [%1] WHERE "
                       "[操作时间]>=:begintime AND [操作时间]<:endtime%2 ORDER BY "
                       "[操作时间], [序号]")
            .arg(actionlog::table, one ? QStringLiteral(" AND [操作人员]=:czry") : QString()));
    // Drops the :czry of an earlier query for one operator, which the statement for all operators
    // does not contain.
    m_list.clearParams();
    m_list.setParam(QStringLiteral("begintime"), period.from);
    m_list.setParam(QStringLiteral("endtime"), period.until);
    if (one) m_list.setParam(QStringLiteral("czry"), operatorName);
    m_list.open();
    return true;
}

actionlog::ChainCheck TczrzLogic::verify() {
    const actionlog::ChainCheck check = actionlog::verifyChain(m_ctx.db(), m_ctx.session.logKey);
    if (check.intact()) {
        m_ctx.prompter.information(czrzText::intact(check.rows));
        return check;
    }
    // The broken row may lie outside the listed period, so the message names its number in either
    // case.
    if (m_list.isOpen()) m_list.locate(QStringLiteral("序号"), check.brokenAt);
    m_ctx.prompter.error(check.problem == actionlog::ChainCheck::Changed
                             ? czrzText::changed(check.brokenAt)
                             : czrzText::missing(check.brokenAt));
    return check;
}

void TczrzLogic::close() {
    m_list.close();
}

}  // namespace lanxi::maintenance
