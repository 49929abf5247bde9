/*
 * Turns database reads into the JSON objects that the owner's page shows. The public functions
 * share one shape: open a ReadTransaction, read through Query or the reports' helpers, call
 * done(), and return plain JSON that no longer needs the connection. Takings come from readTakings
 * over a Period, while the bill counts are a query of their own over the same range. Nothing is
 * kept between calls: the caller passes the connection and, where it matters, the date that counts
 * as today.
 */
#include "web/WebFigures.h"

#include "app/Period.h"
#include "board/BoardModel.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/spxftjLogic.h"
#include "reports/yybbLogic.h"

#include <QJsonArray>
#include <algorithm>

namespace lanxi::web {

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

// How many bills of each state were paid in the period.
QHash<QString, int> billCounts(Connection& db, const Period& period) {
    // A bill paid exactly at begintime counts and one paid exactly at endtime does not, so ranges
    // that meet share no bill.
    Query q(db,
            QStringLiteral("SELECT [结帐状态], count(*) AS [n] FROM [结帐单] WHERE "
                           "[收款时间]>=:begintime AND [收款时间]<:endtime GROUP BY [结帐状态]"));
    q.bind(QStringLiteral("begintime"), period.from).bind(QStringLiteral("endtime"), period.until);
    q.exec();
    QHash<QString, int> out;
    while (q.next())
        out.insert(q.text(QStringLiteral("结帐状态")), int(q.integer(QStringLiteral("n"))));
    return out;
}

QJsonObject takingsOf(Connection& db, const QDate& day) {
    const Period period = Period::day(day);
    const Takings t = readTakings(db, period);
    QJsonArray ways;
    for (const WayAmount& w : takingsByWay(t))
        ways.append(
            QJsonObject{{QStringLiteral("way"), w.way}, {QStringLiteral("amount"), w.amount}});
    // A state with no bill gets no row and is missing from the hash; value() then gives 0. Voided
    // bills are taken from t, not from these counts.
    const QHash<QString, int> counts = billCounts(db, period);
    return {{QStringLiteral("day"), day.toString(dayFormat)},
            {QStringLiteral("ways"), ways},
            {QStringLiteral("received"), t.received},
            {QStringLiteral("consumed"), t.consumed},
            {QStringLiteral("settled"), counts.value(code::settled)},
            {QStringLiteral("hung"), counts.value(code::hung)},
            {QStringLiteral("voided"), t.voids}};
}

// What was received from the first day to the last, both included.
double receivedIn(Connection& db, const QDate& first, const QDate& last) {
    // A range that ends before it starts holds no day, so nothing is read. A single day, first
    // equal to last, still goes to the query.
    if (last < first) return 0;
    return readTakings(db, Period::ofDays(first, last)).received;
}

}  // namespace

QJsonObject todayFigures(Connection& db, const QDate& today) {
    ReadTransaction read(db);
    QJsonObject out{{QStringLiteral("today"), takingsOf(db, today)},
                    {QStringLiteral("yesterday"), takingsOf(db, today.addDays(-1))}};
    read.done();
    return out;
}

QJsonObject placeFigures(Connection& db) {
    ReadTransaction read(db);
    QJsonObject counts[2];
    // The order must be that of the numbers PictureOfState gives: picture picks the column in
    // numbers, and p pairs that column with its name. Reordering these alone would put counts
    // under the wrong state.
    const QStringList names = {QStringLiteral("free"), QStringLiteral("occupied"),
                               QStringLiteral("reserved"), QStringLiteral("disabled")};
    int numbers[2][4] = {};
    Query places(db,
                 QStringLiteral("SELECT [性质], [状态], count(*) AS [n] FROM [手牌房间] GROUP BY "
                                "[性质], [状态]"));
    places.exec();
    while (places.next()) {
        const int picture = PictureOfState(places.text(QStringLiteral("状态")));
        // A state without a picture is left out of both pages, so the counts can add up to less
        // than the table's rows.
        if (picture < 0) continue;
        // Page 0 is tags; a nature that is not on the tags page counts as a room.
        const int page =
            BoardModel::pageOfNature(places.text(QStringLiteral("性质"))) == BoardPageKind::Tags
                ? 0
                : 1;
        // Added rather than assigned, since several natures can share a page: 3 and 2 free rows
        // under two natures other than tags give numbers[1][0] = 5.
        numbers[page][picture] += int(places.integer(QStringLiteral("n")));
    }
    // All four names are written for both pages, so a state that no row has shows as 0 instead of
    // being absent.
    for (int page = 0; page < 2; ++page)
        for (int p = 0; p < 4; ++p) counts[page].insert(names[p], numbers[page][p]);
    QJsonArray bills;
    // Oldest first, the tag number deciding between equal times. The page gets only hour and
    // minute, so this order is what still places yesterday's 23:10 before today's 09:00.
    Query open(db,
               QStringLiteral("SELECT [帐单号], [手牌号], [进店时间], [消费金额] FROM [顾客开单] "
                              "WHERE [结帐标志]=0 ORDER BY [进店时间], [手牌号]"));
    open.exec();
    while (open.next())
        bills.append(QJsonObject{
            {QStringLiteral("bill"), open.text(QStringLiteral("帐单号"))},
            {QStringLiteral("tag"), open.text(QStringLiteral("手牌号"))},
            {QStringLiteral("since"),
             open.dateTime(QStringLiteral("进店时间")).toString(QStringLiteral("HH:mm"))},
            {QStringLiteral("amount"), roundCents(open.decimal(QStringLiteral("消费金额")))}});
    read.done();
    return {{QStringLiteral("tags"), counts[0]},
            {QStringLiteral("rooms"), counts[1]},
            {QStringLiteral("openBills"), bills}};
}

QJsonObject technicianFigures(Connection& db) {
    ReadTransaction read(db);
    Query q(db, QStringLiteral("SELECT [编号], [姓名], [当前状态], [当前服务对象], [终止时间] FROM "
                               "[技师] ORDER BY [编号]"));
    q.exec();
    QJsonArray busy, idle;
    int onDuty = 0, off = 0;
    while (q.next()) {
        const QString state = q.text(QStringLiteral("当前状态"));
        // Those off are only counted; continue keeps them out of onDuty and both lists, so onDuty
        // equals busy and idle together.
        if (state == code::techOff) {
            ++off;
            continue;
        }
        ++onDuty;
        QJsonObject t{{QStringLiteral("number"), q.text(QStringLiteral("编号"))},
                      {QStringLiteral("name"), q.text(QStringLiteral("姓名"))}};
        if (state == code::techBusy) {
            t.insert(QStringLiteral("serving"), q.text(QStringLiteral("当前服务对象")));
            t.insert(QStringLiteral("until"), q.text(QStringLiteral("终止时间")));
            busy.append(t);
        } else {
            // Whatever is neither off nor busy lands here, a state this code does not know
            // included.
            idle.append(t);
        }
    }
    read.done();
    return {{QStringLiteral("onDuty"), onDuty},
            {QStringLiteral("off"), off},
            {QStringLiteral("busy"), busy},
            {QStringLiteral("idle"), idle}};
}

QJsonObject dayFigures(Connection& db, const QDate& today) {
    ReadTransaction read(db);
    // 29 days back, as today itself is the thirtieth: for 30 June the list starts on 1 June.
    const QDate first = today.addDays(-29);
    Query q(db, monthSql(false));
    const Period period = Period::ofDays(first, today);
    q.bind(QStringLiteral("begintime"), period.from).bind(QStringLiteral("endtime"), period.until);
    q.exec();
    QHash<QString, double> received;
    while (q.next())
        received.insert(q.text(QStringLiteral("结算日期")),
                        roundCents(q.decimal(QStringLiteral("实收金额"))));
    QJsonArray days;
    // Walks the calendar, not the rows, so a day without takings still appears, with 0 from
    // value(). The query must spell 结算日期 as dayFormat does, or the lookup would miss and give 0
    // too.
    for (QDate d = first; d <= today; d = d.addDays(1)) {
        const QString key = d.toString(dayFormat);
        days.append(QJsonObject{{QStringLiteral("day"), key},
                                {QStringLiteral("received"), received.value(key)}});
    }
    const QDate monthStart = Period::monthTo(today).from.date();
    // On 31 March of a year without 29 February, lastStart is 1 February and lastEnd the 28th; 30
    // days after lastStart is 3 March, so the comparison stops at the 28th. On 15 March it runs to
    // 15 February.
    const QDate lastStart = monthStart.addMonths(-1);
    const QDate lastEnd = monthStart.addDays(-1);
    // The same day of last month, or its last day when it is shorter.
    const QDate lastSameDay = std::min(lastStart.addDays(today.day() - 1), lastEnd);
    // The three sums read the database too, so they are built before done().
    QJsonObject out{{QStringLiteral("days"), days},
                    {QStringLiteral("month"), receivedIn(db, monthStart, today)},
                    {QStringLiteral("lastMonthToDate"), receivedIn(db, lastStart, lastSameDay)},
                    {QStringLiteral("lastMonth"), receivedIn(db, lastStart, lastEnd)}};
    read.done();
    return out;
}

QJsonObject itemFigures(Connection& db, const QDate& today) {
    ReadTransaction read(db);
    const Period period = Period::day(today);
    Query q(db, goodsSummarySql(false));
    q.bind(QStringLiteral("begintime"), period.from).bind(QStringLiteral("endtime"), period.until);
    q.exec();
    struct Item {
        QString name;
        double quantity, amount;
    };
    QVector<Item> items;
    while (q.next())
        items.push_back({q.text(QStringLiteral("消费项目")), q.decimal(QStringLiteral("销售数量")),
                         roundCents(q.decimal(QStringLiteral("销售金额")))});
    // The rows have been copied into items, so the transaction can end before the sorting.
    read.done();
    // Larger amounts come first, compared as Cents; the stable sort leaves equal ones in the order
    // the query gave them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return Cents(a.amount) > Cents(b.amount);
    });
    QJsonArray top;
    // The bound is the smaller of 10 and the number of items: 3 items give 3 entries, none gives
    // an empty array.
    for (qsizetype i = 0; i < std::min<qsizetype>(10, items.size()); ++i)
        top.append(QJsonObject{{QStringLiteral("name"), items[i].name},
                               {QStringLiteral("quantity"), items[i].quantity},
                               {QStringLiteral("amount"), items[i].amount}});
    return {{QStringLiteral("items"), top}};
}

}  // namespace lanxi::web
