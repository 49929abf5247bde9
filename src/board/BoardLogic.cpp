/*
 * Turns the database's bills, places and reservations into the texts of the left panel, and
 * decides what a double-click on a board may open. The details functions split a caption into kind
 * and number, look up the billing rule and the unsettled bill, and return what they had filled in
 * when a lookup finds nothing. The bill number and tag they return are the values OpenItemsGrid
 * takes for the items grid. The opening functions read the place's state from the database, ask
 * about a reservation, check the operator's right and return a request without opening a window
 * themselves. CreateBoard runs the start-up steps in order.
 */
#include "board/BoardLogic.h"

#include "app/Action.h"
#include "app/Context.h"
#include "auth/Rights.h"
#include "board/TimeCharge.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "technicians/Rotation.h"

#include <algorithm>

namespace lanxi {

namespace {

// Bound in place of an empty bill number and tag to make the items grid come up empty; it must not
// be equal to a real bill number.
const QString noBill = QStringLiteral("XXXYYYZZZ");

QString yuan(double v) {
    return QStringLiteral("￥") + formatMoney(v);
}

// Opening time, time used and the two amounts of an open tag.
struct OpenTag {
    QDateTime opened;
    double deposit = 0;
    double amount = 0;
    // Tells a tag without an unsettled bill from one whose amounts are really zero.
    bool found = false;
};

// Takes the first unsettled bill of the tag by [_seq]. Without one, found stays false and the
// amounts stay 0.
OpenTag readOpenTag(TkavoDMForm& dm, const QString& tag) {
    OpenTag t;
    Query q = dm.ADOQ_change(QStringLiteral(
        "SELECT [进店时间], [押金金额], [消费金额] FROM [顾客开单] WHERE [手牌号]=:sph AND "
        "[结帐标志]=0 ORDER BY [_seq]"));
    q.bind(QStringLiteral("sph"), tag).exec();
    if (q.next()) {
        t.found = true;
        t.opened = q.dateTime(QStringLiteral("进店时间"));
        t.deposit = q.decimal(QStringLiteral("押金金额"));
        t.amount = q.decimal(QStringLiteral("消费金额"));
    }
    return t;
}

// Reads the state from the table, not from the board's entries. A place without a row is reported
// as free.
QString stateOf(TkavoDMForm& dm, const QString& kind, const QString& number,
                const QString& nature) {
    Query q =
        dm.ADOQ_change(QStringLiteral("SELECT [状态] FROM [手牌房间] WHERE [性质]=:xz AND "
                                      "[名称]=:mc AND [编号]=:bh ORDER BY [ID]"));
    q.bind(QStringLiteral("xz"), nature)
        .bind(QStringLiteral("mc"), kind)
        .bind(QStringLiteral("bh"), number)
        .exec();
    return q.next() ? q.text(QStringLiteral("状态")) : code::stateFree;
}

}  // namespace

// The second and third texts title value14 and value15, whose meaning changes with the page:
// deposit and amount due for a tag, amount due and guest count for a room. Change them together
// with the details functions.
PageCaptions CaptionsOf(BoardPageKind page) {
    if (page == BoardPageKind::Tags)
        return {QStringLiteral("手牌信息"), QStringLiteral("已交押金："),
                QStringLiteral("应收金额："), QStringLiteral("手牌总状态"),
                QStringLiteral("手牌总数：")};
    return {QStringLiteral("房间信息"), QStringLiteral("应收金额："), QStringLiteral("当前人数："),
            QStringLiteral("房间总状态"), QStringLiteral("房间总数：")};
}

QStringList KindFilterTexts(TkavoDMForm& dm, const QString& nature) {
    // showAll comes first and is also the text BoardModel::filterPage recognises as no kind
    // filter.
    QStringList out{showAll};
    Query q = dm.ADOQ_change(
        QStringLiteral("SELECT [项目名称] FROM [房间类型] WHERE [项目性质]=:xmxz ORDER BY [编号]"));
    q.bind(QStringLiteral("xmxz"), nature).exec();
    while (q.next()) out << q.value(0).toString();
    return out;
}

// Works in two steps: the kind gives its billing type, and the type gives the first rate row by
// [_seq]. A kind without a type ends at code::billNone, and a type without a rate row is shown by
// its own name.
QString BillingRuleText(TkavoDMForm& dm, const QString& kind, const QString& nature) {
    Query q =
        dm.ADOQ_change(QStringLiteral("SELECT [计费方式] FROM [房间类型] WHERE [项目名称]=:xmmc "
                                      "AND [项目性质]=:xmxz ORDER BY [编号]"));
    q.bind(QStringLiteral("xmmc"), kind).bind(QStringLiteral("xmxz"), nature).exec();
    QString method = q.next() ? q.text(QStringLiteral("计费方式")) : QString();
    q.raw().finish();
    if (method.isEmpty()) return code::billNone;
    Query r =
        dm.ADOQ_change(QStringLiteral("SELECT [计费单位(分钟)], [单位价格(元)] FROM [钟点计费] "
                                      "WHERE [包厢计费类型]=:jflx ORDER BY [_seq]"));
    r.bind(QStringLiteral("jflx"), method).exec();
    if (!r.next()) return method;
    // Format 'g' with 15 digits drops trailing zeros, so a price of 10 prints as "10" and 12.5 as
    // "12.5".
    return QString::number(r.integer(QStringLiteral("计费单位(分钟)"))) + QStringLiteral("分钟") +
           QString::number(r.decimal(QStringLiteral("单位价格(元)")), 'g', 15) +
           QStringLiteral("元");
}

// Hours are not folded into days: 1500 minutes gives "25小时0分". Callers pass zero or more, since a
// negative count would put a minus sign on the parts.
QString TimeUsedText(qint64 minutes) {
    return QString::number(minutes / 60) + QStringLiteral("小时") + QString::number(minutes % 60) +
           QStringLiteral("分");
}

void OpenItemsGrid(TkavoDMForm& dm, const QString& billNumber, const QString& tag) {
    Dataset& grid = dm.ADOQ_xfxm;
    // The grid is closed before its parameters change and opened afterwards, so the rows are
    // fetched with the new bill and tag.
    grid.close();
    grid.setParam(QStringLiteral("zdh"), billNumber.isEmpty() ? noBill : billNumber);
    grid.setParam(QStringLiteral("sph"), billNumber.isEmpty() ? noBill : tag);
    grid.open();
}

// Without a selection only the page heading is set. Without an unsettled bill the heading and
// billing rule are kept, while billNumber stays empty, which OpenItemsGrid turns into an empty
// grid.
EntryDetails ShowTagDetails(TkavoDMForm& dm, const QDateTime& now, const QString& caption) {
    EntryDetails d;
    d.heading = CaptionsOf(BoardPageKind::Tags).heading;
    if (caption.isEmpty()) return d;
    const auto [kind, number] = SplitCaption(caption);
    d.heading = number + QStringLiteral("手牌 信息");
    d.rule = BillingRuleText(dm, kind, code::natureTag);
    Query q = dm.ADOQ_change(QStringLiteral(
        "SELECT [帐单号], [进店时间], [押金金额], [消费金额] FROM [顾客开单] WHERE [手牌号]=:sph "
        "AND [结帐标志]=0 ORDER BY [_seq]"));
    q.bind(QStringLiteral("sph"), number).exec();
    if (!q.next()) return d;
    const QDateTime opened = q.dateTime(QStringLiteral("进店时间"));
    d.itemsTitle = number + QStringLiteral("手牌  消费清单");
    d.opened = opened.toString(fmt::monthDayTime);
    // An opening time later than now, as with differing clocks, shows as zero time used.
    d.used = TimeUsedText(std::max<qint64>(0, minutesBetween(opened, now)));
    d.value14 = yuan(q.decimal(QStringLiteral("押金金额")));
    d.value15 = yuan(q.decimal(QStringLiteral("消费金额")));
    d.billNumber = q.text(QStringLiteral("帐单号"));
    d.tag = number;
    return d;
}

// A room is traced to its guests through the bills: the room is booked as a consumption item named
// by its number plus code::itemRoomSuffix, that item leads to an unsettled bill, and the bill
// leads to the tag whose times and amount are shown.
EntryDetails ShowRoomDetails(TkavoDMForm& dm, const QDateTime& now, const QString& caption) {
    EntryDetails d;
    d.heading = CaptionsOf(BoardPageKind::Rooms).heading;
    if (caption.isEmpty()) return d;
    const auto [type, number] = SplitCaption(caption);
    d.heading = number + QStringLiteral("房间 信息");
    d.rule = BillingRuleText(dm, type, code::natureRoom);

    Query bill = dm.ADOQ_change(QStringLiteral(
        "SELECT [顾客开单].[帐单号] AS [帐单号], [顾客开单].[手牌号] AS [手牌号] FROM [顾客消费] "
        "INNER JOIN [顾客开单] ON [顾客消费].[帐单号]=[顾客开单].[帐单号] WHERE "
        "[顾客消费].[消费项目]=:xfxm AND [顾客开单].[结帐标志]=0"));
    bill.bind(QStringLiteral("xfxm"), QString(number + code::itemRoomSuffix)).exec();
    if (!bill.next()) return d;
    const QString billNumber = bill.text(QStringLiteral("帐单号"));
    const QString tag = bill.text(QStringLiteral("手牌号"));
    bill.raw().finish();

    Query room = dm.ADOQ_change(QStringLiteral(
        "SELECT [来宾手牌], [人数], [状态] FROM [手牌房间] WHERE [性质]=:xz AND [名称]=:mc AND "
        "[编号]=:bh ORDER BY [ID]"));
    room.bind(QStringLiteral("xz"), code::natureRoom)
        .bind(QStringLiteral("mc"), type)
        .bind(QStringLiteral("bh"), number)
        .exec();
    // An unsettled bill may still list a room that has since been set free; such a room shows no
    // guests, times or items.
    if (!room.next() || room.text(QStringLiteral("状态")) == code::stateFree) return d;
    d.value15 = QString::number(room.integer(QStringLiteral("人数")));
    d.itemsTitle =
        number + QStringLiteral("包间  消费清单    ") + room.text(QStringLiteral("来宾手牌"));
    room.raw().finish();

    const OpenTag t = readOpenTag(dm, tag);
    if (!t.found) return d;
    d.opened = t.opened.toString(fmt::monthDayTime);
    d.used = TimeUsedText(std::max<qint64>(0, minutesBetween(t.opened, now)));
    // This is the amount of the tag's whole bill, not of the room item alone.
    d.value14 = yuan(t.amount);
    d.billNumber = billNumber;
    d.tag = tag;
    return d;
}

// Returns -1 in two cases: silently for blank input, and after a warning when no caption contains
// the text.
int QuickFind(Context& ctx, const BoardPage& page, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return -1;
    const int row = page.findContaining(text);
    if (row < 0) ctx.prompter.warning(QStringLiteral("没有发现此手牌，请确认输入是否正确！"));
    return row;
}

// Uses the first active reservation by [编号]. If there is none, the question is still asked, with
// the name and arrival left blank.
bool ConfirmReservedOpening(Context& ctx, const QString& kind, const QString& number) {
    Query q = ctx.dm.ADOQ_change(QStringLiteral(
        "SELECT [宾客姓名], [预抵时间] FROM [预订包间] WHERE [预订房间类型]=:ydfjlx AND "
        "[预订房间编号]=:ydfjbh AND [预订状态]=:ydzt ORDER BY [编号]"));
    q.bind(QStringLiteral("ydfjlx"), kind)
        .bind(QStringLiteral("ydfjbh"), number)
        .bind(QStringLiteral("ydzt"), code::reservationActive)
        .exec();
    QString name, arrival;
    if (q.next()) {
        name = q.text(QStringLiteral("宾客姓名"));
        arrival = formatDateTime(q.dateTime(QStringLiteral("预抵时间")));
    }
    return ctx.prompter.question(QStringLiteral("此房间已被“") + name +
                                 QStringLiteral("”预订！\n预计在") + arrival +
                                 QStringLiteral("到达。\n确定开单吗？"));
}

namespace {

// Tells the operator about a refusal itself, so callers just leave the target at Nothing.
bool allowed(Context& ctx, const QString& right) {
    if (CheckRight(ctx.dm, ctx.session.currentOperator, right)) return true;
    ctx.prompter.error(refusalMessage(right));
    return false;
}

}  // namespace

// A reserved tag needs the operator's consent before the right is checked; declining returns
// Nothing with kind, number and state still filled in. An occupied tag goes to AddConsumption
// without a right check here, and an unknown state opens nothing.
OpenRequest OpenFromTag(Context& ctx, const QString& caption) {
    if (caption.isEmpty()) return {};
    const auto [kind, number] = SplitCaption(caption);
    const QString state = stateOf(ctx.dm, kind, number, code::natureTag);
    OpenRequest r{OpenTarget::Nothing, kind, number, state};
    if (state == code::stateReserved && !ConfirmReservedOpening(ctx, kind, number)) return r;
    if (state == code::stateFree || state == code::stateReserved) {
        if (allowed(ctx, QStringLiteral("顾客开单"))) r.target = OpenTarget::CheckIn;
    } else if (state == code::stateOccupied) {
        r.target = OpenTarget::AddConsumption;
    } else if (state == code::stateDisabled) {
        if (allowed(ctx, QStringLiteral("手牌状态"))) r.target = OpenTarget::StatusWindow;
    }
    return r;
}

// Unlike a tag, a room that is not out of service leads to RoomOpening whatever its state, so an
// occupied room can be opened again. Disabled is handled first to keep it out of that general
// case.
OpenRequest OpenFromRoom(Context& ctx, const QString& caption) {
    if (caption.isEmpty()) return {};
    const auto [type, number] = SplitCaption(caption);
    const QString state = stateOf(ctx.dm, type, number, code::natureRoom);
    OpenRequest r{OpenTarget::Nothing, type, number, state};
    if (state == code::stateDisabled) {
        if (allowed(ctx, QStringLiteral("手牌状态"))) r.target = OpenTarget::StatusWindow;
        return r;
    }
    if (state == code::stateReserved && !ConfirmReservedOpening(ctx, type, number)) return r;
    if (allowed(ctx, QStringLiteral("顾客开单"))) r.target = OpenTarget::RoomOpening;
    return r;
}

void RotateShiftsAtStart(Context& ctx) {
    technicians::RotateShiftsNow(ctx);
}

// The boards are filled and the items grid opened empty before the table work starts. Emptying the
// reminders and refreshing the time charges are separate actions, with the shift rotation between
// them and outside both.
void CreateBoard(Context& ctx, BoardModel& model) {
    model.loadAll();
    OpenItemsGrid(ctx.dm, {}, {});
    runAction(ctx.db(), ctx.prompter, [&] {
        ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [即时提醒]")).exec();
        return true;
    });
    RotateShiftsAtStart(ctx);
    runAction(ctx.db(), ctx.prompter, [&] {
        RefreshTimeCharges(ctx.db(), ctx.clock.now());
        return true;
    });
}

bool ConfirmLeaveSystem(Context& ctx) {
    return ctx.prompter.question(QStringLiteral("您确定退出本系统吗？"));
}

}  // namespace lanxi
