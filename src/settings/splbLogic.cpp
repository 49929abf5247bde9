/*
 * Creates, changes and deletes goods categories. A category's name is written only on creation,
 * since goods refer to it by name; a later save changes just the service flag. Deletion first
 * turns away the system categories, then hands deleteAfterAsking both a check for remaining uses
 * and the delete step.
 */
#include "settings/splbLogic.h"

#include "app/Action.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

namespace lanxi::settings {

bool isSystemCategory(const QString& name) {
    return name == QStringLiteral("基础类") || name == QStringLiteral("服务类");
}

bool saveCategory(const Context& ctx, const GoodsCategory& c, bool isNew) {
    const QString name = c.name.trimmed();
    if (name.isEmpty()) {
        ctx.prompter.error(QStringLiteral("商品类别名称不能为空！"));
        return false;
    }
    // The name rules apply to new categories only. An edit does not write the name, so a stored
    // name that breaks them must not block a change of the flag. An empty name is refused in both
    // cases.
    if (const auto bad = badTypeName(name); bad && isNew) {
        ctx.prompter.error(*bad);
        return false;
    }
    Connection& db = ctx.db();
    return runAction(db, ctx.prompter, [&] {
        const QString flag = c.needsService ? QStringLiteral("需要") : QStringLiteral("不需要");
        if (!isNew) {
            Query up(db,
                     QStringLiteral("UPDATE [商品类别] SET [是否需要服务生提供服务]=:tgfw WHERE "
                                    "[编号]=:bh"));
            up.bind(QStringLiteral("tgfw"), flag);
            up.bind(QStringLiteral("bh"), c.id);
            // The row is found by 编号 alone, so no row changed means the category has gone.
            if (up.exec() > 0) return true;
            ctx.prompter.warning(QStringLiteral("此商品类别已被删除！"));
            return false;
        }
        // Counted in the same action as the insert, directly before it.
        if (countRows(db, QStringLiteral("SELECT count(*) FROM [商品类别] WHERE [商品类别]=:splb"),
                      {{QStringLiteral("splb"), name}}) > 0) {
            ctx.prompter.error(QStringLiteral("该商品类别名称已存在！"));
            return false;
        }
        Query ins(db,
                  QStringLiteral("INSERT INTO [商品类别] ([商品类别], [是否需要服务生提供服务]) "
                                 "VALUES (:splb, :tgfw)"));
        ins.bind(QStringLiteral("splb"), name);
        ins.bind(QStringLiteral("tgfw"), flag);
        ins.exec();
        return true;
    });
}

bool deleteCategory(const Context& ctx, qint64 id) {
    Connection& db = ctx.db();
    const QString name =
        Query::scalar(db, QStringLiteral("SELECT [商品类别] FROM [商品类别] WHERE [编号]=:bh"),
                      {{QStringLiteral("bh"), id}})
            .toString();
    // Without a name there is nothing to look up uses for, so the call ends with false and no
    // message.
    if (name.isEmpty()) return false;
    if (isSystemCategory(name)) {
        ctx.prompter.warning(QStringLiteral("此项目为系统项目类型，不能被删除！"));
        return false;
    }
    // Shared by both counts, so each statement must call its parameter :xmlb, even the one that
    // compares it with 项目名称.
    const QVariantMap key{{QStringLiteral("xmlb"), name}};
    const QString goods = QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [项目类别]=:xmlb");
    const QString roomType = QStringLiteral(
        "SELECT count(*) FROM [房间类型] WHERE [项目名称]=:xmlb AND [项目性质]='包间'");
    auto unused = [&] {
        if (countRows(db, goods, key) > 0) {
            ctx.prompter.warning(QStringLiteral("此商品类别中还有商品，请先删除其中的商品！"));
            return false;
        }
        // Goods rows of rooms are filed under the name of their room type. The category has to
        // stay while a 包间 type of that name exists, even if it has no rooms yet.
        if (countRows(db, roomType, key) > 0) {
            ctx.prompter.warning(QStringLiteral("此商品类别为包间类型，请删除相应的包间类型！"));
            return false;
        }
        return true;
    };
    return deleteAfterAsking(ctx, unused, [&] {
        Query q(db, QStringLiteral("DELETE FROM [商品类别] WHERE [编号]=:bh"));
        q.bind(QStringLiteral("bh"), id);
        // False when the row was already gone.
        return q.exec() > 0;
    });
}

}  // namespace lanxi::settings
