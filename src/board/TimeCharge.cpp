/*
 * Works out what timed bill items cost and writes the changed amounts back. An item is charged by
 * days or by an hourly rate found under its billing method; an hourly item that passes a switching
 * limit has the day method stored and is charged by days from then on. HourlyCharge() values a
 * single item, while RefreshTimeCharges() reads settings and rates once and goes through the
 * running items. The inner functions expect moments already turned into wall-clock form, so that
 * conversion has to come first.
 */
#include "board/TimeCharge.h"

#include "app/OpenBill.h"
#include "db/Codes.h"
#include "db/Connection.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lanxi {

namespace {

int secondsOfDay(const QDateTime& t) {
    return t.time().msecsSinceStartOfDay() / 1000;
}

int secondsOfDay(const QTime& t) {
    // A setting without a valid time counts as midnight. As the start of the day that means no
    // start is ever early; as a half-day or full-day limit it is passed as soon as the grace after
    // midnight is over.
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
}

// A start later than now (a station whose clock is ahead opened it) has used no time yet.
qint64 minutesElapsed(const QDateTime& start, const QDateTime& now) {
    // Rounded down to whole minutes: 119 seconds are 1 minute.
    return std::max<qint64>(0, start.secsTo(now)) / 60;
}

// Charges count wall-clock time as written: a moment is taken as its date and time of day,
// without the local time zone (no daylight-saving jumps, and no zone lookups per item).
QDateTime wallClock(const QDateTime& t) {
    // A moment already in UTC is taken as converted, so passing a value through twice does not
    // shift it.
    return t.timeSpec() == Qt::UTC ? t : QDateTime(t.date(), t.time(), Qt::UTC);
}

// A stored moment "yyyy-mm-dd hh:nn:ss" read as wall-clock time; other forms go through
// the general parser.
QDateTime storedWallClock(const QString& text) {
    const QStringView v(text);
    if (v.size() == 19 && v[4] == u'-' && v[7] == u'-' && v[10] == u' ' && v[13] == u':' &&
        v[16] == u':') {
        const QDate d(v.mid(0, 4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt());
        const QTime t(v.mid(11, 2).toInt(), v.mid(14, 2).toInt(), v.mid(17, 2).toInt());
        if (d.isValid() && t.isValid()) return QDateTime(d, t, Qt::UTC);
    }
    const QDateTime parsed = parseDateTime(text);
    // Text that cannot be read gives an invalid moment, which RefreshTimeCharges() takes as a sign
    // to leave the item alone.
    return parsed.isValid() ? wallClock(parsed) : QDateTime();
}

// These two take wall-clock moments. The public functions with capital initials convert their
// arguments and forward to them, which lets the refresh convert once and then call them directly
// for each item.
double fullDayDays(const FullDaySettings& s, const QDateTime& start, const QDateTime& now);
bool switchesToFullDay(const FullDaySettings& s, const QDateTime& start, const QDateTime& now);

const QString wholeUnitMethod = QStringLiteral("按一个计费单位计费");

// Up to this many changed tags, each total is set by its own statement.
constexpr qsizetype kTotalsOneByOne = 50;

}  // namespace

FullDaySettings FullDaySettings::read(Connection& db) {
    FullDaySettings s;
    Query q(db, QStringLiteral("SELECT * FROM [全天计费] ORDER BY [_seq]"));
    q.exec();
    // Just the first settings row counts; without one the defaults of the structure stand.
    if (!q.next()) return s;
    s.dayStart = parseTime(q.text(QStringLiteral("全天计费")));
    s.halfDay = parseTime(q.text(QStringLiteral("半天计费")));
    s.fullDay = parseTime(q.text(QStringLiteral("一天计费")));
    s.graceMinutes = int(q.integer(QStringLiteral("宽限时间")));
    s.shortStayIsDay = q.yesNo(QStringLiteral("不足一天计费"));
    s.hoursToFullDay = int(q.integer(QStringLiteral("小时转全天")));
    s.timeToFullDay = parseTime(q.text(QStringLiteral("时间转全天")));
    // Midnight is the value that switchesToFullDay() reads as switched off, so an empty or
    // unreadable time disables the rule.
    if (!s.timeToFullDay.isValid()) s.timeToFullDay = QTime(0, 0);
    return s;
}

QHash<QString, HourlyRate> HourlyRate::readAll(Connection& db) {
    QHash<QString, HourlyRate> rates;
    Query q(db, QStringLiteral("SELECT * FROM [钟点计费] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) {
        const QString name = q.text(QStringLiteral("包厢计费类型"));
        if (rates.contains(name)) continue;  // the first row of a name counts
        HourlyRate r;
        r.unitMinutes = int(q.integer(QStringLiteral("计费单位(分钟)")));
        r.unitPrice = q.decimal(QStringLiteral("单位价格(元)"));
        r.sliceMinutes = int(q.integer(QStringLiteral("计费时间片(分钟)")));
        r.freeMinutes = int(q.integer(QStringLiteral("进店后多久开始计费(分钟)")));
        r.cap = q.decimal(QStringLiteral("最高消费"));
        // Text other than this one method, including none at all, makes the remainder of a unit
        // count by time slices.
        r.wholeUnit = q.text(QStringLiteral("不足计费单位的计费方法")) == wholeUnitMethod;
        r.fee1 = q.decimal(QStringLiteral("费用1"));
        r.shortMinutes = int(q.integer(QStringLiteral("开单时间2")));
        r.fee2 = q.decimal(QStringLiteral("费用2"));
        rates.insert(name, r);
    }
    return rates;
}

double FullDayDays(const FullDaySettings& s, const QDateTime& start, const QDateTime& now) {
    return fullDayDays(s, wallClock(start), wallClock(now));
}

bool SwitchesToFullDay(const FullDaySettings& s, const QDateTime& start, const QDateTime& now) {
    return switchesToFullDay(s, wallClock(start), wallClock(now));
}

namespace {

double fullDayDays(const FullDaySettings& s, const QDateTime& start, const QDateTime& reading) {
    // A start later than now counts as an item opened this moment.
    const QDateTime now = std::max(start, reading);
    // Example with day start 06:00, half day 12:00, full day 18:00 and 30 minutes of grace: from
    // 14:00 to 13:00 the next day is 23 hours, so 0 whole days. 13:00 is earlier than 14:00, which
    // adds 1, and later than 12:30 but not 18:30, which adds 0.5: 1.5 days in total. At 12:20 it
    // would still be 1.
    const qint64 days = start.secsTo(now) / 86400;  // truncated toward zero
    const int startTod = secondsOfDay(start);
    const int nowTod = secondsOfDay(now);
    // The grace is added without wrapping past midnight: a limit beyond 24:00 is never passed.
    const int grace = s.graceMinutes * 60;
    double d = 0;
    if (days >= 0) {
        d = double(days);
        if (startTod < secondsOfDay(s.dayStart)) d += 1;
    }
    // Whole blocks of 24 hours miss a midnight when the present time of day is earlier than that
    // of the start; this adds it back.
    if (nowTod < startTod) d += 1;
    if (nowTod > secondsOfDay(s.fullDay) + grace)
        d += 1;
    else if (nowTod > secondsOfDay(s.halfDay) + grace)
        d += 0.5;
    // A stay that has met no limit still costs half a day. The next line lifts a total of exactly
    // half a day to a full one if so set, but leaves 1.5 as it is. Halves are exact in a double,
    // so comparing with == is sound.
    if (d == 0) d = 0.5;
    if (s.shortStayIsDay && d == 0.5) d = 1;
    return d;
}

bool switchesToFullDay(const FullDaySettings& s, const QDateTime& start, const QDateTime& now) {
    // Counted in completed hours: with a limit of 6, 359 minutes give 5 and do not switch, 360 do.
    // A limit of 0 turns this test off.
    if (s.hoursToFullDay != 0 && minutesElapsed(start, now) / 60 >= s.hoursToFullDay) return true;
    if (s.timeToFullDay != QTime(0, 0)) {
        // The clock time is tried on the date of the start and on today's date, and must lie
        // strictly between start and now. With 02:00 set, a stay from 22:00 to 03:00 fails on the
        // first date, since 02:00 was before the start, and switches on the second.
        const QDateTime a(start.date(), s.timeToFullDay, Qt::UTC);
        if (start < a && now > a) return true;
        const QDateTime b(now.date(), s.timeToFullDay, Qt::UTC);
        if (start < b && now > b) return true;
    }
    return false;
}

}  // namespace

std::optional<double> HourlyRuleCharge(const HourlyRate& rate, qint64 g) {
    double result = 0;
    // Example: units of 60 minutes at 30, slices of 15, 30 free minutes, fee1 20, and fee2 5 below
    // 10 minutes. 8 minutes cost 5 and 20 minutes cost 20. For 130 minutes 100 are billed, one
    // unit and 40 left over: 30 + 20 = 50, plus 30 for a whole unit, or plus two slices of 7.5,
    // which makes 65.
    if (g < rate.shortMinutes) {
        result = rate.fee2;
    } else if (g < rate.freeMinutes) {
        result = rate.fee1;
    } else {
        // A rate without a usable unit has no answer, and returning nothing rather than 0 lets the
        // refresh keep the item's last amount.
        if (rate.unitMinutes <= 0) return std::nullopt;
        const qint64 billed = g - rate.freeMinutes;
        const qint64 k = billed / rate.unitMinutes;
        const qint64 r = billed % rate.unitMinutes;
        result = double(k) * rate.unitPrice + rate.fee1;
        if (r != 0) {
            if (rate.wholeUnit) {
                result += rate.unitPrice;
            } else {
                if (rate.sliceMinutes <= 0) return std::nullopt;
                // The integer division counts completed slices: 40 minutes hold two slices of 15,
                // and the last 10 minutes are not charged yet.
                result += (rate.sliceMinutes * rate.unitPrice / rate.unitMinutes) *
                          double(r / rate.sliceMinutes);
            }
        }
    }
    // A cap of 0 means no limit. The cap also applies to the two flat fees.
    if (rate.cap != 0 && result > rate.cap) result = rate.cap;
    return result;
}

// Goes from the number to the name of the place and from there to the price of that kind. If
// either row is missing the price is 0; if a number occurs twice, the lowest ID decides.
double FullDayPrice(Connection& db, const QString& number) {
    Query place(db, QStringLiteral("SELECT [名称] FROM [手牌房间] WHERE [编号]=:bh ORDER BY [ID]"));
    place.bind(QStringLiteral("bh"), number).exec();
    if (!place.next()) return 0;
    const QString name = place.text(QStringLiteral("名称"));
    place.raw().finish();
    Query kind(db, QStringLiteral(
                       "SELECT [全天房价] FROM [房间类型] WHERE [项目名称]=:xmmc ORDER BY [编号]"));
    kind.bind(QStringLiteral("xmmc"), name).exec();
    return kind.next() ? kind.decimal(QStringLiteral("全天房价")) : 0.0;
}

double FullDayCharge(Connection& db, const QDateTime& now, const QDateTime& start, double price) {
    return price * FullDayDays(FullDaySettings::read(db), start, now);  // wall-clock inside
}

namespace {

// Switches one item to the day rule at price.
void convertToFullDay(Query& update, qint64 itemId, double price) {
    // Stores method and price alone; the quantity and amount of the item stay as they were until a
    // refresh or the caller writes them.
    update.bind(QStringLiteral("xfxm"), code::billFullDay)
        .bind(QStringLiteral("xmdj"), price)
        .bind(QStringLiteral("bh"), itemId)
        .exec();
}

const QString convertSql =
    QStringLiteral("UPDATE [顾客消费] SET [计费方式]=:xfxm, [项目单价]=:xmdj WHERE [编号]=:bh");

}  // namespace

// Not a pure calculation: when a switching limit is passed, the item itself is changed to the day
// method in the database. The result is not rounded, and is empty for a billing type without a
// rate or with an unusable one.
std::optional<double> HourlyCharge(Connection& db, const QDateTime& now, const QString& number,
                                   const QString& billingType, const QDateTime& start,
                                   qint64 itemId) {
    const FullDaySettings s = FullDaySettings::read(db);
    const QDateTime from = wallClock(start), to = wallClock(now);
    if (switchesToFullDay(s, from, to)) {
        const double price = FullDayPrice(db, number);
        Query update(db, convertSql);
        convertToFullDay(update, itemId, price);
        return price * fullDayDays(s, from, to);
    }
    const QHash<QString, HourlyRate> rates = HourlyRate::readAll(db);
    const auto it = rates.constFind(billingType);
    if (it == rates.constEnd()) return std::nullopt;
    return HourlyRuleCharge(it.value(), minutesElapsed(from, to));
}

QString ChargedNumber(const QString& item, const QString& tag) {
    if (item == code::itemTagCharge) return tag;
    // The name of a room's item is the room number followed by a suffix, and the last two
    // characters are cut off to get the number back.
    return item.left(item.size() - 2);
}

RefreshResult RefreshTimeCharges(Connection& db, const QDateTime& localNow) {
    const QDateTime now = wallClock(localNow);
    RefreshResult result;
    Transaction tx(db);
    const FullDaySettings settings = FullDaySettings::read(db);
    const QHash<QString, HourlyRate> rates = HourlyRate::readAll(db);

    Query items(
        db,
        QStringLiteral("SELECT [编号], [帐单号], [手牌号], [消费项目], [项目单价], [消费数量], "
                       "[消费金额], [消费时间], [计费方式] FROM [顾客消费] WHERE [计费方式] IS NOT "
                       "NULL AND [计费方式] NOT IN (:k0, :k1, :k2, :k3) ORDER BY [编号]"));
    items.bind(QStringLiteral("k0"), QString(QLatin1String("")))
        .bind(QStringLiteral("k1"), code::billPreset)
        .bind(QStringLiteral("k2"), code::billNone)
        .bind(QStringLiteral("k3"), code::billStopped)
        .exec();

    // The rows below are filled by position in this order, not in that of the SELECT: the billing
    // method, column 8, comes before the price, column 4.
    struct Item {
        qint64 id;
        QString bill, tag, name, method;
        double price, quantity, amount;
        QDateTime start;
    };
    QVector<Item> rows;  // read in full first: the lookups below share the connection
    while (items.next())
        rows.push_back({items.value(0).toLongLong(), items.value(1).toString(),
                        items.value(2).toString(), items.value(3).toString(),
                        items.value(8).toString(), items.value(4).toDouble(),
                        items.value(5).toDouble(), items.value(6).toDouble(),
                        storedWallClock(items.value(7).toString())});

    struct Change {
        qint64 id;
        QString bill, tag;
        QString method;
        double price, quantity, amount;
    };
    QVector<Change> changes;
    QVector<QPair<QString, QString>> tags;  // (帐单号, 手牌号) in first-changed order
    QSet<QPair<QString, QString>> seen;
    for (const Item& item : rows) {
        if (!item.start.isValid()) continue;
        QString method = item.method;
        double price = item.price;
        double charge = 0;
        // An item already on the day method keeps the price stored with it, so a later change of
        // the room's price does not touch it.
        if (method == code::billFullDay) {
            charge = price * fullDayDays(settings, item.start, now);
        } else if (switchesToFullDay(settings, item.start, now)) {
            method = code::billFullDay;
            price = FullDayPrice(db, ChargedNumber(item.name, item.tag));
            charge = price * fullDayDays(settings, item.start, now);
        } else {
            const auto rate = rates.constFind(method);
            if (rate == rates.constEnd())
                continue;  // unknown billing type: the item keeps its last amount
            const auto hourly = HourlyRuleCharge(rate.value(), minutesElapsed(item.start, now));
            if (!hourly) continue;
            charge = *hourly;
        }

        const double amount = roundCents(charge);
        // The quantity is worked back from the charge: 65 at a price of 30 gives 2.17, while the
        // amount stays 65. With no price, the amount becomes the price and the quantity 1; if that
        // was 20 and the charge later reaches 50, the quantity becomes 2.5.
        double quantity = 1;
        if (price != 0)
            quantity = std::nearbyint(charge * 100 / price) / 100;
        else
            price = amount;
        // Compared as the bill shows them: price and amount in cents, the quantity to 0.01.
        if (method == item.method && Cents(price) == Cents(item.price) &&
            Cents(amount) == Cents(item.amount) && Cents(quantity) == Cents(item.quantity))
            continue;
        changes.push_back({item.id, item.bill, item.tag, method, price, quantity, amount});
    }

    // Only bills still open are changed: their heads are held first, in the one lock order,
    // so a settlement at another station either comes after this refresh or before it. A
    // head another station is working on right now is refreshed next time.
    {
        QVector<BillHead> heads;
        for (const Change& c : changes) heads.push_back({c.bill, c.tag});
        const QVector<BillHead> open = holdOpenBills(db, heads, BusyHeads::SkipBusy);
        const QSet<BillHead> openSet(open.cbegin(), open.cend());
        // Dropping a change loses no money: a charge is computed from the item's start, not added
        // up tick by tick, so the next refresh arrives at the full amount.
        changes.removeIf([&](const Change& c) { return !openSet.contains({c.bill, c.tag}); });
        for (const Change& c : changes) {
            const QPair<QString, QString> tag(c.bill, c.tag);
            // Several items can share a tag; listing it once gives one total to write and one bill
            // to count.
            if (!seen.contains(tag)) {
                seen.insert(tag);
                tags.push_back(tag);
            }
        }
    }

    if (!changes.isEmpty()) {
        // Items are written before the totals, because the sums below read the new amounts back
        // from the table.
        Query update(db, QStringLiteral("UPDATE [顾客消费] SET [计费方式]=:jffs, [项目单价]=:xmdj, "
                                        "[消费数量]=:xfsl, [消费金额]=:xfje WHERE [编号]=:bh"));
        for (const Change& c : changes) {
            update.bind(QStringLiteral("jffs"), c.method)
                .bind(QStringLiteral("xmdj"), c.price)
                .bind(QStringLiteral("xfsl"), c.quantity)
                .bind(QStringLiteral("xfje"), c.amount)
                .bind(QStringLiteral("bh"), c.id)
                .exec();
        }
        if (tags.size() <= kTotalsOneByOne) {
            // The sum takes in the tag's untimed items as well, so it replaces the old total
            // instead of adding a difference to it.
            Query total(db,
                        QStringLiteral(
                            "UPDATE [顾客开单] SET [消费金额]=(SELECT COALESCE(SUM([消费金额]), 0) "
                            "FROM [顾客消费] WHERE [帐单号]=:zdh1 AND [手牌号]=:bjh1) WHERE "
                            "[帐单号]=:zdh AND [手牌号]=:bjh"));
            for (const auto& [zdh, bjh] : tags) {
                total.bind(QStringLiteral("zdh1"), zdh)
                    .bind(QStringLiteral("bjh1"), bjh)
                    .bind(QStringLiteral("zdh"), zdh)
                    .bind(QStringLiteral("bjh"), bjh)
                    .exec();
            }
            result.billsChanged = int(tags.size());
        } else {
            // Many tags at once (a busy evening): one statement sets every open tag whose
            // total differs from the sum of its items, which are exactly the tags above.
            result.billsChanged =
                Query(db, QStringLiteral(
                              "UPDATE [顾客开单] SET [消费金额]=(SELECT "
                              "COALESCE(SUM([顾客消费].[消费金额]), 0) "
                              "FROM [顾客消费] WHERE [顾客消费].[帐单号]=[顾客开单].[帐单号] AND "
                              "[顾客消费].[手牌号]=[顾客开单].[手牌号]) WHERE [结帐标志]=0 AND "
                              "[消费金额]<>(SELECT COALESCE(SUM([顾客消费].[消费金额]), 0) FROM "
                              "[顾客消费] "
                              "WHERE [顾客消费].[帐单号]=[顾客开单].[帐单号] AND "
                              "[顾客消费].[手牌号]=[顾客开单].[手牌号])"))
                    .exec();
        }
        // Counts the items written, without those dropped because their bill was not held.
        result.itemsChanged = int(changes.size());
    }
    tx.commit();
    return result;
}

}  // namespace lanxi
