/*
 * Builds the SQL for goods sold and runs it for a summary and a detail list. countedLines()
 * supplies the WHERE clause of all three statements, so the summary, the detail and the voided
 * part agree on which lines count. summarize() rewrites a work table inside one action and opens
 * its list over the result, while detail() points its list straight at the bill lines. Both check
 * the period first, close their list before changing anything, and keep the voided-bill figures
 * for the report.
 */
#include "reports/spxftjLogic.h"

#include "app/Action.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/QueryLists.h"

#include <QLocale>

#include <cmath>

namespace lanxi {

namespace {

// Quotes inside the text are not doubled, so this suits only fixed codes. Text typed by the user
// goes in as a bound parameter such as :mc.
QString literal(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The settled lines of the period that count as goods sold: every settled bill's, a voided
// one's too (its goods left the stock all the same).
QString countedLines(bool named) {
    // The period is half open: a line posted exactly at :endtime is left out, so two adjoining
    // periods never count it twice. The clause opens with WHERE, hence whatever is appended must
    // start with AND.
    QString w = QStringLiteral(
                    " WHERE [入帐时间]>=:begintime AND [入帐时间]<:endtime AND [消费项目]<>%1 AND "
                    "[消费项目]<>%2")
                    .arg(literal(code::itemMinimum), literal(code::itemMinimumTopUp));
    // instr looks for the plain substring, so % and _ in a typed name are ordinary characters,
    // unlike with LIKE.
    if (named) w += QStringLiteral(" AND instr([消费项目], :mc)>0");
    return w;
}

// Those of the counted lines that belong to voided bills.
QString ofVoidedBills() {
    // The subquery names the outer table directly, so this fits only a statement that reads [结帐清单]
    // without an alias. EXISTS keeps a line from being counted twice, which a join could do.
    return QStringLiteral(
               " AND EXISTS (SELECT 1 FROM [结帐单] WHERE [结帐单].[帐单号]=[结帐清单].[帐单号] "
               "AND [结帐单].[结帐状态]=%1)")
        .arg(literal(code::voided));
}

// The item name cut before a suffix, when it holds one.
QString cutBefore(const QString& column, const QString& suffix) {
    // instr counts from 1, so the text kept is one shorter than the position found: for "ABCxy"
    // and the suffix "xy" it gives 4, and substr keeps the 3 characters "ABC". Anything after the
    // first match goes too.
    return QStringLiteral(
               "CASE WHEN instr([%1], %2)>0 THEN substr([%1], 1, instr([%1], %2)-1) "
               "ELSE [%1] END")
        .arg(column, literal(suffix));
}

// bind is a callback so that a Query and a Dataset can share this. The name must be empty exactly
// when the statement was built with named false, or :mc and its value would not match up.
void bindRange(const std::function<void(const QString&, const QVariant&)>& bind,
               const Period& period, const QString& name) {
    bind(QStringLiteral("begintime"), period.from);
    bind(QStringLiteral("endtime"), period.until);
    if (!name.isEmpty()) bind(QStringLiteral("mc"), name);
}

}  // namespace

// The test is on hundredths: a quantity of 0.004 gives 0.4, rounds to 0 and counts as none, which
// avoids dividing by almost nothing. With quantity 3 and amount 10 the result is 3.33.
double averagePrice(double quantity, double amount) {
    if (std::llround(quantity * 100) == 0) return roundCents(amount);
    return roundCents(amount / quantity);
}

// The inner SELECT cuts the returned suffix and the next one the free suffix, so a name carrying
// both still groups under the plain item. The WHERE clause sits innermost and therefore tests the
// name as stored. Each line is rounded to whole hundredths before summing, so binary fractions do
// not pile up: 0.1 and 0.2 add as 10 + 20, giving 0.3.
QString goodsSummarySql(bool named) {
    return QStringLiteral(
               "SELECT [消费项目], sum(round([消费数量]*100))/100.0 AS [销售数量], "
               "sum(round([应收金额]*100))/100.0 AS [销售金额] FROM (SELECT %1 AS [消费项目], "
               "[消费数量], [应收金额] FROM (SELECT %2 AS [k], [消费数量], [应收金额] FROM "
               "[结帐清单]")
               .arg(cutBefore(QStringLiteral("k"), code::suffixFree),
                    cutBefore(QStringLiteral("消费项目"), code::suffixReturned)) +
           countedLines(named) + QStringLiteral(") t1) t2 GROUP BY [消费项目] ORDER BY [消费项目]");
}

// extra lands between the WHERE clause and ORDER BY, so it must be empty or start with AND. [_seq]
// settles the order of lines posted at the same time.
QString goodsDetailSql(bool named, const QString& extra) {
    return QStringLiteral(
               "SELECT [消费项目], [项目单价], [打折比例], [消费数量], [应收金额], [入帐时间], "
               "[记帐人], [_seq] FROM [结帐清单]") +
           countedLines(named) + extra + QStringLiteral(" ORDER BY [入帐时间], [_seq]");
}

// DISTINCT makes a voided bill with three counted lines one bill. Without GROUP BY the statement
// yields one row even when nothing matches, with a count of 0.
QString voidedGoodsSql(bool named, const QString& extra) {
    return QStringLiteral(
               "SELECT count(DISTINCT [帐单号]) AS [退单笔数], sum(round([消费数量]*100))/100.0 "
               "AS [消费数量], sum(round([应收金额]*100))/100.0 AS [应收金额] FROM [结帐清单]") +
           countedLines(named) + ofVoidedBills() + extra;
}

QStringList VoidedGoods::notes(const QString& quantityField, const QString& amountField) const {
    if (bills == 0) return {};
    return {QStringLiteral("其中退单 %1 笔：%2 %3，%4 %5（退单的商品已出库，计入合计）。")
                .arg(bills)
                .arg(quantityField, QString::number(quantity, 'g', QLocale::FloatingPointShortest),
                     amountField, formatMoney(amount))};
}

namespace {
// name, extra and params must be those of the list the figures belong to, or the note would
// describe other lines than the totals above it.
VoidedGoods readVoided(Connection& db, const Period& period, const QString& name,
                       const QString& extra, const QVariantMap& params) {
    Query q(db, voidedGoodsSql(!name.isEmpty(), extra));
    bindRange([&](const QString& k, const QVariant& v) { q.bind(k, v); }, period, name);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    VoidedGoods v;
    if (!q.next()) return v;
    v.bills = int(q.integer(QStringLiteral("退单笔数")));
    v.quantity = roundCents(q.decimal(QStringLiteral("消费数量")));
    v.amount = roundCents(q.decimal(QStringLiteral("应收金额")));
    return v;
}
}  // namespace

TspxftjLogic::TspxftjLogic(const Context& ctx) : m_ctx(ctx) {}

bool TspxftjLogic::summarize(const Period& period, const QString& name) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    const QString n = name.trimmed();
    Dataset& list = m_ctx.dm.ADODS_spxfhz;
    // The list is closed before its table is rewritten and reopened as the last step of the
    // action, so a failure on the way leaves it closed.
    list.close();
    list.clearFilter();
    const bool done = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        m_ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [商品消费汇总]")).exec();
        Query sums(m_ctx.db(), goodsSummarySql(!n.isEmpty()));
        bindRange([&](const QString& k, const QVariant& v) { sums.bind(k, v); }, period, n);
        sums.exec();
        Query insert(m_ctx.db(),
                     QStringLiteral("INSERT INTO [商品消费汇总] ([消费项目], [销售数量], "
                                    "[销售单价], [销售金额]) VALUES (:xfxm, :xssl, :xsdj, :xsje)"));
        // The loop reads the bill lines and writes the work table, so the inserts cannot disturb
        // the rows still being read. The amount is rounded first, and the price is derived from
        // that stored figure: 4 sold for 50 gives 12.50.
        while (sums.next()) {
            const double q = sums.decimal(QStringLiteral("销售数量"));
            const double a = roundCents(sums.decimal(QStringLiteral("销售金额")));
            insert.bind(QStringLiteral("xfxm"), sums.text(QStringLiteral("消费项目")))
                .bind(QStringLiteral("xssl"), q)
                .bind(QStringLiteral("xsdj"), averagePrice(q, a))
                .bind(QStringLiteral("xsje"), a);
            insert.exec();
        }
        m_summaryVoided = readVoided(m_ctx.db(), period, n, QString(), {});
        list.open();
        return true;
    });
    return done;
}

bool TspxftjLogic::detail(const Period& period, const QString& name) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    const QString n = name.trimmed();
    Dataset& list = m_ctx.dm.ADOQ_spxfmx;
    list.close();
    list.clearFilter();
    QVariantMap params;
    // The fragment and its lastseq value go both to the list and to readVoided(), so the two are
    // restricted alike.
    const QString soFar =
        rowsSoFar(m_ctx.db(), QStringLiteral("结帐清单"), params, QStringLiteral("[结帐清单]."));
    list.setSql(goodsDetailSql(!n.isEmpty(), soFar), QStringLiteral("结帐清单"));
    list.setPageRows(queryPageRows);
    // Old parameters go before new ones are set; otherwise the :mc of an earlier search by name
    // could stay behind for a statement without it.
    list.clearParams();
    bindRange([&](const QString& k, const QVariant& v) { list.setParam(k, v); }, period, n);
    list.setParam(QStringLiteral("lastseq"), params.value(QStringLiteral("lastseq")));
    // One read transaction spans the opening of the list and the voided figures, so both see the
    // same state of the database.
    ReadTransaction read(m_ctx.db());
    list.open();
    m_detailVoided = readVoided(m_ctx.db(), period, n, soFar, params);
    read.done();
    return true;
}

void TspxftjLogic::close() {
    closeLists({&m_ctx.dm.ADODS_spxfhz, &m_ctx.dm.ADOQ_spxfmx});
}

}  // namespace lanxi
