#pragma once

#include "db/Money.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVector>
#include <optional>

namespace lanxi {

class Connection;

// The single row of 全天计费: when a day, a half day and a full day start counting, the
// grace minutes, and when an hourly item switches to the day rate.
struct FullDaySettings {
    QTime dayStart{6, 0};         // 全天计费
    QTime halfDay{12, 0};         // 半天计费
    QTime fullDay{18, 0};         // 一天计费
    int graceMinutes = 0;         // 宽限时间
    bool shortStayIsDay = false;  // 不足一天计费
    int hoursToFullDay = 0;       // 小时转全天 (0: never)
    QTime timeToFullDay{0, 0};    // 时间转全天 (00:00:00: never)

    static FullDaySettings read(Connection& db);
};

// One row of 钟点计费.
struct HourlyRate {
    int unitMinutes = 0;     // 计费单位(分钟)
    double unitPrice = 0;    // 单位价格(元)
    int sliceMinutes = 0;    // 计费时间片(分钟)
    int freeMinutes = 0;     // 进店后多久开始计费(分钟)
    double cap = 0;          // 最高消费 (0: no cap)
    bool wholeUnit = false;  // 不足计费单位的计费方法 = "按一个计费单位计费"
    double fee1 = 0;         // 费用1
    int shortMinutes = 0;    // 开单时间2
    double fee2 = 0;         // 费用2

    static QHash<QString, HourlyRate> readAll(Connection& db);
};

// Days (in halves) billed for a stay from start to now under the day rule.
double FullDayDays(const FullDaySettings& s, const QDateTime& start, const QDateTime& now);

// Whether an hourly item started at start has to switch to the day rule at now.
bool SwitchesToFullDay(const FullDaySettings& s, const QDateTime& start, const QDateTime& now);

// The hourly rule alone; nothing when the rate cannot be computed (a unit of 0 minutes, or a
// slice of 0 minutes where a part unit is billed by slices).
std::optional<double> HourlyRuleCharge(const HourlyRate& rate, qint64 minutesElapsed);

// The day price of the tag or room with this number: 全天房价 of the kind of the first
// 手牌房间 row with that 编号; 0 when either row is missing.
double FullDayPrice(Connection& db, const QString& number);

// The day-rule charge of an item started at start, priced price per day.
double FullDayCharge(Connection& db, const QDateTime& now, const QDateTime& start, double price);

// The charge of an hourly item (its 编号 itemId) of the tag or room number on the billing
// type. An item whose stay is long enough is switched to the day rule here (its 计费方式 and
// 项目单价 are rewritten). Nothing when the billing type is missing or cannot be computed.
std::optional<double> HourlyCharge(Connection& db, const QDateTime& now, const QString& number,
                                   const QString& billingType, const QDateTime& start,
                                   qint64 itemId);

// The number a time-charge item bills: the tag for "包间费", otherwise the room whose number
// the item name carries before "包间".
QString ChargedNumber(const QString& item, const QString& tag);

// One time-billed item repriced: what its row held when read, and what it is to hold now.
// The amount and the quantity are kept in hundredths, as they are stored.
struct TimeChargeChange {
    qint64 id = 0;
    QString bill, tag;
    QString methodRead;  // 计费方式 as read: the write applies only while it is still there
    QString method;
    double price = 0;
    qint64 quantityHundredths = 0;
    Cents amount;
};

struct RefreshResult {
    int itemsChanged = 0;
    int billsChanged = 0;
    // The tags (帐单号, 手牌号) whose items were repriced, in the order of their first item.
    QVector<QPair<QString, QString>> tags;
};

// The moment a repricing at now counts from: now's date and time of day as written (wall-clock
// time, no time zone), to the whole second.
QDateTime RepricingMoment(const QDateTime& now);

// Which items PriceTimeCharges reads: all, or only those whose start is not stored in the
// common form "yyyy-mm-dd hh:nn:ss" (Repricing prices the others in the database).
enum class StartForms { Any, Uncommon };

// Prices every time-billed item at now from what is stored, writing nothing: the items whose
// amount, quantity, price or rule differ from their row. A few reads, whatever the number of
// items.
QVector<TimeChargeChange> PriceTimeCharges(Connection& db, const QDateTime& now,
                                           StartForms forms = StartForms::Any);

// Writes the repriced items and the totals of their tags in one short transaction of two
// statements: an item is written only while its rule is still the one read and its tag's
// bill is still open and not held by another station right now (that one is repriced next
// time).
RefreshResult WriteTimeCharges(Connection& db, const QVector<TimeChargeChange>& changes);

// Sets up a connection that does nothing but reprice (the board's own thread). On SQLite
// no connection's commits are flushed to the disk one by one: the same thread flushes the
// log with a checkpoint every second and after each repricing, so the short transactions
// of WriteTimeCharges cost no more than one long one.
void UseForRepricing(Connection& db);

// After a repricing and every second, on SQLite: flushes the log and copies what every
// station committed from it into the database file, without waiting for any station and
// without holding the write lock (the stations' own commits neither flush nor checkpoint).
void CheckpointAfterRepricing(Connection& db);

// Reprices every time-billed item of the open bills at now and the totals of the tags whose
// items changed, in the database (see Repricing). Items whose amount and quantity are
// unchanged are not written.
RefreshResult RefreshTimeCharges(Connection& db, const QDateTime& now);

}  // namespace lanxi
