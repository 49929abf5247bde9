#include "board/TimeCharge.h"

#include "app/OpenBill.h"
#include "board/Repricing.h"
#include "db/Codes.h"
#include "db/Connection.h"
#include "db/Formats.h"
#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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
    if (g < rate.shortMinutes) {
        result = rate.fee2;
    } else if (g < rate.freeMinutes) {
        result = rate.fee1;
    } else {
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
                const qint64 slices = r / rate.sliceMinutes;  // whole slices only
                result += (rate.sliceMinutes * rate.unitPrice / rate.unitMinutes) * double(slices);
            }
        }
    }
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

namespace {

// The day price of every tag and room number, read in two statements: FullDayPrice for all of
// them at once (the first 手牌房间 row of a number, the first 房间类型 row of its kind).
QHash<QString, double> allFullDayPrices(Connection& db) {
    QHash<QString, double> kinds;
    {
        Query q(db,
                QStringLiteral("SELECT [项目名称], [全天房价] FROM [房间类型] ORDER BY [编号]"));
        q.exec();
        while (q.next()) {
            const QString name = q.value(0).toString();
            if (!kinds.contains(name)) kinds.insert(name, q.value(1).toDouble());
        }
    }
    QHash<QString, double> prices;
    Query q(db, QStringLiteral("SELECT [编号], [名称] FROM [手牌房间] ORDER BY [ID]"));
    q.exec();
    while (q.next()) {
        const QString number = q.value(0).toString();
        if (!prices.contains(number))
            prices.insert(number, kinds.value(q.value(1).toString(), 0.0));
    }
    return prices;
}

// The changes as the JSON rows of the two statements. Amounts and quantities travel as whole
// hundredths and are divided by 100 in the statement, which gives exactly the double the
// cents rule gives here; a price that is not whole cents travels as it is.
QString changeRows(const QVector<TimeChargeChange>& changes) {
    JsonRows rows;
    for (const TimeChargeChange& c : changes)
        rows.row()
            .integer(QLatin1StringView("id"), c.id)
            .text(QLatin1StringView("zdh"), c.bill)
            .text(QLatin1StringView("sph"), c.tag)
            .text(QLatin1StringView("om"), c.methodRead)
            .text(QLatin1StringView("m"), c.method)
            .number(QLatin1StringView("pc"), QLatin1StringView("pr"), c.price)
            .integer(QLatin1StringView("qc"), c.quantityHundredths)
            .hundredths(QLatin1StringView("ac"), c.amount);
    return rows.json();
}

// The tags of the rows sent that are still open and free to write: `held`, after the rows
// themselves as `v`.
QString withRowsAndHeld(const Dialect& d, const QList<std::pair<QString, Kind>>& columns) {
    return QStringLiteral(
               "WITH v AS (SELECT * FROM %1), held AS (SELECT [帐单号], [手牌号] FROM "
               "[顾客开单] WHERE [结帐标志]=0 AND ([帐单号], [手牌号]) IN (SELECT zdh, "
               "sph FROM v)%2) ")
        .arg(d.jsonRows(QStringLiteral("rows"), QStringLiteral("r"), columns), d.forUpdate(true));
}

QString itemsSql(const Dialect& d) {
    return withRowsAndHeld(d, {{QStringLiteral("id"), Kind::Integer},
                               {QStringLiteral("zdh"), Kind::Text},
                               {QStringLiteral("sph"), Kind::Text},
                               {QStringLiteral("om"), Kind::Text},
                               {QStringLiteral("m"), Kind::Text},
                               {QStringLiteral("pc"), Kind::Integer},
                               {QStringLiteral("pr"), Kind::Decimal},
                               {QStringLiteral("qc"), Kind::Integer},
                               {QStringLiteral("ac"), Kind::Integer}}) +
           QStringLiteral(
               "UPDATE [顾客消费] SET [计费方式]=v.m, [项目单价]=COALESCE(v.pc / 100.0, v.pr), "
               "[消费数量]=v.qc / 100.0, [消费金额]=v.ac / 100.0 FROM v WHERE "
               "[顾客消费].[编号]=v.id AND [顾客消费].[计费方式]=v.om AND ([顾客消费].[帐单号], "
               "[顾客消费].[手牌号]) IN (SELECT [帐单号], [手牌号] FROM held)");
}

// A tag's total is the sum of its items counted in cents.
QString totalsSql(const Dialect& d) {
    return withRowsAndHeld(
               d, {{QStringLiteral("zdh"), Kind::Text}, {QStringLiteral("sph"), Kind::Text}}) +
           QStringLiteral(
               "UPDATE [顾客开单] SET [消费金额]=%1 "
               "WHERE ([帐单号], [手牌号]) IN (SELECT [帐单号], [手牌号] FROM held)")
               .arg(headTotalOfItems);
}

QString headRows(const QVector<QPair<QString, QString>>& heads) {
    JsonRows rows;
    for (const auto& [bill, tag] : heads)
        rows.row().text(QLatin1StringView("zdh"), bill).text(QLatin1StringView("sph"), tag);
    return rows.json();
}

// SQLite lets one writer in at a time: the items are written in up to this many
// transactions (of at least as many items each, a tag's items together), so that a
// station's own action waits for one of them at most, never for the whole refresh. Each
// writes a 32nd of the repriced tags, a small part of what reading the board takes: the
// board reads a tag for every bill repriced, and all the others.
constexpr qsizetype kWrites = 32;

}  // namespace

QDateTime RepricingMoment(const QDateTime& now) {
    const QDateTime t = wallClock(now);
    return t.addMSecs(-t.time().msec());
}

QVector<TimeChargeChange> PriceTimeCharges(Connection& db, const QDateTime& localNow,
                                           StartForms forms) {
    const QDateTime now = RepricingMoment(localNow);
    const FullDaySettings settings = FullDaySettings::read(db);
    const QHash<QString, HourlyRate> rates = HourlyRate::readAll(db);

    Query items(
        db,
        QStringLiteral("SELECT [编号], [帐单号], [手牌号], [消费项目], [项目单价], [消费数量], "
                       "[消费金额], [消费时间], [计费方式] FROM [顾客消费] WHERE [计费方式] IS NOT "
                       "NULL AND [计费方式] NOT IN (:k0, :k1, :k2, :k3)") +
            (forms == StartForms::Uncommon
                 ? QStringLiteral(" AND NOT ") +
                       CommonStartCondition(db.dialect(), QStringLiteral("[消费时间]"))
                 : QString()) +
            QStringLiteral(" ORDER BY [编号]"));
    items.bind(QStringLiteral("k0"), QString(QLatin1String("")))
        .bind(QStringLiteral("k1"), code::billPreset)
        .bind(QStringLiteral("k2"), code::billNone)
        .bind(QStringLiteral("k3"), code::billStopped)
        .exec();

    struct Item {
        qint64 id;
        QString bill, tag, name, method;
        double price, quantity, amount;
        QDateTime start;
    };
    QVector<Item> rows;  // read in full first: the day prices below share the connection
    while (items.next())
        rows.push_back({items.value(0).toLongLong(), items.value(1).toString(),
                        items.value(2).toString(), items.value(3).toString(),
                        items.value(8).toString(), items.value(4).toDouble(),
                        items.value(5).toDouble(), items.value(6).toDouble(),
                        storedWallClock(items.value(7).toString())});
    items.raw().finish();

    std::optional<QHash<QString, double>> dayPrices;  // read once, when an item switches
    QVector<TimeChargeChange> changes;
    for (const Item& item : rows) {
        if (!item.start.isValid()) continue;
        QString method = item.method;
        double price = item.price;
        double charge = 0;
        if (method == code::billFullDay) {
            charge = price * fullDayDays(settings, item.start, now);
        } else if (switchesToFullDay(settings, item.start, now)) {
            if (!dayPrices) dayPrices = allFullDayPrices(db);
            method = code::billFullDay;
            price = dayPrices->value(ChargedNumber(item.name, item.tag), 0.0);
            charge = price * fullDayDays(settings, item.start, now);
        } else {
            const auto rate = rates.constFind(method);
            if (rate == rates.constEnd())
                continue;  // unknown billing type: the item keeps its last amount
            const auto hourly = HourlyRuleCharge(rate.value(), minutesElapsed(item.start, now));
            if (!hourly) continue;
            charge = *hourly;
        }

        const Cents amount(charge);
        qint64 quantity = 100;
        if (price != 0)
            quantity = qint64(std::nearbyint(charge * 100 / price));
        else
            price = amount.yuan();
        // Compared as the bill shows them: price and amount in cents, the quantity to 0.01.
        if (method == item.method && Cents(price) == Cents(item.price) &&
            amount == Cents(item.amount) && Cents::fromCount(quantity) == Cents(item.quantity))
            continue;
        changes.push_back(
            {item.id, item.bill, item.tag, item.method, method, price, quantity, amount});
    }
    return changes;
}

RefreshResult WriteTimeCharges(Connection& db, const QVector<TimeChargeChange>& changes) {
    RefreshResult result;
    if (changes.isEmpty()) return result;
    // The changes by tag, the tags in the order of their first item.
    QHash<QPair<QString, QString>, QVector<TimeChargeChange>> byTag;
    for (const TimeChargeChange& c : changes) {
        const QPair<QString, QString> tag(c.bill, c.tag);
        auto it = byTag.find(tag);
        if (it == byTag.end()) {
            result.tags.push_back(tag);
            it = byTag.insert(tag, {});
        }
        it->push_back(c);
    }
    const qsizetype perWrite = db.engine() == Engine::SQLite
                                   ? std::max(kWrites, changes.size() / kWrites)
                                   : std::numeric_limits<qsizetype>::max();

    // Only bills still open are changed, and only their heads this transaction holds: a
    // settlement at another station either comes after this refresh or before it. A head
    // another station is working on right now is refreshed next time.
    Query items(db, itemsSql(db.dialect()));
    Query totals(db, totalsSql(db.dialect()));
    int changedTags = 0;
    QVector<TimeChargeChange> part;
    QVector<QPair<QString, QString>> partTags;
    const auto write = [&] {
        Transaction tx(db);
        result.itemsChanged += items.bind(QStringLiteral("rows"), changeRows(part)).exec();
        changedTags += totals.bind(QStringLiteral("rows"), headRows(partTags)).exec();
        tx.commit();
        part.clear();
        partTags.clear();
    };
    for (const auto& tag : std::as_const(result.tags)) {
        part += byTag.value(tag);
        partTags.push_back(tag);
        if (part.size() >= perWrite) write();
    }
    if (!part.isEmpty()) write();
    result.billsChanged = changedTags;
    if (result.itemsChanged == 0) {
        result.billsChanged = 0;
        result.tags.clear();
    }
    return result;
}

void UseForRepricing(Connection& db) {
    if (db.engine() == Engine::SQLite) db.run(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

void CheckpointAfterRepricing(Connection& db) {
    if (db.engine() == Engine::SQLite) db.run(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

RefreshResult RefreshTimeCharges(Connection& db, const QDateTime& now) {
    return Repricing(db).run(now);
}

}  // namespace lanxi
