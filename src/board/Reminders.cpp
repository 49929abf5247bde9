/*
 * Does the timed work of the board: ends finished services, collects due room reminders, releases
 * lapsed reservations and rebuilds the list of coming birthdays. TimerTick() reprices first, then
 * RunTickJobs() asks in one query which jobs are due and runs those, each database job in its own
 * action. The jobs return their board changes and reminders, which are passed on only after the
 * action has succeeded. Several stations may run the same tick, so a job claims a row with an
 * UPDATE that repeats the old state in its WHERE, and skips the row when no row was changed.
 */
#include "board/Reminders.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/OpenBill.h"
#include "board/BoardModel.h"
#include "board/TimeCharge.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Query.h"
#include "technicians/Rotation.h"

namespace lanxi {

// Stores the reminder first and presents the window afterwards, outside the action. The numbering
// lasts as long as the window is showing: with three rows stored and the window open the new one
// becomes number 4, while with the window closed the table is emptied and it becomes number 1.
void ShowReminder(Context& ctx, ReminderView& view, const QString& timeText, const QString& text) {
    runAction(ctx.db(), ctx.prompter, [&] {
        int number = 1;
        if (view.isShowing())
            number = int(Query::scalar(ctx.db(), QStringLiteral("SELECT COUNT(*) FROM [即时提醒]"))
                             .toLongLong()) +
                     1;
        else
            ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [即时提醒]")).exec();
        ctx.dm
            .ADOQ_change(QStringLiteral("INSERT INTO [即时提醒] ([序号], [提醒时间], [提醒内容]) "
                                        "VALUES (:xh, :txsj, :txnr)"))
            .bind(QStringLiteral("xh"), number)
            .bind(QStringLiteral("txsj"), timeText)
            .bind(QStringLiteral("txnr"), text)
            .exec();
        return true;
    });
    view.present();
}

namespace {

// A NULL flag counts as not yet given. The parentheses matter because the text is joined to other
// conditions with AND: without them the time limit would not apply to rows flagged 0, and an
// UPDATE by [_seq] would also hit all rows whose flag is NULL.
const QString notFlagged = QStringLiteral("([提醒标志]=0 OR [提醒标志] IS NULL)");

}  // namespace

// Ends the services whose time has passed: flags the row, frees the technician, stops the item's
// charging and, where the room belongs to the service, frees the room. Needs to run inside an
// action, as RunTickJobs() does, so that these writes stand or fall together. The board is not
// touched here; its changes are returned for the caller to apply.
ServicesEnded EndFinishedServices(Connection& db, const QDateTime& now) {
    struct Due {
        qint64 seq;
        Reminder reminder;
        QString technician, roomType, roomNumber;
        qint64 item = 0;
    };
    // The due rows are read completely before the first write. The comparison is strict, so a
    // service ending at exactly now waits for a later tick.
    QVector<Due> services;
    {
        Query q(db, QStringLiteral("SELECT [_seq], [提醒时间], [提醒内容], [提醒技师], [包间名称], "
                                   "[包间编号], [消费编号] FROM [技师提醒] WHERE ") +
                        notFlagged + QStringLiteral(" AND [详细时间]<:now ORDER BY [_seq]"));
        q.bind(QStringLiteral("now"), now).exec();
        while (q.next())
            services.push_back({q.value(0).toLongLong(),
                                {q.value(1).toString(), q.value(2).toString()},
                                q.value(3).toString(),
                                q.value(4).toString(),
                                q.value(5).toString(),
                                q.value(6).toLongLong()});
    }
    ServicesEnded ended;
    if (services.isEmpty()) return ended;
    Query flagService(
        db, QStringLiteral("UPDATE [技师提醒] SET [提醒标志]=:txbz WHERE [_seq]=:seq AND ") +
                notFlagged);
    // The service's item on its open bill: the bill, the tag it serves and the item's name.
    Query held(db, QStringLiteral("SELECT [顾客消费].[帐单号], [顾客消费].[手牌号], "
                                  "[顾客消费].[消费项目] FROM "
                                  "[顾客消费] INNER JOIN [顾客开单] ON "
                                  "[顾客消费].[帐单号]=[顾客开单].[帐单号] AND "
                                  "[顾客消费].[手牌号]=[顾客开单].[手牌号] WHERE "
                                  "[顾客消费].[编号]=:bh AND [顾客开单].[结帐标志]=0"));
    // Freed only while still busy with this tag (or with nobody named).
    Query freeTech(db, QStringLiteral("UPDATE [技师] SET [当前状态]=:dqzt, [当前服务对象]='' "
                                      "WHERE [编号]=:bh AND [当前状态]=:mang AND "
                                      "(coalesce([当前服务对象],'')='' OR "
                                      "instr([当前服务对象],:fwdx)=1)"));
    // Matching the bill and the tag as well as the item number keeps the update to the item that
    // was found on the held bill.
    Query stopItem(db, QStringLiteral("UPDATE [顾客消费] SET [计费方式]=:jffs WHERE "
                                      "[编号]=:bh AND [帐单号]=:zdh AND [手牌号]=:sph"));
    // The old state in the WHERE leaves a room alone that has left the occupied state, and the
    // count of changed rows then says whether the board has anything to show.
    Query freeRoom(db, QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt, [来宾手牌]='', "
                                      "[人数]=0 WHERE [性质]=:xz AND [名称]=:mc AND "
                                      "[编号]=:bh AND [状态]=:dqzt"));
    for (const Due& s : services) {
        // A service whose bill was settled (or whose item is gone) holds nothing any more:
        // its room and technician may serve someone else by now.
        held.bind(QStringLiteral("bh"), s.item).exec();
        const bool open = held.next();
        // The values are copied out here because the query is finished before the writes begin.
        // With no open bill they stay empty and are not used further.
        const BillHead head{open ? held.text(QStringLiteral("帐单号")) : QString(),
                            open ? held.text(QStringLiteral("手牌号")) : QString()};
        const QString itemName = open ? held.text(QStringLiteral("消费项目")) : QString();
        held.raw().finish();
        // The bill is held while still open, like every write to an open bill; one another
        // station is working on right now (settling it, perhaps) is left for the next tick.
        if (open && holdOpenBills(db, {head}, BusyHeads::SkipBusy).isEmpty()) continue;
        // Claims the service before anything is released. If another station flagged it after the
        // list was read, no row changes and this station neither frees anything nor shows the
        // reminder a second time.
        if (flagService.bind(QStringLiteral("txbz"), true)
                .bind(QStringLiteral("seq"), s.seq)
                .exec() == 0)
            continue;
        // A service without an open bill is now flagged, so later ticks do not find it again, but
        // it gives no reminder and is not counted.
        if (!open) continue;
        const QString& tag = head.second;
        // The colon closes the tag number in the compared text: tag 1 looks for "正在为1:", which
        // does not match a technician busy with "正在为12:". The result 1 from instr means that the
        // text stands at the very start.
        freeTech.bind(QStringLiteral("dqzt"), code::techIdle)
            .bind(QStringLiteral("bh"), s.technician)
            .bind(QStringLiteral("mang"), code::techBusy)
            .bind(QStringLiteral("fwdx"),
                  QString(QStringLiteral("正在为") + tag + QLatin1Char(':')))
            .exec();
        stopItem.bind(QStringLiteral("jffs"), code::billStopped)
            .bind(QStringLiteral("bh"), s.item)
            .bind(QStringLiteral("zdh"), head.first)
            .bind(QStringLiteral("sph"), tag)
            .exec();
        // The room is this service's only while the item is still its charge.
        const bool roomFreed = !s.roomNumber.isEmpty() &&
                               itemName == s.roomNumber + code::itemRoomSuffix &&
                               freeRoom.bind(QStringLiteral("zt"), code::stateFree)
                                       .bind(QStringLiteral("xz"), code::natureRoom)
                                       .bind(QStringLiteral("mc"), s.roomType)
                                       .bind(QStringLiteral("bh"), s.roomNumber)
                                       .bind(QStringLiteral("dqzt"), code::stateOccupied)
                                       .exec() > 0;
        // True only if the service names a room, the item is that room's own charge and the room
        // was still occupied. The first two tests come before the update, so it does not run when
        // either fails.
        if (roomFreed)
            ended.board.stateChanged(code::natureRoom, s.roomNumber, code::stateOccupied,
                                     code::stateFree);
        // The reminder is given and the service counted even when the technician or the room was
        // no longer there to be freed.
        ended.reminders.push_back(s.reminder);
        ++ended.count;
    }
    return ended;
}

// Returns the room reminders that this station was the first to flag, in [_seq] order. Flagging
// and returning belong together: a reminder flagged here is not found by a later tick, so the
// caller has to show what it receives.
QVector<Reminder> DueRoomReminders(Connection& db, const QDateTime& now) {
    QVector<std::pair<qint64, Reminder>> due;
    {
        Query q(db, QStringLiteral("SELECT [_seq], [提醒时间], [提醒内容] FROM [开房提醒] WHERE ") +
                        notFlagged + QStringLiteral(" AND [详细时间]<:now ORDER BY [_seq]"));
        q.bind(QStringLiteral("now"), now).exec();
        while (q.next())
            due.push_back(
                {q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()}});
    }
    QVector<Reminder> given;
    if (due.isEmpty()) return given;
    Query flag(db, QStringLiteral("UPDATE [开房提醒] SET [提醒标志]=:txbz WHERE [_seq]=:seq AND ") +
                       notFlagged);
    for (const auto& [seq, reminder] : due) {
        if (flag.bind(QStringLiteral("txbz"), true).bind(QStringLiteral("seq"), seq).exec() == 0)
            continue;  // given by another station first
        given.push_back(reminder);
    }
    return given;
}

// Ends the active reservations that are marked for automatic cancelling and whose holding time has
// passed, then frees their tags or rooms where nothing else holds them. Like the other jobs it
// only returns the board changes.
ReservationsReleased ReleaseLapsedReservations(Connection& db, const QDateTime& now) {
    struct Lapsed {
        qint64 id;
        QString kind, number;
    };
    QVector<Lapsed> lapsed;
    {
        Query q(db, QStringLiteral("SELECT [编号], [预订房间类型], [预订房间编号] FROM "
                                   "[预订包间] WHERE [自动取消]=:zdqx "
                                   "AND [预订状态]=:ydzt AND [保留时间]<:now ORDER BY [编号]"));
        q.bind(QStringLiteral("zdqx"), true)
            .bind(QStringLiteral("ydzt"), code::reservationActive)
            .bind(QStringLiteral("now"), now)
            .exec();
        while (q.next())
            lapsed.push_back(
                {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    }
    ReservationsReleased released;
    if (lapsed.isEmpty()) return released;
    Query endReservation(
        db, QStringLiteral(
                "UPDATE [预订包间] SET [预订状态]=:ydzt WHERE [编号]=:bh AND [预订状态]=:dqzt"));
    // Only a tag or room still reserved is freed: one taken since keeps its state.
    // Nor is one still held by another reservation of it.
    Query releasePlace(
        db, QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt WHERE [名称]=:mc AND [编号]=:bh "
                           "AND [状态]=:dqzt AND NOT EXISTS (SELECT 1 FROM [预订包间] WHERE "
                           "[预订房间类型]=:ydlx AND [预订房间编号]=:ydbh AND "
                           "[预订状态]=:ydzt)"));
    for (const Lapsed& l : lapsed) {
        // The reservation has to be ended before its place is released, because releasePlace
        // refuses while an active reservation for the place exists, and this one would block
        // itself. If two reservations of room 8 have lapsed, the first pass ends one and leaves
        // the room reserved for the other; the second pass ends that one and frees the room.
        if (endReservation.bind(QStringLiteral("ydzt"), code::reservationEnded)
                .bind(QStringLiteral("bh"), l.id)
                .bind(QStringLiteral("dqzt"), code::reservationActive)
                .exec() == 0)
            continue;
        // Counts reservations ended, not places freed: in the example of room 8 the count is 2 and
        // the board gets one change.
        ++released.count;
        const bool freed = releasePlace.bind(QStringLiteral("zt"), code::stateFree)
                               .bind(QStringLiteral("mc"), l.kind)
                               .bind(QStringLiteral("bh"), l.number)
                               .bind(QStringLiteral("dqzt"), code::stateReserved)
                               .bind(QStringLiteral("ydlx"), l.kind)
                               .bind(QStringLiteral("ydbh"), l.number)
                               .bind(QStringLiteral("ydzt"), code::reservationActive)
                               .exec() > 0;
        if (!freed) continue;
        // The board change is recorded by nature and number, but the reservation holds only the
        // type's name, so the nature is looked up from the type.
        const QString nature =
            Query::scalar(db,
                          QStringLiteral("SELECT [项目性质] FROM [房间类型] "
                                         "WHERE [项目名称]=:xmmc ORDER BY [编号]"),
                          {{QStringLiteral("xmmc"), l.kind}})
                .toString();
        released.board.stateChanged(nature, l.number, code::stateReserved, code::stateFree);
    }
    return released;
}

// Answers all four questions in one row, so a tick with nothing to do costs a single query. The
// conditions repeat those the jobs use to select their rows; if a job's own condition is widened
// and this one is not, the job will not be started for the added rows. The results are placed in
// TickJobsDue by position, so the order of the columns and of its fields must agree.
TickJobsDue FindTickJobsDue(Connection& db, const QDateTime& now, const QDate& today) {
    // The shifts' day is the server's where several stations share one.
    const QString day = db.engine() == Engine::PostgreSQL
                            ? QStringLiteral("CAST(CURRENT_DATE AS TEXT) || ' 00:00:00'")
                            : QStringLiteral(":today");
    Query q(db,
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM [技师提醒] WHERE ") + notFlagged +
                QStringLiteral(" AND [详细时间]<:now), EXISTS (SELECT 1 FROM [开房提醒] WHERE ") +
                notFlagged +
                QStringLiteral(
                    " AND [详细时间]<:now), EXISTS (SELECT 1 FROM [预订包间] WHERE "
                    "[自动取消]=:zdqx AND [预订状态]=:ydzt AND [保留时间]<:now), EXISTS "
                    "(SELECT 1 FROM [技师排班] WHERE [排班时间]<%1) AND EXISTS (SELECT 1 FROM "
                    "[技师状态] WHERE [_seq]=(SELECT min([_seq]) FROM [技师状态]) AND "
                    "[启用状态]<>0 AND [自动排班]<>0)")
                    .arg(day));
    // The single value for :now serves all three time limits in the statement.
    q.bind(QStringLiteral("now"), now)
        .bind(QStringLiteral("zdqx"), true)
        .bind(QStringLiteral("ydzt"), code::reservationActive);
    // The placeholder :today is in the statement only for SQLite, so it is bound only there.
    if (db.engine() == Engine::SQLite) q.bind(QStringLiteral("today"), today);
    q.exec();
    TickJobsDue due;
    if (q.next())
        due = {q.value(0).toBool(), q.value(1).toBool(), q.value(2).toBool(), q.value(3).toBool()};
    return due;
}

// Runs the due jobs one after another. A job whose action fails adds no reminders, board changes
// or counts, and the jobs after it still get their turn.
TickResult RunTickJobs(Context& ctx, BoardModel& board, ReminderView& view, const QDateTime& now) {
    TickResult result;
    // One read says which jobs have anything to do: most ticks none.
    const TickJobsDue due = FindTickJobsDue(ctx.db(), now, ctx.clock.today());
    // A program left running past midnight rotates the shifts on the new day's first tick.
    if (due.shifts) result.shiftsRotated = technicians::RotateShiftsNow(ctx);
    QVector<Reminder> reminders;
    ServicesEnded ended;
    if (due.services && runAction(ctx.db(), ctx.prompter, [&] {
            ended = EndFinishedServices(ctx.db(), now);
            return true;
        })) {
        // The board is told only now, after the action has returned true, so it does not show
        // states from writes that did not go through.
        ended.board.tellBoard(board);
        result.techniciansFreed = ended.count;
        reminders += ended.reminders;
    }
    QVector<Reminder> roomTimes;
    if (due.roomReminders && runAction(ctx.db(), ctx.prompter, [&] {
            roomTimes = DueRoomReminders(ctx.db(), now);
            return true;
        })) {
        result.roomReminders = int(roomTimes.size());
        reminders += roomTimes;
    }
    ReservationsReleased released;
    if (due.reservations && runAction(ctx.db(), ctx.prompter, [&] {
            released = ReleaseLapsedReservations(ctx.db(), now);
            return true;
        })) {
        released.board.tellBoard(board);
        result.reservationsReleased = released.count;
    }
    // Reminders are shown after the jobs' actions have ended, because ShowReminder() opens an
    // action of its own for each. Those of services come before those of rooms.
    for (const Reminder& r : reminders) ShowReminder(ctx, view, r.timeText, r.text);
    return result;
}

TickResult TimerTick(Context& ctx, BoardModel& board, ReminderView& view) {
    const QDateTime now = ctx.clock.now();
    // Repricing comes before the jobs, which may switch items to code::billStopped, and both work
    // with the same moment. The outcome is kept aside because RunTickJobs() builds a fresh
    // TickResult.
    const RefreshResult charges = failedAsResult(ctx.prompter, RefreshResult{},
                                                 [&] { return RefreshTimeCharges(ctx.db(), now); });
    TickResult result = RunTickJobs(ctx, board, view, now);
    result.charges = charges;
    return result;
}

// Gives the next day on which the birthday is kept, today included. On 10 March a birthday of 10
// March gives today and one of 9 March gives next year. Expects a valid birthday;
// RemindBirthdays() filters out the others.
QDate nextBirthday(const QDate& birthday, const QDate& today) {
    // 29 February is kept on 28 February in a common year.
    const auto inYear = [&](int year) {
        // For 29 February the date is invalid in 2023 and becomes 28 February 2023; asked on 1
        // March 2023, the function moves on to 2024, where the 29th exists.
        const QDate d(year, birthday.month(), birthday.day());
        return d.isValid() ? d : QDate(year, birthday.month(), birthday.day() - 1);
    };
    const QDate thisYear = inYear(today.year());
    return thisYear >= today ? thisYear : inYear(today.year() + 1);
}

// Rebuilds the birthday list from the member table and returns whether a member was entered.
bool RemindBirthdays(Context& ctx) {
    bool any = false;
    runAction(ctx.db(), ctx.prompter, [&] {
        Connection& db = ctx.db();
        Query settings(
            db, QStringLiteral("SELECT [启用提醒], [生日提醒] FROM [会员设置] ORDER BY [_seq]"));
        settings.exec();
        // Without settings, or with reminders turned off, the action ends normally before the
        // DELETE, so the list keeps its earlier rows and the result is false.
        if (!settings.next() || !settings.yesNo(QStringLiteral("启用提醒"))) return true;
        // Has to be read before finish(), which gives up the current row.
        const qint64 daysAhead = settings.integer(QStringLiteral("生日提醒"));
        settings.raw().finish();
        ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [生日提醒]")).exec();

        const QDate today = ctx.clock.today();
        Query members(db, QStringLiteral("SELECT [生日], [会员编号], [会员姓名], [电话], "
                                         "[会员等级] FROM [会员信息] ORDER BY [_seq]"));
        members.exec();
        // Read first: the inserts run on the same connection.
        QVector<QVariantList> rows;
        while (members.next())
            rows.push_back({members.value(0), members.value(1), members.value(2), members.value(3),
                            members.value(4)});
        members.raw().finish();
        Query insert(
            db, QStringLiteral(
                    "INSERT INTO [生日提醒] ([生日], [会员编号], [会员姓名], [电话], [会员等级]) "
                    "VALUES (:sr, :hybh, :hyxm, :dh, :hydj)"));
        for (const QVariantList& m : rows) {
            const QDate birthday = parseDateTime(m[0].toString()).date();
            if (!birthday.isValid()) continue;
            // With three days ahead and today 30 December, a birthday on 1 January is two days
            // away and is listed. With zero days ahead only today's birthdays pass.
            if (today.daysTo(nextBirthday(birthday, today)) > daysAhead) continue;
            // The stored date is the member's date of birth itself, not the coming anniversary.
            insert.bind(QStringLiteral("sr"), birthday)
                .bind(QStringLiteral("hybh"), m[1])
                .bind(QStringLiteral("hyxm"), m[2])
                .bind(QStringLiteral("dh"), m[3])
                .bind(QStringLiteral("hydj"), m[4])
                .exec();
            any = true;
        }
        return true;
    });
    return any;
}

// Writes the switch that RemindBirthdays() checks first, so the choice takes effect at its next
// call. The UPDATE has no WHERE and sets all rows of the settings table.
void SaveBirthdayChoice(Context& ctx, bool remindEachRun) {
    runAction(ctx.db(), ctx.prompter, [&] {
        ctx.dm.ADOQ_change(QStringLiteral("UPDATE [会员设置] SET [启用提醒]=:qytx"))
            .bind(QStringLiteral("qytx"), remindEachRun)
            .exec();
        return true;
    });
}

}  // namespace lanxi
