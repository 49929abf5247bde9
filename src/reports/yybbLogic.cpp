/*
 * Builds the statements behind the day and month takings lists and turns their rows into totals,
 * notes and chart bars. takingsColumns writes the sums under aliases that takingsOf reads back, so
 * the two must change together. A day query reads its list, its totals and the payments by way
 * under one read transaction with the same conditions. A month query runs one grouped statement
 * and adds up its rows with addTakings. The results stay in members, and the chart and the notes
 * work from them or from the open month list without running a statement.
 */
#include "reports/yybbLogic.h"

#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/QueryLists.h"

#include <QHash>

namespace lanxi {

namespace {

// The state codes are the system's own constants, written into the statements as literals.
QString literal(const QString& codeValue) {
    // Quotes are added but nothing inside the value is escaped, so this is only for constants that
    // hold no quote themselves.
    return QLatin1Char('\'') + codeValue + QLatin1Char('\'');
}
const QString isRecharge = QStringLiteral("[结帐状态]=") + literal(code::recharge);
const QString isVoided = QStringLiteral("[结帐状态]=") + literal(code::voided);
// The hidden columns of the parts kept apart: recharge receipts and voided bills.
const QString rechargePart = QStringLiteral("_充值");
const QString voidPart = QStringLiteral("_退单");

QString choiceCode(BillChoice c) {
    switch (c) {
        case BillChoice::Settled:
            return code::settled;
        case BillChoice::Hung:
            return code::hung;
        case BillChoice::Free:
            return code::freeOfCharge;
        case BillChoice::All:
            break;
    }
    // An empty code means no narrowing; bindTakings then leaves :jzzt unbound.
    return {};
}

// A sum in cents of one column (over the rows meeting a condition, when given), back in yuan.
QString centsSum(const QString& column, const QString& condition, const QString& as) {
    // Each amount is rounded to whole cents before it is summed, so binary fractions can't pile
    // up: 0.1 and 0.2 go in as 10 and 20, and 30/100.0 comes out as 0.3. Dividing by 100.0 rather
    // than 100 keeps the cents.
    if (condition.isEmpty())
        return QStringLiteral("sum(round([%1]*100))/100.0 AS [%2]").arg(column, as);
    return QStringLiteral("sum(CASE WHEN %1 THEN round([%2]*100) ELSE 0 END)/100.0 AS [%3]")
        .arg(condition, column, as);
}
QString countOf(const QString& condition, const QString& as) {
    return QStringLiteral("sum(CASE WHEN %1 THEN 1 ELSE 0 END) AS [%2]").arg(condition, as);
}

// The eight figures over every row, then each part's eight figures and count.
QString takingsColumns() {
    QStringList cols;
    for (const QString& f : takingsFields()) cols << centsSum(f, QString(), f);
    // The prefix keeps a part's aliases apart from the plain ones: 消费金额 is the sum over all rows,
    // _退单消费金额 the voided bills' share of it, and _退单笔数 their count.
    for (const auto& [prefix, condition] :
         {std::pair{rechargePart, isRecharge}, std::pair{voidPart, isVoided}}) {
        for (const QString& f : takingsFields()) cols << centsSum(f, condition, prefix + f);
        cols << countOf(condition, prefix + QStringLiteral("笔数"));
    }
    // The recharges' money as the grids and the month report show it.
    cols << centsSum(QStringLiteral("实收金额"), isRecharge, QStringLiteral("充值金额"));
    return cols.join(QStringLiteral(", "));
}

// Reads the figures of one row of those columns, by a reader of a field's value.
template <class Value>
Takings takingsOf(Value value) {
    const auto amounts = [&value](const QString& prefix) {
        TakingsAmounts a;
        // The pointers pair by position with takingsFields, so both must keep the same order, and
        // the list must not grow longer than this array.
        double* figures[] = {&a.consumed, &a.discount, &a.received, &a.signedOff,
                             &a.cash,     &a.card,     &a.voucher,  &a.credit};
        const QStringList fields = takingsFields();
        for (int i = 0; i < fields.size(); ++i)
            *figures[i] = roundCents(value(prefix + fields[i]).toDouble());
        return a;
    };
    Takings t;
    // Assigning through the base type sets just the eight overall figures and leaves the counts,
    // parts and ways of t alone.
    static_cast<TakingsAmounts&>(t) = amounts(QString());
    t.ofRecharges = amounts(rechargePart);
    t.ofVoids = amounts(voidPart);
    t.recharges = int(value(rechargePart + QStringLiteral("笔数")).toLongLong());
    t.voids = int(value(voidPart + QStringLiteral("笔数")).toLongLong());
    // These two are copies out of the parts, not figures of their own; addTakings derives them
    // again after adding.
    t.recharged = t.ofRecharges.received;
    t.voidedAmount = t.ofVoids.consumed;
    return t;
}

// Goes together with stateParams: the condition names :jzzt exactly when the parameters hold it,
// and both are empty for All.
QString stateWhere(BillChoice c) {
    return c == BillChoice::All ? QString() : QStringLiteral(" AND [结帐状态]=:jzzt");
}
QVariantMap stateParams(BillChoice c) {
    if (c == BillChoice::All) return {};
    return {{QStringLiteral("jzzt"), choiceCode(c)}};
}

// The start is included and the end is not, so a bill paid exactly at :endtime falls to the
// following period and two adjoining periods don't both count it.
QString periodWhere(bool narrowed) {
    QString w = QStringLiteral(" WHERE [收款时间]>=:begintime AND [收款时间]<:endtime");
    if (narrowed) w += QStringLiteral(" AND [结帐状态]=:jzzt");
    return w;
}

}  // namespace

// These names serve both as columns of 结帐单 and as aliases of the sums. Their order fixes which
// figure is which in the positional arrays of takingsOf and partFigures.
QStringList takingsFields() {
    return {QStringLiteral("消费金额"),
            QStringLiteral("优惠金额"),
            QStringLiteral("实收金额"),
            QStringLiteral("签单/抹零"),
            code::payCash,
            code::payCard,
            code::payVoucher,
            code::payCredit};
}

QVector<WayAmount> takingsByWay(const Takings& t) {
    // The four ways with their own columns come first, then the further ways in the order in which
    // they were read.
    QVector<WayAmount> out{{code::payCash, t.cash},
                           {code::payCard, t.card},
                           {code::payVoucher, t.voucher},
                           {code::payCredit, t.credit}};
    for (const auto& [way, amount] : t.ways) out.push_back({way, amount});
    return out;
}

QStringList billChoiceCaptions() {
    return {QStringLiteral("全部帐单"), QStringLiteral("已结帐单"), QStringLiteral("挂帐单"),
            QStringLiteral("免费单")};
}

QString wayColumn(int i) {
    // Captions count from 1 while indexes and parameters count from 0: way 0 is bound as :way0 and
    // shown in 支付方式1.
    return QStringLiteral("支付方式%1").arg(i + 1);
}

QStringList wayColumns(int ways) {
    QStringList out;
    for (int i = 0; i < ways; ++i) out << wayColumn(i);
    return out;
}

QString receiptWaysSql(const QString& table, int ways) {
    QString byWays;
    // Every fragment starts with a comma, so the result can follow a column list directly and is
    // empty for no ways. A receipt with no payment in a way would sum to NULL; coalesce makes that
    // 0.
    for (int i = 0; i < ways; ++i)
        byWays += QStringLiteral(
                      ", (SELECT coalesce(sum(round(p.[金额]*100)),0)/100.0 FROM "
                      "[结帐收款] p WHERE p.[帐单号]=[%1].[帐单号] AND "
                      "p.[支付方式]=:way%2) AS [%3]")
                      .arg(table)
                      .arg(i)
                      .arg(wayColumn(i));
    return byWays;
}

void bindWays(Dataset& ds, const QStringList& ways) {
    for (int i = 0; i < ways.size(); ++i) ds.setParam(QStringLiteral("way%1").arg(i), ways[i]);
}

// `extra` has to start with " AND", because periodWhere has already opened the WHERE clause. The
// way columns come after [_seq], so adding ways does not shift the fixed columns.
QString dayListSql(bool narrowed, const QString& extra, int ways) {
    return QStringLiteral(
               "SELECT [帐单号], [手牌号], [进店时间], [消费金额], [优惠金额], [实收金额], "
               "[签单/抹零], [结帐状态], [现金], [储值卡], [代金券], [信用卡], [收款人], "
               "[收款时间], [_seq]") +
           receiptWaysSql(QStringLiteral("结帐单"), ways) + QStringLiteral(" FROM [结帐单]") +
           periodWhere(narrowed) + extra + QStringLiteral(" ORDER BY [_seq]");
}

QStringList activeWays(Connection& db) {
    // The name breaks ties in 排列, which keeps the order stable. That order decides which way gets
    // which column number and :wayN parameter.
    Query q(db, QStringLiteral("SELECT [名称] FROM [支付方式] WHERE [启用]=:qy ORDER BY [排列], "
                               "[名称]"));
    q.bind(QStringLiteral("qy"), true);
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(QStringLiteral("名称"));
    return out;
}

void readWayTakings(Connection& db, const QStringList& ways, const Period& period,
                    const QString& table, const QString& where, const QVariantMap& params,
                    Takings& into) {
    // Cleared before the early return, so a reused Takings keeps no ways of an earlier query and
    // both lists stay equally long, as netNotes requires.
    into.ways.clear();
    into.wayFees.clear();
    if (ways.isEmpty()) return;
    // The payments of the period over their own index (a payment carries its receipt's time),
    // each counted while its receipt is one of those listed.
    Query q(db,
            QStringLiteral("SELECT p.[支付方式], sum(round(p.[金额]*100))/100.0 AS [金额], "
                           "sum(round(coalesce(p.[手续费],0)*100))/100.0 AS [手续费] FROM "
                           "[结帐收款] p WHERE p.[收款时间]>=:waybegin AND "
                           "p.[收款时间]<:wayend AND EXISTS (SELECT 1 FROM [%1]")
                    .arg(table) +
                where +
                QStringLiteral(" AND [%1].[帐单号]=p.[帐单号]) GROUP BY p.[支付方式]").arg(table));
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    // The payments' range has its own parameter names because `where` may use :begintime and
    // :endtime for the receipts.
    q.bind(QStringLiteral("waybegin"), period.from).bind(QStringLiteral("wayend"), period.until);
    q.exec();
    QHash<QString, std::pair<double, double>> took;
    while (q.next())
        took.insert(q.text(QStringLiteral("支付方式")),
                    {q.decimal(QStringLiteral("金额")), q.decimal(QStringLiteral("手续费"))});
    // Walking the ways asked for, not the rows returned, fixes the order and the length. A way
    // without a row gets the default pair of 0 and 0, and a returned way that was not asked for is
    // left out.
    for (const QString& w : ways) {
        const std::pair<double, double> t = took.value(w);
        into.ways.push_back({w, roundCents(t.first)});
        into.wayFees.push_back(roundCents(t.second));
    }
}

Takings readTakings(Connection& db, const Period& period, const QString& where,
                    const QVariantMap& params) {
    // The statement is taken without its own state condition; a caller that narrows by state puts
    // the condition in `where` and :jzzt in `params`.
    Query q(db, takingsSql(false) + where);
    q.bind(QStringLiteral("begintime"), period.from).bind(QStringLiteral("endtime"), period.until);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    if (!q.next()) return {};
    return takingsOf([&q](const QString& field) { return q.value(field); });
}

QString takingsSql(bool narrowed) {
    return QStringLiteral("SELECT ") + takingsColumns() + QStringLiteral(" FROM [结帐单]") +
           periodWhere(narrowed);
}

QString monthSql(bool narrowed, int ways) {
    // What each way took per receipt, from the payments of the period (a payment carries its
    // receipt's time) over their own index, joined to the receipts.
    QString byWays, joined;
    QStringList perReceipt;
    // The inner sums stay in whole cents under [_w0], [_w1] and so on; the outer sum adds them
    // over the day and divides by 100.0 just once.
    for (int i = 0; i < ways; ++i) {
        byWays +=
            QStringLiteral(", sum(coalesce(w.[_w%1],0))/100.0 AS [%2]").arg(i).arg(wayColumn(i));
        perReceipt << QStringLiteral(
                          "sum(CASE WHEN [支付方式]=:way%1 THEN round([金额]*100) ELSE 0 "
                          "END) AS [_w%1]")
                          .arg(i);
    }
    // Payments are grouped to one row per receipt before the join. Joined directly, a receipt paid
    // in two ways would appear twice and its 消费金额 would be summed twice. The LEFT JOIN keeps
    // receipts that have no payment, which coalesce then counts as 0.
    if (ways > 0)
        joined = QStringLiteral(" LEFT JOIN (SELECT [帐单号] AS [_zdh], ") +
                 perReceipt.join(QStringLiteral(", ")) +
                 QStringLiteral(
                     " FROM [结帐收款] WHERE [收款时间]>=:waybegin AND "
                     "[收款时间]<:wayend GROUP BY [帐单号]) w ON "
                     "w.[_zdh]=[结帐单].[帐单号]");
    // The first ten characters of the time are its day: 2024-05-03 14:20:00 falls under
    // 2024-05-03. monthBars looks the days up by this same text.
    return QStringLiteral("SELECT substr([收款时间],1,10) AS [结算日期], ") + takingsColumns() +
           byWays + QStringLiteral(" FROM [结帐单]") + joined + periodWhere(narrowed) +
           QStringLiteral(" GROUP BY substr([收款时间],1,10) ORDER BY substr([收款时间],1,10)");
}

void bindTakings(Dataset& ds, const Period& period, BillChoice choice) {
    const QString state = choiceCode(choice);
    // This drops every parameter set before, so :lastseq, :wayN and the :waybegin range have to be
    // set after this call.
    ds.clearParams();
    ds.setParam(QStringLiteral("begintime"), period.from);
    ds.setParam(QStringLiteral("endtime"), period.until);
    if (!state.isEmpty()) ds.setParam(QStringLiteral("jzzt"), state);
}

TyybbLogic::TyybbLogic(const Context& ctx) : m_ctx(ctx) {}

bool TyybbLogic::queryDays(const Period& period, BillChoice choice) {
    // A refused period returns before anything is touched, so the former list and totals remain.
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    Dataset& list = m_ctx.dm.ADODS_ryybb;
    list.close();
    list.clearFilter();
    ReadTransaction read(m_ctx.db());
    QVariantMap params = stateParams(choice);
    // The condition returned here goes into the list, the totals and the way sums alike, so that
    // all three cover the same bills. Its parameter is found in params as lastseq, which the list
    // needs bound separately.
    const QString soFar = rowsSoFar(m_ctx.db(), QStringLiteral("结帐单"), params);
    m_dayWays = activeWays(m_ctx.db());
    list.setSql(dayListSql(choice != BillChoice::All, soFar, int(m_dayWays.size())),
                QStringLiteral("结帐单"));
    list.setPageRows(queryPageRows);
    bindTakings(list, period, choice);
    list.setParam(QStringLiteral("lastseq"), params.value(QStringLiteral("lastseq")));
    bindWays(list, m_dayWays);
    list.open();
    m_dayTotals = readTakings(m_ctx.db(), period, stateWhere(choice) + soFar, params);
    // readTakings binds the period itself, but readWayTakings binds only the payments' range and
    // takes whatever `where` needs from params, so the receipts' range is added here.
    params.insert(QStringLiteral("begintime"), period.from);
    params.insert(QStringLiteral("endtime"), period.until);
    readWayTakings(m_ctx.db(), m_dayWays, period, QStringLiteral("结帐单"),
                   periodWhere(false) + stateWhere(choice) + soFar, params, m_dayTotals);
    read.done();
    return true;
}

bool TyybbLogic::queryMonth(const QDate& first, const QDate& last, BillChoice choice) {
    const Period period = Period::ofDays(first, last);
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    Dataset& list = m_ctx.dm.ADODS_yyybb;
    list.close();
    list.clearFilter();
    m_monthWays = activeWays(m_ctx.db());
    list.setSql(monthSql(choice != BillChoice::All, int(m_monthWays.size())));
    bindTakings(list, period, choice);
    bindWays(list, m_monthWays);
    // monthSql names these two parameters only when there is at least one way to join.
    if (!m_monthWays.isEmpty()) {
        list.setParam(QStringLiteral("waybegin"), period.from);
        list.setParam(QStringLiteral("wayend"), period.until);
    }
    list.open();
    // The totals add up the days' sums (each already in cents).
    m_monthTotals = Takings();
    // Seeding each way with 0 lets a month without any bills still list its ways. The fees are not
    // read here, so wayFees stays empty and netNotes gives no lines for these totals.
    for (int i = 0; i < m_monthWays.size(); ++i) m_monthTotals.ways.push_back({m_monthWays[i], 0});
    for (int r = 0; r < list.recordCount(); ++r) {
        // The list carries the same aliases as the totals statement, so takingsOf can read a day's
        // row through a reader fixed to row r.
        Takings day =
            takingsOf([&list, r](const QString& field) { return list.valueAt(r, field); });
        for (int i = 0; i < m_monthWays.size(); ++i)
            day.ways.push_back(
                {m_monthWays[i], roundCents(list.valueAt(r, wayColumn(i)).toDouble())});
        addTakings(m_monthTotals, day);
    }
    // Kept only after the list has opened, so that monthBars walks the range the rows belong to.
    m_monthFirst = first;
    m_monthLast = last;
    return true;
}

void TyybbLogic::close() {
    // The totals and ways stay in their members, but monthBars returns nothing once the month list
    // is closed.
    closeLists({&m_ctx.dm.ADODS_ryybb, &m_ctx.dm.ADODS_yyybb});
}

QVector<DayBar> TyybbLogic::monthBars() const {
    QVector<DayBar> bars;
    const Dataset& list = m_ctx.dm.ADODS_yyybb;
    // The limit is on the distance between the dates, so a range of up to 367 days, both ends
    // counted, still gets its bars.
    if (!list.isOpen() || m_monthFirst.daysTo(m_monthLast) > 366) return bars;
    QHash<QString, double> received;
    for (int r = 0; r < list.recordCount(); ++r)
        received.insert(list.valueAt(r, QStringLiteral("结算日期")).toString(),
                        list.valueAt(r, QStringLiteral("实收金额")).toDouble());
    // The list has rows only for days with bills; walking the calendar instead fills the gaps, as
    // the hash gives 0 for a day it does not hold.
    for (QDate d = m_monthFirst; d <= m_monthLast; d = d.addDays(1))
        bars.push_back({d, received.value(d.toString(QStringLiteral("yyyy-MM-dd")))});
    return bars;
}

namespace {
// "消费金额 1100.00，优惠金额 100.00，…": the figures of a part that are not nothing.
QString partFigures(const TakingsAmounts& a) {
    // Same order as takingsFields, which supplies the captions by index.
    const double figures[] = {a.consumed, a.discount, a.received, a.signedOff,
                              a.cash,     a.card,     a.voucher,  a.credit};
    const QStringList fields = takingsFields();
    QStringList shown;
    // Figures that are zero in cents are left out; when all are, the text is empty and totalsNotes
    // words the line differently.
    for (int i = 0; i < fields.size(); ++i)
        if (!Cents(figures[i]).isZero())
            shown << fields[i] + QLatin1Char(' ') + formatMoney(figures[i]);
    return shown.join(QStringLiteral("，"));
}
}  // namespace

QStringList TyybbLogic::totalsNotes(const Takings& t) {
    QStringList notes;
    const auto note = [&notes](const QString& what, int count, const TakingsAmounts& part) {
        // The count decides, not the money: voided bills whose amounts are all 0 still get their
        // line.
        if (count == 0) return;
        QString line = QStringLiteral("其中%1 %2 笔").arg(what).arg(count);
        const QString figures = partFigures(part);
        line += figures.isEmpty() ? QStringLiteral("，金额均为 0。")
                                  : QStringLiteral("：") + figures + QStringLiteral("。");
        notes << line;
    };
    note(code::recharge, t.recharges, t.ofRecharges);
    note(code::voided, t.voids, t.ofVoids);
    return notes;
}

QStringList TyybbLogic::netNotes(const Takings& t) {
    QStringList notes;
    // Fees are matched to ways by index, so lists of different length, as after a monthly query,
    // give no lines at all.
    if (t.wayFees.size() != t.ways.size()) return notes;
    Cents amount, fee;
    const auto line = [](const QString& what, Cents a, Cents f) {
        return QStringLiteral("%1：金额 %2，手续费 %3，净额 %4")
            .arg(what, a.text(), f.text(), (a - f).text());
    };
    for (int i = 0; i < t.ways.size(); ++i) {
        const Cents a(t.ways[i].second), f(t.wayFees.value(i));
        // Skipped only when both are zero, so a way with a fee but no amount still shows. For
        // 50.00 with fee 0.30 and 20.00 with fee 0.12 the closing line has 70.00, 0.42 and 69.58.
        if (a.isZero() && f.isZero()) continue;
        notes << line(t.ways[i].first, a, f);
        amount += a;
        fee += f;
    }
    if (!notes.isEmpty()) notes << line(QStringLiteral("各支付方式合计"), amount, fee);
    return notes;
}

void addTakings(Takings& sum, const Takings& more) {
    const auto add = [](TakingsAmounts& s, const TakingsAmounts& m) {
        // Each pair is added as Cents and stored back in yuan, so adding many days does not gather
        // rounding errors: 0.10 and 0.20 give 0.30.
        for (auto [to, from] : {std::pair{&s.consumed, m.consumed},
                                {&s.discount, m.discount},
                                {&s.received, m.received},
                                {&s.signedOff, m.signedOff},
                                {&s.cash, m.cash},
                                {&s.card, m.card},
                                {&s.voucher, m.voucher},
                                {&s.credit, m.credit}})
            *to = (Cents(*to) + Cents(from)).yuan();
    };
    add(sum, more);
    add(sum.ofRecharges, more.ofRecharges);
    add(sum.ofVoids, more.ofVoids);
    sum.recharges += more.recharges;
    sum.voids += more.voids;
    // Derived from the parts just added; adding them separately as well would give two sources for
    // one figure.
    sum.recharged = sum.ofRecharges.received;
    sum.voidedAmount = sum.ofVoids.consumed;
    const auto addWays = [](auto& to, const auto& from, auto zero) {
        // The sum only grows, never shrinks, so ways it already holds beyond those of `more` are
        // kept.
        if (to.size() < from.size()) to.resize(from.size(), zero);
    };
    addWays(sum.ways, more.ways, std::pair<QString, double>());
    addWays(sum.wayFees, more.wayFees, 0.0);
    // Ways are matched by position, not by name, so both sets must come from the same list of
    // ways. A slot just added by the resize has no name yet and takes it from `more`.
    for (int i = 0; i < more.ways.size(); ++i) {
        if (sum.ways[i].first.isEmpty()) sum.ways[i].first = more.ways[i].first;
        sum.ways[i].second = (Cents(sum.ways[i].second) + Cents(more.ways[i].second)).yuan();
    }
    for (int i = 0; i < more.wayFees.size(); ++i)
        sum.wayFees[i] = (Cents(sum.wayFees[i]) + Cents(more.wayFees[i])).yuan();
}

}  // namespace lanxi
