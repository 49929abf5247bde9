#include "reports/jzdcxLogic.h"

#include "db/Codes.h"
#include "reports/QueryLists.h"

namespace lanxi {

QStringList billStateFilterCaptions() {
    return {QStringLiteral("结帐宾客"), QStringLiteral("挂帐宾客"), QStringLiteral("免费宾客"),
            QStringLiteral("退单宾客")};
}

bool openBillItems(TkavoDMForm& dm, const Dataset& bills) {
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
    QString sql = QStringLiteral(
        "SELECT [帐单号], [手牌号], [已收押金], [消费金额], [实收金额], [结算时间], [结算状态], "
        "[_seq] FROM [结帐状态] WHERE [结算时间]>=:begintime AND [结算时间]<:endtime");
    if (!n.isEmpty()) sql += QStringLiteral(" AND instr([帐单号], :zdh)>0");
    QVariantMap params;
    sql += rowsSoFar(m_ctx.db(), QStringLiteral("结帐状态"), params);
    list.setSql(sql + QStringLiteral(" ORDER BY [_seq]"), QStringLiteral("结帐状态"));
    list.setPageRows(queryPageRows);
    list.clearParams();
    list.setParam(QStringLiteral("lastseq"), params.value(QStringLiteral("lastseq")));
    list.setParam(QStringLiteral("begintime"), period.from);
    list.setParam(QStringLiteral("endtime"), period.until);
    if (!n.isEmpty()) list.setParam(QStringLiteral("zdh"), n);
    list.open();
    return true;
}

void TjzdcxLogic::filter(BillStateFilter which) {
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
