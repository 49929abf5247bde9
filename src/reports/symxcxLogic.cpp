#include "reports/symxcxLogic.h"

#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/QueryLists.h"
#include "reports/jzdcxLogic.h"

namespace lanxi {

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

bool TsymxcxLogic::query(const Period& period, const QString& cashier, const QString& way) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    QString where;
    QVariantMap params;
    if (!cashier.isEmpty() && cashier != allCashiers) {
        where += QStringLiteral(" AND [收款人]=:skr");
        params.insert(QStringLiteral("skr"), cashier);
    }
    if (!way.isEmpty() && way != allPaymentWays) {
        where += QStringLiteral(" AND [收款方式]=:skfs");
        params.insert(QStringLiteral("skfs"), way);
    }
    Dataset& list = m_ctx.dm.ADODS_jzd;
    list.close();
    list.clearFilter();
    ReadTransaction read(m_ctx.db());
    where += rowsSoFar(m_ctx.db(), QStringLiteral("结帐单"), params);
    list.setSql(QStringLiteral("SELECT * FROM [结帐单] WHERE [收款时间]>=:begintime AND "
                               "[收款时间]<:endtime") +
                    where + QStringLiteral(" ORDER BY [收款时间] DESC, [_seq] DESC"),
                QStringLiteral("结帐单"));
    list.setPageRows(queryPageRows);
    list.clearParams();
    list.setParam(QStringLiteral("begintime"), period.from);
    list.setParam(QStringLiteral("endtime"), period.until);
    for (auto it = params.cbegin(); it != params.cend(); ++it) list.setParam(it.key(), it.value());
    list.open();
    m_totals = readTakings(m_ctx.db(), period, where, params);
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
