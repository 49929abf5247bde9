/*
 * Reads, checks, saves and deletes the hourly tariffs in 钟点计费, whose key is the tariff name.
 * Before writing, saveTariff turns the typed minutes into whole numbers of at least 1 and orders
 * the two opening bands, so the longer one is stored first. Checks that depend on other rows run
 * inside runAction, together with the write they protect. The remaining functions supply the
 * window with its minute correction and group title.
 */
#include "settings/jflxLogic.h"

#include "app/Action.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

namespace lanxi::settings {

namespace {
// These texts are stored in the table and compared on reading; changing one would make existing
// rows read differently.
const QString bySliceRule = QStringLiteral("按最小计费单位计费");
const QString byUnitRule = QStringLiteral("按一个计费单位计费");
}  // namespace

std::optional<Tariff> readTariff(const Context& ctx, const QString& name) {
    Query q(ctx.db(), QStringLiteral("SELECT * FROM [钟点计费] WHERE [包厢计费类型]=:jflx"));
    q.bind(QStringLiteral("jflx"), name);
    q.exec();
    if (!q.next()) return std::nullopt;
    Tariff t;
    t.name = name;
    t.minutes1 = QString::number(q.integer(QStringLiteral("进店后多久开始计费(分钟)")));
    t.fee1 = q.decimal(QStringLiteral("费用1"));
    // A stored 0 is shown as 1, the smallest value saveTariff writes.
    t.minutes2 = QString::number(std::max<qint64>(1, q.integer(QStringLiteral("开单时间2"))));
    t.fee2 = q.decimal(QStringLiteral("费用2"));
    t.unit = QString::number(q.integer(QStringLiteral("计费单位(分钟)")));
    t.unitPrice = q.decimal(QStringLiteral("单位价格(元)"));
    t.slice = QString::number(q.integer(QStringLiteral("计费时间片(分钟)")));
    t.cap = q.decimal(QStringLiteral("最高消费"));
    // Any text other than the slice rule reads as charging a full unit.
    t.bySlice = q.text(QStringLiteral("不足计费单位的计费方法")) == bySliceRule;
    return t;
}

QString atLeastOneMinute(const QString& typed) {
    const QString t = typed.trimmed();
    // toLongLong gives 0 for unreadable text as well, so "", "0", "00" and "x" all become "1",
    // while "15" comes back as typed.
    if (t.isEmpty() || t.toLongLong() == 0) return QStringLiteral("1");
    return typed;
}

QString tariffGroupTitle(const QString& minutes1, const QString& minutes2) {
    // The hourly rate starts after the longer band: with 30 and 45 the title names 45 minutes. A
    // blank box counts as 0 here.
    const qint64 a = minutes1.trimmed().toLongLong(), b = minutes2.trimmed().toLongLong();
    return QStringLiteral("开单点单") + QString::number(std::max(a, b)) +
           QStringLiteral("分钟后的计费方式");
}

bool saveTariff(const Context& ctx, const Tariff& t, bool isNew) {
    const QString name = t.name.trimmed();
    if (name.isEmpty()) {
        ctx.prompter.error(QStringLiteral("计费类型名称不能为空！"));
        return false;
    }
    // Such a name in 计费方式 could not be told from the billing code. Checked only for new tariffs,
    // since a change keeps its name.
    if (isNew && isBillingCode(name)) {
        ctx.prompter.error(QStringLiteral("该名称为系统计费方式，不能作为计费类型名称！"));
        return false;
    }
    qint64 minutes[4];
    // The positions matter below: 0 and 1 are the opening bands, 2 the billing unit, 3 the
    // smallest slice.
    const QString* boxes[] = {&t.minutes1, &t.minutes2, &t.unit, &t.slice};
    for (int i = 0; i < 4; ++i) {
        const auto v = readWhole(*boxes[i], 1);
        if (!v) {
            ctx.prompter.error(notANumber(*boxes[i]));
            return false;
        }
        // A blank was read as 1 already; 0 and negative numbers are raised to 1 instead of being
        // refused.
        minutes[i] = std::max<qint64>(1, *v);
    }
    // Equal values are fine. A unit of 60 with a slice of 15 passes, a unit of 15 with a slice of
    // 60 does not.
    if (minutes[2] < minutes[3]) {
        ctx.prompter.warning(QStringLiteral("最小计费单位不能大于基本计费单位！"));
        return false;
    }
    for (const auto& [field, value] :
         {std::pair{QStringLiteral("费用"), t.fee1}, std::pair{QStringLiteral("费用"), t.fee2},
          std::pair{QStringLiteral("单位价格"), t.unitPrice},
          std::pair{QStringLiteral("最高消费"), t.cap}}) {
        if (const auto bad = negativeAmount(field, value)) {
            ctx.prompter.error(*bad);
            return false;
        }
    }
    // The longer band goes first; on a tie the second line does.
    const bool firstLonger = minutes[0] > minutes[1];
    // Each fee travels with its minutes. Lines of 15 minutes for 20 and 30 minutes for 50 are
    // stored as 30 with 50 first, then 15 with 20, and appear in that order when the tariff is
    // opened again.
    const qint64 longMinutes = firstLonger ? minutes[0] : minutes[1];
    const double longFee = firstLonger ? t.fee1 : t.fee2;
    const qint64 shortMinutes = firstLonger ? minutes[1] : minutes[0];
    const double shortFee = firstLonger ? t.fee2 : t.fee1;
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        // Counted inside the action, so the answer is as fresh as the write; it must be no for a
        // new tariff and yes for a changed one.
        const bool exists =
            countRows(db,
                      QStringLiteral("SELECT count(*) FROM [钟点计费] WHERE [包厢计费类型]=:jflx"),
                      {{QStringLiteral("jflx"), name}}) > 0;
        if (isNew && exists) {
            ctx.prompter.error(QStringLiteral("该计费类型名称已存在！"));
            return false;
        }
        if (!isNew && !exists) {
            ctx.prompter.warning(QStringLiteral("此计费类型已被删除！"));
            return false;
        }
        // Both statements use the same parameter names, so one set of bindings serves either; a
        // column added to one needs its place in the other.
        Query q(db,
                isNew ? QStringLiteral(
                            "INSERT INTO [钟点计费] ([包厢计费类型], [计费单位(分钟)], "
                            "[单位价格(元)], [计费时间片(分钟)], [进店后多久开始计费(分钟)], "
                            "[最高消费], [不足计费单位的计费方法], [费用1], [开单时间2], [费用2]) "
                            "VALUES (:jflx, :jfdw, :dwjg, :jfsjp, :ksjf, :zgxf, :jfff, :fy1, "
                            ":kdsj2, :fy2)")
                      : QStringLiteral(
                            "UPDATE [钟点计费] SET [计费单位(分钟)]=:jfdw, [单位价格(元)]=:dwjg, "
                            "[计费时间片(分钟)]=:jfsjp, [进店后多久开始计费(分钟)]=:ksjf, "
                            "[最高消费]=:zgxf, [不足计费单位的计费方法]=:jfff, [费用1]=:fy1, "
                            "[开单时间2]=:kdsj2, [费用2]=:fy2 WHERE [包厢计费类型]=:jflx"));
        q.bind(QStringLiteral("jflx"), name);
        q.bind(QStringLiteral("jfdw"), minutes[2]);
        q.bind(QStringLiteral("dwjg"), t.unitPrice);
        q.bind(QStringLiteral("jfsjp"), minutes[3]);
        q.bind(QStringLiteral("ksjf"), longMinutes);
        q.bind(QStringLiteral("zgxf"), t.cap);
        q.bind(QStringLiteral("jfff"), t.bySlice ? bySliceRule : byUnitRule);
        q.bind(QStringLiteral("fy1"), longFee);
        q.bind(QStringLiteral("kdsj2"), shortMinutes);
        q.bind(QStringLiteral("fy2"), shortFee);
        q.exec();
        return true;
    });
}

bool deleteTariff(const Context& ctx, const QString& name) {
    // An empty 计费方式 means no tariff, so the counts below would take every type without one for a
    // use.
    if (name.isEmpty()) return false;
    if (!ctx.prompter.question(QStringLiteral("您确定删除本记录吗？"))) return false;
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        const QVariantMap key{{QStringLiteral("jffs"), name}};
        // Types, goods and guests' consumption rows refer to a tariff by name; a single row in any
        // of the three tables blocks the deletion. The count follows the question, so it includes
        // uses added while the operator was deciding.
        const int uses =
            countRows(db, QStringLiteral("SELECT count(*) FROM [房间类型] WHERE [计费方式]=:jffs"),
                      key) +
            countRows(db, QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [计费方式]=:jffs"),
                      key) +
            countRows(db, QStringLiteral("SELECT count(*) FROM [顾客消费] WHERE [计费方式]=:jffs"),
                      key);
        if (uses > 0) {
            ctx.prompter.warning(QStringLiteral("此计费类型正在使用，不能删除！"));
            return false;
        }
        Query q(db, QStringLiteral("DELETE FROM [钟点计费] WHERE [包厢计费类型]=:jffs"));
        q.bind(QStringLiteral("jffs"), name);
        // False when the row had already been deleted elsewhere.
        return q.exec() > 0;
    });
}

}  // namespace lanxi::settings
