#pragma once

#include "app/Context.h"
#include "app/Period.h"

#include <QStringList>
#include <QVector>

namespace lanxi {

// The state choice of both pages: "全部帐单", "已结帐单", "挂帐单", "免费单".
enum class BillChoice { All, Settled, Hung, Free };
QStringList billChoiceCaptions();

// The eight takings figures of a set of receipts, each summed in cents.
struct TakingsAmounts {
    double consumed = 0;   // 消费金额
    double discount = 0;   // 优惠金额
    double received = 0;   // 实收金额: the cash taken, as the checkout writes it
    double signedOff = 0;  // 签单/抹零
    double cash = 0;
    double card = 0;
    double voucher = 0;
    double credit = 0;
};

// What the takings of a period add up to: the receipts whose payment time (收款时间) lies in
// the period, narrowed by the state choice (or the cashier and payment way). The eight figures
// sum every receipt listed, so a total is always the sum of the lines shown, printed and
// exported; what of them comes from recharge receipts and from voided bills is kept apart for
// the notes under the totals. A hung bill counts when it was hung until it is settled, then on
// the day it is settled (its receipt takes the settlement's time). A recharge's money counts
// once, when it is paid in (received and cash); stored value spent later counts under card
// only. A voided bill holds its consumption and discount and no money (the checkout writes 0).
struct Takings : TakingsAmounts {
    double recharged = 0;  // the recharge receipts' received amount (within received and cash)
    int recharges = 0;
    double voidedAmount = 0;  // the voided bills' consumption (within consumed)
    int voids = 0;
    TakingsAmounts ofRecharges;
    TakingsAmounts ofVoids;
    // What each active payment way beyond the four took, in the ways' order (0 for a way
    // that took nothing); the day list shows them in the columns of wayColumn(i).
    QVector<std::pair<QString, double>> ways;
    // The fees (手续费) of those ways, in the same order; read with the day's totals only.
    QVector<double> wayFees;
};

// What came in each payment way the cashier window offers, in the window's order.
struct WayAmount {
    QString way;
    double amount = 0;
};
QVector<WayAmount> takingsByWay(const Takings& t);

// The day list's column of the i-th active way (the way's name is its caption).
QString wayColumn(int i);
QStringList wayColumns(int ways);  // wayColumn(0) … wayColumn(ways - 1)
// The active payment ways beyond the four, in their order: the way columns of the lists.
QStringList activeWays(Connection& db);
// The columns of a list of receipts (rows of `table`, keyed by 帐单号) that hold what each of
// `ways` ways took of the row's receipt, summed in cents: ", (SELECT …) AS [支付方式1]", bound
// as :way0, :way1, ….
QString receiptWaysSql(const QString& table, int ways);
// Binds :way0, :way1, … to the ways.
void bindWays(Dataset& ds, const QStringList& ways);
// What each of `ways` took (and its fees) in the period of the receipts listed (rows of
// `table` meeting `where`, " WHERE …" over its columns, with its parameters in `params`),
// summed in cents, 0 for a way that took nothing.
void readWayTakings(Connection& db, const QStringList& ways, const Period& period,
                    const QString& table, const QString& where, const QVariantMap& params,
                    Takings& into);

// The takings columns of the bill lists in their order: what was consumed, the discount, what
// was received and signed off (the first four), then what came in each way.
QStringList takingsFields();

// One bar of the month chart: a payment day and what was taken in.
struct DayBar {
    QDate day;
    double received = 0;
};

// The business report window ("日/月  营业报表") over ADODS_ryybb (the bills of a period) and
// ADODS_yyybb (one row per payment day, summed in the engine).
class TyybbLogic {
public:
    explicit TyybbLogic(const Context& ctx);

    // Day page "查询": the bills paid in the period (read page by page), and their totals
    // read with the first page.
    bool queryDays(const Period& period, BillChoice choice);
    // Month page "查询": one row per payment day of the dates' range, in one statement; the
    // totals are the days' sums added up.
    bool queryMonth(const QDate& first, const QDate& last, BillChoice choice);
    // Leaving the window: both lists closed.
    void close();

    const Takings& dayTotals() const { return m_dayTotals; }
    // The active ways of the last day query, in the order of their columns.
    const QStringList& dayWays() const { return m_dayWays; }
    // The active ways of the last monthly query, in the order of their columns.
    const QStringList& monthWays() const { return m_monthWays; }
    const Takings& monthTotals() const { return m_monthTotals; }
    // Every day of the last monthly query's range with what was taken in (0 for a day
    // without bills), for the chart.
    QVector<DayBar> monthBars() const;

    // The footer lines that say how much of each total comes from recharge receipts and from
    // voided bills ("其中充值卡充值 1 笔：消费金额 1100.00，…").
    static QStringList totalsNotes(const Takings& t);
    // The lines under the day's totals of what each way took, its fee and what is left of
    // it ("微信支付：金额 50.00，手续费 0.30，净额 49.70"), each way that took something, then
    // their sum ("各支付方式合计："); none when no way took anything or the fees were not read.
    static QStringList netNotes(const Takings& t);

private:
    Context m_ctx;
    Takings m_dayTotals;
    QStringList m_dayWays;
    QStringList m_monthWays;
    Takings m_monthTotals;
    QDate m_monthFirst, m_monthLast;
};

// Adds one set of takings to another, in cents.
void addTakings(Takings& sum, const Takings& more);

// The statements, for the benchmarks and the tests: the day list, the totals of a period and
// the per-day sums, each with :begintime, :endtime and, when `narrowed`, :jzzt; `extra`
// narrows the day list further (" AND ...").
// `ways` adds a column per way, bound as :way0, :way1, ….
QString dayListSql(bool narrowed, const QString& extra = {}, int ways = 0);
QString takingsSql(bool narrowed);
// `ways` adds to the per-day sums a column per way (wayColumn(i)), bound as :way0, :way1, …,
// with the period again as :waybegin, :wayend for the payments' own range.
QString monthSql(bool narrowed, int ways = 0);
// Binds the parameters those statements take.
void bindTakings(Dataset& ds, const Period& period, BillChoice choice);

// The totals of the bills paid in a period, narrowed further by `where` (" AND ..." over
// 结帐单's columns, with its own parameters in `params`; empty for none).
Takings readTakings(Connection& db, const Period& period, const QString& where = {},
                    const QVariantMap& params = {});

}  // namespace lanxi
