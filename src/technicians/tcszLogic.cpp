/*
 * Keeps the commission rules of goods items by way of a working table, 临时提成设置, that stands between
 * the window and the stored rules in 提成设置. LoadItemRules fills it from one item, AddRule and
 * DeleteRule change only the working rows, and SaveRules replaces the stored rules with them. The
 * working table has no item code, so it holds one list at a time, and the caller must pass
 * SaveRules the same item it loaded.
 */
#include "technicians/tcszLogic.h"

#include "app/Action.h"
#include "app/Amounts.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::technicians {

std::optional<RuleItem> readRuleItem(const Context& ctx, const QString& code) {
    Query q(ctx.db(), QStringLiteral("SELECT [项目编码], [项目类别], [项目名称], [预设单价] FROM "
                                     "[商品信息] WHERE [项目编码]=:xmbm"));
    q.bind(QStringLiteral("xmbm"), code).exec();
    if (!q.next()) return std::nullopt;
    return RuleItem{q.text(QStringLiteral("项目编码")), q.text(QStringLiteral("项目类别")),
                    q.text(QStringLiteral("项目名称")), q.decimal(QStringLiteral("预设单价"))};
}

void LoadItemRules(const Context& ctx, const QString& code) {
    // Clearing and copying form one action. The delete has no condition, so leftovers of an
    // earlier item or an abandoned edit go too; without it they would be saved under the new item.
    runAction(ctx.db(), ctx.prompter, [&] {
        Query(ctx.db(), QStringLiteral("DELETE FROM [临时提成设置]")).exec();
        Query(ctx.db(),
              QStringLiteral("INSERT INTO [临时提成设置] ([技师类型], [轮单提成], [点单提成], "
                             "[提成类别]) SELECT [技师类型], [轮单提成], [点单提成], [提成类别] "
                             "FROM [提成设置] WHERE [项目编码]=:xmbm ORDER BY [_seq]"))
            .bind(QStringLiteral("xmbm"), code)
            .exec();
        return true;
    });
}

RuleField AddRule(const Context& ctx, const QString& typeText, const QString& rotationText,
                  const QString& requestText, bool share) {
    const QString type = typeText.trimmed();
    if (type.isEmpty()) {
        ctx.prompter.error(QStringLiteral("技师类型不能为空！"));
        return RuleField::Type;
    }
    // Both rates start at 0, so a blank text is simply skipped and keeps that value.
    double rates[2] = {0, 0};
    const QString texts[2] = {rotationText.trimmed(), requestText.trimmed()};
    const RuleField fields[2] = {RuleField::Rotation, RuleField::Request};
    // The three arrays run in step: index 0 is the rotation rate, 1 the request rate. With share
    // set, "0.1" and "1.5" pass the first round and fail the second, returning RuleField::Request
    // before anything is written. Exactly 1 is accepted as a share.
    for (int i = 0; i < 2; ++i) {
        if (texts[i].isEmpty()) continue;
        const std::optional<double> v = parseMoney(texts[i]);
        if (!v || *v < 0) {
            ctx.prompter.error(QStringLiteral("提成数值不正确，请输入不小于0的数字！"));
            return fields[i];
        }
        if (share && *v > 1) {
            ctx.prompter.warning(amountText::ratioAboveOne);
            return fields[i];
        }
        rates[i] = *v;
    }
    // Stored in 提成类别: 2 for a share of the price, 1 for a fixed amount.
    const int kind = share ? 2 : 1;
    runAction(ctx.db(), ctx.prompter, [&] {
        Query update(ctx.db(), QStringLiteral("UPDATE [临时提成设置] SET [轮单提成]=:ldtc, "
                                              "[点单提成]=:ddtc, [提成类别]=:tclb WHERE "
                                              "[技师类型]=:jslx"));
        update.bind(QStringLiteral("ldtc"), rates[0])
            .bind(QStringLiteral("ddtc"), rates[1])
            .bind(QStringLiteral("tclb"), kind)
            .bind(QStringLiteral("jslx"), type);
        // No row updated means the type is not in the list yet. Updating first keeps one rule per
        // type, and a replaced rule keeps its row and so its place in the list.
        if (update.exec() == 0)
            Query(ctx.db(), QStringLiteral("INSERT INTO [临时提成设置] ([技师类型], [轮单提成], "
                                           "[点单提成], [提成类别]) VALUES (:jslx, :ldtc, :ddtc, "
                                           ":tclb)"))
                .bind(QStringLiteral("jslx"), type)
                .bind(QStringLiteral("ldtc"), rates[0])
                .bind(QStringLiteral("ddtc"), rates[1])
                .bind(QStringLiteral("tclb"), kind)
                .exec();
        return true;
    });
    return RuleField::None;
}

void DeleteRule(const Context& ctx, qint64 seq) {
    runAction(ctx.db(), ctx.prompter, [&] {
        Query(ctx.db(), QStringLiteral("DELETE FROM [临时提成设置] WHERE [_seq]=:seq"))
            .bind(QStringLiteral("seq"), seq)
            .exec();
        return true;
    });
}

bool SaveRules(const Context& ctx, const RuleItem& item, bool wholeCategory) {
    // The count and the question come before the action starts, so declining leaves the stored
    // rules as they are and no action is held open while the operator decides.
    const int rules =
        Query::scalar(ctx.db(), QStringLiteral("SELECT count(*) FROM [临时提成设置]")).toInt();
    if (rules == 0 && !ctx.prompter.question(emptyRulesQuestion)) return false;
    return runAction(ctx.db(), ctx.prompter, [&] {
        Connection& db = ctx.db();
        if (wholeCategory) {
            // Matches rules by their own stored category and also by the goods now in that
            // category, since the two can differ when a rule's copy of the category is not the
            // item's present one. Deleting by only one of them could leave old rules beside the
            // new ones.
            Query(db,
                  QStringLiteral("DELETE FROM [提成设置] WHERE [项目类别]=:xmlb OR [项目编码] IN "
                                 "(SELECT [项目编码] FROM [商品信息] WHERE [项目类别]=:xmlb2)"))
                .bind(QStringLiteral("xmlb"), item.category)
                .bind(QStringLiteral("xmlb2"), item.category)
                .exec();
            // The join without a link between g and r pairs each item of the category with each
            // rule: 3 items and 2 rules give 6 rows, item by item and in list order. An empty list
            // gives none, so only the delete takes effect.
            Query(db, QStringLiteral("INSERT INTO [提成设置] ([项目类别], [项目编码], [技师类型], "
                                     "[轮单提成], [点单提成], [提成类别]) SELECT g.[项目类别], "
                                     "g.[项目编码], r.[技师类型], r.[轮单提成], r.[点单提成], "
                                     "r.[提成类别] FROM [商品信息] g, [临时提成设置] r WHERE "
                                     "g.[项目类别]=:xmlb ORDER BY g.[_seq], r.[_seq]"))
                .bind(QStringLiteral("xmlb"), item.category)
                .exec();
        } else {
            Query(db, QStringLiteral("DELETE FROM [提成设置] WHERE [项目编码]=:xmbm"))
                .bind(QStringLiteral("xmbm"), item.code)
                .exec();
            // The item's category and code are bound as constants, repeated on each row taken from
            // the list.
            Query(db, QStringLiteral("INSERT INTO [提成设置] ([项目类别], [项目编码], [技师类型], "
                                     "[轮单提成], [点单提成], [提成类别]) SELECT :xmlb, :xmbm, "
                                     "[技师类型], [轮单提成], [点单提成], [提成类别] FROM "
                                     "[临时提成设置] ORDER BY [_seq]"))
                .bind(QStringLiteral("xmlb"), item.category)
                .bind(QStringLiteral("xmbm"), item.code)
                .exec();
        }
        return true;
    });
}

}  // namespace lanxi::technicians
