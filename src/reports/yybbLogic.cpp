#include "reports/yybbLogic.h"

#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace lanxi {

namespace {

// The states whose bills are consumption, and the state code of each choice. The codes are
// the system's own constants, written into the statements as literals.
QString literal(const QString& codeValue) {
    return QLatin1Char('\'') + codeValue + QLatin1Char('\'');
}
const QString consumptionStates =
    QStringLiteral("[结帐状态] IN (%1, %2, %3)")
        .arg(literal(code::settled), literal(code::hung), literal(code::freeOfCharge));
const QString notVoided = QStringLiteral("[结帐状态]<>") + literal(code::voided);
const QString isRecharge = QStringLiteral("[结帐状态]=") + literal(code::recharge);
const QString isVoided = QStringLiteral("[结帐状态]=") + literal(code::voided);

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
    return {};
}

// A sum in cents of one column over the rows meeting a condition, back in yuan.
QString centsSum(const QString& column, const QString& condition, const QString& as = {}) {
    return QStringLiteral("sum(CASE WHEN %1 THEN round([%2]*100) ELSE 0 END)/100.0 AS [%3]")
        .arg(condition, column, as.isEmpty() ? column : as);
}

QString takingsColumns() {
    QStringList cols;
    for (const char* c : {"消费金额", "优惠金额"})
        cols << centsSum(QString::fromUtf8(c), consumptionStates);
    cols << centsSum(QStringLiteral("实收金额"), notVoided);
    cols << centsSum(QStringLiteral("签单/抹零"), consumptionStates);
    for (const char* c : {"现金", "储值卡", "代金券", "信用卡"})
        cols << centsSum(QString::fromUtf8(c), notVoided);
    cols << centsSum(QStringLiteral("实收金额"), isRecharge, QStringLiteral("充值金额"));
    return cols.join(QStringLiteral(", "));
}

QString stateWhere(BillChoice c) {
    return c == BillChoice::All ? QString() : QStringLiteral(" AND [结帐状态]=:jzzt");
}
QVariantMap stateParams(BillChoice c) {
    if (c == BillChoice::All) return {};
    return {{QStringLiteral("jzzt"), choiceCode(c)}};
}

QString periodWhere(bool narrowed) {
    QString w = QStringLiteral(" WHERE [收款时间]>=:begintime AND [收款时间]<:endtime");
    if (narrowed) w += QStringLiteral(" AND [结帐状态]=:jzzt");
    return w;
}

}  // namespace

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
    return {{code::payCash, t.cash},
            {code::payCard, t.card},
            {code::payVoucher, t.voucher},
            {code::payCredit, t.credit}};
}

QStringList billChoiceCaptions() {
    return {QStringLiteral("全部帐单"), QStringLiteral("已结帐单"), QStringLiteral("挂帐单"),
            QStringLiteral("免费单")};
}

QString dayListSql(bool narrowed, const QString& extra) {
    return QStringLiteral(
               "SELECT [帐单号], [手牌号], [进店时间], [消费金额], [优惠金额], [实收金额], "
               "[签单/抹零], [结帐状态], [现金], [储值卡], [代金券], [信用卡], [收款人], "
               "[收款时间], [_seq] FROM [结帐单]") +
           periodWhere(narrowed) + extra + QStringLiteral(" ORDER BY [_seq]");
}

Takings readTakings(Connection& db, const QueryPeriod& period, const QString& where,
                    const QVariantMap& params) {
    Query q(db, takingsSql(false) + where);
    q.bind(QStringLiteral("begintime"), period.from).bind(QStringLiteral("endtime"), period.until);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    Takings t;
    if (!q.next()) return t;
    const auto cents = [&q](const char* column) {
        return roundCents(q.decimal(QString::fromUtf8(column)));
    };
    t.consumed = cents("消费金额");
    t.discount = cents("优惠金额");
    t.received = cents("实收金额");
    t.signedOff = cents("签单/抹零");
    t.cash = cents("现金");
    t.card = cents("储值卡");
    t.voucher = cents("代金券");
    t.credit = cents("信用卡");
    t.recharged = cents("充值金额");
    t.recharges = int(q.integer(QStringLiteral("充值笔数")));
    t.voidedAmount = cents("退单金额");
    t.voids = int(q.integer(QStringLiteral("退单笔数")));
    return t;
}

QString countColumns(const QString& prefix) {
    return QStringLiteral("sum(CASE WHEN %1 THEN 1 ELSE 0 END) AS [%2充值笔数], ")
               .arg(isRecharge, prefix) +
           centsSum(QStringLiteral("消费金额"), isVoided, prefix + QStringLiteral("退单金额")) +
           QStringLiteral(", sum(CASE WHEN %1 THEN 1 ELSE 0 END) AS [%2退单笔数]")
               .arg(isVoided, prefix);
}

QString takingsSql(bool narrowed) {
    return QStringLiteral("SELECT ") + takingsColumns() + QStringLiteral(", ") +
           countColumns(QString()) + QStringLiteral(" FROM [结帐单]") + periodWhere(narrowed);
}

// The counts and the voided consumption of a group, hidden columns of the per-day rows.
QString monthSql(bool narrowed) {
    return QStringLiteral("SELECT substr([收款时间],1,10) AS [结算日期], ") + takingsColumns() +
           QStringLiteral(", ") + countColumns(QStringLiteral("_")) +
           QStringLiteral(" FROM [结帐单]") + periodWhere(narrowed) +
           QStringLiteral(" GROUP BY substr([收款时间],1,10) ORDER BY substr([收款时间],1,10)");
}

void bindTakings(Dataset& ds, const QueryPeriod& period, BillChoice choice) {
    const QString state = choiceCode(choice);
    ds.clearParams();
    ds.setParam(QStringLiteral("begintime"), period.from);
    ds.setParam(QStringLiteral("endtime"), period.until);
    if (!state.isEmpty()) ds.setParam(QStringLiteral("jzzt"), state);
}

TyybbLogic::TyybbLogic(const Context& ctx) : m_ctx(ctx) {}

bool TyybbLogic::queryDays(const QueryPeriod& period, BillChoice choice) {
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    Dataset& list = m_ctx.dm.ADODS_ryybb;
    list.close();
    list.clearFilter();
    ReadTransaction read(m_ctx.db());
    QVariantMap params = stateParams(choice);
    const QString soFar = rowsSoFar(m_ctx.db(), QStringLiteral("结帐单"), params);
    list.setSql(dayListSql(choice != BillChoice::All, soFar), QStringLiteral("结帐单"));
    list.setPageRows(queryPageRows);
    bindTakings(list, period, choice);
    list.setParam(QStringLiteral("lastseq"), params.value(QStringLiteral("lastseq")));
    list.open();
    m_dayTotals = readTakings(m_ctx.db(), period, stateWhere(choice) + soFar, params);
    read.done();
    return true;
}

bool TyybbLogic::queryMonth(const QDate& first, const QDate& last, BillChoice choice) {
    const QueryPeriod period = QueryPeriod::ofDays(first, last);
    if (!checkPeriod(m_ctx.prompter, period)) return false;
    Dataset& list = m_ctx.dm.ADODS_yyybb;
    list.close();
    list.clearFilter();
    list.setSql(monthSql(choice != BillChoice::All));
    bindTakings(list, period, choice);
    list.open();
    // The totals add up the days' sums (each already in cents): one statement for both.
    m_monthTotals = Takings();
    Takings& t = m_monthTotals;
    const std::pair<const char*, double*> sums[] = {
        {"消费金额", &t.consumed},     {"优惠金额", &t.discount}, {"实收金额", &t.received},
        {"签单/抹零", &t.signedOff},   {"现金", &t.cash},         {"储值卡", &t.card},
        {"代金券", &t.voucher},        {"信用卡", &t.credit},     {"充值金额", &t.recharged},
        {"_退单金额", &t.voidedAmount}};
    for (const auto& [field, total] : sums) {
        Cents sum;
        for (int r = 0; r < list.recordCount(); ++r)
            sum += Cents(list.valueAt(r, QString::fromUtf8(field)).toDouble());
        *total = sum.yuan();
    }
    for (int r = 0; r < list.recordCount(); ++r) {
        t.recharges += int(list.valueAt(r, QStringLiteral("_充值笔数")).toLongLong());
        t.voids += int(list.valueAt(r, QStringLiteral("_退单笔数")).toLongLong());
    }
    m_monthFirst = first;
    m_monthLast = last;
    return true;
}

void TyybbLogic::close() {
    closeLists({&m_ctx.dm.ADODS_ryybb, &m_ctx.dm.ADODS_yyybb});
}

QVector<DayBar> TyybbLogic::monthBars() const {
    QVector<DayBar> bars;
    const Dataset& list = m_ctx.dm.ADODS_yyybb;
    if (!list.isOpen() || m_monthFirst.daysTo(m_monthLast) > 366) return bars;
    QHash<QString, double> received;
    for (int r = 0; r < list.recordCount(); ++r)
        received.insert(list.valueAt(r, QStringLiteral("结算日期")).toString(),
                        list.valueAt(r, QStringLiteral("实收金额")).toDouble());
    for (QDate d = m_monthFirst; d <= m_monthLast; d = d.addDays(1))
        bars.push_back({d, received.value(d.toString(QStringLiteral("yyyy-MM-dd")))});
    return bars;
}

QStringList TyybbLogic::totalsNotes(const Takings& t) {
    QStringList notes;
    notes << QStringLiteral(
        "注：消费金额、优惠金额、签单/抹零只计已结帐、挂帐、免费单；"
        "实收金额与各收款方式不计退单。");
    if (t.recharges > 0)
        notes << QStringLiteral("其中充值卡充值 %1 笔，实收 %2 元（已计入实收金额和现金）。")
                     .arg(t.recharges)
                     .arg(formatMoney(t.recharged));
    if (t.voids > 0)
        notes << QStringLiteral("退单 %1 笔，消费金额 %2 元（不计入合计）。")
                     .arg(t.voids)
                     .arg(formatMoney(t.voidedAmount));
    return notes;
}

}  // namespace lanxi
