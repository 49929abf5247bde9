/*
 * Moves a booked consumption row from one open bill and tag to another. prepareTransfer reads the
 * row and refuses the kinds that may not move, targetAccepted checks the chosen text, and
 * TransferItem does the writing as one action. Time passes between the first read and the write
 * while the operator chooses, so TransferItem holds the bills and checks the row again before it
 * changes anything. Row, technician, commission, reminders and totals are then updated together.
 */
#include "bills/xfzdLogic.h"

#include "app/Action.h"
#include "app/OpenBill.h"
#include "bills/BillItems.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::bills {

namespace {

// Used twice, for the window and again inside the action, so both see the row in the same form. A
// number without a row gives an empty optional.
std::optional<TransferSource> readRow(Connection& db, qint64 itemId) {
    Query q(db, QStringLiteral("SELECT [帐单号], [手牌号], [消费项目], [消费数量], [消费金额] FROM "
                               "[顾客消费] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), itemId);
    q.exec();
    if (!q.next()) return std::nullopt;
    TransferSource s{itemId,
                     q.text(QStringLiteral("帐单号")),
                     q.text(QStringLiteral("手牌号")),
                     q.text(QStringLiteral("消费项目")),
                     q.decimal(QStringLiteral("消费数量")),
                     q.decimal(QStringLiteral("消费金额"))};
    q.raw().finish();
    return s;
}

// A return row, or a row something was returned from (linked, or by name on the tag for
// returns written before rows carried their link).
bool hasReturns(Connection& db, const TransferSource& row) {
    // A name with the return suffix marks the row as a return itself, which settles the answer
    // without a query.
    if (row.name.contains(code::suffixReturned)) return true;
    // The match by name cannot tell which of several equal rows was returned, so one unlinked
    // return blocks every row of that name on the same bill and tag.
    return Query::scalar(db,
                         QStringLiteral("SELECT count(*) FROM [顾客消费] WHERE [退单编号]=:bh OR "
                                        "([帐单号]=:zdh AND [手牌号]=:sph AND [消费项目]=:th AND "
                                        "[退单编号] IS NULL)"),
                         {{QStringLiteral("bh"), row.itemId},
                          {QStringLiteral("zdh"), row.bill},
                          {QStringLiteral("sph"), row.tag},
                          {QStringLiteral("th"), QString(row.name + code::suffixReturned)}})
               .toInt() > 0;
}

// Room charges are recognised by the suffix anywhere in the name, while the minimum charge has to
// match the whole name.
bool isReservedItem(const QString& name) {
    return name.contains(code::itemRoomSuffix) || name == code::itemMinimum;
}

}  // namespace

// An empty grid and a vanished row end silently; a reserved item or one with returns gets a
// message. TransferItem repeats the check for returns but not the one for reserved items, so a
// source should come from here.
std::optional<TransferSource> prepareTransfer(const Context& ctx, qint64 itemId) {
    if (itemId == 0) return std::nullopt;
    std::optional<TransferSource> row = readRow(ctx.db(), itemId);
    if (!row) return std::nullopt;
    if (isReservedItem(row->name)) {
        ctx.prompter.warning(xfzdText::notTransferable);
        return std::nullopt;
    }
    if (hasReturns(ctx.db(), *row)) {
        ctx.prompter.warning(xfzdText::returned);
        return std::nullopt;
    }
    return row;
}

// The list contains the current tag too if it is occupied; targetAccepted is what refuses it.
QStringList transferTargets(const Context& ctx) {
    Query q(ctx.db(), QStringLiteral("SELECT [编号] FROM [手牌房间] WHERE [性质]=:xz AND "
                                     "[状态]=:zt ORDER BY [编号]"));
    q.bind(QStringLiteral("xz"), code::natureTag).bind(QStringLiteral("zt"), code::stateOccupied);
    q.exec();
    QStringList tags;
    while (q.next()) tags << q.text(QStringLiteral("编号"));
    return tags;
}

// Looks only at the text, trimmed on both checks, and does not touch the database. Whether the
// target has an open bill is decided in TransferItem.
bool targetAccepted(const Context& ctx, const TransferSource& source, const QString& target) {
    if (target.trimmed().isEmpty()) {
        ctx.prompter.error(xfzdText::noTarget);
        return false;
    }
    if (target.trimmed() == source.tag) {
        ctx.prompter.warning(xfzdText::sameTarget);
        return false;
    }
    return true;
}

// The refusals that depend on the database return false from inside the action, before any row has
// been changed.
bool TransferItem(const Context& ctx, const TransferSource& source, const QString& targetText) {
    if (!targetAccepted(ctx, source, targetText)) return false;
    const QString target = targetText.trimmed();
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        // Read before the bill heads are held, so the bill may be settled in between. The test for
        // the target in the held list below is therefore what counts.
        const QString targetBill = openBillOf(db, target);
        const BillHead from{source.bill, source.tag}, to{targetBill, target};
        // Both heads in the one lock order of every action.
        const QVector<BillHead> held =
            targetBill.isEmpty() ? holdOpenBills(db, {from}) : holdOpenBills(db, {from, to});
        // The source is tested first, so its message wins when both bills are gone. That is also
        // why the source is held even when the target has no bill.
        if (!held.contains(from)) {
            ctx.prompter.warning(xfzdText::sourceSettled);
            return false;
        }
        if (targetBill.isEmpty() || !held.contains(to)) {
            ctx.prompter.warning(xfzdText::targetClosed);
            return false;
        }
        // Read again now that the heads are held: since the window opened the row may have been
        // deleted or moved to another bill or tag.
        const std::optional<TransferSource> row = readRow(db, source.itemId);
        if (!row || row->bill != source.bill || row->tag != source.tag) {
            ctx.prompter.warning(xfzdText::gone);
            return false;
        }
        if (hasReturns(db, *row)) {
            ctx.prompter.warning(xfzdText::returned);
            return false;
        }
        // The old bill and tag are repeated in the condition, so a count of 1 proves that this row
        // was still in its place and has moved.
        Query item(db, QStringLiteral("UPDATE [顾客消费] SET [帐单号]=:mb, [手牌号]=:mbsp WHERE "
                                      "[编号]=:bh AND [帐单号]=:zdh AND [手牌号]=:sph"));
        item.bind(QStringLiteral("mb"), targetBill)
            .bind(QStringLiteral("mbsp"), target)
            .bind(QStringLiteral("bh"), source.itemId)
            .bind(QStringLiteral("zdh"), source.bill)
            .bind(QStringLiteral("sph"), source.tag);
        if (item.exec() != 1) {
            ctx.prompter.warning(xfzdText::gone);
            return false;
        }
        // The technician serving the row now serves the target: the target's checkout frees
        // them.
        const QString oldLead = QStringLiteral("正在为") + source.tag + QLatin1Char(':');
        // Replaces only the lead of the text. For tag 101 the lead "正在为101:" has 7 characters, so
        // :cd is 8, and substr, counting from 1, keeps everything after the colon. The colon also
        // stops tag 10 from matching a text for 101. The commission rows limit the change to
        // technicians booked on this very row.
        Query technician(
            db, QStringLiteral("UPDATE [技师] SET [当前服务对象]=:xq || substr([当前服务对象], "
                               ":cd) WHERE [当前状态]=:mang AND instr([当前服务对象], :jq)=1 AND "
                               "[编号] IN (SELECT [技师编号] FROM [员工提成] WHERE "
                               "[标记编号]=:bjbh)"));
        technician
            .bind(QStringLiteral("xq"),
                  QString(QStringLiteral("正在为") + target + QLatin1Char(':')))
            .bind(QStringLiteral("cd"), int(oldLead.size()) + 1)
            .bind(QStringLiteral("mang"), code::techBusy)
            .bind(QStringLiteral("jq"), oldLead)
            .bind(QStringLiteral("bjbh"), source.itemId);
        technician.exec();
        // The count is not checked, because a row without commission is just as valid to move.
        Query commission(db, QStringLiteral("UPDATE [员工提成] SET [帐单号]=:mb, [手牌号]=:mbsp "
                                            "WHERE [标记编号]=:bjbh"));
        commission.bind(QStringLiteral("mb"), targetBill)
            .bind(QStringLiteral("mbsp"), target)
            .bind(QStringLiteral("bjbh"), source.itemId);
        commission.exec();
        retagServiceReminders(db, targetBill, source.tag, target);
        // Both totals follow the update of the row, as they have to be worked out from its new
        // place: the source loses the amount and the target gains it.
        recomputeTagTotal(db, source.bill, source.tag);
        recomputeTagTotal(db, targetBill, target);
        return true;
    });
}

}  // namespace lanxi::bills
