#include "settings/spfjLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "settings/CatalogRules.h"

namespace lanxi::settings {

QStringList placeTypeEntries(const Context& ctx) {
    QStringList out;
    Query q(ctx.db(),
            QStringLiteral("SELECT [项目名称], [项目性质] FROM [房间类型] ORDER BY [编号]"));
    q.exec();
    while (q.next())
        out << q.text(QStringLiteral("项目名称")) + QLatin1Char('(') +
                   q.text(QStringLiteral("项目性质")) + QLatin1Char(')');
    return out;
}

// The name is all before the first "(" and the nature is the two characters after it: "标准间(包间)"
// has "(" at index 3 and gives "标准间" and "包间". An index of 0 would mean an empty name and is
// refused like a missing bracket.
std::optional<PlaceType> parsePlaceType(const QString& entry) {
    const QString e = entry.trimmed();
    const qsizetype open = e.indexOf(QLatin1Char('('));
    if (open <= 0 || !e.contains(QLatin1Char(')'))) return std::nullopt;
    return PlaceType{e.left(open), e.mid(open + 1, 2)};
}

// Judges the state the caller passes in, which may be out of date by the time of saving; savePlace
// therefore tests the stored state again.
bool mayEditPlace(const Context& ctx, const QString& state) {
    if (state != code::stateOccupied && state != code::stateReserved) return true;
    ctx.prompter.warning(QStringLiteral("此手牌正在使用，不能修改！"));
    return false;
}

namespace {

struct Stored {
    QString number, name, nature, state;
};

// Takes a copy of the row as stored, or gives nothing when the ID is gone. Callers need the old
// number and name to find the goods row after the place itself has been changed or deleted.
std::optional<Stored> readPlace(Connection& db, qint64 id) {
    Query q(db,
            QStringLiteral("SELECT [编号], [名称], [性质], [状态] FROM [手牌房间] WHERE [ID]=:id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next()) return std::nullopt;
    return Stored{q.text(QStringLiteral("编号")), q.text(QStringLiteral("名称")),
                  q.text(QStringLiteral("性质")), q.text(QStringLiteral("状态"))};
}

// The type must exist with that nature (the list may be older than the table).
bool typeExists(Connection& db, const PlaceType& type) {
    return countRows(db,
                     QStringLiteral("SELECT count(*) FROM [房间类型] WHERE [项目名称]=:xmmc AND "
                                    "[项目性质]=:xmxz"),
                     {{QStringLiteral("xmmc"), type.name}, {QStringLiteral("xmxz"), type.nature}}) >
           0;
}

// A number is unique within its nature; a room number is also no other goods code.
bool numberFree(const Context& ctx, const QString& number, const QString& nature, qint64 ownId,
                const QString& ownGoodsCode) {
    // ownId leaves the edited row out of the count, so saving a place under its unchanged number
    // is not a clash.
    Connection& db = ctx.db();
    if (countRows(db,
                  QStringLiteral("SELECT count(*) FROM [手牌房间] WHERE [编号]=:bh AND [性质]=:xz "
                                 "AND [ID]<>:id"),
                  {{QStringLiteral("bh"), number},
                   {QStringLiteral("xz"), nature},
                   {QStringLiteral("id"), ownId}}) > 0) {
        ctx.prompter.error(QStringLiteral("编号“%1”已存在！").arg(number));
        return false;
    }
    // A room that keeps its number would meet its own goods row here. Editing only the area of
    // room 201 passes "201" as ownGoodsCode, and the goods check is skipped; a change to 202 is
    // checked.
    if (nature == code::natureRoom && number != ownGoodsCode &&
        countRows(db, QStringLiteral("SELECT count(*) FROM [商品信息] WHERE [项目编码]=:bh"),
                  {{QStringLiteral("bh"), number}}) > 0) {
        ctx.prompter.error(QStringLiteral("编号“%1”已是商品项目编码！").arg(number));
        return false;
    }
    return true;
}

// Billing and price are copied from the room type at this moment. If the type is not found, the
// row is still written, with no billing text and a price of 0.
void insertRoomGoods(Connection& db, const QString& number, const QString& typeName) {
    Query t(db, QStringLiteral("SELECT [计费方式], [全天房价] FROM [房间类型] WHERE "
                               "[项目名称]=:xmmc AND [项目性质]=:xmxz ORDER BY [编号]"));
    t.bind(QStringLiteral("xmmc"), typeName);
    t.bind(QStringLiteral("xmxz"), code::natureRoom);
    t.exec();
    QString billing;
    double price = 0;
    if (t.next()) {
        billing = t.text(QStringLiteral("计费方式"));
        price = t.decimal(QStringLiteral("全天房价"));
    }
    Query g(db, QStringLiteral(
                    "INSERT INTO [商品信息] ([项目编码], [项目类别], [项目名称], [单位], "
                    "[单位成本], [计费方式], [预设单价], [当前库存], [进货标记], [允许兑换], "
                    "[兑换积分]) VALUES (:xmbm, :xmlb, :xmmc, '', 0, :jffs, :ysdj, 0, '否', "
                    ":yxdh, 0)"));
    g.bind(QStringLiteral("xmbm"), number);
    // The type name serves as the category, so later updates and deletes must use the name the row
    // was created with.
    g.bind(QStringLiteral("xmlb"), typeName);
    g.bind(QStringLiteral("xmmc"), QString(number + code::itemRoomSuffix));
    g.bind(QStringLiteral("jffs"), billing);
    g.bind(QStringLiteral("ysdj"), price);
    g.bind(QStringLiteral("yxdh"), false);
    g.exec();
}

// Matches code and category together, so an item with the same code in another category is left
// alone.
void deleteRoomGoods(Connection& db, const QString& number, const QString& typeName) {
    Query g(db,
            QStringLiteral("DELETE FROM [商品信息] WHERE [项目编码]=:xmbm AND [项目类别]=:xmlb"));
    g.bind(QStringLiteral("xmbm"), number);
    g.bind(QStringLiteral("xmlb"), typeName);
    g.exec();
}

// Fills type as an output before the number is looked at. Callers may dereference it only when the
// result is true.
bool placeValuesFine(const Context& ctx, const QString& typeEntry, const QString& number,
                     std::optional<PlaceType>& type) {
    type = parsePlaceType(typeEntry);
    if (!type) {
        ctx.prompter.error(QStringLiteral("所属项目不合法！"));
        return false;
    }
    if (number.isEmpty()) {
        ctx.prompter.error(QStringLiteral("编号不能为空！"));
        return false;
    }
    if (const auto bad = badPlaceNumber(number)) {
        ctx.prompter.error(*bad);
        return false;
    }
    return true;
}

}  // namespace

bool insertPlace(const Context& ctx, const QString& number, const PlaceType& type,
                 const QString& area) {
    Connection& db = ctx.db();
    // A new row has no ID to leave out and no goods row of its own, so any goods item with a
    // room's number counts as a clash.
    if (!numberFree(ctx, number, type.nature, 0, QString())) return false;
    Query q(db,
            QStringLiteral("INSERT INTO [手牌房间] ([编号], [名称], [性质], [状态], [所在区域], "
                           "[来宾手牌], [人数]) VALUES (:bh, :mc, :xz, :zt, :qy, :sp, :rs)"));
    q.bind(QStringLiteral("bh"), number);
    q.bind(QStringLiteral("mc"), type.name);
    q.bind(QStringLiteral("xz"), type.nature);
    q.bind(QStringLiteral("zt"), code::stateFree);
    q.bind(QStringLiteral("qy"), area);
    q.bind(QStringLiteral("sp"), QStringLiteral(""));
    q.bind(QStringLiteral("rs"), 0);
    q.exec();
    if (type.nature == code::natureRoom) insertRoomGoods(db, number, type.name);
    return true;
}

bool savePlace(const Context& ctx, const Place& p, bool isNew) {
    const QString number = p.number.trimmed();
    std::optional<PlaceType> type;
    if (!placeValuesFine(ctx, p.typeEntry, number, type)) return false;
    const QString area = p.area.trimmed();
    Connection& db = ctx.db();
    const bool saved = runAction(db, ctx.prompter, [&] {
        if (!typeExists(db, *type)) {
            ctx.prompter.error(QStringLiteral("所属项目不合法！"));
            return false;
        }
        if (isNew) return insertPlace(ctx, number, *type, area);
        const std::optional<Stored> old = readPlace(db, p.id);
        if (!old) {
            ctx.prompter.warning(QStringLiteral("此手牌已被删除！"));
            return false;
        }
        const bool wasRoom = old->nature == code::natureRoom;
        if (!numberFree(ctx, number, type->nature, p.id, wasRoom ? old->number : QString()))
            return false;
        // Written only while the tag is still not in use.
        Query up(
            db, QStringLiteral("UPDATE [手牌房间] SET [编号]=:bh, [名称]=:mc, [性质]=:xz, "
                               "[所在区域]=:qy WHERE [ID]=:id AND [状态] NOT IN ('占用', '预订')"));
        up.bind(QStringLiteral("bh"), number);
        up.bind(QStringLiteral("mc"), type->name);
        up.bind(QStringLiteral("xz"), type->nature);
        up.bind(QStringLiteral("qy"), area);
        up.bind(QStringLiteral("id"), p.id);
        if (up.exec() == 0) {
            ctx.prompter.warning(QStringLiteral("此手牌正在使用，不能修改！"));
            return false;
        }
        const bool isRoom = type->nature == code::natureRoom;
        if (wasRoom && isRoom && old->name == type->name) {
            Query g(db, QStringLiteral("UPDATE [商品信息] SET [项目编码]=:bh, [项目名称]=:xmmc "
                                       "WHERE [项目编码]=:old AND [项目类别]=:xmlb"));
            g.bind(QStringLiteral("bh"), number);
            g.bind(QStringLiteral("xmmc"), QString(number + code::itemRoomSuffix));
            g.bind(QStringLiteral("old"), old->number);
            g.bind(QStringLiteral("xmlb"), old->name);
            if (g.exec() == 0) insertRoomGoods(db, number, type->name);
        } else {
            if (wasRoom) deleteRoomGoods(db, old->number, old->name);
            if (isRoom) insertRoomGoods(db, number, type->name);
        }
        return true;
    });
    if (saved) BoardChanges::all().tellBoard(ctx.board);
    return saved;
}

bool deletePlace(const Context& ctx, qint64 id) {
    Connection& db = ctx.db();
    const std::optional<Stored> p = readPlace(db, id);
    if (!p) return false;
    if (p->state == code::stateOccupied || p->state == code::stateReserved) {
        ctx.prompter.warning(QStringLiteral("此手牌正在使用，不能删除！"));
        return false;
    }
    if (!ctx.prompter.question(QStringLiteral("删除后将不能恢复，真的要删除？"))) return false;
    const bool deleted = runAction(db, ctx.prompter, [&] {
        Query q(db,
                QStringLiteral(
                    "DELETE FROM [手牌房间] WHERE [ID]=:id AND [状态] NOT IN ('占用', '预订')"));
        q.bind(QStringLiteral("id"), id);
        if (q.exec() == 0) {
            ctx.prompter.warning(QStringLiteral("此手牌正在使用，不能删除！"));
            return false;
        }
        if (p->nature == code::natureRoom) deleteRoomGoods(db, p->number, p->name);
        return true;
    });
    if (deleted) BoardChanges::all().tellBoard(ctx.board);
    return deleted;
}

}  // namespace lanxi::settings
