/*
 * Finds the settled bills of a period by cashier and payment way and totals them. query() builds
 * one condition text with its parameters and uses it for the list, the general totals and the
 * totals per way, so that all three cover the same bills. The remaining methods supply the choices
 * for the boxes and open or close the lists.
 */
#include "reports/symxcxLogic.h"

#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/QueryLists.h"
#include "reports/jzdcxLogic.h"

namespace lanxi {

// The "all" entry comes first because the form selects index 0 to mean no restriction.
QStringList paymentWayItems() {
    return {allPaymentWays, code::payCash,    code::payCredit,
            code::payCard,  code::payVoucher, code::payCombined};
}

TsymxcxLogic::TsymxcxLogic(const Context& ctx) : m_ctx(ctx) {}

QStringList TsymxcxLogic::cashierItems() const {
    QStringList items{allCashiers};
    Query q =
        m_ctx.dm.ADOQ_change(QStringLiteral("SELECT [操作人员] FROM [操作人员] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) items << q.text(QStringLiteral("操作人员"));
    return items;
}

QStringList TsymxcxLogic::wayItems() const {
    return paymentWayItems() << activeWays(m_ctx.db());
}

bool TsymxcxLogic::query(const Period& period, const QString& cashier, const QString& way) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    QString where;
    QVariantMap params;
    // An empty name counts as "all", so no condition is added.
    if (!cashier.isEmpty() && cashier != allCashiers) {
        where += QStringLiteral(" AND [收款人]=:skr");
        params.insert(QStringLiteral("skr"), cashier);
    }
    Dataset& list = m_ctx.dm.ADODS_jzd;
    list.close();
    list.clearFilter();
    // Opened before the ways are read, so the columns, the rows and the totals come from one state
    // of the database.
    ReadTransaction read(m_ctx.db());
    m_ways = activeWays(m_ctx.db());
    if (!way.isEmpty() && way != allPaymentWays) {
        // A way beyond the four takes part in a split ("联合") as well as alone.
        if (m_ways.contains(way))
            where += QStringLiteral(
                " AND ([收款方式]=:skfs OR EXISTS (SELECT 1 FROM [结帐收款] w "
                "WHERE w.[帐单号]=[结帐单].[帐单号] AND w.[支付方式]=:skfw))");
        else
            where += QStringLiteral(" AND [收款方式]=:skfs");
        params.insert(QStringLiteral("skfs"), way);
        // Bound only when the statement contains the EXISTS part, the only place that uses :skfw.
        if (m_ways.contains(way)) params.insert(QStringLiteral("skfw"), way);
    }
    where += rowsSoFar(m_ctx.db(), QStringLiteral("结帐单"), params);
    // The pieces in where each begin with AND, so they can follow the period directly. [_seq]
    // orders bills paid at the same moment.
    list.setSql(QStringLiteral("SELECT *") +
                    receiptWaysSql(QStringLiteral("结帐单"), int(m_ways.size())) +
                    QStringLiteral(" FROM [结帐单] WHERE [收款时间]>=:begintime AND "
                                   "[收款时间]<:endtime") +
                    where + QStringLiteral(" ORDER BY [收款时间] DESC, [_seq] DESC"),
                QStringLiteral("结帐单"));
    list.setPageRows(queryPageRows);
    list.clearParams();
    list.setParam(QStringLiteral("begintime"), period.from);
    list.setParam(QStringLiteral("endtime"), period.until);
    for (auto it = params.cbegin(); it != params.cend(); ++it) list.setParam(it.key(), it.value());
    // Has to come after clearParams(), which would otherwise drop these values.
    bindWays(list, m_ways);
    list.open();
    m_totals = readTakings(m_ctx.db(), period, where, params);
    // Added only now because readTakings() takes the period itself, while the clause passed to
    // readWayTakings() names both bounds.
    params.insert(QStringLiteral("begintime"), period.from);
    params.insert(QStringLiteral("endtime"), period.until);
    readWayTakings(m_ctx.db(), m_ways, period, QStringLiteral("结帐单"),
                   QStringLiteral(" WHERE [收款时间]>=:begintime AND [收款时间]<:endtime") + where,
                   params, m_totals);
    read.done();
    return true;
}

bool TsymxcxLogic::openItems() {
    return openBillItems(m_ctx.dm, m_ctx.dm.ADODS_jzd);
}

void TsymxcxLogic::close() {
    closeLists({&m_ctx.dm.ADODS_jzd, &m_ctx.dm.ADOQ_grxfmx});
}

}  // namespace lanxi
