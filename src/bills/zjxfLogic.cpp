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

QString roomHeldMessage(const QString& tag) {
    return QStringLiteral("此包间已被") + tag +
           QStringLiteral("占用！\n若要向此房间追加手牌请在该房间操作！");
}

// What the open bills have booked of a goods item and not yet settled: its sales and gifts
// less its returns, as checkout will take them from the stock.
double bookedOnOpenBills(Connection& db, const QString& goods) {
    return Query::scalar(db,
                         QStringLiteral("SELECT sum([消费数量]) FROM [顾客消费] WHERE [消费项目] IN "
                                        "(:xm, :th, :zs)"),
                         {{QStringLiteral("xm"), goods},
                          {QStringLiteral("th"), QString(goods + code::suffixReturned)},
                          {QStringLiteral("zs"), QString(goods + code::suffixFree)}})
        .toDouble();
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
    const std::optional<Place> ref =
        occupiedPlace(ctx, code::natureTag, caption, QStringLiteral("请选择手牌后增加消费！"));
    if (!ref) return std::nullopt;
    Connection& db = ctx.db();
    const QString bill = openBillOf(db, ref->number);
    if (bill.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("手牌“") + ref->number +
                             QStringLiteral("”没有未结的帐单，不能增加消费！"));
        return std::nullopt;
    }
    db.run(QStringLiteral("DELETE FROM [新增消费]"));
    return ConsumptionTarget{ref->number, bill};
}

QString leafLabel(const QString& code, const QString& name, double price) {
    return code + QLatin1Char(':') + name + QStringLiteral(" ￥") + formatMoney(price);
}

std::optional<PickedItem> parseLeaf(const QString& label) {
    const qsizetype yuan = label.indexOf(QStringLiteral("￥"));
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    if (yuan < 0 || colon < 0) return std::nullopt;
    qsizetype blank = label.indexOf(QLatin1Char(' '), colon);
    if (blank < 0) blank = yuan;
    return PickedItem{label.left(colon), label.mid(colon + 1, blank - colon - 1),
                      moneyOrZero(label.mid(yuan + 1))};
}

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
    QString category, billing;
    std::optional<double> stock;  // set for stocked goods
    {
        Query q(db, QStringLiteral("SELECT [项目类别], [计费方式], [进货标记], [当前库存] FROM "
                                   "[商品信息] WHERE [项目编码]=:xmbm ORDER BY [_seq]"));
        q.bind(QStringLiteral("xmbm"), picked->code);
        q.exec();
        if (q.next()) {
            category = q.text(QStringLiteral("项目类别"));
            billing = q.text(QStringLiteral("计费方式"));
            if (q.text(QStringLiteral("进货标记")) == code::stocked)
                stock = q.decimal(QStringLiteral("当前库存"));
        }
    }
    // Checkout lowers the stock by what was booked, so a quantity above what is left of it
    // once the open bills are settled is caught here.
    if (stock) {
        const double booked = bookedOnOpenBills(db, picked->name);
        if (*quantity > *stock - booked && !ctx.prompter.question(stockQuestion(*stock, booked)))
            return false;
    }
    bool needsStaff = false;
    KindTerms roomType;
    if (!category.isEmpty()) {
        needsStaff = Query::scalar(db,
                                   QStringLiteral("SELECT [是否需要服务生提供服务] FROM [商品类别] "
                                                  "WHERE [商品类别]=:splb ORDER BY [编号]"),
                                   {{QStringLiteral("splb"), category}})
                         .toString() == QStringLiteral("需要");
        roomType = kindTerms(db, code::natureRoom, category);
    }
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
    const bool done = runAction(db, ctx.prompter, [&] {
        // The bill may have been settled since the window chose it.
        if (!guardOpenBill(db, ctx.prompter, target.bill, target.tag)) return false;
        const QDateTime now = ctx.clock.now();
        BillItem item;
        item.bill = target.bill;
        item.tag = target.tag;
        item.time = now;
        item.clerk = ctx.session.currentOperator;
        qint64 itemId = 0;
        if (technician) {
            const std::optional<qint64> booked = assignTechnician(ctx, service, *technician);
            if (!booked) return false;
            itemId = *booked;
        }
        if (roomItem) {
            // Checked again inside the action: another station may have booked it meanwhile.
            const QString holder = roomHeldBy(db, picked->name);
            if (!holder.isEmpty()) {
                ctx.prompter.warning(roomHeldMessage(holder));
                return false;
            }
            const std::optional<QString> state =
                placeState(db, code::natureRoom, category, roomNumber);
            if (state && *state == code::stateDisabled) {
                ctx.prompter.warning(QStringLiteral("不能对该手牌进行此项操作！"));
                return false;
            }
            if (roomType.minimum != 0) {
                item.name = code::itemMinimum;
                item.unitPrice = roomType.minimum;
                item.quantity = 1;
                item.amount = roomType.minimum;
                insertItem(db, item);
            }
            if (state) {
                Query q(db, QStringLiteral("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]=:lbsp, "
                                           "[人数]=1 WHERE [性质]='包间' AND [名称]=:mc AND "
                                           "[编号]=:bh AND [状态]=:old"));
                q.bind(QStringLiteral("lbsp"), QString(target.tag + QLatin1Char(';')));
                q.bind(QStringLiteral("mc"), category);
                q.bind(QStringLiteral("bh"), roomNumber);
                q.bind(QStringLiteral("old"), *state);
                if (q.exec() == 0) {
                    ctx.prompter.warning(roomHeldMessage(QString()));
                    return false;
                }
                board.stateChanged(code::natureRoom, roomNumber, *state, code::stateOccupied);
            }
            if (reservationConfirmed) endReservation(db, category, roomNumber);
        }
        item.name = picked->name;
        item.unitPrice = picked->unitPrice;
        item.quantity = *quantity;
        item.amount = roundCents(*quantity * picked->unitPrice);
        item.billing = billing;
        if (!technician) itemId = insertItem(db, item);
        addToVisit(db, item, itemId);
        if (roomItem) charges(ctx);
        recomputeTagTotal(db, target.bill, target.tag);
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
        logAction(ctx, {.action = actionlog::act::itemGiven, .bill = target.bill, .before = amount,
                        .after = 0.0, .detail = QStringLiteral("手牌 %1 %2").arg(target.tag, name)});
        return true;
    });
}

bool ticketHasRows(const Context& ctx) {
    if (Query::scalar(ctx.db(), QStringLiteral("SELECT count(*) FROM [新增消费]")).toInt() > 0)
        return true;
    ctx.prompter.warning(QStringLiteral("本次消费项目为空！"));
    return false;
}

QVector<CatalogCategory> catalogTree(const Context& ctx) {
    QVector<CatalogCategory> tree;
    QHash<QString, int> index;
    Query cats(ctx.db(), QStringLiteral("SELECT [商品类别] FROM [商品类别] ORDER BY [编号]"));
    cats.exec();
    while (cats.next()) {
        const QString name = cats.text(QStringLiteral("商品类别"));
        if (index.contains(name)) continue;
        index.insert(name, int(tree.size()));
        tree.push_back({name, {}});
    }
    Query goods(ctx.db(), QStringLiteral("SELECT [项目编码], [项目类别], [项目名称], [预设单价] "
                                         "FROM [商品信息] ORDER BY [项目编码]"));
    goods.exec();
    while (goods.next()) {
        const auto it = index.constFind(goods.text(QStringLiteral("项目类别")));
        if (it == index.constEnd()) continue;
        tree[it.value()].goods.push_back({goods.text(QStringLiteral("项目编码")),
                                          goods.text(QStringLiteral("项目名称")),
                                          goods.decimal(QStringLiteral("预设单价"))});
    }
    return tree;
}

}  // namespace lanxi::bills
