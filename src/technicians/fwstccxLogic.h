#pragma once

#include "app/Context.h"
#include "app/Period.h"
#include "db/Money.h"

#include <QDateTime>
#include <QVector>
#include <optional>

namespace lanxi::technicians {

// One commission entry (员工提成) as booked: kind 1 is a fixed amount per unit, anything else
// a share of the price.
struct CommissionEntry {
    int kind = 1;
    double price = 0;     // 消费金额: the unit price (0 for an item given free)
    double quantity = 0;  // 数量: what is left after returns
    double discount = 1;  // 打折比例
    double rate = 0;      // 提成比例
};
// The entry's commission in yuan, unrounded: quantity × rate, or price × quantity × discount
// × rate.
double CommissionOfEntry(const CommissionEntry& e);
// The entry's commission rounded to cents once; totals are sums of these.
Cents commissionCents(const CommissionEntry& e);

// Reads "起始时间"/"终止时间" (a date and an "hh:nn:ss" time each), the end second included; an
// unreadable box or a start after the end is refused with a message.
std::optional<Period> readPeriod(Prompter& prompter, const QString& beginDate,
                                 const QString& beginTime, const QString& endDate,
                                 const QString& endTime);

struct CommissionTotal {
    QString number, name;
    Cents cents;
};
// Every technician's commission over the period, by number: one aggregate statement over the
// indexed service time.
QVector<CommissionTotal> commissionTotals(Connection& db, const Period& period);
// Its statement: one row per technician and distinct entry figures with their count, for
// :begintime <= 服务时间 < :endtime.
const QString& commissionTotalsStatement();

struct CommissionDetail {
    QDateTime time;
    QString item;
    QString kindText;  // "按金额提成" / "按比例提成"
    Cents gross;
    double rate = 0;  // 0 for a fixed amount
    Cents cents;
};
// One technician's entries over the period, by service time.
QVector<CommissionDetail> commissionDetail(Connection& db, const QString& technician,
                                           const Period& period);

// Refill the query window's lists (员工提成汇总, 员工提成明细) from the above.
void BuildCommissionTotals(const Context& ctx, const Period& period);
void BuildCommissionDetail(const Context& ctx, const QString& technician, const Period& period);
void ClearCommissionDetail(const Context& ctx);

// The right "服务生提成查询"; tells the operator when it is missing.
bool mayQueryCommissions(const Context& ctx);

}  // namespace lanxi::technicians
