/*
 * Loads and saves the settings pages and carries out the deletions and technician type changes
 * behind the window. Each read function returns the page's values together with the row they came
 * from, and the matching save function needs that same row back, so that a change made on another
 * computer in the meantime is noticed. Saving checks the typed text first, reports the first bad
 * box by its column name, and writes only when everything passes. Catalog changes check and write
 * inside one action, and report success only if a row was really affected or the name was already
 * right.
 */
#include "settings/xtszLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

#include <QTime>

namespace lanxi::settings {

// The text says the changed settings are now on display, so a caller that receives
// ChangedElsewhere has to load the page again for that to be true.
QString changedElsewhere() {
    return QStringLiteral("此设置已在其他电脑上修改，现显示修改后的设置，请重新设置！");
}

namespace {

// Twelve significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, not
// 0.30000000000000004. From 1e12 upwards the 'g' format may switch to an exponent.
QString shortest(const QVariant& v) {
    return QString::number(v.toDouble(), 'g', 12);
}
// A column that is missing or null converts to 0 and so reads as off; any non-zero number reads as
// on.
bool yes(const SettingsRow& r, const char* column) {
    return r.values.value(QString::fromUtf8(column)).toInt() != 0;
}
// A missing or null value shows as "0", not as an empty box.
QString number(const SettingsRow& r, const char* column) {
    return shortest(r.values.value(QString::fromUtf8(column)));
}
QString text(const SettingsRow& r, const char* column) {
    return r.values.value(QString::fromUtf8(column)).toString();
}

// The field is the column name, the same key under which the window keeps its boxes in m_fields,
// so the bad box can be found from the result.
SaveResult refused(const Context& ctx, const QString& message, const QString& field) {
    ctx.prompter.error(message);
    return {SaveOutcome::Refused, field};
}

// Writes the page inside one action; `also` runs in the same action after the row.
SaveResult write(const Context& ctx, const SettingsRow& read, const QVariantMap& changes,
                 const std::function<void()>& also = {}) {
    // Set apart from the action's own result, because both a conflict and a database failure end
    // in false and the user must be told different things.
    bool elsewhere = false;
    const bool ok = runAction(ctx.db(), ctx.prompter, [&] {
        if (!writeSettingsRow(ctx.db(), read, changes)) {
            elsewhere = true;
            return false;
        }
        // Runs only once the row has been written, so a save that meets a conflict has no side
        // effects on other tables.
        if (also) also();
        return true;
    });
    // Tested before ok, otherwise a conflict would be returned as Failed. The messages come after
    // the action has ended, so it is not held open while the user reads them.
    if (elsewhere) {
        ctx.prompter.warning(changedElsewhere());
        return {SaveOutcome::ChangedElsewhere, {}};
    }
    if (!ok) return {SaveOutcome::Failed, {}};
    ctx.prompter.information(QStringLiteral("设置保存成功！"));
    return {SaveOutcome::Saved, {}};
}

// A rate of a discount rule: 0 < r ≤ 1.
std::optional<QString> badRate(double r) {
    // Exactly 1 passes and means no discount; 0.85 passes, while 1.2 and 0 are each refused with
    // their own message.
    if (r > 1) return amountText::ratioAboveOne;
    if (r <= 0) return QStringLiteral("不是有效的打折比例，打折比例必须大于0！");
    return std::nullopt;
}

// Surrounding blanks are allowed, so callers have to trim before storing. 23:59:59 passes;
// 24:00:00 and 12:60:00 do not.
bool validTime(const QString& t) {
    return QTime::fromString(t.trimmed(), QStringLiteral("HH:mm:ss")).isValid();
}

// The "all" entry is put first and the table's values follow in the order of the query.
QStringList withAll(const QString& all, Connection& db, const QString& sql, const QString& column) {
    return QStringList{all} + columnValues(db, sql, column);
}

}  // namespace

Read<TechnicianSwitches> readTechnicianSwitches(const Context& ctx) {
    const SettingsRow r = readSettingsRow(ctx.db(), QStringLiteral("技师状态"));
    // The values fill the struct by position, so they must stay in the order of its fields. The
    // row r travels with them as the baseline for the next save.
    return {{yes(r, "启用状态"), yes(r, "自动排班"), yes(r, "连续服务")}, r};
}

Read<MemberSwitches> readMemberSwitches(const Context& ctx) {
    const SettingsRow r = readSettingsRow(ctx.db(), QStringLiteral("会员设置"));
    // The reminder days are shown as a whole number, unlike the two amounts before them, to match
    // the whole number that saving accepts.
    return {{yes(r, "启用积分"), number(r, "消费积分"), yes(r, "启用比例"), number(r, "折对比例"),
             yes(r, "启用提醒"),
             QString::number(r.values.value(QStringLiteral("生日提醒")).toLongLong())},
            r};
}

Read<CheckoutRules> readCheckoutRules(const Context& ctx) {
    const SettingsRow r = readSettingsRow(ctx.db(), QStringLiteral("消费设置"));
    CheckoutRules c;
    c.truncate = yes(r, "结帐取整");
    // This value and the truncation above are read independently; nothing here makes one exclude
    // the other.
    c.roundHalfEven = yes(r, "结帐四舍五入");
    c.wholeHouse = yes(r, "启用全场打折");
    c.wholeHouseRatio = number(r, "全场打折比率");
    c.amountDiscount = yes(r, "启用消费打折");
    c.discountFrom = number(r, "消费打折金额");
    c.discountRatio = number(r, "消费打折");
    c.discountMembers = yes(r, "会员打折");
    c.discountOthers = yes(r, "非会员打折");
    c.reduction = yes(r, "启用消费优惠");
    c.reductionFrom = number(r, "消费优惠金额");
    c.reductionAmount = number(r, "优惠金额");
    c.reductionMembers = yes(r, "会员优惠");
    c.reductionOthers = yes(r, "非会员优惠");
    c.schemes = yes(r, "启用消费打折方案");
    c.freeRatio = yes(r, "任意打折");
    return {c, r};
}

Read<FullDayRules> readFullDayRules(const Context& ctx) {
    const SettingsRow r = readSettingsRow(ctx.db(), QStringLiteral("全天计费"));
    // Filled by position: the times are passed on as stored text, and the two whole-number limits
    // show 0 when their column is null.
    return {{text(r, "全天计费"), text(r, "半天计费"), text(r, "一天计费"),
             QString::number(r.values.value(QStringLiteral("宽限时间")).toLongLong()),
             yes(r, "不足一天计费"),
             QString::number(r.values.value(QStringLiteral("小时转全天")).toLongLong()),
             text(r, "时间转全天")},
            r};
}

SaveResult saveTechnicianSwitches(const Context& ctx, const SettingsRow& read,
                                  const TechnicianSwitches& v) {
    // Serving the same guest again counts only while the technician states are in use, so it is
    // stored as off whenever they are.
    const bool sameGuest = v.enabled && v.sameGuest;
    return write(
        ctx, read,
        {{QStringLiteral("启用状态"), v.enabled},
         {QStringLiteral("自动排班"), v.autoShifts},
         {QStringLiteral("连续服务"), sameGuest}},
        [&] {
            // With the states switched off, nobody should remain marked as busy. The UPDATE has no
            // WHERE on purpose: it resets every technician, in the same action as the switch
            // itself.
            if (v.enabled) return;
            Query q(ctx.db(),
                    QStringLiteral("UPDATE [技师] SET [当前状态]=:dqzt, [当前服务对象]=:fwdx"));
            q.bind(QStringLiteral("dqzt"), code::techIdle);
            q.bind(QStringLiteral("fwdx"), QStringLiteral(""));
            q.exec();
        });
}

SaveResult saveMemberSwitches(const Context& ctx, const SettingsRow& read,
                              const MemberSwitches& v) {
    // Each box is parsed even when its switch is off, so unreadable text is refused in either
    // case, while the above-zero rule applies only when the switch is on. A base of 0 can
    // therefore be saved with points off but not with points on.
    const auto base = readNumber(v.pointsBase, 0);
    if (!base) return refused(ctx, notANumber(v.pointsBase), QStringLiteral("消费积分"));
    // Points are the amount divided by the base: a base of 0 ("0", "00") cannot be used.
    if (v.points && *base <= 0)
        return refused(ctx, QStringLiteral("如果启用会员积分制，则消费基数不能为空或零！"),
                       QStringLiteral("消费积分"));
    const auto ratio = readNumber(v.ratio, 1);
    if (!ratio) return refused(ctx, notANumber(v.ratio), QStringLiteral("折对比例"));
    if (v.ratioOn && *ratio <= 0)
        return refused(ctx, QStringLiteral("折对比例必须大于0！"), QStringLiteral("折对比例"));
    // Only whole numbers from 0 up are taken, whether or not the reminder is on.
    const auto days = readWhole(v.days, 0);
    if (!days || *days < 0) return refused(ctx, notANumber(v.days), QStringLiteral("生日提醒"));
    return write(ctx, read,
                 {{QStringLiteral("启用积分"), v.points},
                  {QStringLiteral("消费积分"), *base},
                  {QStringLiteral("启用比例"), v.ratioOn},
                  {QStringLiteral("折对比例"), *ratio},
                  {QStringLiteral("启用提醒"), v.reminder},
                  {QStringLiteral("生日提醒"), *days}});
}

SaveResult saveCheckoutRules(const Context& ctx, const SettingsRow& read, const CheckoutRules& v) {
    // The checks and the write below pick these entries by index: 0 and 2 are the rates, 1 and 3
    // the thresholds, 4 the reduction. Reordering the table without changing those indexes would
    // store amounts in the wrong columns.
    struct Box {
        const QString* text;
        const char* column;
        double value = 0;
    } boxes[] = {{&v.wholeHouseRatio, "全场打折比率"},
                 {&v.discountFrom, "消费打折金额"},
                 {&v.discountRatio, "消费打折"},
                 {&v.reductionFrom, "消费优惠金额"},
                 {&v.reductionAmount, "优惠金额"}};
    // All five boxes must hold a number of at least 0, even for rules that are off. The values are
    // kept in the table so that later steps use the parsed numbers and not the text.
    for (Box& b : boxes) {
        const auto n = readNumber(*b.text, 0);
        if (!n) return refused(ctx, notANumber(*b.text), QString::fromUtf8(b.column));
        if (*n < 0)
            return refused(ctx, QString::fromUtf8(b.column) + QStringLiteral("不能为负数！"),
                           QString::fromUtf8(b.column));
        b.value = *n;
    }
    // The range of a rate is checked only while its rule is on, so an unused rate may stay at 0.
    if (v.wholeHouse)
        if (const auto bad = badRate(boxes[0].value))
            return refused(ctx, *bad, QStringLiteral("全场打折比率"));
    if (v.amountDiscount)
        if (const auto bad = badRate(boxes[2].value))
            return refused(ctx, *bad, QStringLiteral("消费打折"));
    // Taking off more than the threshold could leave a negative amount to collect.
    if (v.reduction && boxes[4].value > boxes[3].value)
        return refused(ctx, QStringLiteral("优惠金额不能大于消费金额！"),
                       QStringLiteral("优惠金额"));
    // The whole page is written in one go, the settings of switched-off rules included, so they
    // are still there when a rule is turned on again.
    return write(ctx, read,
                 {{QStringLiteral("结帐取整"), v.truncate},
                  {QStringLiteral("结帐四舍五入"), v.roundHalfEven},
                  {QStringLiteral("启用全场打折"), v.wholeHouse},
                  {QStringLiteral("全场打折比率"), boxes[0].value},
                  {QStringLiteral("启用消费打折"), v.amountDiscount},
                  {QStringLiteral("消费打折金额"), boxes[1].value},
                  {QStringLiteral("消费打折"), boxes[2].value},
                  {QStringLiteral("会员打折"), v.discountMembers},
                  {QStringLiteral("非会员打折"), v.discountOthers},
                  {QStringLiteral("启用消费优惠"), v.reduction},
                  {QStringLiteral("消费优惠金额"), boxes[3].value},
                  {QStringLiteral("优惠金额"), boxes[4].value},
                  {QStringLiteral("会员优惠"), v.reductionMembers},
                  {QStringLiteral("非会员优惠"), v.reductionOthers},
                  {QStringLiteral("启用消费打折方案"), v.schemes},
                  {QStringLiteral("任意打折"), v.freeRatio}});
}

SaveResult saveFullDayRules(const Context& ctx, const SettingsRow& read, const FullDayRules& v) {
    // The board's refresh reads these every 30 seconds: only real times are stored.
    for (const auto& [t, column] :
         {std::pair{&v.newDay, "全天计费"}, std::pair{&v.halfDay, "半天计费"},
          std::pair{&v.fullDay, "一天计费"}, std::pair{&v.timeToDay, "时间转全天"}}) {
        // An untouched time box may hold only blanks and colons, such as "  :  :  ". Removing the
        // colons and trimming leaves nothing, which gives the "empty" message instead of the "not
        // valid" one.
        if (QString(*t).remove(QLatin1Char(':')).trimmed().isEmpty())
            return refused(ctx, QStringLiteral("时间不能为空！"), QString::fromUtf8(column));
        if (!validTime(*t))
            return refused(ctx, QStringLiteral("“%1”不是有效的时间！").arg(t->trimmed()),
                           QString::fromUtf8(column));
    }
    // Both limits must be whole numbers of at least 0. The grace time is checked first, so when
    // both are wrong only that box is reported.
    const auto grace = readWhole(v.grace, 0);
    if (!grace || *grace < 0) return refused(ctx, notANumber(v.grace), QStringLiteral("宽限时间"));
    const auto hours = readWhole(v.hoursToDay, 0);
    if (!hours || *hours < 0)
        return refused(ctx, notANumber(v.hoursToDay), QStringLiteral("小时转全天"));
    // The times are trimmed here because the check above accepts surrounding blanks.
    return write(ctx, read,
                 {{QStringLiteral("全天计费"), v.newDay.trimmed()},
                  {QStringLiteral("半天计费"), v.halfDay.trimmed()},
                  {QStringLiteral("一天计费"), v.fullDay.trimmed()},
                  {QStringLiteral("宽限时间"), *grace},
                  {QStringLiteral("不足一天计费"), v.shortIsDay},
                  {QStringLiteral("小时转全天"), *hours},
                  {QStringLiteral("时间转全天"), v.timeToDay.trimmed()}});
}

// The names come in the order of their 编号, not alphabetically.
QStringList roomTypeFilterChoices(const Context& ctx) {
    return withAll(QStringLiteral("所有包间"), ctx.db(),
                   QStringLiteral("SELECT [项目名称] FROM [房间类型] ORDER BY [编号]"),
                   QStringLiteral("项目名称"));
}

QStringList categoryFilterChoices(const Context& ctx) {
    return withAll(QStringLiteral("所有项目"), ctx.db(),
                   QStringLiteral("SELECT [商品类别] FROM [商品类别] ORDER BY [编号]"),
                   QStringLiteral("商品类别"));
}

QStringList technicianTypeFilterChoices(const Context& ctx) {
    return withAll(QStringLiteral("所有技师"), ctx.db(),
                   QStringLiteral("SELECT [技师类型] FROM [技师类型] ORDER BY [编号]"),
                   QStringLiteral("技师类型"));
}

namespace {

// Keys are parameter names without the colon. The result is the number of affected rows, which
// callers compare with 0 to tell whether the row was still there.
int run(Connection& db, const QString& sql, const QVariantMap& params) {
    Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    return q.exec();
}

}  // namespace

bool deleteShift(const Context& ctx, const QString& shift) {
    if (shift.isEmpty()) return false;
    // No check function is given, so a shift is not tested for use here. If someone else has
    // already removed it, no row matches and the result is false.
    return deleteAfterAsking(ctx, {}, [&] {
        return run(ctx.db(), QStringLiteral("DELETE FROM [班次] WHERE [班次]=:bc"),
                   {{QStringLiteral("bc"), shift}}) > 0;
    });
}

bool deleteTechnician(const Context& ctx, const QString& number) {
    if (number.isEmpty()) return false;
    const QVariantMap key{{QStringLiteral("jsbh"), number}};
    // This check exists to explain the refusal to the user; the condition in the DELETE below is
    // what guards the row itself.
    auto free = [&] {
        if (countRows(ctx.db(),
                      QStringLiteral(
                          "SELECT count(*) FROM [技师] WHERE [编号]=:jsbh AND [当前状态]='忙'"),
                      key) == 0)
            return true;
        ctx.prompter.warning(QStringLiteral("此技师正在服务，不能删除！"));
        return false;
    };
    return deleteAfterAsking(ctx, free, [&] {
        // The rota refers to the technician by number, so its rows go too; otherwise they would
        // point to someone who no longer exists.
        run(ctx.db(), QStringLiteral("DELETE FROM [技师排班] WHERE [技师编号]=:jsbh"), key);
        // The state is tested again in the statement, so a technician who became busy after the
        // check is not matched and the function reports false.
        return run(ctx.db(),
                   QStringLiteral("DELETE FROM [技师] WHERE [编号]=:jsbh AND [当前状态]<>'忙'"),
                   key) > 0;
    });
}

bool deleteMemberLevel(const Context& ctx, const QString& level) {
    if (level.isEmpty()) return false;
    const QVariantMap key{{QStringLiteral("hydj"), level}};
    // Members hold the level by its name, so deleting one in use would leave them with a level
    // that does not exist.
    auto unused = [&] {
        if (countRows(ctx.db(),
                      QStringLiteral("SELECT count(*) FROM [会员信息] WHERE [会员等级]=:hydj"),
                      key) == 0)
            return true;
        ctx.prompter.warning(QStringLiteral("此会员等级已有会员使用，不能删除！"));
        return false;
    };
    return deleteAfterAsking(ctx, unused, [&] {
        return run(ctx.db(), QStringLiteral("DELETE FROM [会员等级] WHERE [会员等级]=:hydj"), key) >
               0;
    });
}

bool deleteScheme(const Context& ctx, const QString& scheme) {
    if (scheme.isEmpty()) return false;
    const QVariantMap key{{QStringLiteral("famc"), scheme}};
    return deleteAfterAsking(ctx, {}, [&] {
        // The scheme's items are linked by its name and are removed first. Their count is ignored,
        // as a scheme may have none; only removing the scheme itself decides the result.
        run(ctx.db(), QStringLiteral("DELETE FROM [优惠明细] WHERE [方案名称]=:famc"), key);
        return run(ctx.db(), QStringLiteral("DELETE FROM [优惠方案] WHERE [方案名称]=:famc"), key) >
               0;
    });
}

namespace {

// Tells the user the reason before returning false. Expects a trimmed name, since one made of
// blanks would not count as empty here. ownId leaves the type's own row out of the duplicate
// search: type 3 may keep its name but may not take that of type 5.
bool technicianTypeNameFine(const Context& ctx, const QString& name, qint64 ownId) {
    if (name.isEmpty()) {
        ctx.prompter.error(QStringLiteral("技师类型不能为空！"));
        return false;
    }
    if (const auto bad = badTypeName(name)) {
        ctx.prompter.error(*bad);
        return false;
    }
    if (countRows(ctx.db(),
                  QStringLiteral(
                      "SELECT count(*) FROM [技师类型] WHERE [技师类型]=:jslx AND [编号]<>:bh"),
                  {{QStringLiteral("jslx"), name}, {QStringLiteral("bh"), ownId}}) > 0) {
        ctx.prompter.error(QStringLiteral("该技师类型已存在！"));
        return false;
    }
    return true;
}

// Callers take an empty result to mean that the type is gone and stop there.
QString technicianTypeName(Connection& db, qint64 id) {
    return Query::scalar(db, QStringLiteral("SELECT [技师类型] FROM [技师类型] WHERE [编号]=:bh"),
                         {{QStringLiteral("bh"), id}})
        .toString();
}

}  // namespace

bool addTechnicianType(const Context& ctx, const QString& typed) {
    const QString name = typed.trimmed();
    return runAction(ctx.db(), ctx.prompter, [&] {
        // A new type has no 编号 yet, so 0 is passed for the row to leave out. Checking inside the
        // action keeps the check and the insert together.
        if (!technicianTypeNameFine(ctx, name, 0)) return false;
        return run(ctx.db(), QStringLiteral("INSERT INTO [技师类型] ([技师类型]) VALUES (:jslx)"),
                   {{QStringLiteral("jslx"), name}}) > 0;
    });
}

bool renameTechnicianType(const Context& ctx, qint64 id, const QString& typed) {
    const QString name = typed.trimmed();
    return runAction(ctx.db(), ctx.prompter, [&] {
        const QString old = technicianTypeName(ctx.db(), id);
        if (old.isEmpty()) return false;
        // An unchanged name counts as success without touching any table.
        if (old == name) return true;
        if (!technicianTypeNameFine(ctx, name, id)) return false;
        const QVariantMap names{{QStringLiteral("new"), name}, {QStringLiteral("old"), old}};
        // Technicians and commission settings store the type's name, not its 编号, so all three
        // tables must change in one action. Renaming A to B without these two updates would leave
        // rows that still say A and match no type.
        run(ctx.db(), QStringLiteral("UPDATE [技师] SET [技师类型]=:new WHERE [技师类型]=:old"),
            names);
        run(ctx.db(), QStringLiteral("UPDATE [提成设置] SET [技师类型]=:new WHERE [技师类型]=:old"),
            names);
        return run(ctx.db(),
                   QStringLiteral("UPDATE [技师类型] SET [技师类型]=:jslx WHERE [编号]=:bh"),
                   {{QStringLiteral("jslx"), name}, {QStringLiteral("bh"), id}}) > 0;
    });
}

bool deleteTechnicianType(const Context& ctx, qint64 id) {
    return runAction(ctx.db(), ctx.prompter, [&] {
        const QString name = technicianTypeName(ctx.db(), id);
        if (name.isEmpty()) return false;
        const QVariantMap key{{QStringLiteral("jslx"), name}};
        // The two counts are added, so use in either table blocks the deletion: no technicians but
        // two commission settings gives 2, and the type stays.
        if (countRows(ctx.db(),
                      QStringLiteral("SELECT count(*) FROM [技师] WHERE [技师类型]=:jslx"), key) +
                countRows(ctx.db(),
                          QStringLiteral("SELECT count(*) FROM [提成设置] WHERE [技师类型]=:jslx"),
                          key) >
            0) {
            ctx.prompter.warning(QStringLiteral("此技师类型正在使用，不能删除！"));
            return false;
        }
        // The count above is taken by name but the row is deleted by 编号, so exactly the chosen
        // type is removed.
        return run(ctx.db(), QStringLiteral("DELETE FROM [技师类型] WHERE [编号]=:bh"),
                   {{QStringLiteral("bh"), id}}) > 0;
    });
}

}  // namespace lanxi::settings
