#include "board/Repricing.h"

#include "app/OpenBill.h"
#include "db/Codes.h"
#include "db/Connection.h"
#include "db/JsonRows.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <limits>

namespace lanxi {

namespace {

// The cents rule of Cents(double) for x = 100 × yuan: to the nearest whole number, a value
// within a few ulps of a half to the even neighbour. x is a column name.
QString centsOf(const QString& x) {
    return QStringLiteral(
               "(CASE WHEN abs(%1 - CAST(floor(%1) AS BIGINT) - 0.5) <= (CASE WHEN abs(%1) * "
               "1e-13 > 1e-9 THEN abs(%1) * 1e-13 ELSE 1e-9 END) THEN CAST(floor(%1) AS BIGINT) "
               "+ CAST(floor(%1) AS BIGINT) % 2 ELSE CAST(round(%1) AS BIGINT) END)")
        .arg(x);
}

// std::nearbyint: to the nearest whole number, exact halves to the even neighbour.
QString nearestEven(const QString& x) {
    return QStringLiteral(
               "(CASE WHEN %1 - CAST(floor(%1) AS BIGINT) = 0.5 THEN CAST(floor(%1) AS BIGINT) + "
               "CAST(floor(%1) AS BIGINT) % 2 ELSE CAST(round(%1) AS BIGINT) END)")
        .arg(x);
}

// HourlyRuleCharge with the rate r joined to the row and g the minutes used; NULL where the
// rate cannot be computed.
QString hourlyCharge() {
    return QStringLiteral(
               "CASE WHEN g < COALESCE(r.[开单时间2], 0) THEN COALESCE(r.[费用2], 0) WHEN "
               "g < COALESCE(r.[进店后多久开始计费(分钟)], 0) THEN COALESCE(r.[费用1], 0) "
               "WHEN COALESCE(r.[计费单位(分钟)], 0) <= 0 THEN NULL ELSE (bb / "
               "r.[计费单位(分钟)]) * COALESCE(r.[单位价格(元)], 0) + COALESCE(r.[费用1], 0) "
               "+ CASE WHEN bb % r.[计费单位(分钟)] = 0 THEN 0 WHEN "
               "r.[不足计费单位的计费方法]=:whole THEN COALESCE(r.[单位价格(元)], 0) WHEN "
               "COALESCE(r.[计费时间片(分钟)], 0) > 0 THEN (r.[计费时间片(分钟)] * "
               "COALESCE(r.[单位价格(元)], 0) / r.[计费单位(分钟)]) * ((bb % "
               "r.[计费单位(分钟)]) / r.[计费时间片(分钟)]) ELSE NULL END END")
        .replace(QStringLiteral("bb"),
                 QStringLiteral("(g - COALESCE(r.[进店后多久开始计费(分钟)], 0))"));
}

// The pricing of the items of the key range [:lo, :hi), as the rules of TimeCharge.cpp give
// it, in layers that each pass on only what the next ones use: a0 the rows, a their start
// taken apart, b checked as a date, c its day number and time of day, e the minutes used
// and the day rule's reading, m the day rule's halves and whether an hourly item switches,
// f the rule that applies and its price, p the charge (with the hourly rate), pc in
// hundredths of a yuan, q and w the stored forms.
QString pricedRows(const Dialect& d) {
    const bool pg = d.engine() == Engine::PostgreSQL;
    const QString timeBilled = QStringLiteral(
        "i.[计费方式] IS NOT NULL AND i.[计费方式] NOT IN (:k0, :k1, :k2, :k3) AND "
        "i.[编号] >= :lo AND i.[编号] < :hi");
    // The bill is still open; on a server also held by this transaction unless another
    // station holds it right now.
    const QString held =
        pg ? QStringLiteral(
                 "held AS (SELECT [帐单号], [手牌号] FROM [顾客开单] WHERE [结帐标志]=0 AND "
                 "([帐单号], [手牌号]) IN (SELECT i.[帐单号], i.[手牌号] FROM [顾客消费] i WHERE "
                 "%1) FOR UPDATE SKIP LOCKED), ")
                 .arg(timeBilled)
           : QString();
    const QString open =
        pg ? QStringLiteral("(i.[帐单号], i.[手牌号]) IN (SELECT [帐单号], [手牌号] FROM held)")
           : QStringLiteral(
                 "EXISTS (SELECT 1 FROM [顾客开单] h WHERE "
                 "h.[帐单号]=i.[帐单号] AND h.[手牌号]=i.[手牌号] AND "
                 "h.[结帐标志]=0)");
    // Each layer is computed once a row before the next reads it (neither engine merges it
    // into the next, which would compute a value again wherever it is used, and a server
    // would check the parts of a start before its form).
    const QString fence = pg ? QStringLiteral(" OFFSET 0") : QStringLiteral(" LIMIT -1 OFFSET 0");
    // cf: the start is in the common form; the others go on unpriced, to be reported.
    const QString a0 =
        QStringLiteral(
            "a0 AS (SELECT i.[编号] AS id, i.[计费方式] AS om, COALESCE(i.[项目单价], 0) AS op, "
            "COALESCE(i.[消费数量], 0) AS oq, COALESCE(i.[消费金额], 0) AS oa, i.[消费项目] AS xm, "
            "i.[手牌号] AS tag, i.[消费时间] AS tx, CASE WHEN %1 THEN 1 ELSE 0 END AS cf FROM "
            "[顾客消费] i WHERE %2 AND %3%4), ")
            .arg(CommonStartCondition(d, QStringLiteral("i.[消费时间]")), timeBilled, open, fence);
    // SQLite reads any text as a number: only a server needs the parts kept from a start in
    // another form.
    const QString part =
        pg ? QStringLiteral("CASE WHEN cf = 1 THEN CAST(substr(tx, %1, %2) AS BIGINT) ELSE 0 END")
           : QStringLiteral("CAST(substr(tx, %1, %2) AS BIGINT)");
    const QString a =
        QStringLiteral(
            "a AS (SELECT id, om, op, oq, oa, xm, tag, cf, %1 AS y, %2 AS mo, %3 AS "
            "dd, %4 AS hh, %5 AS mi, %6 AS ss FROM a0%7), ")
            .arg(part.arg(1).arg(4), part.arg(6).arg(2), part.arg(9).arg(2), part.arg(12).arg(2),
                 part.arg(15).arg(2), part.arg(18).arg(2), fence);
    // A date QDate takes: years from 1, the days of the month (29 February in a leap year).
    // A date QDate takes (years from 1, the days of the month, 29 February in a leap year),
    // its time of day and its day number since 1970-01-01 in the proleptic Gregorian
    // calendar, the year taken from March.
    const QString yy = QStringLiteral("(y - CASE WHEN mo <= 2 THEN 1 ELSE 0 END)");
    const QString b =
        QStringLiteral(
            "b AS (SELECT id, om, op, oq, oa, xm, tag, cf, hh * 3600 + mi * 60 + ss AS tod, 365 * "
            "%1 + %1 / 4 - %1 / 100 + %1 / 400 + (153 * ((mo + 9) % 12) + 2) / 5 + dd - 719469 AS "
            "dn FROM a WHERE cf = 0 OR (y >= 1 AND mo >= 1 AND mo <= 12 AND dd >= 1 AND hh < 24 "
            "AND mi < 60 AND ss < 60 AND dd <= CASE WHEN mo = 2 THEN CASE WHEN (y % 4 = 0 AND y % "
            "100 <> 0) OR y % 400 = 0 THEN 29 ELSE 28 END ELSE 30 + (mo + mo / 8) % 2 END)%2), ")
            .arg(yy, fence);
    // st: the start in seconds; g: minutes used (none for a start later than now); the day
    // rule reads now, or the start when that is later.
    const QString e =
        QStringLiteral(
            "e AS (SELECT id, om, op, oq, oa, xm, tag, cf, tod, dn, st, CASE WHEN :now > st THEN "
            "(:now - st) / 60 ELSE 0 END AS g, CASE WHEN :now >= st THEN (:now - st) / 86400 ELSE "
            "0 END AS days, CASE WHEN :now >= st THEN :ntod ELSE tod END AS nt FROM (SELECT b.*, "
            "dn * 86400 + tod AS st FROM b) s%1), ")
            .arg(fence);
    // h2: the day rule's halves before the least of one; sw: an hourly item switches.
    const QString m =
        QStringLiteral(
            "m AS (SELECT id, om, op, oq, oa, xm, tag, cf, g, 2 * days + CASE WHEN tod < :ds THEN "
            "2 ELSE 0 END + CASE WHEN nt < tod THEN 2 ELSE 0 END + CASE WHEN nt > :fd THEN 2 WHEN "
            "nt > :hd THEN 1 ELSE 0 END AS h2, CASE WHEN :h2d <> 0 AND g / 60 >= :h2d THEN 1 WHEN "
            ":t2d <> 0 AND ((tod < :t2d AND :now > dn * 86400 + :t2d) OR (st < :ndt AND :nlate = "
            "1)) THEN 1 ELSE 0 END AS sw FROM e%1), ")
            .arg(fence);
    // k: 0 not priced here, 1 the day rule, 2 switched to it now, 3 the hourly rule; np: the
    // price it bills. The day price is that of the tag for "包间费", else of the room named
    // before "包间".
    const QString f =
        QStringLiteral(
            "f AS (SELECT id, om, op, oq, oa, g, CASE WHEN h2 = 0 THEN 1 WHEN h2 = 1 AND :short = "
            "1 THEN 2 ELSE h2 END AS halves, CASE WHEN cf = 0 THEN 0 WHEN om = :qt THEN 1 WHEN sw "
            "= 1 THEN 2 ELSE 3 END AS k, CASE WHEN cf = 1 AND om <> :qt AND sw = 1 THEN "
            "COALESCE((SELECT kt.[全天房价] FROM [房间类型] kt WHERE kt.[项目名称]=(SELECT "
            "hp.[名称] FROM [手牌房间] hp WHERE hp.[编号]=CASE WHEN xm = :bjf THEN tag WHEN "
            "length(xm) >= 2 THEN substr(xm, 1, length(xm) - 2) ELSE xm END ORDER BY hp.[ID] "
            "LIMIT 1) ORDER BY kt.[编号] LIMIT 1), 0) ELSE op END AS np FROM m%1), ")
            .arg(fence);
    // The hourly rule as HourlyRuleCharge; a rate missing or one it cannot compute leaves
    // the item alone.
    const QString p =
        QStringLiteral(
            "p AS (SELECT id, om, op, oq, oa, k, np, COALESCE(r.[最高消费], 0) AS cap, CASE WHEN k "
            "= 0 THEN NULL WHEN k < 3 THEN np * (CAST(halves AS DOUBLE PRECISION) / 2) ELSE %1 "
            "END AS raw FROM f LEFT JOIN [钟点计费] r ON r.[包厢计费类型]=f.om WHERE k < 3 OR "
            "r.[包厢计费类型] IS NOT NULL%2), ")
            .arg(hourlyCharge(), fence);
    const QString pc = QStringLiteral(
                           "pc AS (SELECT id, om, op, oq, oa, k, np, CASE WHEN k = 3 AND cap <> 0 "
                           "AND raw > cap THEN cap ELSE raw END * 100 AS x FROM p WHERE raw IS "
                           "NOT NULL OR k = 0%1), ")
                           .arg(fence);
    const QString q =
        QStringLiteral(
            "q AS (SELECT pc.*, %1 AS ac FROM pc%3), "
            "w AS (SELECT id, om, CASE WHEN k = 2 THEN :qt ELSE om END AS nm, CASE WHEN np <> 0 "
            "THEN np ELSE CAST(ac AS DOUBLE PRECISION) / 100 END AS nq, CASE WHEN np <> 0 THEN "
            "%2 ELSE 100 END AS qc, ac, op, oq, oa, k FROM q%3) ")
            .arg(centsOf(QStringLiteral("x")), nearestEven(QStringLiteral("x / np")), fence);
    return QStringLiteral("WITH ") + held + a0 + a + b + e + m + f + p + pc + q;
}

// Prices the range and writes what changed: the method switched, a price of 0 that now
// takes the amount, an amount or a quantity other than the stored one (compared in cents).
// An item whose start is in another form is written as it is and returned with 0 last: the
// few of them are priced here afterwards.
QString itemsSql(const Dialect& d) {
    return pricedRows(d) +
           QStringLiteral(
               "UPDATE [顾客消费] SET [计费方式]=w.nm, [项目单价]=CASE WHEN w.k = 0 THEN "
               "[项目单价] ELSE w.nq END, [消费数量]=CASE WHEN w.k = 0 THEN [消费数量] ELSE "
               "CAST(w.qc AS DOUBLE PRECISION) / 100 END, [消费金额]=CASE WHEN w.k = 0 THEN "
               "[消费金额] ELSE CAST(w.ac AS DOUBLE PRECISION) / 100 END FROM w WHERE "
               "[顾客消费].[编号]=w.id AND [顾客消费].[计费方式]=w.om AND (w.k = 0 OR w.k = 2 OR "
               "(w.op = 0 AND w.ac <> 0) OR w.ac <> %1 OR w.qc <> %2) RETURNING [编号], [帐单号], "
               "[手牌号], CASE WHEN %3 THEN 1 ELSE 0 END")
               .arg(centsOf(QStringLiteral("w.oa * 100")), centsOf(QStringLiteral("w.oq * 100")),
                    CommonStartCondition(d, QStringLiteral("[消费时间]")));
}

// A tag's total is the sum of its items counted in cents.
QString totalsSql(const Dialect& d) {
    return QStringLiteral(
               "WITH v AS (SELECT * FROM %1) UPDATE [顾客开单] SET [消费金额]=%2 WHERE "
               "[结帐标志]=0 AND ([帐单号], [手牌号]) IN (SELECT zdh, sph FROM v)")
        .arg(d.jsonRows(QStringLiteral("rows"), QStringLiteral("r"),
                        {{QStringLiteral("zdh"), Kind::Text}, {QStringLiteral("sph"), Kind::Text}}),
             headTotalOfItems);
}

int secondsOfDay(const QTime& t) {
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
}

// SQLite: the time one write transaction is to take, as a share of the whole run before,
// within these bounds (one board reload reads every open tag, as the run reprices them).
constexpr double kShareOfRun = 1.0 / 24;
constexpr double kLeastMs = 1.0;
constexpr double kMostMs = 20.0;
constexpr qint64 kFirstKeys = 256;

}  // namespace

// A constant pattern written into the statement: a bound one would make SQLite prepare the
// statement again at every run, as a pattern can change its plan.
// The hour 24 is left to the rules here, which read 24:00:00 as the next day's midnight.
QString CommonStartCondition(const Dialect& d, const QString& column) {
    return QStringLiteral("(") + column +
           (d.engine() == Engine::PostgreSQL
                ? QStringLiteral(" ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$'")
                : QStringLiteral(" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                                 "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'")) +
           QStringLiteral(" AND substr(%1, 12, 2) <> '24')").arg(column);
}

RefreshResult Repricing::run(const QDateTime& localNow) {
    QElapsedTimer whole;
    whole.start();
    m_transactions = 0;
    const QDateTime now = RepricingMoment(localNow);
    const FullDaySettings s = FullDaySettings::read(m_db);
    const bool pg = m_db.engine() == Engine::PostgreSQL;

    qint64 first = 0, last = -1;
    {
        Query range(m_db, QStringLiteral("SELECT min([编号]), max([编号]) FROM [顾客消费]"));
        range.exec();
        if (range.next() && !range.value(0).isNull()) {
            first = range.value(0).toLongLong();
            last = range.value(1).toLongLong();
        }
    }

    Query items(m_db, itemsSql(m_db.dialect()));
    Query totals(m_db, totalsSql(m_db.dialect()));
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const int nowTod = secondsOfDay(now.time());
    const int timeToDay = s.timeToFullDay == QTime(0, 0) ? 0 : secondsOfDay(s.timeToFullDay);
    items.bind(QStringLiteral("k0"), QString(QLatin1String("")))
        .bind(QStringLiteral("k1"), code::billPreset)
        .bind(QStringLiteral("k2"), code::billNone)
        .bind(QStringLiteral("k3"), code::billStopped)
        .bind(QStringLiteral("qt"), code::billFullDay)
        .bind(QStringLiteral("bjf"), code::itemTagCharge)
        .bind(QStringLiteral("whole"), QStringLiteral("按一个计费单位计费"))
        .bind(QStringLiteral("now"), nowSecs)
        .bind(QStringLiteral("ntod"), nowTod)
        .bind(QStringLiteral("ndt"), nowSecs - nowTod + timeToDay)
        .bind(QStringLiteral("nlate"), timeToDay != 0 && nowTod > timeToDay ? 1 : 0)
        .bind(QStringLiteral("ds"), secondsOfDay(s.dayStart))
        .bind(QStringLiteral("hd"), secondsOfDay(s.halfDay) + s.graceMinutes * 60)
        .bind(QStringLiteral("fd"), secondsOfDay(s.fullDay) + s.graceMinutes * 60)
        .bind(QStringLiteral("short"), s.shortStayIsDay ? 1 : 0)
        .bind(QStringLiteral("h2d"), s.hoursToFullDay)
        .bind(QStringLiteral("t2d"), timeToDay);

    struct Changed {
        qint64 id;
        QPair<QString, QString> tag;
    };
    QVector<Changed> changed;
    int changedTags = 0;
    bool otherForms = false;
    const double targetMs = std::clamp(m_lastMs * kShareOfRun, kLeastMs, kMostMs);
    for (qint64 lo = first; lo <= last;) {
        qint64 keys = std::numeric_limits<qint64>::max() - lo;
        if (m_fixedKeys > 0)
            keys = m_fixedKeys;
        else if (!pg)
            keys =
                std::max<qint64>(16, m_keysPerMs > 0 ? qint64(m_keysPerMs * targetMs) : kFirstKeys);
        const qint64 hi = keys > last - lo ? last + 1 : lo + keys;
        QElapsedTimer slice;
        slice.start();
        Transaction tx(m_db);
        items.bind(QStringLiteral("lo"), lo).bind(QStringLiteral("hi"), hi).exec();
        QVector<QPair<QString, QString>> tags;
        QSet<QPair<QString, QString>> seen;
        while (items.next()) {
            if (items.value(3).toInt() == 0) {
                otherForms = true;
                continue;
            }
            const QPair<QString, QString> tag(items.value(1).toString(), items.value(2).toString());
            changed.push_back({items.value(0).toLongLong(), tag});
            if (!seen.contains(tag)) {
                seen.insert(tag);
                tags.push_back(tag);
            }
        }
        items.raw().finish();
        if (!tags.isEmpty()) {
            JsonRows rows;
            for (const auto& [bill, tag] : std::as_const(tags))
                rows.row().text(QLatin1StringView("zdh"), bill).text(QLatin1StringView("sph"), tag);
            changedTags += totals.bind(QStringLiteral("rows"), rows.json()).exec();
        }
        tx.commit();
        ++m_transactions;
        const double ms = std::max(0.01, double(slice.nsecsElapsed()) / 1e6);
        // The pace of this range, weighed with the ones before.
        const double pace = double(hi - lo) / ms;
        m_keysPerMs = m_keysPerMs > 0 ? (m_keysPerMs + pace) / 2 : pace;
        lo = hi;
    }

    RefreshResult result;
    std::sort(changed.begin(), changed.end(),
              [](const Changed& x, const Changed& y) { return x.id < y.id; });
    QSet<QPair<QString, QString>> listed;
    const auto list = [&](const QPair<QString, QString>& tag) {
        if (listed.contains(tag)) return;
        listed.insert(tag);
        result.tags.push_back(tag);
    };
    for (const Changed& c : std::as_const(changed)) list(c.tag);
    result.itemsChanged = int(changed.size());
    result.billsChanged = changedTags;

    // The few items whose start is in another form, priced as before.
    if (otherForms) {
        const RefreshResult odd =
            WriteTimeCharges(m_db, PriceTimeCharges(m_db, now, StartForms::Uncommon));
        result.itemsChanged += odd.itemsChanged;
        result.billsChanged += odd.billsChanged;
        for (const auto& tag : odd.tags) list(tag);
    }
    m_lastMs = double(whole.nsecsElapsed()) / 1e6;
    return result;
}

}  // namespace lanxi
