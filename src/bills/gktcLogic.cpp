/*
 * Books a return as a row of its own with negative quantity and amount, linked to the original by
 * 退单编号, instead of lowering the original's figures. What can still go back is therefore not stored
 * but summed from the rows each time it is needed. prepareReturn works it out for display;
 * ReturnItem checks the typed quantity against that figure, then holds the bill, reads everything
 * again and writes the return, its link, the totals, the commission and the log in one action.
 */
#include "bills/gktcLogic.h"

#include "app/Action.h"
#include "app/LogAction.h"
#include "app/OpenBill.h"
#include "bills/BillItems.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <algorithm>

namespace lanxi::bills {

namespace {

struct BookedRow {
    QString bill, tag, name, staff, billing;
    double unitPrice = 0, quantity = 0, amount = 0;
};

std::optional<BookedRow> readRow(Connection& db, qint64 itemId) {
    Query q(db,
            QStringLiteral("SELECT [帐单号], [手牌号], [消费项目], [项目单价], [消费数量], "
                           "[消费金额], [服务生], [计费方式] FROM [顾客消费] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), itemId);
    q.exec();
    if (!q.next()) return std::nullopt;
    BookedRow r{q.text(QStringLiteral("帐单号")),      q.text(QStringLiteral("手牌号")),
                q.text(QStringLiteral("消费项目")),    q.text(QStringLiteral("服务生")),
                q.text(QStringLiteral("计费方式")),    q.decimal(QStringLiteral("项目单价")),
                q.decimal(QStringLiteral("消费数量")), q.decimal(QStringLiteral("消费金额"))};
    // The values are already copied, so the statement is ended here and is not left open while the
    // caller goes on to write.
    q.raw().finish();
    return r;
}

struct Returned {
    double quantity = 0;  // negative
    double amount = 0;    // negative
};
// Sums the return rows that point to this item. For a row without returns sum() gives NULL, which
// coalesce turns into 0.
Returned linkedReturns(Connection& db, qint64 itemId) {
    Query q(db, QStringLiteral("SELECT coalesce(sum([消费数量]),0), coalesce(sum([消费金额]),0) "
                               "FROM [顾客消费] WHERE [退单编号]=:bh"));
    q.bind(QStringLiteral("bh"), itemId);
    q.exec();
    Returned r;
    if (q.next()) r = {q.value(0).toDouble(), q.value(1).toDouble()};
    q.raw().finish();
    return r;
}

double returnable(Connection& db, qint64 itemId, const BookedRow& row) {
    // Two limits apply and the smaller wins: what this row holds after its linked returns, and the
    // net of all rows with this name on the same bill and tag, which also counts returns without a
    // link. A row of 5 with a linked return of 2 leaves 3; one more unlinked return of 1 brings
    // the second limit to 2, so 2 can go back.
    const double perRow = row.quantity + linkedReturns(db, itemId).quantity;
    const double perName =
        Query::scalar(db,
                      QStringLiteral("SELECT coalesce(sum([消费数量]),0) FROM [顾客消费] WHERE "
                                     "[帐单号]=:zdh AND [手牌号]=:sph AND ([消费项目]=:xfxm OR "
                                     "[消费项目]=:th)"),
                      {{QStringLiteral("zdh"), row.bill},
                       {QStringLiteral("sph"), row.tag},
                       {QStringLiteral("xfxm"), row.name},
                       {QStringLiteral("th"), QString(row.name + code::suffixReturned)}})
            .toDouble();
    return std::max(0.0, roundCents(std::min(perRow, perName)));
}

// A return row is never repriced by the timer: it keeps a billing code the refresh leaves
// alone.
QString returnBilling(const QString& billing) {
    if (billing.isEmpty() || billing == code::billPreset || billing == code::billNone ||
        billing == code::billStopped)
        return billing;
    return code::billNone;
}

bool isReservedItem(const QString& name) {
    // The first test matches the text anywhere in the name, not only at its end; the second needs
    // the whole name.
    return name.contains(code::itemRoomSuffix) || name == code::itemMinimum;
}

}  // namespace

double returnableQuantity(Connection& db, qint64 itemId) {
    const std::optional<BookedRow> row = readRow(db, itemId);
    return row ? returnable(db, itemId, *row) : 0.0;
}

QString returnableCaption(double quantity) {
    return QStringLiteral("可退数量：") + formatMoney(quantity);
}

std::optional<ReturnSource> prepareReturn(const Context& ctx, qint64 itemId) {
    if (itemId == 0) return std::nullopt;
    const std::optional<BookedRow> row = readRow(ctx.db(), itemId);
    if (!row) return std::nullopt;
    if (isReservedItem(row->name)) {
        ctx.prompter.warning(gktcText::notReturnable);
        return std::nullopt;
    }
    // This also covers return rows, whose quantity is negative: a return cannot itself be
    // returned, and no message is shown.
    if (Cents(row->quantity) <= Cents()) return std::nullopt;
    return ReturnSource{
        itemId,         row->bill,  row->tag,     row->name,
        row->unitPrice, row->staff, row->billing, returnable(ctx.db(), itemId, *row)};
}

bool ReturnItem(const Context& ctx, const ReturnSource& source, const QString& quantityText) {
    const QString typed = quantityText.trimmed();
    // An empty field counts as 0 and so gets the message for an empty quantity further down; only
    // text that cannot be read gets the one for a bad quantity.
    const std::optional<double> read = typed.isEmpty() ? 0.0 : parseMoney(typed);
    if (!read) {
        ctx.prompter.error(gktcText::badQuantity);
        return false;
    }
    // Rounded before the checks, so 0.004 becomes 0 and is refused instead of being booked as a
    // return of nothing.
    const double quantity = roundCents(*read);
    if (Cents(quantity) <= Cents()) {
        ctx.prompter.error(gktcText::empty);
        return false;
    }
    // Compared as Cents, so tiny differences between doubles do not matter. The limit dates from
    // when the window was filled; the one that counts is worked out again inside the action.
    if (Cents(quantity) > Cents(source.returnable)) {
        ctx.prompter.warning(gktcText::tooMany + formatMoney(source.returnable));
        return false;
    }
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        // The hold comes before the reads below, because the refund is worked out from them and
        // must rest on a bill that is still open.
        if (!holdOpenBill(db, source.bill, source.tag)) {
            ctx.prompter.warning(gktcText::settled);
            return false;
        }
        const std::optional<BookedRow> row = readRow(db, source.itemId);
        // The row can have moved meanwhile: a merge, for instance, rewrites its bill number.
        if (!row || row->bill != source.bill || row->tag != source.tag) {
            ctx.prompter.warning(gktcText::gone);
            return false;
        }
        // Another station may have returned some of it meanwhile.
        const double left = returnable(db, source.itemId, *row);
        if (Cents(quantity) > Cents(left)) {
            ctx.prompter.warning(gktcText::tooMany + formatMoney(left));
            return false;
        }
        // What the row still holds is refunded at most, and exactly when it is all returned.
        const double unpaid = roundCents(row->amount + linkedReturns(db, source.itemId).amount);
        // Taking the whole rest at the end absorbs rounding. Three pieces at 3.33 booked for 10.00
        // refund 3.33, 3.33 and then the remaining 3.34, so the item nets to 0. The second test
        // caps a row booked below its unit price: two at 10 booked for 15 refund 10 and then 5.
        double refund = roundCents(quantity * row->unitPrice);
        if (Cents(quantity) == Cents(left) || Cents(refund) > Cents(unpaid)) refund = unpaid;
        refund = std::max(0.0, refund);

        BillItem back;
        back.bill = row->bill;
        back.tag = row->tag;
        // returnable searches for exactly this name with its suffix, so a different spelling would
        // drop the row from the sum by name.
        back.name = row->name + code::suffixReturned;
        back.unitPrice = row->unitPrice;
        back.quantity = -quantity;
        back.amount = -refund;
        back.time = ctx.clock.now();
        back.staff = row->staff;
        back.clerk = ctx.session.currentOperator;
        back.billing = returnBilling(row->billing);
        const qint64 id = insertItem(db, back);
        // The link is set once the new row has its number. Without it linkedReturns would miss
        // this return, and the same money could be refunded again.
        Query link(db, QStringLiteral("UPDATE [顾客消费] SET [退单编号]=:thbh WHERE [编号]=:bh"));
        link.bind(QStringLiteral("thbh"), source.itemId).bind(QStringLiteral("bh"), id);
        link.exec();
        addToVisit(db, back);
        recomputeTagTotal(db, row->bill, row->tag);
        Query commission(db, QStringLiteral("UPDATE [员工提成] SET [数量]=:sl WHERE "
                                            "[标记编号]=:bjbh"));
        // The quantity left was read before the new row was inserted, so this return still has to
        // be taken off: 5 booked, 2 returned earlier and 1 now leave 3 - 1 = 2.
        commission.bind(QStringLiteral("sl"), roundCents(left - quantity))
            .bind(QStringLiteral("bjbh"), source.itemId);
        commission.exec();
        // The amounts logged are what the item still costs before and after this return, such as
        // 10.00 and 6.67 for the first of the three pieces above.
        logAction(ctx, {.action = actionlog::act::itemReturned,
                        .bill = row->bill,
                        .before = unpaid,
                        .after = unpaid - refund,
                        .detail = QStringLiteral("手牌 %1 %2 退回数量 %3")
                                      .arg(row->tag, row->name, QString::number(quantity))});
        return true;
    });
}

}  // namespace lanxi::bills
