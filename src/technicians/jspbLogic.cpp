/*
 * Reads and stores technicians' shift assignments. The table 班次 supplies the shift names and their
 * standard hours, 技师 holds the shift and hours a technician has now, and 技师排班 holds his dated
 * schedule row. AssignShift checks the times first and then writes the last two tables within a
 * single runAction, so that they agree.
 */
#include "technicians/jspbLogic.h"

#include "app/Action.h"
#include "db/Query.h"
#include "technicians/Rotation.h"

namespace lanxi::technicians {

std::optional<ShiftAssignment> currentAssignment(const Context& ctx, const QString& technician) {
    Query q(ctx.db(), QStringLiteral("SELECT [服务班次], [起始时间], [终止时间] FROM [技师] WHERE "
                                     "[编号]=:bh"));
    q.bind(QStringLiteral("bh"), technician).exec();
    if (!q.next()) return std::nullopt;
    return ShiftAssignment{technician, q.text(QStringLiteral("服务班次")),
                           q.text(QStringLiteral("起始时间")), q.text(QStringLiteral("终止时间"))};
}

// Unlike shiftChoices it has no "所有班次" entry, because a technician is assigned to a real shift.
QStringList shiftNames(const Context& ctx) {
    QStringList out;
    Query q(ctx.db(), QStringLiteral("SELECT [班次] FROM [班次] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) out << q.text(QStringLiteral("班次"));
    return out;
}

std::optional<std::pair<QString, QString>> shiftHours(const Context& ctx, const QString& shift) {
    if (shift.isEmpty()) return std::nullopt;
    Query q(ctx.db(), QStringLiteral("SELECT [上班时间], [下班时间] FROM [班次] WHERE [班次]=:bc"));
    q.bind(QStringLiteral("bc"), shift).exec();
    if (!q.next()) return std::nullopt;
    return std::pair{q.text(QStringLiteral("上班时间")), q.text(QStringLiteral("下班时间"))};
}

EntryField AssignShift(const Context& ctx, const ShiftAssignment& a) {
    // Checked before the action starts, so unusable times reach neither table.
    if (const EntryField bad = checkShiftTimes(ctx.prompter, a.start, a.end);
        bad != EntryField::None)
        return bad;
    const QString shift = a.shift.trimmed();
    const bool saved = runAction(ctx.db(), ctx.prompter, [&] {
        Connection& db = ctx.db();
        Query t(db, QStringLiteral("UPDATE [技师] SET [服务班次]=:fwbc, [起始时间]=:qssj, "
                                   "[终止时间]=:zzsj WHERE [编号]=:bh"));
        t.bind(QStringLiteral("fwbc"), shift)
            .bind(QStringLiteral("qssj"), a.start)
            .bind(QStringLiteral("zzsj"), a.end)
            .bind(QStringLiteral("bh"), a.technician);
        // Zero updated rows means the number no longer exists. Stopping here keeps a schedule row
        // from being written for a deleted technician.
        if (t.exec() == 0) {
            ctx.prompter.error(QStringLiteral("该技师已被删除，不能排班！"));
            return false;
        }
        // Read once, so the update and the insert that may follow it use the same day.
        const QDate today = scheduleDay(ctx);
        Query s(db, QStringLiteral("UPDATE [技师排班] SET [排班时间]=:pbsj, [服务班次]=:fwbc, "
                                   "[起始时间]=:qssj, [终止时间]=:zzsj WHERE [技师编号]=:bh"));
        s.bind(QStringLiteral("pbsj"), today)
            .bind(QStringLiteral("fwbc"), shift)
            .bind(QStringLiteral("qssj"), a.start)
            .bind(QStringLiteral("zzsj"), a.end)
            .bind(QStringLiteral("bh"), a.technician);
        // Updating first and inserting only when no row was hit avoids a second schedule row for a
        // technician who already has one.
        if (s.exec() == 0) {
            // A technician without a schedule row gets one, so his shift rotates from now on.
            Query(db, QStringLiteral("INSERT INTO [技师排班] ([排班时间], [技师编号], [服务班次], "
                                     "[起始时间], [终止时间]) VALUES (:pbsj, :bh, :fwbc, :qssj, "
                                     ":zzsj)"))
                .bind(QStringLiteral("pbsj"), today)
                .bind(QStringLiteral("bh"), a.technician)
                .bind(QStringLiteral("fwbc"), shift)
                .bind(QStringLiteral("qssj"), a.start)
                .bind(QStringLiteral("zzsj"), a.end)
                .exec();
        }
        return true;
    });
    // A failed action has no particular field at fault; Start serves as a result other than None,
    // which makes TjspbForm stay open and set the focus.
    return saved ? EntryField::None : EntryField::Start;
}

}  // namespace lanxi::technicians
