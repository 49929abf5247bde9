/*
 * Fills a working table with the open tags, moves rows between it and a second one as the user
 * chooses, and finally puts the chosen tags on the main tag's bill. openMergeArea has to come
 * first, since the moves and the filter work on the datasets it opens. MergeBills reads the chosen
 * rows by its own query and treats them as a mere proposal: each bill is checked again inside the
 * action before its number is rewritten.
 */
#include "bills/btjsLogic.h"

#include "app/Action.h"
#include "app/OpenBill.h"
#include "bills/BillItems.h"
#include "db/Query.h"

namespace lanxi::bills {

QString btjsText::tagChanged(const QString& tag) {
    return QStringLiteral("手牌") + tag + QStringLiteral("的帐单已经结帐或变动，合并未执行！");
}

void openMergeArea(const Context& ctx) {
    Connection& db = ctx.db();
    // Closing first removes a filter left from the last search and keeps both datasets closed
    // while their tables are refilled; the open() calls below then read the new rows.
    closeMergeArea(ctx);
    db.run(QStringLiteral("DELETE FROM [合并区1]"));
    db.run(QStringLiteral("DELETE FROM [合并区2]"));
    db.run(
        QStringLiteral("INSERT INTO [合并区1] ([帐单号], [手牌号], [进店时间]) SELECT [帐单号], "
                       "[手牌号], [进店时间] FROM [顾客开单] WHERE [结帐标志]=0 ORDER BY "
                       "[帐单号], [手牌号]"));
    ctx.dm.ADODS_hbq1.open();
    ctx.dm.ADODS_hbq2.open();
}

void filterMergeArea(const Context& ctx, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        ctx.dm.ADODS_hbq1.clearFilter();
    else
        ctx.dm.ADODS_hbq1.setFilter(Filter::contains(QStringLiteral("手牌号"), t));
}

namespace {
// Moves the current row of one list to the end of the other.
QString moveCurrent(Dataset& from, Dataset& to) {
    // With the list closed, empty or without a current row nothing moves, and the empty result
    // tells the caller so.
    if (!from.isOpen() || from.isEmpty() || from.recNo() < 0) return QString();
    QString tag = from.text(QStringLiteral("手牌号"));
    // The values go in by position, so their order must match the target's columns. Appending
    // before deleting means that a failed append leaves the tag in its old list.
    to.appendPositional(
        {from.value(QStringLiteral("帐单号")), tag, from.value(QStringLiteral("进店时间"))});
    from.deleteCurrent();
    return tag;
}
}  // namespace

QString addToMergeArea(const Context& ctx, const QString& mainTag) {
    const QString added = moveCurrent(ctx.dm.ADODS_hbq1, ctx.dm.ADODS_hbq2);
    // The first tag added becomes the main tag and later ones leave it alone: adding 12 and then
    // 15 returns 12 both times.
    return mainTag.isEmpty() ? added : mainTag;
}

QString removeFromMergeArea(const Context& ctx) {
    Dataset& area = ctx.dm.ADODS_hbq2;
    moveCurrent(area, ctx.dm.ADODS_hbq1);
    if (area.isEmpty() || area.recNo() < 0) return QString();
    return area.text(QStringLiteral("手牌号"));
}

void closeMergeArea(const Context& ctx) {
    ctx.dm.ADODS_hbq1.clearFilter();
    ctx.dm.ADODS_hbq1.close();
    ctx.dm.ADODS_hbq2.close();
}

bool MergeBills(const Context& ctx, const QString& mainTag) {
    Connection& db = ctx.db();
    struct Chosen {
        QString bill, tag;
    };
    QVector<Chosen> chosen;
    {
        // The query has its own block, so it is gone before the question is shown and the action
        // begins to write.
        Query q(db, QStringLiteral("SELECT [帐单号], [手牌号] FROM [合并区2] ORDER BY [_seq]"));
        q.exec();
        while (q.next())
            chosen.push_back({q.text(QStringLiteral("帐单号")), q.text(QStringLiteral("手牌号"))});
    }
    if (chosen.isEmpty()) {
        ctx.prompter.error(btjsText::emptyArea);
        return false;
    }
    // Looked up by tag, so this is the bill open now and not the one noted when the list was
    // filled. It spares the user a pointless question; the check that counts comes inside the
    // action.
    const QString mainBill = openBillOf(db, mainTag);
    if (mainBill.isEmpty()) {
        ctx.prompter.warning(btjsText::mainClosed);
        return false;
    }
    if (!ctx.prompter.question(btjsText::confirm)) return false;
    return runAction(db, ctx.prompter, [&] {
        // Every head in the one lock order of every action; each must still be open.
        QVector<BillHead> heads{{mainBill, mainTag}};
        // The main tag is already at the front, where heads.first() expects it, so its own row in
        // the merge area is skipped to avoid listing it twice.
        for (const Chosen& c : chosen)
            if (c.tag != mainTag) heads.push_back({c.bill, c.tag});
        const QVector<BillHead> held = holdOpenBills(db, heads);
        if (!held.contains(heads.first())) {
            ctx.prompter.warning(btjsText::mainClosed);
            return false;
        }
        for (const BillHead& h : heads) {
            if (!held.contains(h)) {
                ctx.prompter.warning(btjsText::tagChanged(h.second));
                return false;
            }
        }
        // The tag is part of each key because tags merged earlier share a bill number: with 12 and
        // 15 both on one bill, moving 15 must leave 12 where it is.
        Query head(db, QStringLiteral("UPDATE [顾客开单] SET [帐单号]=:zd WHERE [帐单号]=:zdh AND "
                                      "[手牌号]=:sph AND [结帐标志]=0"));
        Query items(db, QStringLiteral("UPDATE [顾客消费] SET [帐单号]=:zd WHERE [帐单号]=:zdh "
                                       "AND [手牌号]=:sph"));
        Query commissions(db, QStringLiteral("UPDATE [员工提成] SET [帐单号]=:zd WHERE "
                                             "[帐单号]=:zdh AND [手牌号]=:sph"));
        for (const Chosen& c : chosen) {
            if (c.tag == mainTag) continue;
            head.bind(QStringLiteral("zd"), mainBill)
                .bind(QStringLiteral("zdh"), c.bill)
                .bind(QStringLiteral("sph"), c.tag);
            // Exactly one open row has to change. Any other count ends the action with false,
            // which also undoes the updates made for the tags before this one.
            if (head.exec() != 1) {
                ctx.prompter.warning(btjsText::tagChanged(c.tag));
                return false;
            }
            for (Query* q : {&items, &commissions}) {
                q->bind(QStringLiteral("zd"), mainBill)
                    .bind(QStringLiteral("zdh"), c.bill)
                    .bind(QStringLiteral("sph"), c.tag);
                // The count is not checked here, as a tag may well have no items or commissions.
                q->exec();
            }
        }
        return true;
    });
}

}  // namespace lanxi::bills
