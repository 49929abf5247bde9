#include "bills/xzjsLogic.h"

#include "app/Action.h"
#include "app/OpenBill.h"
#include "bills/BillItems.h"
#include "bills/Places.h"
#include "bills/kfjLogic.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/ShiftRule.h"

namespace lanxi::bills {

namespace {

struct Technician {
    QString number, name, type, state, serving;
};

std::optional<Technician> readTechnician(Connection& db, const QString& number) {
    Query q(db, QStringLiteral("SELECT [编号], [姓名], [技师类型], [当前状态], [当前服务对象] FROM "
                               "[技师] WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    return Technician{q.text(QStringLiteral("编号")), q.text(QStringLiteral("姓名")),
                      q.text(QStringLiteral("技师类型")), q.text(QStringLiteral("当前状态")),
                      q.text(QStringLiteral("当前服务对象"))};
}

struct Switches {
    bool tracked = false;
    bool continuous = false;
};
Switches readSwitches(Connection& db) {
    Query q(db, QStringLiteral("SELECT [启用状态], [连续服务] FROM [技师状态] ORDER BY [_seq]"));
    q.exec();
    if (!q.next()) return {};
    return {q.yesNo(QStringLiteral("启用状态")), q.yesNo(QStringLiteral("连续服务"))};
}

bool accepts(const Technician& t, const Switches& s, const QString& tag) {
    if (t.state == code::techIdle) return true;
    return t.state == code::techBusy && s.continuous && servedTag(t.serving) == tag;
}

struct Rule {
    double rotation = 0, request = 0;
    int kind = 1;
};
Rule commissionRule(Connection& db, const ServiceContext& s, const QString& technicianType) {
    Query q(db, QStringLiteral("SELECT [轮单提成], [点单提成], [提成类别] FROM [提成设置] WHERE "
                               "[项目类别]=:xmlb AND [项目编码]=:xmbm AND [技师类型]=:jslx ORDER "
                               "BY [_seq]"));
    q.bind(QStringLiteral("xmlb"), s.category);
    q.bind(QStringLiteral("xmbm"), s.itemCode);
    q.bind(QStringLiteral("jslx"), technicianType);
    q.exec();
    if (!q.next()) return {};
    return {q.decimal(QStringLiteral("轮单提成")), q.decimal(QStringLiteral("点单提成")),
            int(q.integer(QStringLiteral("提成类别")))};
}

}  // namespace

QString servedTag(const QString& serving) {
    const QString lead = QStringLiteral("正在为");
    if (!serving.startsWith(lead)) return QString();
    const qsizetype colon = serving.indexOf(QLatin1Char(':'));
    return colon < 0 ? serving.mid(lead.size()) : serving.mid(lead.size(), colon - lead.size());
}

void openOnShiftList(const Context& ctx) {
    Dataset& ds = ctx.dm.ADOQ_xzfws;
    ds.close();
    ds.clearFilter();
    const QString now = formatTime(ctx.clock.now().time());
    for (const QString& p : onShiftParams()) ds.setParam(p, now);
    ds.open();
}

void filterOnShiftList(const Context& ctx, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        ctx.dm.ADOQ_xzfws.clearFilter();
    else
        ctx.dm.ADOQ_xzfws.setFilter(Filter::contains(QStringLiteral("编号"), t) ||
                                    Filter::contains(QStringLiteral("姓名"), t));
}

bool technicianAvailable(const Context& ctx, const ServiceContext& service,
                         const QString& technician) {
    const std::optional<Technician> t = readTechnician(ctx.db(), technician);
    if (!t || !accepts(*t, readSwitches(ctx.db()), service.tag)) {
        ctx.prompter.warning(technicianRefusedMessage);
        return false;
    }
    return true;
}

namespace {

// Busy first, and only if the technician is still as read: two stations cannot both
// book the same free technician.
bool markBusy(Connection& db, const ServiceContext& service, const Technician& tech) {
    Query busy(db, QStringLiteral("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]=:dqfwdx "
                                  "WHERE [编号]=:bh AND [当前状态]=:zt AND "
                                  "coalesce([当前服务对象], '')=coalesce(:old, '')"));
    busy.bind(QStringLiteral("dqfwdx"),
              QString(QStringLiteral("正在为") + service.tag + QStringLiteral(":做") +
                      service.itemName + QStringLiteral("服务")));
    busy.bind(QStringLiteral("bh"), tech.number);
    busy.bind(QStringLiteral("zt"), tech.state);
    busy.bind(QStringLiteral("old"), tech.serving);
    return busy.exec() != 0;
}

struct Handover {
    qint64 itemId = 0;
    QString previous;  // the technician who had the service, if any
};

// A change of technician: the room's item takes the new one and the previous one is freed.
Handover handOver(Connection& db, const ServiceContext& service, const Technician& tech) {
    Handover h;
    h.itemId = roomChargeItem(db, service.itemCode);
    Query staff(db, QStringLiteral("UPDATE [顾客消费] SET [服务生]=:fws WHERE [编号]=:bh"));
    staff.bind(QStringLiteral("fws"), tech.name);
    staff.bind(QStringLiteral("bh"), h.itemId);
    staff.exec();
    h.previous = Query::scalar(db,
                               QStringLiteral("SELECT [技师编号] FROM [员工提成] WHERE "
                                              "[服务项目]=:fwxm AND [标记编号]=:bjbh ORDER BY "
                                              "[_seq]"),
                               {{QStringLiteral("fwxm"), service.itemName},
                                {QStringLiteral("bjbh"), h.itemId}})
                     .toString();
    if (!h.previous.isEmpty() && h.previous != tech.number) {
        Query idle(db, QStringLiteral(
                           "UPDATE [技师] SET [当前状态]='闲', [当前服务对象]='' WHERE [编号]=:bh"));
        idle.bind(QStringLiteral("bh"), h.previous);
        idle.exec();
    }
    return h;
}

qint64 bookService(const Context& ctx, const ServiceContext& service, const Technician& tech,
                   const QDateTime& now) {
    BillItem item;
    item.bill = service.bill;
    item.tag = service.tag;
    item.name = service.itemName;
    item.unitPrice = service.unitPrice;
    item.quantity = service.quantity;
    item.amount = roundCents(service.unitPrice * service.quantity);
    item.staff = tech.name;
    item.time = now;
    item.clerk = ctx.session.currentOperator;
    item.billing = service.billing;
    return insertItem(ctx.db(), item);
}

void remindTechnician(Connection& db, const ServiceContext& service, const Technician& tech,
                      qint64 itemId, const QDateTime& now, int minutes) {
    const QDateTime due = now.addSecs(60LL * minutes);
    const QString room = service.itemName.endsWith(code::itemRoomSuffix)
                             ? service.itemName.chopped(2)
                             : QString();
    const QString roomName =
        room.isEmpty()
            ? QString()
            : Query::scalar(db,
                            QStringLiteral("SELECT [名称] FROM [手牌房间] WHERE "
                                           "[性质]='包间' AND [编号]=:bh ORDER BY [ID]"),
                            {{QStringLiteral("bh"), room}})
                  .toString();
    Query r(db, QStringLiteral("INSERT INTO [技师提醒] ([详细时间], [提醒时间], [提醒内容], "
                               "[提醒技师], [包间名称], [包间编号], [消费编号], [提醒标志]) "
                               "VALUES (:xxsj, :txsj, :txnr, :txjs, :bjmc, :bjbh, :xfbh, 0)"));
    r.bind(QStringLiteral("xxsj"), due);
    r.bind(QStringLiteral("txsj"), formatTime(due.time()));
    r.bind(QStringLiteral("txnr"),
           QString(service.tag + QLatin1Char(':') + service.itemName + QStringLiteral(" 已计时") +
                   QString::number(minutes) + QStringLiteral("分钟！服务生:") + tech.number));
    r.bind(QStringLiteral("txjs"), tech.number);
    r.bind(QStringLiteral("bjmc"), roomName);
    r.bind(QStringLiteral("bjbh"), room);
    r.bind(QStringLiteral("xfbh"), itemId);
    r.exec();
}

// The technician's commission row: the previous technician's taken over on a change, else a
// new one.
void recordCommission(Connection& db, const ServiceContext& service,
                      const TechnicianChoice& choice, const Technician& tech,
                      const Handover& handover, const QDateTime& now) {
    const qint64 itemId = handover.itemId;
    const Rule rule = commissionRule(db, service, tech.type);
    const double rate = choice.rotation ? rule.rotation : rule.request;
    const QString kind = choice.rotation ? QStringLiteral("轮单") : QStringLiteral("点单");
    if (service.changeMode && !handover.previous.isEmpty()) {
        Query q(db, QStringLiteral("UPDATE [员工提成] SET [技师编号]=:jsbh, [技师姓名]=:jsxm, "
                                   "[提成比例]=:tcbl, [提成类型]=:tclx, [提成类别]=:tclb WHERE "
                                   "[标记编号]=:bjbh AND [服务项目]=:fwxm"));
        q.bind(QStringLiteral("jsbh"), tech.number);
        q.bind(QStringLiteral("jsxm"), tech.name);
        q.bind(QStringLiteral("tcbl"), rate);
        q.bind(QStringLiteral("tclx"), kind);
        q.bind(QStringLiteral("tclb"), rule.kind);
        q.bind(QStringLiteral("bjbh"), itemId);
        q.bind(QStringLiteral("fwxm"), service.itemName);
        q.exec();
    } else {
        Query q(db,
                QStringLiteral("INSERT INTO [员工提成] ([标记编号], [技师编号], [技师姓名], "
                               "[服务项目], [服务时间], [帐单号], [手牌号], [数量], [消费金额], "
                               "[打折比例], [提成比例], [提成类别], [提成类型]) VALUES (:bjbh, "
                               ":jsbh, :jsxm, :fwxm, :fwsj, :zdh, :sph, :sl, :xfje, 1, :tcbl, "
                               ":tclb, :tclx)"));
        q.bind(QStringLiteral("bjbh"), itemId);
        q.bind(QStringLiteral("jsbh"), tech.number);
        q.bind(QStringLiteral("jsxm"), tech.name);
        q.bind(QStringLiteral("fwxm"), service.itemName);
        q.bind(QStringLiteral("fwsj"), now);
        q.bind(QStringLiteral("zdh"), service.bill);
        q.bind(QStringLiteral("sph"), service.tag);
        q.bind(QStringLiteral("sl"), service.quantity);
        q.bind(QStringLiteral("xfje"), service.unitPrice);
        q.bind(QStringLiteral("tcbl"), rate);
        q.bind(QStringLiteral("tclb"), rule.kind);
        q.bind(QStringLiteral("tclx"), kind);
        q.exec();
    }
}

}  // namespace

std::optional<qint64> assignTechnician(const Context& ctx, const ServiceContext& service,
                                       const TechnicianChoice& choice) {
    Connection& db = ctx.db();
    // A new service needs its bill open; a change of technician needs it open when there is one.
    if ((!service.changeMode || !service.bill.isEmpty()) &&
        !guardOpenBill(db, ctx.prompter, service.bill, service.tag))
        return std::nullopt;
    const Switches switches = readSwitches(db);
    const std::optional<Technician> tech = readTechnician(db, choice.technician);
    if (!tech || !accepts(*tech, switches, service.tag)) {
        ctx.prompter.warning(technicianRefusedMessage);
        return std::nullopt;
    }
    const std::optional<int> minutes = parseMinutes(choice.minutesText);
    if (!minutes) {
        ctx.prompter.error(QStringLiteral("计时提醒的分钟数不正确，请输入0到99999之间的整数！"));
        return std::nullopt;
    }
    const QDateTime now = ctx.clock.now();
    if (switches.tracked && !markBusy(db, service, *tech)) {
        ctx.prompter.warning(technicianRefusedMessage);
        return std::nullopt;
    }
    const Handover handover = service.changeMode
                                  ? handOver(db, service, *tech)
                                  : Handover{bookService(ctx, service, *tech, now), QString()};
    if (choice.stopAtTime && *minutes != 0)
        remindTechnician(db, service, *tech, handover.itemId, now, *minutes);
    recordCommission(db, service, choice, *tech, handover, now);
    return handover.itemId;
}

bool AssignTechnician(const Context& ctx, const ServiceContext& service,
                      const TechnicianChoice& choice) {
    return runAction(ctx.db(), ctx.prompter,
                     [&] { return assignTechnician(ctx, service, choice).has_value(); });
}

std::optional<ServiceContext> prepareChangeMode(const Context& ctx, const QString& caption) {
    const std::optional<Place> ref =
        occupiedPlace(ctx, code::natureRoom, caption, QStringLiteral("请选择手牌后换服务生！"));
    if (!ref) return std::nullopt;
    Connection& db = ctx.db();
    ServiceContext s;
    s.category = ref->kind;
    s.itemCode = ref->number;
    s.itemName = ref->number + code::itemRoomSuffix;
    s.changeMode = true;
    s.quantity = 0;
    Query q(db, QStringLiteral(
                    "SELECT [顾客开单].[手牌号], [顾客开单].[帐单号], [顾客消费].[消费数量], "
                    "[顾客消费].[项目单价], [顾客消费].[计费方式] FROM [顾客消费] INNER "
                    "JOIN [顾客开单] ON [顾客消费].[帐单号]=[顾客开单].[帐单号] AND "
                    "[顾客消费].[手牌号]=[顾客开单].[手牌号] WHERE "
                    "[顾客消费].[消费项目]=:xfxm AND [顾客开单].[结帐标志]=0 ORDER BY "
                    "[顾客消费].[编号]"));
    q.bind(QStringLiteral("xfxm"), s.itemName);
    q.exec();
    if (q.next()) {
        s.tag = q.text(QStringLiteral("手牌号"));
        s.bill = q.text(QStringLiteral("帐单号"));
        s.quantity = q.decimal(QStringLiteral("消费数量"));
        s.unitPrice = q.decimal(QStringLiteral("项目单价"));
        s.billing = q.text(QStringLiteral("计费方式"));
    }
    return s;
}

}  // namespace lanxi::bills
