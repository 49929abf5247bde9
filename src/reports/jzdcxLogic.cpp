/*
 * Queries the settled bill states of a period together with the takings per payment way, and opens
 * the lines of a single bill. query stores the ways and totals that the form reads afterwards, so
 * they describe the last successful query and not the menu filter, which only narrows the rows
 * shown.
 */
#include "reports/jzdcxLogic.h"

#include "db/Codes.h"
#include "db/Transaction.h"
#include "reports/QueryLists.h"

namespace lanxi {

QStringList billStateFilterCaptions() {
    return {QStringLiteral("结帐宾客"), QStringLiteral("挂帐宾客"), QStringLiteral("免费宾客"),
            QStringLiteral("退单宾客")};
}

bool openBillItems(TkavoDMForm& dm, const Dataset& bills) {
    // An open list can hold rows and still have no current one, which a negative recNo shows, so
    // all three tests come before the bill number is read.
    if (!bills.isOpen() || bills.isEmpty() || bills.recNo() < 0) return false;
    Dataset& items = dm.ADOQ_grxfmx;
    items.close();
    items.setParam(QStringLiteral("zdh"), bills.text(QStringLiteral("帐单号")));
    items.open();
    return true;
}

TjzdcxLogic::TjzdcxLogic(const Context& ctx) : m_ctx(ctx) {}

bool TjzdcxLogic::query(const Period& period, const QString& billNumber) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    const QString n = billNumber.trimmed();
    Dataset& list = m_ctx.dm.ADODS_jzdcx;
    list.close();
    list.clearFilter();
    // The transaction spans the reading of the ways, the opening of the list and the totals, so
    // that the three belong to the same state of the data.
    ReadTransaction read(m_ctx.db());
    m_ways = activeWays(m_ctx.db());
    QString where = QStringLiteral(" WHERE [结算时间]>=:begintime AND [结算时间]<:endtime");
    if (!n.isEmpty()) where += QStringLiteral(" AND instr([帐单号], :zdh)>0");
    QVariantMap params;
    where += rowsSoFar(m_ctx.db(), QStringLiteral("结帐状态"), params);
    list.setSql(QStringLiteral("SELECT [帐单号], [手牌号], [已收押金], [消费金额], [实收金额], "
                               "[结算时间], [结算状态], [_seq]") +
                    receiptWaysSql(QStringLiteral("结帐状态"), int(m_ways.size())) +
                    QStringLiteral(" FROM [结帐状态]") + where + QStringLiteral(" ORDER BY [_seq]"),
                QStringLiteral("结帐状态"));
    list.setPageRows(queryPageRows);
    list.clearParams();
    list.setParam(QStringLiteral("lastseq"), params.value(QStringLiteral("lastseq")));
    list.setParam(QStringLiteral("begintime"), period.from);
    list.setParam(QStringLiteral("endtime"), period.until);
    if (!n.isEmpty()) list.setParam(QStringLiteral("zdh"), n);
    bindWays(list, m_ways);
    list.open();
    // The totals reuse the list's where text, so params needs a value for each of its
    // placeholders: lastseq is there already, the period and the optional bill number are added
    // here.
    params.insert(QStringLiteral("begintime"), period.from);
    params.insert(QStringLiteral("endtime"), period.until);
    if (!n.isEmpty()) params.insert(QStringLiteral("zdh"), n);
    readWayTakings(m_ctx.db(), m_ways, period, QStringLiteral("结帐状态"), where, params,
                   m_wayTotals);
    read.done();
    return true;
}

void TjzdcxLogic::filter(BillStateFilter which) {
    // Indexed by the enum value, so the codes must stand in the order of BillStateFilter: Voided
    // is 3 and picks the fourth entry.
    static const QString states[] = {code::settled, code::hung, code::freeOfCharge, code::voided};
    m_ctx.dm.ADODS_jzdcx.setFilter(
        Filter::eq(QStringLiteral("结算状态"), states[static_cast<int>(which)]));
}

void TjzdcxLogic::refresh() {
    m_ctx.dm.ADODS_jzdcx.clearFilter();
}

bool TjzdcxLogic::openItems() {
    return openBillItems(m_ctx.dm, m_ctx.dm.ADODS_jzdcx);
}

void TjzdcxLogic::close() {
    closeLists({&m_ctx.dm.ADODS_jzdcx, &m_ctx.dm.ADOQ_grxfmx});
}

}  // namespace lanxi
