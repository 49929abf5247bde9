/*
 * Prices the rows of a checkout. fillWorkList copies a bill's items into the work table and
 * returns a snapshot of them, readWorkList loads that table, priceWorkRows and applyMinimumCharge
 * change the rows in memory, and writeWorkList stores the result. The minimum charge has to come
 * after the ratios, because it adds up the amounts they leave. samePricedItems compares the
 * snapshot with a later pricedItemsOf to tell whether the bill has changed since it was priced.
 * Amounts are rounded to cents at each step, so sums and thresholds compare exactly.
 */
#include "checkout/CheckoutRules.h"

#include "checkout/CheckoutState.h"
#include "db/Codes.h"
#include "db/Connection.h"
#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace lanxi {

// The first row by _seq holds the settings in force. With no row the defaults of
// ConsumptionSettings are returned.
ConsumptionSettings readConsumptionSettings(Connection& db) {
    ConsumptionSettings s;
    Query q(db, QStringLiteral("SELECT * FROM [消费设置] ORDER BY [_seq]"));
    q.exec();
    if (!q.next()) return s;
    // Copied out before the loop below moves the query on, since the getters read the current row.
    const ConsumptionSettings read = [&] {
        ConsumptionSettings s;
        s.truncate = q.yesNo(QStringLiteral("结帐取整"));
        s.roundHalfEven = q.yesNo(QStringLiteral("结帐四舍五入"));
        s.wholeHouse = q.yesNo(QStringLiteral("启用全场打折"));
        s.wholeHouseRatio = q.decimal(QStringLiteral("全场打折比率"));
        s.amountDiscount = q.yesNo(QStringLiteral("启用消费打折"));
        s.amountDiscountFrom = q.decimal(QStringLiteral("消费打折金额"));
        s.amountDiscountRatio = q.decimal(QStringLiteral("消费打折"));
        s.amountDiscountMembers = q.yesNo(QStringLiteral("会员打折"));
        s.amountDiscountOthers = q.yesNo(QStringLiteral("非会员打折"));
        s.reduction = q.yesNo(QStringLiteral("启用消费优惠"));
        s.reductionFrom = q.decimal(QStringLiteral("消费优惠金额"));
        s.reductionAmount = q.decimal(QStringLiteral("优惠金额"));
        s.reductionMembers = q.yesNo(QStringLiteral("会员优惠"));
        s.reductionOthers = q.yesNo(QStringLiteral("非会员优惠"));
        s.schemes = q.yesNo(QStringLiteral("启用消费打折方案"));
        s.freeRatio = q.yesNo(QStringLiteral("任意打折"));
        return s;
    }();
    // Runs the result to its end; further rows are ignored.
    while (q.next()) {
    }
    return read;
}

// These rows stand for the minimum charge and not for goods. Ratios, restored prices and discount
// sums pass over them, and applyMinimumCharge sets their amount.
bool WorkRow::isReserved() const {
    return item == code::itemMinimum || item == code::itemMinimumTopUp;
}

bool WorkRow::isRoomFee() const {
    // The mark may stand anywhere in the name, so a suffix added behind it does not hide a room
    // fee.
    return item.contains(code::itemRoomSuffix);
}

// Starts from the price each time, so a new ratio replaces the old one and does not compound with
// it. Only the final product is rounded: 33.33 times 3 at 0.85 is 84.9915, stored as 84.99.
void WorkRow::reprice(double newRatio) {
    ratio = newRatio;
    amount = roundCents(price * quantity * ratio);
}

QVector<WorkRow> readWorkList(Connection& db) {
    QVector<WorkRow> rows;
    Query q(db, QStringLiteral("SELECT * FROM [临时结帐单] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) {
        WorkRow r;
        // The work table's own key, by which writeWorkList finds the row again; itemId is the key
        // of the item on the bill.
        r.seq = q.integer(QStringLiteral("_seq"));
        r.itemId = q.integer(QStringLiteral("编号"));
        r.tag = q.text(QStringLiteral("手牌号"));
        r.item = q.text(QStringLiteral("消费项目"));
        r.price = q.decimal(QStringLiteral("项目单价"));
        r.ratio = q.decimal(QStringLiteral("打折比例"));
        r.quantity = q.decimal(QStringLiteral("消费数量"));
        r.amount = q.decimal(QStringLiteral("消费金额"));
        r.attendant = q.text(QStringLiteral("服务生"));
        r.bookedAt = q.dateTime(QStringLiteral("消费时间"));
        r.bookedBy = q.text(QStringLiteral("记帐人"));
        rows.push_back(r);
    }
    return rows;
}

// The rows' prices, ratios and amounts, written in one statement whatever their number.
void writeWorkList(Connection& db, const QVector<WorkRow>& rows) {
    if (rows.isEmpty()) return;
    JsonRows json;
    // Each number has two names, one for whole hundredths and one for a plain decimal, and the
    // statement uses the hundredths where they are present. A count of 85 becomes 0.85, while a
    // ratio such as 0.8765 has no whole count and needs the decimal.
    for (const WorkRow& r : rows)
        json.row()
            .integer(QLatin1StringView("seq"), r.seq)
            .textOrNull(QLatin1StringView("xfxm"), r.item)
            .number(QLatin1StringView("pc"), QLatin1StringView("pr"), r.price)
            .number(QLatin1StringView("dc"), QLatin1StringView("dr"), r.ratio)
            .number(QLatin1StringView("ac"), QLatin1StringView("ar"), r.amount);
    // Existing rows are updated by _seq and none are added; the quantity is not written. Dividing
    // by 100.0 and not by 100 avoids an integer division that would drop the cents.
    const QString sql = QStringLiteral(
                            "UPDATE [临时结帐单] SET [消费项目]=v.xfxm, [项目单价]=COALESCE(v.pc / "
                            "100.0, v.pr), [打折比例]=COALESCE(v.dc / 100.0, v.dr), "
                            "[消费金额]=COALESCE(v.ac / 100.0, v.ar) FROM %1 WHERE "
                            "[临时结帐单].[_seq]=v.seq")
                            .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                                       {{QStringLiteral("seq"), Kind::Integer},
                                                        {QStringLiteral("xfxm"), Kind::Text},
                                                        {QStringLiteral("pc"), Kind::Integer},
                                                        {QStringLiteral("pr"), Kind::Decimal},
                                                        {QStringLiteral("dc"), Kind::Integer},
                                                        {QStringLiteral("dr"), Kind::Decimal},
                                                        {QStringLiteral("ac"), Kind::Integer},
                                                        {QStringLiteral("ar"), Kind::Decimal}}));
    Query(db, sql).bind(QStringLiteral("rows"), json.json()).exec();
}

namespace {
QString billItemsSelect(const QString& tag) {
    QString select = QStringLiteral(
        "SELECT [编号], [手牌号], [消费项目], [项目单价], [打折比例], [消费数量], [消费金额], "
        "[服务生], [消费时间], [记帐人], [计费方式] FROM [顾客消费] WHERE [帐单号]=:zdh");
    // An empty tag means the whole bill. The placeholder exists only with a tag, so billItems
    // binds it under the same test.
    if (!tag.isEmpty()) select += QStringLiteral(" AND [手牌号]=:sph");
    return select + QStringLiteral(" ORDER BY [编号]");
}

// A billing mode that is not empty and not one of the three listed counts as still running,
// including a value unknown here.
bool runningCharge(const QString& billing) {
    return !billing.isEmpty() && billing != code::billPreset && billing != code::billNone &&
           billing != code::billStopped;
}

// Quantity and amount are held as Cents, so samePricedItems can compare them exactly. The query
// must stand on a row.
PricedItem pricedItem(const Query& q) {
    return {q.integer(QStringLiteral("编号")), q.text(QStringLiteral("消费项目")),
            Cents(q.decimal(QStringLiteral("消费数量"))),
            Cents(q.decimal(QStringLiteral("消费金额"))),
            runningCharge(q.text(QStringLiteral("计费方式")))};
}

// The query is returned executed but before its first row; callers start with next().
Query billItems(Connection& db, const QString& billNumber, const QString& tag) {
    Query items(db, billItemsSelect(tag));
    items.bind(QStringLiteral("zdh"), billNumber);
    if (!tag.isEmpty()) items.bind(QStringLiteral("sph"), tag);
    items.exec();
    return items;
}
}  // namespace

// The lists are taken by value because both are sorted here; the order in which they were read
// does not matter.
bool samePricedItems(QVector<PricedItem> priced, QVector<PricedItem> now) {
    if (priced.size() != now.size()) return false;
    auto byId = [](const PricedItem& a, const PricedItem& b) { return a.itemId < b.itemId; };
    std::sort(priced.begin(), priced.end(), byId);
    std::sort(now.begin(), now.end(), byId);
    for (qsizetype i = 0; i < priced.size(); ++i) {
        const PricedItem &a = priced[i], &b = now[i];
        if (a.itemId != b.itemId || a.name != b.name || a.running != b.running) return false;
        // A running charge grows by itself, so a new quantity or amount is no change to the bill.
        // A fixed item going from 2 to 3 is one, and so is a running charge that has been stopped,
        // through the flag compared above.
        if (!a.running && (a.quantity != b.quantity || a.amount != b.amount)) return false;
    }
    return true;
}

// Uses the same select and conversion as fillWorkList, so its result can be compared with the
// snapshot returned there.
QVector<PricedItem> pricedItemsOf(Connection& db, const QString& billNumber, const QString& tag) {
    Query items = billItems(db, billNumber, tag);
    QVector<PricedItem> out;
    while (items.next()) out.push_back(pricedItem(items));
    return out;
}

// The bill's items copied into the work list in one statement, amounts to the cent.
QVector<PricedItem> fillWorkList(Connection& db, const QString& billNumber, const QString& tag) {
    // The whole table is emptied, whatever bill its rows came from, so a bill without items leaves
    // an empty work list.
    Query(db, QStringLiteral("DELETE FROM [临时结帐单]")).exec();
    Query items = billItems(db, billNumber, tag);
    JsonRows rows;
    QVector<PricedItem> priced;
    while (items.next()) {
        // The snapshot and the copied row come from the same read, so they cannot disagree about
        // what was priced.
        priced.push_back(pricedItem(items));
        const QVariant bookedAt = items.value(QStringLiteral("消费时间"));
        rows.row()
            .integer(QLatin1StringView("bh"), priced.last().itemId)
            .textOrNull(QLatin1StringView("sph"), items.text(QStringLiteral("手牌号")))
            .textOrNull(QLatin1StringView("xfxm"), priced.last().name)
            .hundredths(QLatin1StringView("pc"), Cents(items.decimal(QStringLiteral("项目单价"))))
            .hundredths(QLatin1StringView("dc"), Cents(items.decimal(QStringLiteral("打折比例"))))
            .hundredths(QLatin1StringView("qc"), priced.last().quantity)
            .hundredths(QLatin1StringView("ac"), priced.last().amount)
            .textOrNull(QLatin1StringView("fws"), items.text(QStringLiteral("服务生")))
            .textOrNull(QLatin1StringView("xfsj"),
                        bookedAt.isNull() ? QString() : bookedAt.toString())
            .textOrNull(QLatin1StringView("jzr"), items.text(QStringLiteral("记帐人")));
    }
    if (rows.isEmpty()) return priced;
    // Numbers travel as whole hundredths and are divided back by the statement: 12.50 goes as
    // 1250. Ratios take the same way, so the work list starts with two decimals of them.
    const QString sql =
        QStringLiteral(
            "INSERT INTO [临时结帐单] ([编号], [手牌号], [消费项目], [项目单价], "
            "[打折比例], [消费数量], [消费金额], [服务生], [消费时间], [记帐人]) SELECT "
            "v.bh, v.sph, v.xfxm, v.pc / 100.0, v.dc / 100.0, v.qc / 100.0, "
            "v.ac / 100.0, v.fws, v.xfsj, v.jzr FROM %1 ORDER BY v.bh")
            .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                       {{QStringLiteral("bh"), Kind::Integer},
                                        {QStringLiteral("sph"), Kind::Text},
                                        {QStringLiteral("xfxm"), Kind::Text},
                                        {QStringLiteral("pc"), Kind::Integer},
                                        {QStringLiteral("dc"), Kind::Integer},
                                        {QStringLiteral("qc"), Kind::Integer},
                                        {QStringLiteral("ac"), Kind::Integer},
                                        {QStringLiteral("fws"), Kind::Text},
                                        {QStringLiteral("xfsj"), Kind::Text},
                                        {QStringLiteral("jzr"), Kind::Text}}));
    Query(db, sql).bind(QStringLiteral("rows"), rows.json()).exec();
    return priced;
}

void applyRatio(QVector<WorkRow>& rows, double ratio) {
    for (WorkRow& r : rows) {
        // The ratio is cut to two decimals before use, unlike scheme ratios, which keep four.
        if (!r.isReserved()) r.reprice(roundCents(ratio));
    }
}

// Puts back the ratio and amount the bill itself holds. The amount is taken as stored and not
// recalculated, so a billed amount that differs from price times quantity times ratio survives.
// The price is not touched.
void restoreBillPricing(Connection& db, QVector<WorkRow>& rows) {
    JsonRows ids;
    for (const WorkRow& r : rows)
        if (!r.isReserved()) ids.row().integer(QLatin1StringView("bh"), r.itemId);
    // A list with nothing but minimum charge rows needs no query.
    if (ids.isEmpty()) return;
    QHash<qint64, QPair<double, double>> billed;
    Query q(db, QStringLiteral("SELECT [编号], [打折比例], [消费金额] FROM [顾客消费] WHERE [编号] "
                               "IN (SELECT v.bh FROM %1)")
                    .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                               {{QStringLiteral("bh"), Kind::Integer}})));
    q.bind(QStringLiteral("rows"), ids.json());
    q.exec();
    while (q.next()) {
        const qint64 id = q.integer(QStringLiteral("编号"));
        // Should an item number come back twice, the first row read is kept.
        if (!billed.contains(id))
            billed.insert(id, {roundCents(q.decimal(QStringLiteral("打折比例"))),
                               roundCents(q.decimal(QStringLiteral("消费金额")))});
    }
    for (WorkRow& r : rows) {
        // Rows whose item is no longer on the bill keep their present pricing. The test also
        // matters because operator[] would insert a pair of zeros for a missing id.
        if (r.isReserved() || !billed.contains(r.itemId)) continue;
        r.ratio = billed[r.itemId].first;
        r.amount = billed[r.itemId].second;
    }
}

// Four decimals are kept: 0.87654 becomes 8765.4, rounds to 8765 and gives 0.8765.
double schemeRatio(double stored) {
    return std::round(stored * 10000.0) / 10000.0;
}

// With neither flag set the rule holds for everyone. With the member flag alone, a member gets it
// and another guest does not.
bool ruleApplies(bool memberFlag, bool otherFlag, Guest guest) {
    if (!memberFlag && !otherFlag) return true;
    return guest == Guest::Member ? memberFlag : otherFlag;
}

// Cuts the name at each suffix in turn, together with whatever follows it, so a name carrying both
// is reduced to the plain goods whatever their order.
QString goodsName(const QString& item) {
    QString name = item;
    for (const QString& suffix : {code::suffixReturned, code::suffixFree}) {
        const qsizetype at = name.indexOf(suffix);
        if (at >= 0) name.truncate(at);
    }
    return name;
}

// Picks the highest threshold reached whose flags fit the guest. With schemes from 100, 300 and
// 500, an amount of 350 takes the one from 300, or the one from 100 if the former is not meant for
// this guest.
std::optional<SchemeRatios> schemeFor(Connection& db, double amount, Guest guest) {
    // A small tolerance so that a sum of two-decimal amounts reaches a threshold it equals.
    Query schemes(db, QStringLiteral("SELECT [方案名称], [会员方案], [非会员方案] FROM [优惠方案] "
                                     "WHERE [消费金额]<=:xfje ORDER BY [消费金额] DESC, [_seq]"));
    schemes.bind(QStringLiteral("xfje"), roundCents(amount) + 0.000001);
    schemes.exec();
    // A null name marks that nothing has been chosen yet; once it is set, the remaining rows are
    // read and passed over.
    QString chosen;
    while (schemes.next()) {
        if (chosen.isNull() && ruleApplies(schemes.yesNo(QStringLiteral("会员方案")),
                                           schemes.yesNo(QStringLiteral("非会员方案")), guest))
            chosen = schemes.text(QStringLiteral("方案名称"));
    }
    if (chosen.isNull()) return std::nullopt;
    // A chosen scheme without items gives an empty map and not nullopt, so applyScheme still
    // reports that a scheme was found.
    SchemeRatios ratios;
    Query items(db, QStringLiteral("SELECT [项目名称], [打折比例] FROM [优惠明细] WHERE "
                                   "[方案名称]=:famc ORDER BY [_seq]"));
    items.bind(QStringLiteral("famc"), chosen);
    items.exec();
    while (items.next()) {
        const QString name = items.text(QStringLiteral("项目名称"));
        // The first entry for a name wins. The ratio is kept as stored; applySchemeRatios rounds
        // it.
        if (!ratios.contains(name)) ratios.insert(name, items.decimal(QStringLiteral("打折比例")));
    }
    return ratios;
}

void applySchemeRatios(QVector<WorkRow>& rows, const SchemeRatios& ratios) {
    for (WorkRow& r : rows) {
        // A returned or given row takes the ratio of its sale, so a return refunds no more
        // than the discounted sale cost.
        const auto found = ratios.constFind(goodsName(r.item));
        // Goods the scheme does not list keep their ratio, but their amount is worked out again
        // from price and quantity.
        r.reprice(found == ratios.constEnd() ? r.ratio : schemeRatio(*found));
    }
}

bool applyScheme(Connection& db, QVector<WorkRow>& rows, double amount, Guest guest) {
    const std::optional<SchemeRatios> ratios = schemeFor(db, amount, guest);
    if (ratios) applySchemeRatios(rows, *ratios);
    return ratios.has_value();
}

// Wraps the two reads priceWorkRows needs, so that function takes no connection itself. The
// connection is captured by reference and must outlive the returned source.
PricingSource pricingSource(Connection& db) {
    return {.restoreBilled = [&db](QVector<WorkRow>& rows) { restoreBillPricing(db, rows); },
            .scheme = [&db](double amount, Guest guest) { return schemeFor(db, amount, guest); }};
}

// The rules exclude one another, in the order written, and the first one switched on decides even
// when it grants nothing. With the amount discount on from 200, an amount of 150 gets no discount,
// and neither a scheme nor the member's level is tried afterwards. The amount is the caller's and
// is not added up from the rows.
RulePricing priceWorkRows(QVector<WorkRow>& rows, const ConsumptionSettings& settings, Guest guest,
                          Cents amount, const LevelRatios& level, const PricingSource& source) {
    RulePricing out;
    // Holds for every guest and any amount, so no flag or threshold is looked at.
    if (settings.wholeHouse) {
        out.shownRatio = settings.wholeHouseRatio;
        applyRatio(rows, out.shownRatio);
        return out;
    }
    // A member's rows may carry ratios from an earlier pricing. Going back to the bill first means
    // that, if the threshold is missed or no scheme fits, the billed prices remain.
    if (guest == Guest::Member && (settings.amountDiscount || settings.schemes))
        source.restoreBilled(rows);
    if (settings.amountDiscount) {
        if (ruleApplies(settings.amountDiscountMembers, settings.amountDiscountOthers, guest) &&
            amount >= Cents(settings.amountDiscountFrom)) {
            out.shownRatio = settings.amountDiscountRatio;
            applyRatio(rows, out.shownRatio);
        }
    } else if (settings.reduction) {
        // The reduction changes no row; it is handed back as one sum in the result.
        if (ruleApplies(settings.reductionMembers, settings.reductionOthers, guest) &&
            amount >= Cents(settings.reductionFrom))
            out.reduction = settings.reductionAmount;
    } else if (settings.schemes) {
        if (const std::optional<SchemeRatios> ratios = source.scheme(amount.yuan(), guest))
            applySchemeRatios(rows, *ratios);
    } else if (guest == Guest::Member) {
        // Room fees and goods have separate level ratios, but the one shown is that for goods.
        // With 0.9 for rooms and 0.8 for goods, a room fee of 100 costs 90 while 0.8 is shown.
        out.byLevel = true;
        out.shownRatio = level.goods;
        for (WorkRow& r : rows)
            if (!r.isReserved()) r.reprice(roundCents(r.isRoomFee() ? level.room : level.goods));
    }
    return out;
}

// Raises the bill to the minimum through a single row. With a minimum of 100 and other items at
// 70, the top-up is 30. Calling it again after a price change gives the right sum afresh, since
// earlier top-ups are neither counted nor kept.
void applyMinimumCharge(QVector<WorkRow>& rows, double minimum) {
    Cents others;
    for (const WorkRow& r : rows)
        if (!r.isReserved()) others += Cents(r.amount);
    WorkRow* topUp = nullptr;
    WorkRow* firstMinimum = nullptr;
    for (WorkRow& r : rows) {
        if (!r.isReserved()) continue;
        // Every minimum charge row is cleared, so at most one carries an amount afterwards and
        // none does once the minimum is reached.
        r.price = 0;
        r.amount = 0;
        if (r.item == code::itemMinimumTopUp && !topUp) topUp = &r;
        if (r.item == code::itemMinimum && !firstMinimum) firstMinimum = &r;
    }
    if (others >= Cents(minimum)) return;
    // An existing top-up row is used again; otherwise the first minimum row is turned into one. A
    // list with neither gets no top-up.
    WorkRow* target = topUp ? topUp : firstMinimum;
    if (!target) return;
    target->item = code::itemMinimumTopUp;
    // Price and amount are set directly, without the row's quantity and ratio.
    target->price = target->amount = (Cents(minimum) - others).yuan();
}

// Adds up what the ratios took off: 2 pieces at 50 with ratio 0.8 give 20. The sum is not rounded,
// so it can differ by fractions of a cent from the one the rounded row amounts would give.
double rowDiscounts(const QVector<WorkRow>& rows) {
    double q = 0;
    for (const WorkRow& r : rows)
        if (!r.isReserved()) q += r.quantity * r.price * (1 - r.ratio);
    return q;
}

double roundCollect(const ConsumptionSettings& settings, double collect) {
    // Rounding to cents comes first, because a sum held as 128.9999999 would otherwise lose a
    // whole unit: it becomes 129, while 128.70 becomes 128. Cutting goes towards zero, so -5.50
    // becomes -5.
    if (settings.truncate) return std::trunc(roundCents(collect));
    return roundCents(collect);
}

}  // namespace lanxi
