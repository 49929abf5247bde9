/*
 * Books consumption items and keeps what depends on them in step: the list of a visit's additions,
 * the total on the bill's head row and the tag named in service reminders. insertItem comes first,
 * because its id links the row addToVisit writes. Totals are then recomputed, directly or through
 * TouchedTotals when an action touches several tags. The functions open no transaction themselves,
 * so grouping the writes is up to the caller.
 */
#include "bills/BillItems.h"

#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::bills {

// Call it after the items have moved, because the subquery looks for them under toTag. From "101"
// to "205", the lead "101:" has 4 characters, so substr starts at 5 and "101:xyz" becomes
// "205:xyz".
void retagServiceReminders(Connection& db, const QString& bill, const QString& fromTag,
                           const QString& toTag) {
    // The colon is part of the match, so a move from tag "10" leaves a text starting with "101:"
    // alone.
    const QString oldLead = fromTag + QLatin1Char(':');
    Query q(db, QStringLiteral("UPDATE [技师提醒] SET [提醒内容]=:xq || substr([提醒内容], :cd) "
                               "WHERE [提醒标志]=0 AND instr([提醒内容], :jq)=1 AND [消费编号] IN "
                               "(SELECT [编号] FROM [顾客消费] WHERE [帐单号]=:zdh AND "
                               "[手牌号]=:sph)"));
    q.bind(QStringLiteral("xq"), QString(toTag + QLatin1Char(':')))
        .bind(QStringLiteral("cd"), int(oldLead.size()) + 1)
        .bind(QStringLiteral("jq"), oldLead)
        .bind(QStringLiteral("zdh"), bill)
        .bind(QStringLiteral("sph"), toTag);
    q.exec();
}

qint64 insertItem(Connection& db, const BillItem& item) {
    Query q(
        db,
        QStringLiteral(
            "INSERT INTO [顾客消费] ([帐单号], [手牌号], [消费项目], [项目单价], [打折比例], "
            "[消费数量], [消费金额], [消费时间], [服务生], [记帐人], [计费方式]) VALUES (:zdh, "
            ":sph, :xfxm, :xmdj, :dzbl, :xfsl, :xfje, :xfsj, :fws, :jzr, :jffs) RETURNING [编号]"));
    q.bind(QStringLiteral("zdh"), item.bill);
    q.bind(QStringLiteral("sph"), item.tag);
    q.bind(QStringLiteral("xfxm"), item.name);
    q.bind(QStringLiteral("xmdj"), item.unitPrice);
    q.bind(QStringLiteral("dzbl"), item.discount);
    q.bind(QStringLiteral("xfsl"), item.quantity);
    // The amount is taken from the item and not worked out from price, quantity and discount; only
    // the rounding happens here.
    q.bind(QStringLiteral("xfje"), roundCents(item.amount));
    q.bind(QStringLiteral("xfsj"), item.time);
    q.bind(QStringLiteral("fws"), item.staff);
    q.bind(QStringLiteral("jzr"), item.clerk);
    q.bind(QStringLiteral("jffs"), item.billing);
    q.exec();
    // RETURNING delivers the new id as a result row; 0 means that no row came back. The statement
    // still stands on that row, so it is finished before returning.
    const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
    q.raw().finish();
    return id;
}

void addToVisit(Connection& db, const BillItem& item, qint64 itemId) {
    Query q(db, QStringLiteral("INSERT INTO [新增消费] ([帐单号], [手牌号], [消费项目], [单价], "
                               "[数量], [金额], [服务生], [消费时间], [记帐人], [消费编号]) VALUES "
                               "(:zdh, :sph, :xfxm, :dj, :sl, :je, :fws, :xfsj, :jzr, :xfbh)"));
    q.bind(QStringLiteral("xfbh"), itemId);
    q.bind(QStringLiteral("zdh"), item.bill);
    q.bind(QStringLiteral("sph"), item.tag);
    q.bind(QStringLiteral("xfxm"), item.name);
    q.bind(QStringLiteral("dj"), item.unitPrice);
    q.bind(QStringLiteral("sl"), item.quantity);
    // Rounded as in insertItem, so both tables carry the same amount for one item.
    q.bind(QStringLiteral("je"), roundCents(item.amount));
    q.bind(QStringLiteral("fws"), item.staff);
    q.bind(QStringLiteral("xfsj"), item.time);
    q.bind(QStringLiteral("jzr"), item.clerk);
    q.exec();
}

// Sums from the rows instead of adding a difference, so a repeated call gives the same total. A
// tag without items gets 0 through coalesce.
void recomputeTagTotal(Connection& db, const QString& bill, const QString& tag) {
    const QVariantMap key = {{QStringLiteral("zdh"), bill}, {QStringLiteral("sph"), tag}};
    const double sum =
        Query::scalar(db,
                      QStringLiteral("SELECT coalesce(sum([消费金额]), 0) FROM [顾客消费] WHERE "
                                     "[帐单号]=:zdh AND [手牌号]=:sph"),
                      key)
            .toDouble();
    Query q(db,
            QStringLiteral(
                "UPDATE [顾客开单] SET [消费金额]=:xfje WHERE [帐单号]=:zdh AND [手牌号]=:sph"));
    // Adding doubles can leave a stray fraction, as 0.1 + 0.2 does, so the sum is rounded again.
    q.bind(QStringLiteral("xfje"), roundCents(sum));
    q.bind(QStringLiteral("zdh"), bill);
    q.bind(QStringLiteral("sph"), tag);
    q.exec();
}

// The set holds a pair once however often it was added: three items changed on one tag cost one
// recompute. The pairs stay in the set afterwards.
void TouchedTotals::recompute(Connection& db) const {
    for (const auto& [bill, tag] : m_pairs) recomputeTagTotal(db, bill, tag);
}

QString openBillOf(Connection& db, const QString& tag) {
    return Query::scalar(db,
                         QStringLiteral("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]=:sph AND "
                                        "[结帐标志]=0 ORDER BY [_seq]"),
                         {{QStringLiteral("sph"), tag}})
        .toString();
}

}  // namespace lanxi::bills
