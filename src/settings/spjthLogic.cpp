/*
 * Records goods coming in or going back and adjusts the stock of the item to match. The typed
 * quantity is checked and given a sign, then one action changes the stock, writes the movement row
 * and reads the new stock back. Only items whose 进货标记 is "是" may move: mayMoveStock asks this on
 * its own, and the save enforces it again in its UPDATE.
 */
#include "settings/spjthLogic.h"

#include "app/Action.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

namespace lanxi::settings {

bool mayMoveStock(const Context& ctx, const QString& itemCode) {
    const QString tracked =
        Query::scalar(ctx.db(),
                      QStringLiteral("SELECT [进货标记] FROM [商品信息] WHERE [项目编码]=:xmbm"),
                      {{QStringLiteral("xmbm"), itemCode}})
            .toString();
    if (tracked == QStringLiteral("是")) return true;
    ctx.prompter.warning(QStringLiteral("该项目不允许进退货！"));
    return false;
}

std::optional<double> saveStockMovement(const Context& ctx, const StockMovement& m) {
    // The typed quantity carries no sign of its own; the direction comes from receipt alone, so
    // zero and negative values are refused.
    const auto quantity = readNumber(m.quantity, 0);
    if (!quantity) {
        ctx.prompter.error(notANumber(m.quantity));
        return std::nullopt;
    }
    if (*quantity == 0) {
        ctx.prompter.error(QStringLiteral("进退货数量不能为空或零！"));
        return std::nullopt;
    }
    if (*quantity < 0) {
        ctx.prompter.error(QStringLiteral("进退货数量不能为负数！"));
        return std::nullopt;
    }
    // A receipt of 5 becomes 5 and a return of 5 becomes -5. The same signed value goes into the
    // stock and into the movement row.
    const double delta = m.receipt ? *quantity : -*quantity;
    Connection& db = ctx.db();
    std::optional<double> stock;
    runAction(db, ctx.prompter, [&] {
        Query up(db, QStringLiteral("UPDATE [商品信息] SET [当前库存]=[当前库存]+:d WHERE "
                                    "[项目编码]=:xmbm AND [进货标记]='是'"));
        up.bind(QStringLiteral("d"), delta);
        up.bind(QStringLiteral("xmbm"), m.code);
        // No row changed means the code is unknown or the item is not tracked, so no movement is
        // written either.
        if (up.exec() == 0) {
            ctx.prompter.warning(QStringLiteral("该项目不允许进退货！"));
            return false;
        }
        Query row(db,
                  QStringLiteral("INSERT INTO [商品进退单] ([日期], [项目编码], [数量], [操作员], "
                                 "[备注]) VALUES (:rq, :xmbm, :sl, :czy, :bz)"));
        row.bind(QStringLiteral("rq"), ctx.clock.today());
        row.bind(QStringLiteral("xmbm"), m.code);
        row.bind(QStringLiteral("sl"), delta);
        row.bind(QStringLiteral("czy"), ctx.session.currentOperator);
        row.bind(QStringLiteral("bz"), m.remark.trimmed());
        row.exec();
        // The sum was made in the database, so the total has to be read back: a stored 20 and a
        // return of 5 give 15. A refused movement never gets here and leaves stock empty.
        stock = Query::scalar(
                    db, QStringLiteral("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]=:xmbm"),
                    {{QStringLiteral("xmbm"), m.code}})
                    .toDouble();
        return true;
    });
    return stock;
}

}  // namespace lanxi::settings
