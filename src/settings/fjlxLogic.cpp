/*
 * Reads, saves and deletes the room and tag types together with the rows that depend on them. A
 * type of room nature has a goods category of the same name, and its rooms have goods rows whose
 * code is the room number, so saving or deleting such a type reaches into those tables as well.
 * Values that can be judged alone are checked first, database conditions inside runAction next to
 * the writes, and the board is told only after the action succeeded.
 */
#include "settings/fjlxLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

namespace lanxi::settings {

QStringList tariffNames(const Context& ctx) {
    return columnValues(ctx.db(),
                        QStringLiteral("SELECT [包厢计费类型] FROM [钟点计费] ORDER BY [_seq]"),
                        QStringLiteral("包厢计费类型"));
}

// An id without a row gives nullopt, which the save and delete below take to mean that the type is
// gone. The capacity is turned into text because RoomType carries it as typed.
std::optional<RoomType> readRoomType(const Context& ctx, qint64 id) {
    Query q(ctx.db(), QStringLiteral("SELECT * FROM [房间类型] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), id);
    q.exec();
    if (!q.next()) return std::nullopt;
    return RoomType{id,
                    q.text(QStringLiteral("项目名称")),
                    q.text(QStringLiteral("项目性质")),
                    q.text(QStringLiteral("计费方式")),
                    QString::number(q.integer(QStringLiteral("容纳人数"))),
                    q.decimal(QStringLiteral("最低消费")),
                    q.decimal(QStringLiteral("全天房价")),
                    q.decimal(QStringLiteral("超员费"))};
}

namespace {

// The checks that do not need the database.
bool typeValuesFine(const Context& ctx, const RoomType& t, qint64& capacity) {
    const QString name = t.name.trimmed();
    if (name.isEmpty()) {
        ctx.prompter.error(QStringLiteral("项目名称不能为空！"));
        return false;
    }
    if (const auto bad = badTypeName(name)) {
        ctx.prompter.error(*bad);
        return false;
    }
    if (t.nature != code::natureTag && t.nature != code::natureRoom) {
        ctx.prompter.error(QStringLiteral("项目性质不合法！"));
        return false;
    }
    const auto cap = readWhole(t.capacity, 0);
    if (!cap || *cap < 0) {
        // A readable value below zero and an unreadable text get different messages: cap is empty
        // only for the latter.
        ctx.prompter.error(cap ? QStringLiteral("容纳人数不能为负数！") : notANumber(t.capacity));
        return false;
    }
    // Handed back so that the caller writes the number and need not read the text again.
    capacity = *cap;
    for (const auto& [field, value] : {std::pair{QStringLiteral("最低消费"), t.minimum},
                                       std::pair{QStringLiteral("全天房价"), t.dayPrice},
                                       std::pair{QStringLiteral("超员费"), t.extra}}) {
        if (const auto bad = negativeAmount(field, value)) {
            ctx.prompter.error(*bad);
            return false;
        }
    }
    return true;
}

}  // namespace

bool saveRoomType(const Context& ctx, const RoomType& t, bool isNew) {
    qint64 capacity = 0;
    if (!typeValuesFine(ctx, t, capacity)) return false;
    const QString name = t.name.trimmed();
    // No tariff is stored as an empty text, as the board and the bills compare it.
    const QString tariff = t.tariff.isEmpty() ? QStringLiteral("") : t.tariff;
    Connection& db = ctx.db();
    const bool saved = runAction(db, ctx.prompter, [&] {
        // An empty tariff and a text that isBillingCode accepts need no row in 钟点计费; any other
        // tariff must exist there at the moment of saving.
        if (!t.tariff.isEmpty() && !isBillingCode(t.tariff) &&
            countRows(db,
                      QStringLiteral("SELECT count(*) FROM [钟点计费] WHERE [包厢计费类型]=:jflx"),
                      {{QStringLiteral("jflx"), t.tariff}}) == 0) {
            ctx.prompter.error(QStringLiteral("指定的计费方式不存在！"));
            return false;
        }
        if (isNew) {
            // Only a new type needs the name checks, since the update below does not write the
            // name. The count ignores the nature, so a tag type and a room type cannot share a
            // name.
            if (countRows(db,
                          QStringLiteral("SELECT count(*) FROM [房间类型] WHERE [项目名称]=:xmmc"),
                          {{QStringLiteral("xmmc"), name}}) > 0) {
                ctx.prompter.error(QStringLiteral("该项目名称已存在！"));
                return false;
            }
            // A room type becomes a goods category of its own name; a real category of that
            // name would share its goods with the rooms.
            if (countRows(db,
                          QStringLiteral("SELECT count(*) FROM [商品类别] WHERE [商品类别]=:splb"),
                          {{QStringLiteral("splb"), name}}) > 0) {
                ctx.prompter.error(QStringLiteral("该名称已是商品类别名称，不能作为房间类型！"));
                return false;
            }
            Query ins(db,
                      QStringLiteral(
                          "INSERT INTO [房间类型] ([项目名称], [项目性质], [计费方式], [容纳人数], "
                          "[最低消费], [全天房价], [超员费]) VALUES (:xmmc, :xmxz, :jffs, :rnrs, "
                          ":zdxf, :qtfj, :cyf)"));
            ins.bind(QStringLiteral("xmmc"), name);
            ins.bind(QStringLiteral("xmxz"), t.nature);
            ins.bind(QStringLiteral("jffs"), tariff);
            ins.bind(QStringLiteral("rnrs"), capacity);
            ins.bind(QStringLiteral("zdxf"), t.minimum);
            ins.bind(QStringLiteral("qtfj"), t.dayPrice);
            ins.bind(QStringLiteral("cyf"), t.extra);
            ins.exec();
            // Tag types get no category; deleteRoomType removes the category under the same
            // condition.
            if (t.nature == code::natureRoom) {
                Query cat(db, QStringLiteral("INSERT INTO [商品类别] ([商品类别], "
                                             "[是否需要服务生提供服务]) VALUES (:splb, :tgfw)"));
                cat.bind(QStringLiteral("splb"), name);
                cat.bind(QStringLiteral("tgfw"), QStringLiteral("需要"));
                cat.exec();
            }
            return true;
        }
        // The type is read again inside the action because another station may have deleted it
        // while the window was open. The stored name and nature, not those passed in, then choose
        // the goods rows.
        const std::optional<RoomType> old = readRoomType(ctx, t.id);
        if (!old) {
            ctx.prompter.warning(QStringLiteral("此房间类型已被删除！"));
            return false;
        }
        Query up(db, QStringLiteral(
                         "UPDATE [房间类型] SET [计费方式]=:jffs, [容纳人数]=:rnrs, "
                         "[最低消费]=:zdxf, [全天房价]=:qtfj, [超员费]=:cyf WHERE [编号]=:bh"));
        up.bind(QStringLiteral("jffs"), tariff);
        up.bind(QStringLiteral("rnrs"), capacity);
        up.bind(QStringLiteral("zdxf"), t.minimum);
        up.bind(QStringLiteral("qtfj"), t.dayPrice);
        up.bind(QStringLiteral("cyf"), t.extra);
        up.bind(QStringLiteral("bh"), t.id);
        up.exec();
        // The rooms' goods rows hold their own copy of the tariff and the whole-day price, so they
        // have to change together with the type. Tag types skip this step.
        if (old->nature == code::natureRoom) {
            // Only this type's own rooms: their goods rows carry the room numbers.
            Query goods(db, QStringLiteral(
                                "UPDATE [商品信息] SET [计费方式]=:jffs, [预设单价]=:ysdj WHERE "
                                "[项目类别]=:xmlb AND [项目编码] IN (SELECT [编号] FROM [手牌房间] "
                                "WHERE [性质]=:xz AND [名称]=:xmlb)"));
            goods.bind(QStringLiteral("jffs"), tariff);
            goods.bind(QStringLiteral("ysdj"), t.dayPrice);
            goods.bind(QStringLiteral("xmlb"), old->name);
            goods.bind(QStringLiteral("xz"), code::natureRoom);
            goods.exec();
        }
        return true;
    });
    // Placed after the action, so a refused save leaves the board alone.
    if (saved) BoardChanges::all().tellBoard(ctx.board);
    return saved;
}

// The use check runs twice: first so that the operator is not asked about a type that cannot go,
// then again in the action. The question is answered before the action starts, so no action stays
// open while it waits. A type already gone returns false without a message.
bool deleteRoomType(const Context& ctx, qint64 id) {
    Connection& db = ctx.db();
    const std::optional<RoomType> t = readRoomType(ctx, id);
    if (!t) return false;
    const QString inUse = QStringLiteral(
        "SELECT count(*) FROM [手牌房间] WHERE [性质]=:xz AND [名称]=:mc AND [状态] IN ('占用', "
        "'预订')");
    const QVariantMap keys{{QStringLiteral("xz"), t->nature}, {QStringLiteral("mc"), t->name}};
    if (countRows(db, inUse, keys) > 0) {
        ctx.prompter.warning(QStringLiteral("此包间类型正在使用，不能删除！"));
        return false;
    }
    if (!ctx.prompter.question(
            QStringLiteral("删除此包间类型将连同属于此包间类型的手牌及商品全部删除！真的要删除？")))
        return false;
    const bool deleted = runAction(db, ctx.prompter, [&] {
        // Checked again inside the action: another station may have opened one meanwhile.
        if (countRows(db, inUse, keys) > 0) {
            ctx.prompter.warning(QStringLiteral("此包间类型正在使用，不能删除！"));
            return false;
        }
        // The goods rows go first because they are found through the rooms in 手牌房间. With the rooms
        // deleted already, the subquery would be empty and the goods would stay behind.
        if (t->nature == code::natureRoom) {
            Query goods(db, QStringLiteral(
                                "DELETE FROM [商品信息] WHERE [项目类别]=:mc AND [项目编码] IN "
                                "(SELECT [编号] FROM [手牌房间] WHERE [性质]=:xz AND [名称]=:mc)"));
            goods.bind(QStringLiteral("mc"), t->name);
            goods.bind(QStringLiteral("xz"), t->nature);
            goods.exec();
        }
        Query places(db,
                     QStringLiteral("DELETE FROM [手牌房间] WHERE [性质]=:xz AND [名称]=:mc AND "
                                    "[状态] NOT IN ('占用', '预订')"));
        places.bind(QStringLiteral("xz"), t->nature);
        places.bind(QStringLiteral("mc"), t->name);
        places.exec();
        // This has to follow the goods deletion: NOT EXISTS would otherwise still find the rooms'
        // own goods and keep the category.
        if (t->nature == code::natureRoom) {
            // The category made for the type goes with it once none of its goods is left.
            Query cat(db,
                      QStringLiteral("DELETE FROM [商品类别] WHERE [商品类别]=:mc AND NOT EXISTS "
                                     "(SELECT 1 FROM [商品信息] WHERE [项目类别]=:mc)"));
            cat.bind(QStringLiteral("mc"), t->name);
            cat.exec();
        }
        Query row(db, QStringLiteral("DELETE FROM [房间类型] WHERE [编号]=:bh"));
        row.bind(QStringLiteral("bh"), id);
        // False when the row itself was no longer there, so the board is told only of a type that
        // was really removed.
        return row.exec() > 0;
    });
    if (deleted) BoardChanges::all().tellBoard(ctx.board);
    return deleted;
}

}  // namespace lanxi::settings
