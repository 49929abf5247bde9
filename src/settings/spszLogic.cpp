/*
 * Reads, checks, saves and deletes the goods items in [商品信息] and supplies the choices for their
 * window. A save has two stages: itemValuesFine judges the entered values on their own, then
 * saveGoodsItem compares them with the tables inside runAction and writes. The code is the key and
 * stays fixed after creation. Names are kept unique as well, since the rows of [顾客消费] refer to an
 * item by its name.
 */
#include "settings/spszLogic.h"

#include "app/Action.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"
#include "settings/fjlxLogic.h"

namespace lanxi::settings {

// The preset price must stay first: the item window selects entry 0 for a new item or an empty
// billing.
QStringList billingChoices(const Context& ctx) {
    return QStringList{code::billPreset} + tariffNames(ctx);
}

QStringList categoryNames(const Context& ctx) {
    return columnValues(ctx.db(),
                        QStringLiteral("SELECT [商品类别] FROM [商品类别] ORDER BY [编号]"),
                        QStringLiteral("商品类别"));
}

// Gives nullopt when no row has this code. Stock and points are turned into text because the
// window edits them as text, so a stock of 12.5 becomes "12.5".
std::optional<GoodsItem> readGoodsItem(const Context& ctx, const QString& itemCode) {
    Query q(ctx.db(), QStringLiteral("SELECT * FROM [商品信息] WHERE [项目编码]=:xmbm"));
    q.bind(QStringLiteral("xmbm"), itemCode);
    q.exec();
    if (!q.next()) return std::nullopt;
    GoodsItem g;
    g.code = itemCode;
    g.category = q.text(QStringLiteral("项目类别"));
    g.name = q.text(QStringLiteral("项目名称"));
    g.unit = q.text(QStringLiteral("单位"));
    g.unitCost = q.decimal(QStringLiteral("单位成本"));
    g.billing = q.text(QStringLiteral("计费方式"));
    g.price = q.decimal(QStringLiteral("预设单价"));
    g.stock = QString::number(q.decimal(QStringLiteral("当前库存")));
    // Text other than 是, an empty one included, reads as not tracked; saveGoodsItem writes 是 or 否.
    g.tracked = q.text(QStringLiteral("进货标记")) == QStringLiteral("是");
    g.exchangeable = q.yesNo(QStringLiteral("允许兑换"));
    g.points = QString::number(q.integer(QStringLiteral("兑换积分")));
    return g;
}

namespace {

// Stops at the first bad value and tells the operator about that one. stock and points are
// assigned only at the end, so they are meaningful only when this returns true.
bool itemValuesFine(const Context& ctx, const GoodsItem& g, double& stock, qint64& points) {
    if (g.code.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("项目编码不能为空！"));
        return false;
    }
    if (g.name.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("项目名称不能为空！"));
        return false;
    }
    if (g.category.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("项目类别不能为空！"));
        return false;
    }
    if (isReservedItemName(g.name)) {
        ctx.prompter.error(
            QStringLiteral("“%1”为系统保留的项目名称，不能使用！").arg(g.name.trimmed()));
        return false;
    }
    if (const auto bad = badPlaceNumber(g.code.trimmed())) {
        ctx.prompter.error(*bad);
        return false;
    }
    // Cost and price go through the same check, each with its own caption for the message.
    for (const auto& [field, value] : {std::pair{QStringLiteral("单位成本"), g.unitCost},
                                       std::pair{QStringLiteral("预设单价"), g.price}}) {
        if (const auto bad = negativeAmount(field, value)) {
            ctx.prompter.error(*bad);
            return false;
        }
    }
    const auto s = readNumber(g.stock, 0);
    if (!s) {
        ctx.prompter.error(notANumber(g.stock));
        return false;
    }
    // Points of an item that cannot be exchanged are left out of the check, so text remaining in
    // the disabled box cannot block the save. Testing !p first keeps *p from being read when there
    // is no number.
    const auto p = readWhole(g.exchangeable ? g.points : QString(), 0);
    if (!p || *p < 0) {
        ctx.prompter.error(notANumber(g.points));
        return false;
    }
    stock = *s;
    points = *p;
    return true;
}

}  // namespace

// The value checks run before runAction, the checks against the tables inside it together with the
// writes. Returning false from the action refuses the save.
bool saveGoodsItem(const Context& ctx, const GoodsItem& g, bool isNew) {
    double stock = 0;
    qint64 points = 0;
    if (!itemValuesFine(ctx, g, stock, points)) return false;
    // The checks, the writes and the movement row all use these trimmed forms; using g.code in one
    // of them could miss a match because of a stray space.
    const QString itemCode = g.code.trimmed(), name = g.name.trimmed();
    const QString billing = g.billing.isEmpty() ? code::billPreset : g.billing;
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        // Only a new item needs this test, as an existing one would find its own row.
        if (isNew &&
            countRows(db, QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [项目编码]=:xmbm"),
                      {{QStringLiteral("xmbm"), itemCode}}) > 0) {
            ctx.prompter.error(QStringLiteral("该项目编码已存在！"));
            return false;
        }
        // Items and rooms share one range of codes: deleteGoodsItem looks for a room under the
        // item's code, so a new item must not take a room's number.
        if (isNew &&
            countRows(db,
                      QStringLiteral("SELECT count(*) FROM [手牌房间] WHERE [编号]=:bh AND "
                                     "[性质]='包间'"),
                      {{QStringLiteral("bh"), itemCode}}) > 0) {
            ctx.prompter.error(QStringLiteral("该项目编码已是包间编号！"));
            return false;
        }
        // Applies to new and changed items. Excluding the item's own code lets it keep its name:
        // saving A01 with the name unchanged counts 0, while the same name under A02 counts 1 and
        // is refused.
        if (countRows(db,
                      QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [项目名称]=:xmmc AND "
                                     "[项目编码]<>:xmbm"),
                      {{QStringLiteral("xmmc"), name}, {QStringLiteral("xmbm"), itemCode}}) > 0) {
            ctx.prompter.error(QStringLiteral("该项目名称已存在！"));
            return false;
        }
        // The category can have been removed since the window filled its list.
        if (countRows(db, QStringLiteral("SELECT count(*) FROM [商品类别] WHERE [商品类别]=:xmlb"),
                      {{QStringLiteral("xmlb"), g.category}}) == 0) {
            ctx.prompter.error(QStringLiteral("项目类别不存在！"));
            return false;
        }
        // The update leaves out [当前库存], so saving an item cannot overwrite stock that changed
        // while the window was open.
        Query q(db,
                isNew
                    ? QStringLiteral(
                          "INSERT INTO [商品信息] ([项目编码], [项目类别], [项目名称], [单位], "
                          "[单位成本], [计费方式], [预设单价], [当前库存], [进货标记], [允许兑换], "
                          "[兑换积分]) VALUES (:xmbm, :xmlb, :xmmc, :dw, :dwcb, :jffs, :ysdj, "
                          ":dqkc, :jhbj, :yxdh, :dhjf)")
                    : QStringLiteral(
                          "UPDATE [商品信息] SET [项目类别]=:xmlb, [项目名称]=:xmmc, [单位]=:dw, "
                          "[单位成本]=:dwcb, [计费方式]=:jffs, [预设单价]=:ysdj, [进货标记]=:jhbj, "
                          "[允许兑换]=:yxdh, [兑换积分]=:dhjf WHERE [项目编码]=:xmbm"));
        q.bind(QStringLiteral("xmbm"), itemCode);
        q.bind(QStringLiteral("xmlb"), g.category);
        q.bind(QStringLiteral("xmmc"), name);
        q.bind(QStringLiteral("dw"), g.unit.trimmed());
        q.bind(QStringLiteral("dwcb"), g.unitCost);
        q.bind(QStringLiteral("jffs"), billing);
        q.bind(QStringLiteral("ysdj"), g.price);
        // Only the INSERT has the :dqkc placeholder, so it is bound for a new item alone.
        if (isNew) q.bind(QStringLiteral("dqkc"), stock);
        q.bind(QStringLiteral("jhbj"), g.tracked ? QStringLiteral("是") : QStringLiteral("否"));
        q.bind(QStringLiteral("yxdh"), g.exchangeable);
        q.bind(QStringLiteral("dhjf"), points);
        // No affected row means that the item vanished between opening the window and saving it.
        if (q.exec() == 0) {
            ctx.prompter.warning(QStringLiteral("此商品项目已被删除！"));
            return false;
        }
        // Opening stock gets its own movement row, so the movements account for it. A new tracked
        // item with stock 12.5 gets one row of 12.5; an untracked item or a stock of 0 gets none.
        if (isNew && g.tracked && stock > 0) {
            Query m(db, QStringLiteral(
                            "INSERT INTO [商品进退单] ([日期], [项目编码], [数量], [操作员], "
                            "[备注]) VALUES (:rq, :xmbm, :sl, :czy, :bz)"));
            m.bind(QStringLiteral("rq"), ctx.clock.today());
            m.bind(QStringLiteral("xmbm"), itemCode);
            m.bind(QStringLiteral("sl"), stock);
            m.bind(QStringLiteral("czy"), ctx.session.currentOperator);
            m.bind(QStringLiteral("bz"), QStringLiteral(""));
            m.exec();
        }
        return true;
    });
}

// Goes from the item to its category and reads that category's service flag. An unknown item, or
// one whose category has no row, finds nothing and gives false.
bool mayHaveCommission(const Context& ctx, const QString& itemCode) {
    Query q(ctx.db(),
            QStringLiteral("SELECT [是否需要服务生提供服务] FROM [商品类别] WHERE [商品类别]="
                           "(SELECT [项目类别] FROM [商品信息] WHERE [项目编码]=:xmbm)"));
    q.bind(QStringLiteral("xmbm"), itemCode);
    q.exec();
    if (!q.next()) return false;
    // Only the exact text 不需要 refuses; other contents, an empty flag included, allow a commission.
    if (q.text(QStringLiteral("是否需要服务生提供服务")) != QStringLiteral("不需要")) return true;
    ctx.prompter.warning(QStringLiteral("当前的消费项目不能设置项目提成！"));
    return false;
}

// The item is read first because the checks need its name and category as well as its code. If it
// is already gone, the result is false without a question.
bool deleteGoodsItem(const Context& ctx, const QString& itemCode) {
    Connection& db = ctx.db();
    const std::optional<GoodsItem> g = readGoodsItem(ctx, itemCode);
    if (!g) return false;
    auto unused = [&] {
        // A room's own item has the room number as its code and the room's name as its category.
        // Such a row has to be deleted together with the room.
        if (countRows(db,
                      QStringLiteral("SELECT count(*) FROM [手牌房间] WHERE [编号]=:xmbm AND "
                                     "[性质]='包间' AND [名称]=:xmlb"),
                      {{QStringLiteral("xmbm"), itemCode}, {QStringLiteral("xmlb"), g->category}}) >
            0) {
            ctx.prompter.warning(QStringLiteral("此项目为包间，请在手牌、房间设置中删除！"));
            return false;
        }
        // Bills hold the item's name, with a suffix when it was returned or given free, so three
        // spellings are searched. Looking for the plain name alone would miss the other two.
        if (countRows(
                db,
                QStringLiteral("SELECT count(*) FROM [顾客消费] WHERE [消费项目] IN (:n, :r, :f)"),
                {{QStringLiteral("n"), g->name},
                 {QStringLiteral("r"), QString(g->name + code::suffixReturned)},
                 {QStringLiteral("f"), QString(g->name + code::suffixFree)}}) > 0) {
            ctx.prompter.warning(QStringLiteral("此商品项目正在消费中，不能删除！"));
            return false;
        }
        if (countRows(db, QStringLiteral("SELECT count(*) FROM [提成设置] WHERE [项目编码]=:xmbm"),
                      {{QStringLiteral("xmbm"), itemCode}}) > 0) {
            ctx.prompter.warning(QStringLiteral("此商品项目已设置提成，不能删除！"));
            return false;
        }
        return true;
    };
    return deleteAfterAsking(ctx, unused, [&] {
        // False here means that the row was already gone when the delete ran.
        Query q(db, QStringLiteral("DELETE FROM [商品信息] WHERE [项目编码]=:xmbm"));
        q.bind(QStringLiteral("xmbm"), itemCode);
        return q.exec() > 0;
    });
}

}  // namespace lanxi::settings
