/*
 * Stores, reads and deletes technicians in 技师, together with their rows in 技师排班. TechnicianEntry
 * carries the data both ways: readTechnician fills one with isNew false, and SaveTechnician uses
 * that flag to choose between INSERT and UPDATE. Both writing functions do their statements inside
 * a single runAction, so the technician and his schedule are changed together. The type list for
 * the windows is read here too.
 */
#include "technicians/jsszLogic.h"

#include "app/Action.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "technicians/Rotation.h"

namespace lanxi::technicians {

namespace {
// The full-day span given to a new technician. It goes into both his own row and his first
// schedule row, so the two start out with the same hours.
const QString allDayStart = QStringLiteral("00:00:00");
const QString allDayEnd = QStringLiteral("23:59:59");
}  // namespace

// The number is the key of the technician, so it is trimmed once and that copy is used in every
// statement: " 08 " is checked, stored and scheduled as "08". An empty one is refused before any
// action is started.
bool SaveTechnician(const Context& ctx, const TechnicianEntry& e) {
    const QString number = e.number.trimmed();
    if (number.isEmpty()) {
        ctx.prompter.error(QStringLiteral("技师编号不能为空！"));
        return false;
    }
    return runAction(ctx.db(), ctx.prompter, [&] {
        Connection& db = ctx.db();
        // Only a new entry can collide with a stored number. An edit is expected to find its own
        // number there, so the check would refuse every edit.
        if (e.isNew) {
            Query exists(db, QStringLiteral("SELECT count(*) FROM [技师] WHERE [编号]=:bh"));
            exists.bind(QStringLiteral("bh"), number).exec();
            if (exists.next() && exists.value(0).toInt() > 0) {
                ctx.prompter.error(QStringLiteral("该技师编号已存在！"));
                return false;
            }
        }
        // The INSERT also sets state, shift, hours and current customer. The UPDATE leaves those
        // columns out, so correcting a phone number does not disturb a technician who is at work.
        Query q(db,
                e.isNew
                    ? QStringLiteral("INSERT INTO [技师] ([编号], [姓名], [性别], [技师类型], "
                                     "[联系方式], [身份证号], [描述], [当前状态], [服务班次], "
                                     "[起始时间], [终止时间], [当前服务对象]) VALUES (:bh, "
                                     ":xm, :xb, :jslx, :lxfs, :sfzh, :ms, :dqzt, '', :qssj, "
                                     ":zzsj, '')")
                    : QStringLiteral("UPDATE [技师] SET [姓名]=:xm, [性别]=:xb, [技师类型]=:jslx, "
                                     "[联系方式]=:lxfs, [身份证号]=:sfzh, [描述]=:ms WHERE "
                                     "[编号]=:bh"));
        q.bind(QStringLiteral("bh"), number)
            .bind(QStringLiteral("xm"), e.name.trimmed())
            .bind(QStringLiteral("xb"), e.sex.trimmed())
            .bind(QStringLiteral("jslx"), e.type.trimmed())
            .bind(QStringLiteral("lxfs"), e.contact.trimmed())
            .bind(QStringLiteral("sfzh"), e.identity.trimmed())
            .bind(QStringLiteral("ms"), e.description.trimmed());
        // These three placeholders exist in the INSERT text only, so they are bound only for a new
        // entry.
        if (e.isNew)
            q.bind(QStringLiteral("dqzt"), code::techIdle)
                .bind(QStringLiteral("qssj"), allDayStart)
                .bind(QStringLiteral("zzsj"), allDayEnd);
        // exec gives the number of rows touched. An UPDATE that matches no row means the number is
        // no longer in 技师.
        if (q.exec() == 0) {
            ctx.prompter.error(QStringLiteral("该技师已被删除，不能修改！"));
            return false;
        }
        if (e.isNew) {
            Query s(db,
                    QStringLiteral("INSERT INTO [技师排班] ([排班时间], [技师编号], [服务班次], "
                                   "[起始时间], [终止时间]) VALUES (:pbsj, :bh, '', :qssj, "
                                   ":zzsj)"));
            s.bind(QStringLiteral("pbsj"), scheduleDay(ctx))
                .bind(QStringLiteral("bh"), number)
                .bind(QStringLiteral("qssj"), allDayStart)
                .bind(QStringLiteral("zzsj"), allDayEnd)
                .exec();
        }
        return true;
    });
}

bool DeleteTechnician(const Context& ctx, const QString& number) {
    // The schedule rows of all days go, as there is no condition on the date. The result depends
    // on the technician's own row alone: true if one was deleted, false if the number matched
    // none, however many schedule rows there were. The number is compared as given, without
    // trimming.
    return runAction(ctx.db(), ctx.prompter, [&] {
        Query(ctx.db(), QStringLiteral("DELETE FROM [技师排班] WHERE [技师编号]=:jsbh"))
            .bind(QStringLiteral("jsbh"), number)
            .exec();
        return Query(ctx.db(), QStringLiteral("DELETE FROM [技师] WHERE [编号]=:bh"))
                   .bind(QStringLiteral("bh"), number)
                   .exec() > 0;
    });
}

std::optional<TechnicianEntry> readTechnician(const Context& ctx, const QString& number) {
    Query q(ctx.db(), QStringLiteral("SELECT [编号], [姓名], [性别], [技师类型], [联系方式], "
                                     "[身份证号], [描述] FROM [技师] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), number).exec();
    if (!q.next()) return std::nullopt;
    // The values follow the order of the fields in TechnicianEntry. All but the first are
    // QStrings, so a swapped pair would still compile and fill the wrong fields.
    return TechnicianEntry{false,
                           q.text(QStringLiteral("编号")),
                           q.text(QStringLiteral("姓名")),
                           q.text(QStringLiteral("性别")),
                           q.text(QStringLiteral("技师类型")),
                           q.text(QStringLiteral("联系方式")),
                           q.text(QStringLiteral("身份证号")),
                           q.text(QStringLiteral("描述"))};
}

QStringList technicianTypes(const Context& ctx) {
    QStringList out;
    // Ordered by 编号, not by name, so the combo boxes show the types in their numbered order. An
    // empty table gives an empty list.
    Query q(ctx.db(), QStringLiteral("SELECT [技师类型] FROM [技师类型] ORDER BY [编号]"));
    q.exec();
    while (q.next()) out << q.text(QStringLiteral("技师类型"));
    return out;
}

}  // namespace lanxi::technicians
