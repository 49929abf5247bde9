/*
 * Moves a tag or room between its states on behalf of the status window. OpenStatusWindow takes a
 * snapshot of the selected entry, and the four Make functions decide from that snapshot alone,
 * returning what the window does next. MakeFree and MakeOutOfService write through changeState,
 * which uses the snapshot's state as a condition of the update, so a stale snapshot changes
 * nothing. MakeOccupied and MakeReserved have no update of their own: they check rights and state,
 * then name the window that carries on.
 */
#include "board/spztLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "app/Context.h"
#include "auth/Rights.h"
#include "board/BoardLogic.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi {

namespace {

const QString noBillToCarry = QStringLiteral("没有可寄托的主单，不能改变其状态！");

bool allowed(Context& ctx, const QString& right) {
    if (CheckRight(ctx.dm, ctx.session.currentOperator, right)) return true;
    ctx.prompter.error(refusalMessage(right));
    return false;
}

// An entry without a row counts as free. Should a name and number occur twice, the order by ID
// makes the row with the lowest ID the one that is read.
QString currentState(Context& ctx, const QString& kind, const QString& number) {
    const QVariant v = Query::scalar(
        ctx.db(),
        QStringLiteral(
            "SELECT [状态] FROM [手牌房间] WHERE [名称]=:mc AND [编号]=:bh ORDER BY [ID]"),
        {{QStringLiteral("mc"), kind}, {QStringLiteral("bh"), number}});
    return v.isValid() ? v.toString() : code::stateFree;
}

// The entry kind comes from the board page shown and not from the caption. MakeOccupied later uses
// it to choose between check-in and room opening.
StatusEntry entryOf(Context& ctx, const QString& caption, BoardPageKind board) {
    const auto [kind, number] = SplitCaption(caption);
    return {caption, currentState(ctx, kind, number),
            board == BoardPageKind::Rooms ? code::natureRoom : code::natureTag};
}

// Moves the entry from the state shown to target (ending its reservation when it was
// reserved). False when another station changed the entry first: the operator is told
// and the board shows the state found.
bool changeState(Context& ctx, const StatusEntry& entry, const QString& target) {
    const QString kind = entry.kind(), number = entry.number();
    // Board changes are collected here and told only after the action has ended, so the board does
    // not show a change that was rolled back.
    BoardChanges board;
    bool changedElsewhere = false;
    const bool kept = runAction(ctx.db(), ctx.prompter, [&] {
        // Both results start afresh inside the action, so a run that is repeated carries nothing
        // over from the one before.
        board.clear();
        changedElsewhere = false;
        // A reserved entry's reservation first, then the entry, in the order the reservation
        // windows, the openings and the job that frees lapsed reservations take them.
        if (entry.state == code::stateReserved) {
            // Just the reservations still active are ended. The number of rows hit is not looked
            // at: whether the change counts is decided by the entry's own update below.
            ctx.dm
                .ADOQ_change(QStringLiteral(
                    "UPDATE [预订包间] SET [预订状态]=:ydzt WHERE [预订房间类型]=:ydfjlx AND "
                    "[预订房间编号]=:ydfjbh AND [预订状态]=:dqzt"))
                .bind(QStringLiteral("ydzt"), code::reservationEnded)
                .bind(QStringLiteral("ydfjlx"), kind)
                .bind(QStringLiteral("ydfjbh"), number)
                .bind(QStringLiteral("dqzt"), code::reservationActive)
                .exec();
        }
        // The state shown is part of the condition. If the window shows free and another station
        // has since occupied the tag, no row matches and the other station's state stays.
        const int rows =
            ctx.dm
                .ADOQ_change(QStringLiteral(
                    "UPDATE [手牌房间] SET [状态]=:zt WHERE [名称]=:mc AND [编号]=:bh AND "
                    "[状态]=:dqzt"))
                .bind(QStringLiteral("zt"), target)
                .bind(QStringLiteral("mc"), kind)
                .bind(QStringLiteral("bh"), number)
                .bind(QStringLiteral("dqzt"), entry.state)
                .exec();
        if (rows == 0) {
            changedElsewhere = true;
            return false;  // nothing is kept, the reservation neither
        }
        board.stateChanged(entry.entryKind, number, entry.state, target);
        return true;
    });
    // Neither kept nor found changed means that the action failed in another way; the board is
    // left as it was.
    if (!kept && !changedElsewhere) return false;
    if (!board.isEmpty()) {
        board.tellBoard(ctx.board);
        return true;
    }
    // Another station's change, shown as found.
    const QString now = currentState(ctx, kind, number);
    ctx.prompter.warning(entry.caption + QStringLiteral("的状态已在其他电脑上改为“") + now +
                         QStringLiteral("”，请重新选择！"));
    // The board is moved from the state it showed to the one just read, not to the target.
    board.stateChanged(entry.entryKind, number, entry.state, now);
    board.tellBoard(ctx.board);
    return false;
}

}  // namespace

std::optional<StatusEntry> OpenStatusWindow(Context& ctx, const QString& selectedCaption,
                                            BoardPageKind shown) {
    // The right comes before the selection, so an operator without it is refused even when nothing
    // is selected.
    if (!allowed(ctx, QStringLiteral("手牌状态"))) return std::nullopt;
    if (selectedCaption.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("请选定手牌调整状态！"));
        return std::nullopt;
    }
    return entryOf(ctx, selectedCaption, shown);
}

StatusNext MakeFree(Context& ctx, const StatusEntry& entry) {
    if (entry.state == code::stateOccupied) {
        ctx.prompter.warning(noBillToCarry);
        return StatusNext::Stay;
    }
    // A free entry needs no write. The window closes whatever changeState returns, since a change
    // by another station has already been reported there.
    if (entry.state == code::stateReserved || entry.state == code::stateDisabled)
        changeState(ctx, entry, code::stateFree);
    return StatusNext::Close;
}

StatusNext MakeOutOfService(Context& ctx, const StatusEntry& entry) {
    if (entry.state == code::stateOccupied) {
        ctx.prompter.warning(noBillToCarry);
        return StatusNext::Stay;
    }
    // A reserved entry also loses its active reservation here, because changeState ends it in the
    // same action.
    if (entry.state == code::stateFree || entry.state == code::stateReserved)
        changeState(ctx, entry, code::stateDisabled);
    return StatusNext::Close;
}

StatusNext MakeOccupied(Context& ctx, const StatusEntry& entry) {
    // An entry already occupied closes the window before the right is asked for, as there is
    // nothing to do.
    if (entry.state == code::stateOccupied) return StatusNext::Close;
    if (!allowed(ctx, QStringLiteral("顾客开单"))) return StatusNext::Stay;
    if (entry.state == code::stateDisabled) {
        ctx.prompter.warning(noBillToCarry);
        return StatusNext::Stay;
    }
    // A reserved entry needs a confirmation first; without it the window stays and the reservation
    // is untouched by this function.
    if (entry.state == code::stateReserved &&
        !ConfirmReservedOpening(ctx, entry.kind(), entry.number()))
        return StatusNext::Stay;
    // A state outside the four known ones opens nothing.
    if (entry.state != code::stateFree && entry.state != code::stateReserved)
        return StatusNext::Close;
    return entry.entryKind == code::natureRoom ? StatusNext::OpenRoomOpening
                                               : StatusNext::OpenCheckIn;
}

StatusNext MakeReserved(Context& ctx, const StatusEntry& entry) {
    if (entry.state == code::stateOccupied) {
        ctx.prompter.warning(noBillToCarry);
        return StatusNext::Stay;
    }
    // Already reserved is answered before the right is checked, so no refusal is shown for a click
    // that would change nothing.
    if (entry.state == code::stateReserved) return StatusNext::Close;
    if (!allowed(ctx, QStringLiteral("预订管理"))) return StatusNext::Stay;
    if (entry.state == code::stateDisabled) {
        ctx.prompter.warning(noBillToCarry);
        return StatusNext::Stay;
    }
    return entry.state == code::stateFree ? StatusNext::OpenReservation : StatusNext::Close;
}

}  // namespace lanxi
