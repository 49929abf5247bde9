/*
 * Computes technicians' commissions from the entries in 员工提成 and fills the two tables the query
 * window lists. The Build functions first read their result into a vector, then delete the old
 * rows and insert the new ones in one action. Rounding to cents is done per entry in both the
 * totals and the details, so a total is meant to equal the sum of its lines. For that,
 * CommissionOfEntry and the SQL expression must keep the same formula and the same order of
 * factors.
 */
#include "technicians/fwstccxLogic.h"

#include "app/Action.h"
#include "auth/Rights.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::technicians {

namespace {

CommissionEntry entryOf(const Query& q) {
    return {int(q.integer(QStringLiteral("提成类别"))), q.decimal(QStringLiteral("消费金额")),
            q.decimal(QStringLiteral("数量")), q.decimal(QStringLiteral("打折比例")),
            q.decimal(QStringLiteral("提成比例"))};
}

}  // namespace

double CommissionOfEntry(const CommissionEntry& e) {
    // Price and discount play no part here, so an item given free still earns: quantity 2 at 15
    // gives 30. Otherwise price 100, quantity 2, discount 0.8 and rate 0.1 give 16.
    if (e.kind == 1) return e.quantity * e.rate;
    return e.price * e.quantity * e.discount * e.rate;
}

Cents commissionCents(const CommissionEntry& e) {
    return Cents(CommissionOfEntry(e));
}

std::optional<Period> readPeriod(Prompter& prompter, const QString& beginDate,
                                 const QString& beginTime, const QString& endDate,
                                 const QString& endTime) {
    // Text that does not fit the format gives an invalid QDate or QTime instead of an error, which
    // is why validity is checked before the order of the two ends.
    const auto date = [](const QString& d) { return QDate::fromString(d.trimmed(), fmt::date); };
    const auto time = [](const QString& t) { return QTime::fromString(t.trimmed(), fmt::time); };
    const Period p =
        Period::ofBoxes(date(beginDate), time(beginTime), date(endDate), time(endTime));
    if (!p.isValid()) {
        prompter.error(QStringLiteral("查询时间不正确，请按“年-月-日 时:分:秒”输入！"));
        return std::nullopt;
    }
    if (p.isBackwards()) {
        prompter.error(QStringLiteral("起始时间不能晚于终止时间！"));
        return std::nullopt;
    }
    return p;
}

// The text is built once and reused, since the period enters only as bound parameters.
// commissionTotals depends on the ORDER BY to find a technician's rows next to each other.
const QString& commissionTotalsStatement() {
    // Entries of the same technician that earn the same unrounded commission (worked out in
    // doubles in the order CommissionOfEntry multiplies) earn the same cents: the statement
    // counts them by that one figure, so each entry is still rounded once, and the engine
    // groups by two columns instead of six.
    static const QString sql =
        QStringLiteral(
            "SELECT [技师编号], max([技师姓名]) AS [技师姓名], %1 AS [提成], "
            "count(*) AS [条数] FROM [员工提成] WHERE %2 GROUP BY [技师编号], %1 "
            "ORDER BY [技师编号]")
            .arg(QStringLiteral("CASE WHEN [提成类别]=1 THEN [数量]*[提成比例] ELSE "
                                "[消费金额]*[数量]*[打折比例]*[提成比例] END"),
                 Period::condition(QStringLiteral("服务时间")));
    return sql;
}

QVector<CommissionTotal> commissionTotals(Connection& db, const Period& period) {
    Query q(db, commissionTotalsStatement());
    period.bindTo(q).exec();
    QVector<CommissionTotal> out;
    while (q.next()) {
        const QString number = q.text(QStringLiteral("技师编号"));
        // A change of number starts a new total. The name comes from the first row read for that
        // number.
        if (out.isEmpty() || out.last().number != number)
            out.push_back({number, q.text(QStringLiteral("技师姓名")), Cents()});
        // The single commission is rounded before it is multiplied by the count. Three entries of
        // 0.333 give 33 cents each and 99 together, whereas rounding their sum would give 100.
        out.last().cents += Cents::fromCount(Cents(q.decimal(QStringLiteral("提成"))).count() *
                                             q.integer(QStringLiteral("条数")));
    }
    return out;
}

QVector<CommissionDetail> commissionDetail(Connection& db, const QString& technician,
                                           const Period& period) {
    // _seq settles the order of entries booked for the same second.
    Query q(db, QStringLiteral("SELECT [服务时间], [服务项目], [提成类别], [消费金额], [数量], "
                               "[打折比例], [提成比例] FROM [员工提成] WHERE [技师编号]=:jsbh AND "
                               "%1 ORDER BY [服务时间], [_seq]")
                    .arg(Period::condition(QStringLiteral("服务时间"))));
    q.bind(QStringLiteral("jsbh"), technician);
    period.bindTo(q).exec();
    QVector<CommissionDetail> out;
    while (q.next()) {
        const CommissionEntry e = entryOf(q);
        const bool fixed = e.kind == 1;
        // A fixed commission shows rate 0 because its stored rate is an amount per unit, not a
        // share. The gross figure is worked out for both kinds: price 100, quantity 2 and discount
        // 0.8 give 160.
        out.push_back({q.dateTime(QStringLiteral("服务时间")), q.text(QStringLiteral("服务项目")),
                       fixed ? QStringLiteral("按金额提成") : QStringLiteral("按比例提成"),
                       Cents(e.price * e.quantity * e.discount), fixed ? 0.0 : e.rate,
                       commissionCents(e)});
    }
    return out;
}

void BuildCommissionTotals(const Context& ctx, const Period& period) {
    const QVector<CommissionTotal> totals = commissionTotals(ctx.db(), period);
    runAction(ctx.db(), ctx.prompter, [&] {
        // The table holds the result of one query at a time, so all of it is deleted. A period
        // without entries leaves it empty.
        Query(ctx.db(), QStringLiteral("DELETE FROM [员工提成汇总]")).exec();
        Query ins(ctx.db(), QStringLiteral("INSERT INTO [员工提成汇总] ([技师编号], [技师姓名], "
                                           "[提成金额]) VALUES (:jsbh, :jsxm, :tcje)"));
        // One insert statement serves all rows, with its three parameters bound afresh before each
        // run.
        for (const CommissionTotal& t : totals)
            ins.bind(QStringLiteral("jsbh"), t.number)
                .bind(QStringLiteral("jsxm"), t.name)
                .bind(QStringLiteral("tcje"), t.cents.yuan())
                .exec();
        return true;
    });
}

void ClearCommissionDetail(const Context& ctx) {
    runAction(ctx.db(), ctx.prompter, [&] {
        Query(ctx.db(), QStringLiteral("DELETE FROM [员工提成明细]")).exec();
        return true;
    });
}

// Replaces the whole detail table, whichever technician it held before, because the window shows
// one technician at a time.
void BuildCommissionDetail(const Context& ctx, const QString& technician, const Period& period) {
    const QVector<CommissionDetail> rows = commissionDetail(ctx.db(), technician, period);
    runAction(ctx.db(), ctx.prompter, [&] {
        Query(ctx.db(), QStringLiteral("DELETE FROM [员工提成明细]")).exec();
        Query ins(ctx.db(),
                  QStringLiteral("INSERT INTO [员工提成明细] ([服务时间], [服务项目], [提成类型], "
                                 "[消费总额], [提成比例], [提成金额]) VALUES (:fwsj, :fwxm, :tclx, "
                                 ":xfze, :tcbl, :tcje)"));
        for (const CommissionDetail& d : rows)
            ins.bind(QStringLiteral("fwsj"), d.time)
                .bind(QStringLiteral("fwxm"), d.item)
                .bind(QStringLiteral("tclx"), d.kindText)
                .bind(QStringLiteral("xfze"), d.gross.yuan())
                .bind(QStringLiteral("tcbl"), d.rate)
                .bind(QStringLiteral("tcje"), d.cents.yuan())
                .exec();
        return true;
    });
}

// The operator is told here, so a caller only has to stop on false.
bool mayQueryCommissions(const Context& ctx) {
    if (CheckRight(ctx.dm, ctx.session.currentOperator, QStringLiteral("服务生提成查询")))
        return true;
    ctx.prompter.error(QStringLiteral("对不起，您无权进行服务生提成查询操作！"));
    return false;
}

}  // namespace lanxi::technicians
