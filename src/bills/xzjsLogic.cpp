/*
 * Lists the technicians on shift and assigns one to a service, either with a new bill item or in
 * place of the technician of a room's existing item. ServiceContext.changeMode selects the case,
 * and prepareChangeMode builds the context for the second. assignTechnician claims the technician
 * first, then writes the item, then the reminder and commission, which need the item's id. It can
 * return nothing after it has already written, so it has to run inside an action that a failure
 * undoes; AssignTechnician runs it through runAction.
 */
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

// One row of [技师] as text. serving holds the sentence assignTechnician composes, from which
// servedTag reads the tag back.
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

// The venue's settings from the first row of [技师状态]. tracked makes bookings change the
// technician's state; continuous lets a busy technician take more work for the tag already being
// served. Without a row both stay off.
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

// An idle technician is accepted whatever the switches say. A busy one needs the continuous switch
// and the same tag: while serving "正在为101:做…", tag 101 is accepted and 102 refused.
bool accepts(const Technician& t, const Switches& s, const QString& tag) {
    if (t.state == code::techIdle) return true;
    return t.state == code::techBusy && s.continuous && servedTag(t.serving) == tag;
}

// The commission rates for a technician sent in turn (rotation) or asked for (request), and the
// rule's kind. With no matching rule the rates are 0 and the kind is 1.
struct Rule {
    double rotation = 0, request = 0;
    int kind = 1;
};

// What a booking needs to know of the technician, in one read: the technician's row (as
// readTechnician reads it), the venue's switches (as readSwitches) and the commission rule of
// the service for the technician's type (the first of 提成设置; defaults when none).
struct BookingRead {
    Technician technician;
    Switches switches;
    Rule rule;
};
// The switches and the rule are subselects rather than joins, so the technician's row comes back
// even when either is absent. Nothing is returned only when the number is unknown.
std::optional<BookingRead> readBooking(Connection& db, const ServiceContext& s,
                                       const QString& number) {
    // Template for one rule column. The three uses share the same filter and order, so rates and
    // kind come from the same first rule.
    const QString rule = QStringLiteral(
        "(SELECT r.[%1] FROM [提成设置] r WHERE r.[项目类别]=:xmlb AND r.[项目编码]=:xmbm AND "
        "r.[技师类型]=t.[技师类型] ORDER BY r.[_seq] LIMIT 1)");
    const QString setting =
        QStringLiteral("(SELECT s.[%1] FROM [技师状态] s ORDER BY s.[_seq] LIMIT 1)");
    Query q(db,
            QStringLiteral("SELECT t.[编号], t.[姓名], t.[技师类型], t.[当前状态], "
                           "t.[当前服务对象], %1, %2, %3, %4, %5, (SELECT count(*) FROM "
                           "[提成设置] r WHERE r.[项目类别]=:xmlb AND r.[项目编码]=:xmbm AND "
                           "r.[技师类型]=t.[技师类型]) FROM [技师] t WHERE t.[编号]=:bh")
                .arg(setting.arg(QStringLiteral("启用状态")),
                     setting.arg(QStringLiteral("连续服务")), rule.arg(QStringLiteral("轮单提成")),
                     rule.arg(QStringLiteral("点单提成")), rule.arg(QStringLiteral("提成类别"))));
    q.bind(QStringLiteral("xmlb"), s.category)
        .bind(QStringLiteral("xmbm"), s.itemCode)
        .bind(QStringLiteral("bh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    BookingRead r;
    r.technician = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString()};
    // A venue without a settings row yields NULL here, which reads as 0 and leaves both switches
    // off, as in readSwitches.
    r.switches = {q.value(5).toInt() != 0, q.value(6).toInt() != 0};
    // Column 10 counts the matching rules. At 0 the defaults have to stay: reading the NULL
    // columns would turn the kind from 1 into 0.
    if (q.value(10).toInt() > 0)
        r.rule = {q.value(7).toDouble(), q.value(8).toDouble(), q.value(9).toInt()};
    // Steps the result to its end, so the statement is not left half read while later ones run on
    // the connection.
    while (q.next()) {
    }
    return r;
}

// Makes the technician busy serving the tag when the venue tracks technicians and this one
// is idle now, and reads the rest of what readBooking reads from the same row; nothing
// (nothing written) in any other case.
std::optional<BookingRead> takeIdleTechnician(Connection& db, const ServiceContext& s,
                                              const QString& number, const QString& serving) {
    // Same template as in readBooking, but tied to the table's own name, as the UPDATE below gives
    // it no alias.
    const QString rule = QStringLiteral(
        "(SELECT r.[%1] FROM [提成设置] r WHERE r.[项目类别]=:xmlb AND r.[项目编码]=:xmbm AND "
        "r.[技师类型]=[技师].[技师类型] ORDER BY r.[_seq] LIMIT 1)");
    // The idle test and the change to busy are one statement, so of two stations booking the same
    // technician the second matches no row. A missing settings row counts as not tracked through
    // the COALESCE and also matches nothing.
    Query q(db, QStringLiteral("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]=:dqfwdx WHERE "
                               "[编号]=:bh AND [当前状态]=:idle AND COALESCE((SELECT s.[启用状态] "
                               "FROM [技师状态] s ORDER BY s.[_seq] LIMIT 1), 0)<>0 RETURNING "
                               "[编号], [姓名], [技师类型], %1, %2, %3, (SELECT count(*) FROM "
                               "[提成设置] r WHERE r.[项目类别]=:xmlb AND r.[项目编码]=:xmbm AND "
                               "r.[技师类型]=[技师].[技师类型])")
                    .arg(rule.arg(QStringLiteral("轮单提成")), rule.arg(QStringLiteral("点单提成")),
                         rule.arg(QStringLiteral("提成类别"))));
    q.bind(QStringLiteral("dqfwdx"), serving)
        .bind(QStringLiteral("bh"), number)
        .bind(QStringLiteral("idle"), code::techIdle)
        .bind(QStringLiteral("xmlb"), s.category)
        .bind(QStringLiteral("xmbm"), s.itemCode);
    q.exec();
    if (!q.next()) return std::nullopt;
    BookingRead r;
    // State and serving are filled with the values just written, while the other fields come from
    // the RETURNING row.
    r.technician = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    code::techBusy, serving};
    // The WHERE has proved that the venue tracks technicians. continuous is not read and stays
    // false; acceptedTechnician returns this result without calling accepts, which would need it.
    r.switches.tracked = true;
    // Here the rule count is column 6, as this statement returns no state, serving text or
    // switches.
    if (q.value(6).toInt() > 0)
        r.rule = {q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toInt()};
    while (q.next()) {
    }
    return r;
}

// The technician chosen, when the technician may take the service: a new service whose
// technician is idle where the venue tracks them is made busy and read in the one statement
// (madeBusy); any other case is read and checked. Nothing when refused.
std::optional<BookingRead> acceptedTechnician(Connection& db, const ServiceContext& service,
                                              const QString& number, const QString& serving,
                                              bool& madeBusy) {
    // An empty result covers a change of technician, an untracked venue, a busy technician and an
    // unknown number. readBooking and accepts below tell these apart.
    std::optional<BookingRead> read =
        service.changeMode ? std::nullopt : takeIdleTechnician(db, service, number, serving);
    madeBusy = read.has_value();
    if (madeBusy) return read;
    read = readBooking(db, service, number);
    if (!read || !accepts(read->technician, read->switches, service.tag)) return std::nullopt;
    return read;
}

// Busy, and only if the technician is still as read: two stations cannot both book the same
// free technician.
bool makeBusy(Connection& db, const Technician& tech, const QString& serving) {
    // The state and serving text must still equal what was read, otherwise no row is updated and
    // the result is false. Both sides use coalesce because a NULL serving text was read into an
    // empty string, and NULL compared with = would never match.
    Query busy(db, QStringLiteral("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]=:dqfwdx "
                                  "WHERE [编号]=:bh AND [当前状态]=:zt AND "
                                  "coalesce([当前服务对象], '')=coalesce(:old, '')"));
    busy.bind(QStringLiteral("dqfwdx"), serving);
    busy.bind(QStringLiteral("bh"), tech.number);
    busy.bind(QStringLiteral("zt"), tech.state);
    busy.bind(QStringLiteral("old"), tech.serving);
    return busy.exec() > 0;
}

}  // namespace

// Takes the tag out of the text between the lead and the first colon: in "正在为101:做…" the lead is 3
// characters and the colon is at 6, so mid(3, 3) gives "101". Without a colon the whole rest is
// the tag; without the lead the result is empty. A tag that itself held a colon would be cut
// short.
QString servedTag(const QString& serving) {
    const QString lead = QStringLiteral("正在为");
    if (!serving.startsWith(lead)) return QString();
    const qsizetype colon = serving.indexOf(QLatin1Char(':'));
    return colon < 0 ? serving.mid(lead.size()) : serving.mid(lead.size(), colon - lead.size());
}

void openOnShiftList(const Context& ctx) {
    Dataset& ds = ctx.dm.ADOQ_xzfws;
    // The list is closed first so that open runs the query again with the current time; the old
    // filter goes too, so an earlier search does not narrow the new list.
    ds.close();
    ds.clearFilter();
    const QString now = formatTime(ctx.clock.now().time());
    for (const QString& p : onShiftParams()) ds.setParam(p, now);
    ds.open();
}

// Keeps the rows whose number or name contains the trimmed text, so "12" finds both 12 and 112.
// Blank text shows the whole list again.
void filterOnShiftList(const Context& ctx, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        ctx.dm.ADOQ_xzfws.clearFilter();
    else
        ctx.dm.ADOQ_xzfws.setFilter(Filter::contains(QStringLiteral("编号"), t) ||
                                    Filter::contains(QStringLiteral("姓名"), t));
}

// A check for the window that changes nothing. The answer can be out of date by the time of
// booking, so acceptedTechnician repeats the test as it writes.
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

// The reminder of a service timed by the technician: due `minutes` after `now`.
void remindTechnician(Connection& db, const ServiceContext& service, const Technician* tech,
                      const QDateTime& now, int minutes, qint64 itemId) {
    // The full date is kept beside the bare time because a reminder can fall on the next day: 90
    // minutes from 23:00 is due at 00:30.
    const QDateTime due = now.addSecs(60LL * minutes);
    // Room items are named by the room number plus the suffix, as prepareChangeMode builds them.
    // chopped(2) relies on that suffix being two characters long. For other items the room stays
    // empty and its name is not looked up.
    const QString room =
        service.itemName.endsWith(code::itemRoomSuffix) ? service.itemName.chopped(2) : QString();
    const QString roomName =
        room.isEmpty() ? QString()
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
                   QString::number(minutes) + QStringLiteral("分钟！服务生:") + tech->number));
    r.bind(QStringLiteral("txjs"), tech->number);
    r.bind(QStringLiteral("bjmc"), roomName);
    r.bind(QStringLiteral("bjbh"), room);
    r.bind(QStringLiteral("xfbh"), itemId);
    r.exec();
}

// The technician's commission on the service: a new row, or on a change of technician the
// row of the one replaced taken over.
void recordCommission(Connection& db, const ServiceContext& service, const Technician* tech,
                      const Rule& rule, bool rotation, qint64 itemId, const QString& previous,
                      const QDateTime& now) {
    // With rates of 10 for rotation and 20 for request, a technician sent in turn is recorded with
    // 10 and "轮单", one asked for with 20 and "点单".
    const double rate = rotation ? rule.rotation : rule.request;
    const QString kind = rotation ? QStringLiteral("轮单") : QStringLiteral("点单");
    if (service.changeMode && !previous.isEmpty()) {
        // The row is found by item id and service name, the same pair by which assignTechnician
        // looked up previous. The service time, quantity and amount stay as first recorded.
        Query q(db, QStringLiteral("UPDATE [员工提成] SET [技师编号]=:jsbh, [技师姓名]=:jsxm, "
                                   "[提成比例]=:tcbl, [提成类型]=:tclx, [提成类别]=:tclb WHERE "
                                   "[标记编号]=:bjbh AND [服务项目]=:fwxm"));
        q.bind(QStringLiteral("jsbh"), tech->number);
        q.bind(QStringLiteral("jsxm"), tech->name);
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
        q.bind(QStringLiteral("jsbh"), tech->number);
        q.bind(QStringLiteral("jsxm"), tech->name);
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

// Returns the id of the item written or changed, or nothing after a refusal. With billHeld true
// the open-bill check is skipped, so the caller must already have made that check.
std::optional<qint64> assignTechnician(const Context& ctx, const ServiceContext& service,
                                       const TechnicianChoice& choice, bool billHeld) {
    Connection& db = ctx.db();
    // A new service needs its bill open; a change of technician needs it open when there is one.
    if (!billHeld && (!service.changeMode || !service.bill.isEmpty()) &&
        !guardOpenBill(db, ctx.prompter, service.bill, service.tag))
        return std::nullopt;
    // servedTag parses this text later, so the lead, the tag and the colon must keep this form or
    // a busy technician is no longer matched to the tag.
    const QString serving = QStringLiteral("正在为") + service.tag + QStringLiteral(":做") +
                            service.itemName + QStringLiteral("服务");
    bool madeBusy = false;
    const std::optional<BookingRead> read =
        acceptedTechnician(db, service, choice.technician, serving, madeBusy);
    if (!read) {
        ctx.prompter.warning(technicianRefusedMessage);
        return std::nullopt;
    }
    // Points into read, which lives until the function returns, so the helpers below can use it.
    const Technician* tech = &read->technician;
    // The minutes are checked even when no reminder was asked for. A technician claimed above is
    // already marked busy by now, so a refusal here depends on the caller's action being undone.
    const std::optional<int> minutes = parseMinutes(choice.minutesText);
    if (!minutes) {
        ctx.prompter.error(QStringLiteral("计时提醒的分钟数不正确，请输入0到99999之间的整数！"));
        return std::nullopt;
    }
    const QDateTime now = ctx.clock.now();
    // Needed only for a technician who was read but not yet claimed. Where technicians are not
    // tracked, this one's state is left alone.
    if (read->switches.tracked && !madeBusy && !makeBusy(db, *tech, serving)) {
        ctx.prompter.warning(technicianRefusedMessage);
        return std::nullopt;
    }

    qint64 itemId = 0;
    // Stays empty for a new service, for which recordCommission inserts a row.
    QString previous;
    if (service.changeMode) {
        // A change of technician keeps the room's existing item with its price and quantity; only
        // the staff name on it is replaced.
        itemId = roomChargeItem(db, service.itemCode);
        Query staff(db, QStringLiteral("UPDATE [顾客消费] SET [服务生]=:fws WHERE [编号]=:bh"));
        staff.bind(QStringLiteral("fws"), tech->name);
        staff.bind(QStringLiteral("bh"), itemId);
        staff.exec();
        // Must be read before recordCommission, which overwrites this number with the new
        // technician's.
        previous = Query::scalar(db,
                                 QStringLiteral("SELECT [技师编号] FROM [员工提成] WHERE "
                                                "[服务项目]=:fwxm AND [标记编号]=:bjbh ORDER BY "
                                                "[_seq]"),
                                 {{QStringLiteral("fwxm"), service.itemName},
                                  {QStringLiteral("bjbh"), itemId}})
                       .toString();
        // If the same technician is chosen again they must stay busy, since the claim above has
        // just marked them so.
        if (!previous.isEmpty() && previous != tech->number) {
            Query idle(
                db, QStringLiteral(
                        "UPDATE [技师] SET [当前状态]='闲', [当前服务对象]='' WHERE [编号]=:bh"));
            idle.bind(QStringLiteral("bh"), previous);
            idle.exec();
        }
    } else {
        BillItem item;
        item.bill = service.bill;
        item.tag = service.tag;
        item.name = service.itemName;
        item.unitPrice = service.unitPrice;
        item.quantity = service.quantity;
        // Rounded to cents, as a fractional quantity can give more decimals: 12.35 × 1.5 = 18.525
        // is not a whole number of cents.
        item.amount = roundCents(service.unitPrice * service.quantity);
        item.staff = tech->name;
        item.time = now;
        item.clerk = ctx.session.currentOperator;
        item.billing = service.billing;
        itemId = insertItem(db, item);
    }

    // Zero minutes means no reminder even with the box ticked.
    if (choice.stopAtTime && *minutes != 0)
        remindTechnician(db, service, tech, now, *minutes, itemId);
    recordCommission(db, service, tech, read->rule, choice.rotation, itemId, previous, now);
    return itemId;
}

bool AssignTechnician(const Context& ctx, const ServiceContext& service,
                      const TechnicianChoice& choice) {
    return runAction(ctx.db(), ctx.prompter,
                     [&] { return assignTechnician(ctx, service, choice).has_value(); });
}

std::optional<ServiceContext> prepareChangeMode(const Context& ctx, const QString& caption) {
    // Only an occupied room gets further; without one nothing is returned.
    const std::optional<Place> ref =
        occupiedPlace(ctx, code::natureRoom, caption, QStringLiteral("请选择手牌后换服务生！"));
    if (!ref) return std::nullopt;
    Connection& db = ctx.db();
    ServiceContext s;
    s.category = ref->kind;
    s.itemCode = ref->number;
    // This is the name under which the query below finds the room's charge on the bill.
    s.itemName = ref->number + code::itemRoomSuffix;
    s.changeMode = true;
    // Stands when no open bill carries the room's charge. Tag and bill then stay empty too, and
    // assignTechnician skips the open-bill check for a change without a bill.
    s.quantity = 0;
    // The join needs both bill and tag to agree, so an item counts only for the tag it was booked
    // on. If several open items match, the one with the lowest [编号] is used.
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
