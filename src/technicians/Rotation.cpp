/*
 * Moves technicians to their next shift once the schedule day has advanced. RotateShiftsNow fixes
 * the day and runs RotateShifts as one action; RotateShifts reads the settings, the shifts and the
 * overdue schedule rows, then writes each row and its technician together. The assignment date in
 * a schedule row is the state that stops a second move: a moved row carries today's date and no
 * longer counts as overdue.
 */
#include "technicians/Rotation.h"

#include "app/Action.h"
#include "db/Query.h"

#include <QVector>

namespace lanxi::technicians {

namespace {

struct Shift {
    QString name, start, end;
    bool fixed = false;  // 不自动轮班
};

// Only the first row by _seq counts; an empty table means the rotation is off.
bool rotationOn(Connection& db) {
    Query q(db, QStringLiteral("SELECT [启用状态], [自动排班] FROM [技师状态] ORDER BY [_seq]"));
    q.exec();
    return q.next() && q.yesNo(QStringLiteral("启用状态")) && q.yesNo(QStringLiteral("自动排班"));
}

QVector<Shift> readShifts(Connection& db) {
    QVector<Shift> out;
    Query q(db, QStringLiteral("SELECT [班次], [上班时间], [下班时间], [不自动轮班] FROM [班次] "
                               "ORDER BY [_seq]"));
    q.exec();
    while (q.next())
        out.push_back({q.text(QStringLiteral("班次")), q.text(QStringLiteral("上班时间")),
                       q.text(QStringLiteral("下班时间")), q.yesNo(QStringLiteral("不自动轮班"))});
    return out;
}

struct Due {
    qint64 seq;
    QVariant assigned;  // as stored, for the conditional update
    QDate day;
    QString technician, shift;
};

}  // namespace

QDate scheduleDay(const Context& ctx) {
    const QString statement = ctx.db().dialect().serverDateStatement();
    if (statement.isEmpty()) return ctx.clock.today();
    // The first ten characters are the date part of an ISO timestamp, so a time after it is
    // dropped. An unreadable reply falls back to the local clock.
    const QDate server =
        QDate::fromString(Query::scalar(ctx.db(), statement).toString().left(10), Qt::ISODate);
    return server.isValid() ? server : ctx.clock.today();
}

int RotateShifts(Connection& db, const QDate& today) {
    if (!rotationOn(db)) return 0;
    const QVector<Shift> shifts = readShifts(db);
    QVector<Shift> rotation;
    for (const Shift& s : shifts)
        if (!s.fixed) rotation.push_back(s);
    if (rotation.isEmpty()) return 0;

    // Overdue rows are collected first, and the query is closed before the loop below updates the
    // same table.
    QVector<Due> due;
    {
        Query q(db,
                QStringLiteral("SELECT [_seq], [排班时间], [技师编号], [服务班次] FROM [技师排班] "
                               "WHERE [排班时间]<:pbsj ORDER BY [_seq]"));
        q.bind(QStringLiteral("pbsj"), today).exec();
        while (q.next())
            due.push_back({q.integer(QStringLiteral("_seq")), q.value(QStringLiteral("排班时间")),
                           q.dateTime(QStringLiteral("排班时间")).date(),
                           q.text(QStringLiteral("技师编号")), q.text(QStringLiteral("服务班次"))});
    }
    Query moveRow(db, QStringLiteral("UPDATE [技师排班] SET [排班时间]=:pbsj, [服务班次]=:fwbc, "
                                     "[起始时间]=:qssj, [终止时间]=:zzsj WHERE [_seq]=:seq AND "
                                     "[排班时间]=:old"));
    Query moveTechnician(db, QStringLiteral("UPDATE [技师] SET [服务班次]=:fwbc, [起始时间]=:qssj, "
                                            "[终止时间]=:zzsj WHERE [编号]=:bh"));
    const qint64 n = rotation.size();
    int moved = 0;
    for (const Due& d : due) {
        // Searches all shifts, since fixed ones are absent from rotation. A row on a fixed shift
        // is skipped and keeps its old date, so it is read again on the next run.
        const auto own = std::find_if(shifts.cbegin(), shifts.cend(),
                                      [&](const Shift& s) { return s.name == d.shift; });
        if (own != shifts.cend() && own->fixed) continue;
        // -1 stays when the shift is not in the rotation, for example after it was deleted; one
        // elapsed day then leads to index 0, the first shift.
        qint64 at = -1;
        for (qint64 i = 0; i < n; ++i)
            if (rotation[i].name.compare(d.shift, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
        // At least one step is taken, even when the stored date is unreadable. With 3 shifts, a
        // row at index 2 last assigned 2 days ago goes to (2 + 2) % 3 = 1; with a single shift it
        // keeps that shift and gets today's date.
        const qint64 days = d.day.isValid() ? std::max<qint64>(d.day.daysTo(today), 1) : 1;
        const Shift& next = rotation[((at + days) % n + n) % n];
        if (moveRow.bind(QStringLiteral("pbsj"), today)
                .bind(QStringLiteral("fwbc"), next.name)
                .bind(QStringLiteral("qssj"), next.start)
                .bind(QStringLiteral("zzsj"), next.end)
                .bind(QStringLiteral("seq"), d.seq)
                .bind(QStringLiteral("old"), d.assigned)
                .exec() == 0)
            continue;  // another station moved it first
        moveTechnician.bind(QStringLiteral("fwbc"), next.name)
            .bind(QStringLiteral("qssj"), next.start)
            .bind(QStringLiteral("zzsj"), next.end)
            .bind(QStringLiteral("bh"), d.technician)
            .exec();
        ++moved;
    }
    return moved;
}

int RotateShiftsNow(const Context& ctx) {
    int moved = 0;
    runAction(ctx.db(), ctx.prompter, [&] {
        moved = RotateShifts(ctx.db(), scheduleDay(ctx));
        return true;
    });
    return moved;
}

}  // namespace lanxi::technicians
