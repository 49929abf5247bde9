/*
 * Checks, writes, reads and deletes shifts in 班次, with the name as key. SaveShift refuses empty
 * names and bad times before touching the database, then does the duplicate check and the write
 * inside one action. Each refusal shows its message at once and travels back as the field to
 * correct.
 */
#include "technicians/fwbcLogic.h"

#include "app/Action.h"
#include "db/Query.h"

#include <QRegularExpression>

namespace lanxi::technicians {

namespace {

// The pattern requires two digits in each part, so 8:30:00 is refused; QTime then checks the
// range, so 24:00:00 is refused although it fits the pattern.
bool readableTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    return form.match(text).hasMatch() &&
           QTime::fromString(text, QStringLiteral("HH:mm:ss")).isValid();
}

}  // namespace

EntryField checkShiftTimes(Prompter& prompter, const QString& start, const QString& end) {
    for (const auto& [text, field] : {std::pair{start, EntryField::Start}, {end, EntryField::End}})
        if (!readableTime(text)) {
            prompter.error(badShiftTimeMessage);
            return field;
        }
    // Both texts have the same fixed form here, so comparing them as strings compares the times.
    // 22:00:00 to 06:00:00 passes.
    if (start == end) {
        prompter.error(sameShiftTimesMessage);
        return EntryField::End;
    }
    return EntryField::None;
}

EntryField SaveShift(const Context& ctx, const ShiftEntry& entry) {
    // The trimmed name serves both the duplicate check and the write, so stray spaces around it do
    // not make a second shift.
    const QString name = entry.name.trimmed();
    if (name.isEmpty()) {
        ctx.prompter.error(QStringLiteral("班次名称不能为空！"));
        return EntryField::Name;
    }
    if (const EntryField bad = checkShiftTimes(ctx.prompter, entry.start, entry.end);
        bad != EntryField::None)
        return bad;
    EntryField focus = EntryField::None;
    const bool saved = runAction(ctx.db(), ctx.prompter, [&] {
        Connection& db = ctx.db();
        if (entry.isNew) {
            Query exists(db, QStringLiteral("SELECT count(*) FROM [班次] WHERE [班次]=:bc"));
            exists.bind(QStringLiteral("bc"), name).exec();
            if (exists.next() && exists.value(0).toInt() > 0) {
                ctx.prompter.error(QStringLiteral("该班次名称已存在！"));
                focus = EntryField::Name;
                return false;
            }
        }
        Query q(db, entry.isNew
                        ? QStringLiteral("INSERT INTO [班次] ([班次], [上班时间], [下班时间], "
                                         "[不自动轮班]) VALUES (:bc, :sbsj, :xbsj, :bzdlb)")
                        : QStringLiteral("UPDATE [班次] SET [上班时间]=:sbsj, [下班时间]=:xbsj, "
                                         "[不自动轮班]=:bzdlb WHERE [班次]=:bc"));
        q.bind(QStringLiteral("bc"), name)
            .bind(QStringLiteral("sbsj"), entry.start)
            .bind(QStringLiteral("xbsj"), entry.end)
            .bind(QStringLiteral("bzdlb"), entry.noRotation);
        // For an existing shift, no row matched: it was deleted while the editor was open.
        if (q.exec() == 0) {
            ctx.prompter.error(QStringLiteral("该班次已被删除，不能修改！"));
            focus = EntryField::Name;
            return false;
        }
        return true;
    });
    // The action can fail without one of the refusals above, leaving focus at None. Returning that
    // would tell the caller the shift was saved, so the name field stands in.
    if (!saved && focus == EntryField::None) focus = EntryField::Name;
    return saved ? EntryField::None : focus;
}

// Returns false when no shift has that name, since the DELETE then removes no row.
bool DeleteShift(const Context& ctx, const QString& name) {
    return runAction(ctx.db(), ctx.prompter, [&] {
        Query q(ctx.db(), QStringLiteral("DELETE FROM [班次] WHERE [班次]=:bc"));
        return q.bind(QStringLiteral("bc"), name).exec() > 0;
    });
}

std::optional<ShiftEntry> readShift(const Context& ctx, const QString& name) {
    Query q(ctx.db(), QStringLiteral("SELECT [班次], [上班时间], [下班时间], [不自动轮班] FROM "
                                     "[班次] WHERE [班次]=:bc"));
    q.bind(QStringLiteral("bc"), name).exec();
    if (!q.next()) return std::nullopt;
    return ShiftEntry{false, q.text(QStringLiteral("班次")), q.text(QStringLiteral("上班时间")),
                      q.text(QStringLiteral("下班时间")), q.yesNo(QStringLiteral("不自动轮班"))};
}

}  // namespace lanxi::technicians
