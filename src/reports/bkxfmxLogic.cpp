/*
 * Fills two datasets of the data module: the open items are read whole and then narrowed by a
 * filter, while the settled lines come from a statement composed of the given choices. Key and
 * state arrive as positions in the caption lists defined here, so reordering a list changes what a
 * query means.
 */
#include "reports/bkxfmxLogic.h"

#include "db/Codes.h"
#include "reports/QueryLists.h"

namespace lanxi {

QStringList inVenueKeys() {
    return {QStringLiteral("按手牌号"), QStringLiteral("按消费项目")};
}

QStringList leftKeys() {
    return {QStringLiteral("按结帐单号"), QStringLiteral("按消费项目")};
}

QStringList leftStates() {
    return {QStringLiteral("离店宾客"), QStringLiteral("结帐宾客"), QStringLiteral("挂帐宾客"),
            QStringLiteral("免费宾客"), QStringLiteral("退单宾客")};
}

TbkxfmxLogic::TbkxfmxLogic(const Context& ctx) : m_ctx(ctx) {}

void TbkxfmxLogic::refreshInVenue() {
    Dataset& list = m_ctx.dm.ADODS_zdxf;
    list.close();
    list.setSql(QStringLiteral(
        "SELECT [帐单号], [手牌号], [消费项目], [项目单价], [打折比例], [消费数量], [消费金额], "
        "[消费时间], [服务生], [记帐人], [编号] AS [_bh] FROM [顾客消费] ORDER BY [编号]"));
    list.open();
}

void TbkxfmxLogic::queryInVenue(int key, const QString& keyword) {
    Dataset& list = m_ctx.dm.ADODS_zdxf;
    // The items are read again before filtering, so the keyword is applied to the current rows. A
    // blank keyword sets an empty filter.
    refreshInVenue();
    const QString k = keyword.trimmed();
    list.setFilter(k.isEmpty()
                       ? Filter()
                       : Filter::contains(
                             key == 1 ? QStringLiteral("消费项目") : QStringLiteral("手牌号"), k));
}

bool TbkxfmxLogic::queryLeft(const Period& period, int state, int key, const QString& keyword) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    // The order follows leftStates(): state 2 picks code::hung. State 0, or an index outside 0 to
    // 4 such as the -1 of a combo box without a choice, gives an empty code and thus no state
    // condition.
    static const QString states[] = {QString(), code::settled, code::hung, code::freeOfCharge,
                                     code::voided};
    const QString code = (state >= 0 && state < 5) ? states[state] : QString();
    const QString k = keyword.trimmed();
    QString sql = QStringLiteral(
        "SELECT l.[帐单号], l.[手牌号], b.[结帐状态], l.[消费项目], l.[项目单价], l.[打折比例], "
        "l.[消费数量], l.[应收金额], l.[入帐时间], l.[消费结束时间], l.[记帐人], l.[服务生], "
        "l.[_seq] AS [_xh] FROM [结帐清单] l JOIN [结帐单] b ON b.[帐单号]=l.[帐单号] WHERE "
        "l.[入帐时间]>=:begintime AND l.[入帐时间]<:endtime");
    if (!code.isEmpty()) sql += QStringLiteral(" AND b.[结帐状态]=:jzzt");
    // instr looks for the keyword as plain text, so a % or _ typed by the operator matches only
    // itself.
    if (!k.isEmpty())
        sql += key == 1 ? QStringLiteral(" AND instr(l.[消费项目], :gjz)>0")
                        : QStringLiteral(" AND instr(l.[帐单号], :gjz)>0");
    Dataset& list = m_ctx.dm.ADODS_ldxf;
    list.close();
    list.clearFilter();
    QVariantMap params;
    sql += rowsSoFar(m_ctx.db(), QStringLiteral("结帐清单"), params, QStringLiteral("l."));
    list.setSql(sql + QStringLiteral(" ORDER BY l.[入帐时间], l.[_seq]"));
    list.setPageRows(queryPageRows);
    list.clearParams();
    list.setParam(QStringLiteral("lastseq"), params.value(QStringLiteral("lastseq")));
    list.setParam(QStringLiteral("begintime"), period.from);
    list.setParam(QStringLiteral("endtime"), period.until);
    // The two optional parameters are bound under the same tests that added their conditions
    // above; change both places together.
    if (!code.isEmpty()) list.setParam(QStringLiteral("jzzt"), code);
    if (!k.isEmpty()) list.setParam(QStringLiteral("gjz"), k);
    list.open();
    return true;
}

void TbkxfmxLogic::close() {
    closeLists({&m_ctx.dm.ADODS_zdxf, &m_ctx.dm.ADODS_ldxf});
}

}  // namespace lanxi
