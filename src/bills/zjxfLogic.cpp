#include "bills/zjxfLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "app/LogAction.h"
#include "app/OpenBill.h"
#include "bills/BillItems.h"
#include "bills/Places.h"
#include "bills/lbdjLogic.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QHash>
#include <cmath>

namespace lanxi::bills {

namespace {

// The tag of an open bill holding the room's item with a running charge; empty if none.
QString roomHeldBy(Connection& db, const QString& itemName) {
    // Tag and bill number are joined together, so a charge counts only for the bill it was booked
    // on. The coalesce matters: in SQL a NULL 计费方式 compared with <> gives NULL, which would drop
    // the row and make an occupied room look free.
    return Query::scalar(
               db,
               QStringLiteral("SELECT [顾客开单].[手牌号] FROM [顾客消费] INNER JOIN "
                              "[顾客开单] ON [顾客消费].[手牌号]=[顾客开单].[手牌号] AND "
                              "[顾客消费].[帐单号]=[顾客开单].[帐单号] WHERE "
                              "[顾客开单].[结帐标志]=0 AND [顾客消费].[消费项目]=:xfxm AND "
                              "coalesce([顾客消费].[计费方式], '')<>'停止计费' ORDER BY "
                              "[顾客消费].[编号]"),
               {{QStringLiteral("xfxm"), itemName}})
        .toString();
}

// The tag may be empty, as when the room's state changed under the action; the text then simply
// says that the room is occupied.
QString roomHeldMessage(const QString& tag) {
    return QStringLiteral("此包间已被") + tag +
           QStringLiteral("占用！\n若要向此房间追加手牌请在该房间操作！");
}

// The picked item as booking reads it, in one read: its goods row (category, billing, stock
// when stocked), whether its category needs a technician, its category's room type, and what
// the open bills have booked of it and not yet settled (its sales and gifts less its returns,
// as checkout will take them from the stock).
struct GoodsRead {
    QString category, billing;
    std::optional<double> stock;  // set for stocked goods
    double booked = 0;
    bool needsStaff = false;
    KindTerms roomType;
};
GoodsRead readGoods(Connection& db, const PickedItem& picked) {
    Query q(db,
            QStringLiteral(
                "SELECT g.[项目类别], g.[计费方式], g.[进货标记], g.[当前库存], (SELECT "
                "c.[是否需要服务生提供服务] FROM [商品类别] c WHERE c.[商品类别]=g.[项目类别] "
                "ORDER BY c.[编号] LIMIT 1), CASE WHEN g.[进货标记]=:jh THEN (SELECT "
                "sum(i.[消费数量]) FROM [顾客消费] i WHERE i.[消费项目] IN (:xm, :th, :zs)) END, "
                "k.[编号], k.[计费方式], k.[最低消费] FROM [商品信息] g LEFT JOIN [房间类型] k ON "
                "k.[编号]=(SELECT t.[编号] FROM [房间类型] t WHERE t.[项目名称]=g.[项目类别] AND "
                "t.[项目性质]=:xz ORDER BY t.[编号] LIMIT 1) WHERE g.[项目编码]=:xmbm ORDER BY "
                "g.[_seq] LIMIT 1"));
    q.bind(QStringLiteral("jh"), code::stocked)
        .bind(QStringLiteral("xm"), picked.name)
        .bind(QStringLiteral("th"), QString(picked.name + code::suffixReturned))
        .bind(QStringLiteral("zs"), QString(picked.name + code::suffixFree))
        .bind(QStringLiteral("xz"), code::natureRoom)
        .bind(QStringLiteral("xmbm"), picked.code);
    q.exec();
    GoodsRead r;
    if (!q.next()) return r;
    r.category = q.value(0).toString();
    r.billing = q.value(1).toString();
    if (q.value(2).toString() == code::stocked) {
        r.stock = q.value(3).toDouble();
        r.booked = q.value(5).toDouble();
    }
    if (!r.category.isEmpty()) {
        r.needsStaff = q.value(4).toString() == QStringLiteral("需要");
        if (!q.value(6).isNull()) {
            r.roomType.found = true;
            r.roomType.billing = q.value(7).toString();
            r.roomType.minimum = q.value(8).toDouble();
        }
    }
    q.raw().finish();
    return r;
}

// Adds the amount to the tag's total, counted in cents, only while its bill is open and its
// total is stored (not empty) as whole cents: the write holds the bill head to the end of the
// action, as holdOpenBill does. False (nothing written) otherwise: the bill was settled meanwhile,
// or its total is to be worked out again from its items.
bool addToOpenTotal(Connection& db, const ConsumptionTarget& target, double amount) {
    if (target.bill.isEmpty()) return false;
    Query q(db, QStringLiteral("UPDATE [顾客开单] SET [消费金额]=(ROUND([消费金额] * 100) + :je) / "
                               "100.0 WHERE [帐单号]=:zdh AND [手牌号]=:sph AND [结帐标志]=0 AND "
                               "ROUND([消费金额] * 100) / 100.0=[消费金额]"));
    q.bind(QStringLiteral("je"), Cents(amount).count())
        .bind(QStringLiteral("zdh"), target.bill)
        .bind(QStringLiteral("sph"), target.tag);
    return q.exec() > 0;
}

}  // namespace

QString stockQuestion(double stock, double booked) {
    QString text = QStringLiteral("库存不足，当前库存") + QString::number(stock);
    if (Cents(booked) != Cents())
        text += QStringLiteral("，未结帐单已点") + QString::number(booked);
    return text + QStringLiteral("，是否继续？");
}

std::optional<ConsumptionTarget> prepareConsumption(const Context& ctx, bool roomPageShown,
                                                    const QString& caption) {
    if (roomPageShown) {
        ctx.prompter.warning(
            QStringLiteral("不能向包间直接添加消费，请找到\n此宾客的手牌后添加消费！"));
        return std::nullopt;
    }
    if (caption.trimmed().isEmpty()) {
        ctx.prompter.warning(QStringLiteral("请选择手牌后增加消费！"));
        return std::nullopt;
    }
    const Place ref = Place::fromCaption(caption);
    Connection& db = ctx.db();
    // The tag's state and its open bill (as placeState and openBillOf read them) in one read.
    Query q(db, QStringLiteral("SELECT p.[状态], (SELECT b.[帐单号] FROM [顾客开单] b WHERE "
                               "b.[手牌号]=p.[编号] AND b.[结帐标志]=0 ORDER BY b.[_seq] LIMIT 1) "
                               "FROM [手牌房间] p WHERE p.[性质]=:xz AND p.[名称]=:mc AND "
                               "p.[编号]=:bh ORDER BY p.[ID] LIMIT 1"));
    q.bind(QStringLiteral("xz"), code::natureTag)
        .bind(QStringLiteral("mc"), ref.kind)
        .bind(QStringLiteral("bh"), ref.number);
    q.exec();
    if (!q.next()) return std::nullopt;
    const QString state = q.value(0).toString();
    const QString bill = q.value(1).toString();
    q.raw().finish();
    if (state != code::stateOccupied) {
        ctx.prompter.warning(notOccupiedMessage);
        return std::nullopt;
    }
    if (bill.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("手牌“") + ref.number +
                             QStringLiteral("”没有未结的帐单，不能增加消费！"));
        return std::nullopt;
    }
    db.run(QStringLiteral("DELETE FROM [新增消费]"));
    return ConsumptionTarget{ref.number, bill};
}

// The label is also the tree's only storage for the item, so this format and parseLeaf have to
// change together.
QString leafLabel(const QString& code, const QString& name, double price) {
    return code + QLatin1Char(':') + name + QStringLiteral(" ￥") + formatMoney(price);
}

// Reverses leafLabel. In "1003:可乐 ￥5" the colon is at 4, the blank at 7 and ￥ at 8, which gives
// code 1003, the two characters of 可乐 and price 5. A label lacking the colon or ￥, such as 全部商品,
// is not an item; without a blank the name runs up to ￥.
std::optional<PickedItem> parseLeaf(const QString& label) {
    const qsizetype yuan = label.indexOf(QStringLiteral("￥"));
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    if (yuan < 0 || colon < 0) return std::nullopt;
    qsizetype blank = label.indexOf(QLatin1Char(' '), colon);
    if (blank < 0) blank = yuan;
    return PickedItem{label.left(colon), label.mid(colon + 1, blank - colon - 1),
                      moneyOrZero(label.mid(yuan + 1))};
}

// For a name ending in the room suffix the category is looked up as a room type, and that type's
// hourly price replaces the catalogue price. If the type has no billing, or its hourly type does
// not exist, the catalogue price stays. Other items pass through unchanged.
PickedItem withRoomPrice(const Context& ctx, const QString& category, PickedItem item) {
    if (!item.name.endsWith(code::itemRoomSuffix)) return item;
    const KindTerms type = kindTerms(ctx.db(), code::natureRoom, category);
    if (!type.billing.isEmpty() && hourlyTypeExists(ctx.db(), type.billing))
        item.unitPrice = hourlyUnitPrice(ctx.db(), type.billing);
    return item;
}

std::optional<double> parseQuantity(const Context& ctx, const QString& text, double unitPrice) {
    const QString t = text.trimmed();
    // An emptied field is a slip, not an order of nothing: it would book a 0-yuan row.
    const std::optional<double> q = t.isEmpty() ? std::nullopt : readAmountText(t);
    if (!q) {
        ctx.prompter.error(QStringLiteral("消费数量“") + t + QStringLiteral("”不是有效的数字！"));
        return std::nullopt;
    }
    if (*q < 0) {
        ctx.prompter.error(QStringLiteral("消费数量不能小于0！"));
        return std::nullopt;
    }
    if (*q > maxQuantity || std::fabs(*q * unitPrice) > maxAmount) {
        ctx.prompter.error(QStringLiteral("消费数量过大，请重新输入！"));
        return std::nullopt;
    }
    return *q;
}

namespace {

// A private room booked as an item, inside the booking's action: checked again (another
// station may have booked it meanwhile), its minimum charge written, the room occupied by the
// tag while it is still as read, and its reservation ended.
struct RoomBooking {
    QString item;  // the picked item's name, "<number>包间"
    QString category;
    QString number;
    KindTerms terms;
    bool reservationConfirmed = false;
};

bool bookRoom(const Context& ctx, const ConsumptionTarget& target, const RoomBooking& room,
              BillItem& item, BoardChanges& board) {
    Connection& db = ctx.db();
    const QString holder = roomHeldBy(db, room.item);
    if (!holder.isEmpty()) {
        ctx.prompter.warning(roomHeldMessage(holder));
        return false;
    }
    const std::optional<QString> state =
        placeState(db, code::natureRoom, room.category, room.number);
    if (state && *state == code::stateDisabled) {
        ctx.prompter.warning(QStringLiteral("不能对该手牌进行此项操作！"));
        return false;
    }
    if (room.terms.minimum != 0) {
        item.name = code::itemMinimum;
        item.unitPrice = room.terms.minimum;
        item.quantity = 1;
        item.amount = room.terms.minimum;
        insertItem(db, item);
    }
    if (state) {
        Query q(db, QStringLiteral("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]=:lbsp, "
                                   "[人数]=1 WHERE [性质]='包间' AND [名称]=:mc AND "
                                   "[编号]=:bh AND [状态]=:old"));
        q.bind(QStringLiteral("lbsp"), QString(target.tag + QLatin1Char(';')));
        q.bind(QStringLiteral("mc"), room.category);
        q.bind(QStringLiteral("bh"), room.number);
        q.bind(QStringLiteral("old"), *state);
        if (q.exec() == 0) {
            ctx.prompter.warning(roomHeldMessage(QString()));
            return false;
        }
        board.stateChanged(code::natureRoom, room.number, *state, code::stateOccupied);
    }
    if (room.reservationConfirmed) endReservation(db, room.category, room.number);
    return true;
}

}  // namespace

bool AddItem(const Context& ctx, const ConsumptionTarget& target,
             const std::optional<PickedItem>& picked, const QString& quantityText,
             const TechnicianChooser& chooseTechnician, const TimeCharges& charges) {
    if (!picked || picked->code.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("请点击选择消费商品！"));
        return false;
    }
    const std::optional<double> quantity = parseQuantity(ctx, quantityText, picked->unitPrice);
    if (!quantity) return false;
    if (!(std::fabs(picked->unitPrice) <= maxAmount)) {
        ctx.prompter.error(QStringLiteral("消费单价不正确！"));
        return false;
    }
    Connection& db = ctx.db();
    const GoodsRead goods = readGoods(db, *picked);
    // Checkout lowers the stock by what was booked, so a quantity above what is left of it
    // once the open bills are settled is caught here.
    if (goods.stock && *quantity > *goods.stock - goods.booked &&
        !ctx.prompter.question(stockQuestion(*goods.stock, goods.booked)))
        return false;
    const QString& category = goods.category;
    const QString& billing = goods.billing;
    const bool needsStaff = goods.needsStaff;
    const KindTerms& roomType = goods.roomType;
    const bool roomItem = roomType.found && picked->name.contains(code::itemRoomSuffix);
    const QString roomNumber =
        roomItem ? picked->name.left(picked->name.indexOf(code::itemRoomSuffix)) : QString();
    bool reservationConfirmed = false;
    if (roomItem) {
        if (const auto r = activeReservation(db, category, roomNumber)) {
            if (!ctx.prompter.question(reservationQuestion(r->guest, r->arrival))) return false;
            reservationConfirmed = true;
        }
    }
    if (roomType.found) {
        const QString holder = roomHeldBy(db, picked->name);
        if (!holder.isEmpty()) {
            ctx.prompter.warning(roomHeldMessage(holder));
            return false;
        }
    }
    ServiceContext service{target.tag, category,          picked->code, target.bill, billing,
                           *quantity,  picked->unitPrice, picked->name, false};
    std::optional<TechnicianChoice> technician;
    if (needsStaff) {
        technician = chooseTechnician ? chooseTechnician(service) : std::nullopt;
        if (!technician) return false;
    }

    BoardChanges board;
    const double amount = roundCents(*quantity * picked->unitPrice);
    const bool done = runAction(db, ctx.prompter, [&] {
        // The bill may have been settled since the window chose it. An item goes onto the
        // total in the one statement that finds the bill still open; a room item (which
        // brings items of its own) or a total not in whole cents has the bill held and its
        // total worked out again from the items at the end.
        const bool added = !roomItem && addToOpenTotal(db, target, amount);
        if (!added && !guardOpenBill(db, ctx.prompter, target.bill, target.tag)) return false;
        const QDateTime now = ctx.clock.now();
        BillItem item;
        item.bill = target.bill;
        item.tag = target.tag;
        item.time = now;
        item.clerk = ctx.session.currentOperator;
        qint64 itemId = 0;
        if (technician) {
            const std::optional<qint64> booked = assignTechnician(ctx, service, *technician, true);
            if (!booked) return false;
            itemId = *booked;
        }
        if (roomItem &&
            !bookRoom(ctx, target,
                      {picked->name, category, roomNumber, roomType, reservationConfirmed}, item,
                      board))
            return false;
        item.name = picked->name;
        item.unitPrice = picked->unitPrice;
        item.quantity = *quantity;
        item.amount = amount;
        item.billing = billing;
        if (!technician) itemId = insertItem(db, item);
        addToVisit(db, item, itemId);
        if (roomItem) charges(ctx);
        if (!added) recomputeTagTotal(db, target.bill, target.tag);
        return true;
    });
    if (done) board.tellBoard(ctx.board);
    return done;
}

bool GiveItemFree(const Context& ctx, const ConsumptionTarget& target, qint64 itemId) {
    if (itemId == 0) return false;
    Connection& db = ctx.db();
    Query row(db, QStringLiteral("SELECT [消费项目], [消费数量], [消费金额] FROM [顾客消费] WHERE "
                                 "[编号]=:bh"));
    row.bind(QStringLiteral("bh"), itemId);
    row.exec();
    if (!row.next()) return false;
    const QString name = row.text(QStringLiteral("消费项目"));
    const double quantity = row.decimal(QStringLiteral("消费数量"));
    const double amount = row.decimal(QStringLiteral("消费金额"));
    // Done with the row: an unfinished read would keep SQLite's snapshot open and make the
    // action's write lock fail when another station has written meanwhile.
    row.raw().finish();
    if (name.contains(code::itemRoomSuffix) || name == code::itemMinimum) {
        ctx.prompter.warning(QStringLiteral("此消费项目不能赠单！"));
        return false;
    }
    if (quantity < 0) {
        ctx.prompter.warning(QStringLiteral("此消费项目已经退单！"));
        return false;
    }
    if (name.contains(code::suffixFree)) {
        ctx.prompter.warning(QStringLiteral("此消费项目已经赠送！"));
        return false;
    }
    const int returned =
        Query::scalar(db,
                      QStringLiteral("SELECT count(*) FROM [顾客消费] WHERE [帐单号]=:zdh AND "
                                     "[手牌号]=:sph AND [消费项目]=:xfxm"),
                      {{QStringLiteral("zdh"), target.bill},
                       {QStringLiteral("sph"), target.tag},
                       {QStringLiteral("xfxm"), QString(name + code::suffixReturned)}})
            .toInt();
    if (returned > 0) {
        ctx.prompter.error(QStringLiteral("此消费项目已经退单！"));
        return false;
    }
    if (!ctx.prompter.question(QStringLiteral("赠送此消费项目吗？"))) return false;
    return runAction(db, ctx.prompter, [&] {
        if (!guardOpenBill(db, ctx.prompter, target.bill, target.tag)) return false;
        const QString freeName = name + code::suffixFree;
        Query q(db, QStringLiteral("UPDATE [顾客消费] SET [消费项目]=:xfxm, [项目单价]=0, "
                                   "[消费金额]=0 WHERE [编号]=:bh AND [消费项目]=:old"));
        q.bind(QStringLiteral("xfxm"), freeName);
        q.bind(QStringLiteral("bh"), itemId);
        q.bind(QStringLiteral("old"), name);
        if (q.exec() == 0) {
            ctx.prompter.warning(QStringLiteral("此消费项目已经赠送！"));
            return false;
        }
        // An item booked in this visit is already on the ticket: it turns into the given
        // one there too, so the ticket lists it once, at 0.
        Query ticket(db, QStringLiteral("UPDATE [新增消费] SET [消费项目]=:xfxm, [单价]=0, "
                                        "[金额]=0 WHERE [消费编号]=:xfbh"));
        ticket.bind(QStringLiteral("xfxm"), freeName);
        ticket.bind(QStringLiteral("xfbh"), itemId);
        if (ticket.exec() == 0) {
            BillItem copy;
            copy.bill = target.bill;
            copy.tag = target.tag;
            copy.name = freeName;
            copy.quantity = quantity;
            copy.time = ctx.clock.now();
            copy.clerk = ctx.session.currentOperator;
            addToVisit(db, copy, itemId);
        }
        recomputeTagTotal(db, target.bill, target.tag);
        Query c(db, QStringLiteral("UPDATE [员工提成] SET [消费金额]=0 WHERE [标记编号]=:bjbh"));
        c.bind(QStringLiteral("bjbh"), itemId);
        c.exec();
        logAction(ctx, {.action = actionlog::act::itemGiven,
                        .bill = target.bill,
                        .before = amount,
                        .after = 0.0,
                        .detail = QStringLiteral("手牌 %1 %2").arg(target.tag, name)});
        return true;
    });
}

// Called before printing; it tells the operator itself, so the caller only has to stop on false.
bool ticketHasRows(const Context& ctx) {
    if (Query::scalar(ctx.db(), QStringLiteral("SELECT count(*) FROM [新增消费]")).toInt() > 0)
        return true;
    ctx.prompter.warning(QStringLiteral("本次消费项目为空！"));
    return false;
}

// Reads categories and goods with one query each and joins them in memory. The hash holds
// positions in the vector and not pointers, because push_back may move the elements. Categories
// without goods are kept as empty branches.
QVector<CatalogCategory> catalogTree(const Context& ctx) {
    QVector<CatalogCategory> tree;
    QHash<QString, int> index;
    Query cats(ctx.db(), QStringLiteral("SELECT [商品类别] FROM [商品类别] ORDER BY [编号]"));
    cats.exec();
    while (cats.next()) {
        const QString name = cats.text(QStringLiteral("商品类别"));
        // A category name that occurs twice keeps its first place, so its goods appear under a
        // single branch.
        if (index.contains(name)) continue;
        index.insert(name, int(tree.size()));
        tree.push_back({name, {}});
    }
    Query goods(ctx.db(), QStringLiteral("SELECT [项目编码], [项目类别], [项目名称], [预设单价] "
                                         "FROM [商品信息] ORDER BY [项目编码]"));
    goods.exec();
    while (goods.next()) {
        const auto it = index.constFind(goods.text(QStringLiteral("项目类别")));
        // Goods whose category is not in the category table have no branch to hang on and are left
        // out of the tree.
        if (it == index.constEnd()) continue;
        tree[it.value()].goods.push_back({goods.text(QStringLiteral("项目编码")),
                                          goods.text(QStringLiteral("项目名称")),
                                          goods.decimal(QStringLiteral("预设单价"))});
    }
    return tree;
}

}  // namespace lanxi::bills
