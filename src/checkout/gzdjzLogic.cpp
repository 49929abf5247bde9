/*
 * Keeps the bill list and its item list in step, and turns the current hung bill into a checkout
 * for the cashier window. The functions that open, filter or refresh the bills finish by calling
 * showHungItems, which reloads the items for the current row. prepareHungSettlement takes just the
 * bill number from the list and reads the rest from the database, since the list may be out of
 * date. It checks the bill and its member before it touches the shared work table, then fills the
 * state from what it has read.
 */
#include "checkout/gzdjzLogic.h"

#include "app/Action.h"
#include "app/Context.h"
#include "checkout/Settlement.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi {

// Closing first makes open() fetch the rows anew if the list was still open. The cursor goes to
// the first row before showHungItems, which depends on it.
void openHungBills(const Context& ctx) {
    Dataset& list = ctx.dm.ADODS_gzd;
    list.close();
    list.clearFilter();
    list.open();
    list.first();
    showHungItems(ctx);
}

void filterHungBills(const Context& ctx, const QString& text) {
    Dataset& list = ctx.dm.ADODS_gzd;
    const QString t = text.trimmed();
    // Blank or space-only text counts as no search. Otherwise one match is enough: "01" finds
    // member number 1001 as well as a name containing "01".
    if (t.isEmpty())
        list.clearFilter();
    else
        list.setFilter(Filter::contains(QStringLiteral("会员编号"), t) ||
                       Filter::contains(QStringLiteral("会员姓名"), t));
    list.first();
    showHungItems(ctx);
}

// Unlike opening and searching, there is no first() here, so the items follow whatever row is
// current after the requery.
void refreshHungBills(const Context& ctx) {
    Dataset& list = ctx.dm.ADODS_gzd;
    list.clearFilter();
    list.requery();
    showHungItems(ctx);
}

// The items are closed before the test, so with no current bill the lower grid is left empty and
// does not keep the items of an earlier one. The parameter has to be set before open(), which runs
// the query with it.
void showHungItems(const Context& ctx) {
    Dataset& list = ctx.dm.ADODS_gzd;
    Dataset& items = ctx.dm.ADOQ_gzxf;
    items.close();
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return;
    items.setParam(QStringLiteral("zdh"), list.text(QStringLiteral("帐单号")));
    items.open();
}

void closeHungBills(const Context& ctx) {
    ctx.dm.ADODS_gzd.clearFilter();
    ctx.dm.ADODS_gzd.close();
    ctx.dm.ADOQ_gzxf.close();
}

namespace {

struct HungBill {
    QString number, tag, memberNumber, memberName;
    double amount = 0, discount = 0;
};

// The condition on 结算状态 doubles as the check that the bill is still hung: once it has been settled
// elsewhere no row matches and the result is nullopt. Both amounts are rounded to cents here, so
// later sums start from whole cents.
std::optional<HungBill> readHungBill(Connection& db, const QString& number) {
    Query q(db, QStringLiteral("SELECT [会员编号], [会员姓名], [手牌号], [消费金额], [优惠金额] "
                               "FROM [结帐状态] WHERE [帐单号]=:zdh AND [结算状态]=:gz"));
    q.bind(QStringLiteral("zdh"), number).bind(QStringLiteral("gz"), code::hung);
    q.exec();
    if (!q.next()) return std::nullopt;
    HungBill b{number,
               q.text(QStringLiteral("手牌号")),
               q.text(QStringLiteral("会员编号")),
               q.text(QStringLiteral("会员姓名")),
               roundCents(q.decimal(QStringLiteral("消费金额"))),
               roundCents(q.decimal(QStringLiteral("优惠金额")))};
    q.raw().finish();
    return b;
}

// The minimum charge of the tag's kind (0 when the tag or its kind is unknown).
double tagMinimum(Connection& db, const QString& tag) {
    // Two lookups: the tag's number gives the name of its kind, and that name gives 最低消费. ORDER BY
    // settles which row counts if several match.
    const QString kind =
        Query::scalar(db,
                      QStringLiteral("SELECT [名称] FROM [手牌房间] WHERE [性质]=:xz AND "
                                     "[编号]=:bh ORDER BY [ID]"),
                      {{QStringLiteral("xz"), code::natureTag}, {QStringLiteral("bh"), tag}})
            .toString();
    if (kind.isEmpty()) return 0;
    return Query::scalar(
               db,
               QStringLiteral("SELECT [最低消费] FROM [房间类型] WHERE [项目名称]=:xmmc "
                              "AND [项目性质]=:xmxz ORDER BY [编号]"),
               {{QStringLiteral("xmmc"), kind}, {QStringLiteral("xmxz"), code::natureTag}})
        .toDouble();
}

// The DELETE has no condition and empties the whole table, so the work list holds one bill at a
// time. 应收金额 is stored as 消费金额 and 入帐时间 as 消费时间; a change to either table's columns must keep both
// lists in the same order.
void rebuildWorkList(Connection& db, const QString& number) {
    Query(db, QStringLiteral("DELETE FROM [临时结帐单]")).exec();
    Query q(db,
            QStringLiteral(
                "INSERT INTO [临时结帐单] ([编号], [手牌号], [消费项目], [项目单价], [打折比例], "
                "[消费数量], [消费金额], [服务生], [消费时间], [记帐人]) SELECT 0, [手牌号], "
                "[消费项目], [项目单价], [打折比例], [消费数量], [应收金额], [服务生], "
                "[入帐时间], [记帐人] FROM [结帐清单] WHERE [帐单号]=:zdh ORDER BY [_seq]"));
    q.bind(QStringLiteral("zdh"), number);
    q.exec();
}

}  // namespace

// An empty result means there is nothing to show: no current row, a refusal already reported, or a
// failure caught by failedAsResult or runAction. Callers must test it before use.
std::optional<CheckoutState> prepareHungSettlement(Context& ctx) {
    return failedAsResult(
        ctx.prompter, std::optional<CheckoutState>(), [&]() -> std::optional<CheckoutState> {
            Dataset& list = ctx.dm.ADODS_gzd;
            if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return std::nullopt;
            Connection& db = ctx.db();
            const std::optional<HungBill> bill =
                readHungBill(db, list.text(QStringLiteral("帐单号")));
            if (!bill) {
                ctx.prompter.error(settle::hungAlreadySettled);
                return std::nullopt;
            }
            Query m(db, QStringLiteral("SELECT [会员等级], [会员卡类型], [当前积分], "
                                       "[储值卡余额] FROM [会员信息] WHERE "
                                       "[会员编号]=:hybh"));
            m.bind(QStringLiteral("hybh"), bill->memberNumber);
            m.exec();
            if (!m.next()) {
                ctx.prompter.error(gzdjzText::memberGone);
                return std::nullopt;
            }
            CheckoutState s;
            s.memberLevel = m.text(QStringLiteral("会员等级"));
            s.memberCardKind = m.text(QStringLiteral("会员卡类型"));
            const qint64 points = m.integer(QStringLiteral("当前积分"));
            s.cardBalance = roundCents(m.decimal(QStringLiteral("储值卡余额")));
            m.raw().finish();
            const QVariant ratio = Query::scalar(
                db, QStringLiteral("SELECT [商品打折] FROM [会员等级] WHERE [会员等级]=:hydj"),
                {{QStringLiteral("hydj"), s.memberLevel}});
            // A level without a row in 会员等级 gives an invalid value, shown as syjz::none and not as
            // a ratio of 0.
            s.ratioText = ratio.isValid() ? ratioDisplay(ratio.toDouble()) : syjz::none;
            if (!runAction(db, ctx.prompter, [&] {
                    rebuildWorkList(db, bill->number);
                    return true;
                }))
                return std::nullopt;

            s.settlementNumber = bill->number;
            s.tagDisplay = s.tagNumber = bill->tag;
            s.minimum = roundCents(tagMinimum(db, bill->tag));
            s.amount = bill->amount;
            s.memberName =
                bill->memberName + QStringLiteral("(") + s.memberCardKind + QStringLiteral(")");
            s.memberNumber = bill->memberNumber;
            // A hung receipt holds no deposit (hanging stores none), so the whole
            // amount less the discount is collected.
            s.deposit = 0;
            s.discount = bill->discount;
            // For example, an amount of 120.00 with a discount of 20.00 gives 100.00 for both due
            // and collect.
            s.due = roundCents(bill->amount - bill->discount);
            s.collect = s.due;
            s.change = 0;
            s.memberEntry = bill->memberNumber;
            s.memberEntryEnabled = false;
            s.listHeading =
                bill->tag + QStringLiteral("  消费清单  合计：") + formatMoney(bill->amount);
            s.hangEnabled = false;
            s.hungBillMode = true;
            s.caption = syjz::hungCaption;
            // Any card kind other than cardDiscount is paid from its balance, so the payment
            // starts at the full amount. With a discount card the payment starts at 0 and the
            // change shows what is still missing: to collect 100.00, change is -100.00.
            if (s.memberCardKind != code::cardDiscount) {
                s.pointsCaption = syjz::balanceCaption;
                s.paymentCaption = syjz::cardCaption;
                s.pointsOrBalance = formatMoney(s.cardBalance);
                s.payment = s.collect;
            } else {
                s.pointsCaption = syjz::pointsCaption;
                s.paymentCaption = syjz::cashCaption;
                s.pointsOrBalance = QString::number(points);
                s.payment = 0;
                s.change = roundCents(-s.collect);
            }
            return s;
        });
}

}  // namespace lanxi
