/*
 * Serves two goods lists in different ways: the stock is opened once and then narrowed by a
 * filter, while the movements are queried anew with conditions in the SQL. In both, a blank name
 * or the entry for all categories means no condition.
 */
#include "reports/kcsptjLogic.h"

#include "db/Query.h"
#include "reports/QueryLists.h"

namespace lanxi {

TkcsptjLogic::TkcsptjLogic(const Context& ctx) : m_ctx(ctx) {}

QStringList TkcsptjLogic::categoryItems() const {
    QStringList items{allCategories};
    Query q =
        m_ctx.dm.ADOQ_change(QStringLiteral("SELECT [商品类别] FROM [商品类别] ORDER BY [编号]"));
    q.exec();
    while (q.next()) items << q.text(QStringLiteral("商品类别"));
    return items;
}

void TkcsptjLogic::queryStock(const QString& category, const QString& name) {
    Dataset& list = m_ctx.dm.ADODS_kcsptj;
    // A list that is already open is not read again; only its filter changes. A caller that wants
    // fresh figures closes it first, as the form's prepare does.
    if (!list.isOpen()) list.open();
    Filter f;
    const QString n = name.trimmed();
    if (!n.isEmpty()) f = Filter::contains(QStringLiteral("项目名称"), n);
    if (!category.isEmpty() && category != allCategories)
        f = f && Filter::eq(QStringLiteral("项目类别"), category);
    list.setFilter(f);
}

QString movementsSql(bool byCategory, bool named) {
    // Prices come from the goods table, not from the movement, so totals use the item's present
    // unit cost: a quantity of -2 at a cost of 5 gives -10.
    QString sql = QStringLiteral(
        "SELECT m.[日期], m.[项目编码], g.[项目名称], g.[单位成本] AS [进价], g.[预设单价] AS "
        "[售价], m.[数量] AS [进货数量], m.[数量]*g.[单位成本] AS [进货总价], g.[项目类别], "
        "m.[操作员], m.[备注] FROM [商品进退单] m JOIN [商品信息] g ON "
        "g.[项目编码]=m.[项目编码] WHERE m.[日期]>=:begintime AND m.[日期]<:endtime");
    if (byCategory) sql += QStringLiteral(" AND g.[项目类别]=:xmlb");
    if (named) sql += QStringLiteral(" AND instr(g.[项目名称], :mc)>0");
    return sql + QStringLiteral(" ORDER BY m.[日期], m.[_seq]");
}

bool TkcsptjLogic::queryMovements(const QDate& first, const QDate& last, const QString& category,
                                  const QString& name) {
    const Period period = Period::ofDays(first, last);
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    const bool byCategory = !category.isEmpty() && category != allCategories;
    const QString n = name.trimmed();
    Dataset& list = m_ctx.dm.ADODS_spjth;
    list.close();
    list.clearFilter();
    // The two flags decide which placeholders the statement has, and the same tests decide below
    // which parameters are bound, so they have to stay in step.
    list.setSql(movementsSql(byCategory, !n.isEmpty()));
    list.clearParams();
    list.setParam(QStringLiteral("begintime"), period.from);
    list.setParam(QStringLiteral("endtime"), period.until);
    if (byCategory) list.setParam(QStringLiteral("xmlb"), category);
    if (!n.isEmpty()) list.setParam(QStringLiteral("mc"), n);
    list.open();
    return true;
}

void TkcsptjLogic::close() {
    closeLists({&m_ctx.dm.ADODS_kcsptj, &m_ctx.dm.ADODS_spjth});
}

}  // namespace lanxi
