/*
 * Opens, closes, moves and lists rooms by changing place states, bills and charge rows in the
 * database. Opening and moving have a prepare step that only reads and a write step that checks
 * the state again, because other stations may act while a window is open. The writes run inside
 * runAction, and the board hears of the collected changes only after it succeeds. A room is tied
 * to its bill by a charge row named after the room number plus a fixed suffix; roomChargeItem
 * finds it by that name, so closing and moving depend on the name staying in step.
 */
#include "bills/kfjLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "app/OpenBill.h"
#include "auth/Rights.h"
#include "bills/BillItems.h"
#include "bills/BillNumber.h"
#include "bills/Places.h"
#include "bills/lbdjLogic.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Query.h"

namespace lanxi::bills {

namespace {

// The error text in checkRoomTags spells out this limit, so the two have to change together.
constexpr int maxMinutes = 99999;

// The entry for no billing comes first and the full-day entry last, with the hourly types between
// them in table order. prepareRoomOpening relies on index 0 being the entry for no billing.
QStringList billingChoices(Connection& db) {
    QStringList out{code::billNone};
    Query q(db, QStringLiteral("SELECT [包厢计费类型] FROM [钟点计费] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) out << q.text(QStringLiteral("包厢计费类型"));
    out << code::billFullDay;
    return out;
}

// Finds the technician through the commission row that carries both the item's name and its
// number, then marks that technician idle with no current guest. Without such a row nothing is
// changed.
void freeTechnicianOf(Connection& db, const QString& itemName, qint64 itemId) {
    const QString tech =
        Query::scalar(db,
                      QStringLiteral("SELECT [技师编号] FROM [员工提成] WHERE [服务项目]=:fwxm AND "
                                     "[标记编号]=:bjbh ORDER BY [_seq]"),
                      {{QStringLiteral("fwxm"), itemName}, {QStringLiteral("bjbh"), itemId}})
            .toString();
    if (tech.isEmpty()) return;
    Query q(db, QStringLiteral(
                    "UPDATE [技师] SET [当前状态]='闲', [当前服务对象]='' WHERE [编号]=:bh"));
    q.bind(QStringLiteral("bh"), tech);
    q.exec();
}

struct RoomRow {
    QString state, guests;
    int count = 0;
};
// Nothing is returned when no room has this type and number. Both are needed in the lookup, as the
// caption of a place is made of the two.
std::optional<RoomRow> roomRow(Connection& db, const QString& type, const QString& number) {
    Query q(db, QStringLiteral("SELECT [状态], [来宾手牌], [人数] FROM [手牌房间] WHERE "
                               "[性质]='包间' AND [名称]=:mc AND [编号]=:bh ORDER BY [ID]"));
    q.bind(QStringLiteral("mc"), type);
    q.bind(QStringLiteral("bh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    RoomRow row{q.text(QStringLiteral("状态")), q.text(QStringLiteral("来宾手牌")),
                int(q.integer(QStringLiteral("人数")))};
    // Guests are counted only while the room is held: a room freed or moved away from
    // starts empty, whatever an older write left in its columns.
    if (row.state != code::stateOccupied) {
        row.guests.clear();
        row.count = 0;
    }
    return row;
}

}  // namespace

// Blank text is valid and means 0, which OpenRoom takes as no timer. "90" gives 90, while "-5",
// "100000" and "abc" give nothing, as does a number too large for an int.
std::optional<int> parseMinutes(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int m = t.toInt(&ok);
    if (!ok || m < 0 || m > maxMinutes) return std::nullopt;
    return m;
}

// The join on both bill and tag number reaches the guest's own bill head, so rows on settled bills
// are left out and an earlier stay in the same room is not found. The result is 0 when the room
// has no open charge, which the callers test before using the number.
qint64 roomChargeItem(Connection& db, const QString& roomNumber) {
    return Query::scalar(db,
                         QStringLiteral("SELECT [顾客消费].[编号] FROM [顾客消费] INNER JOIN "
                                        "[顾客开单] ON [顾客消费].[帐单号]=[顾客开单].[帐单号] AND "
                                        "[顾客消费].[手牌号]=[顾客开单].[手牌号] WHERE "
                                        "[顾客消费].[消费项目]=:xfxm AND [顾客开单].[结帐标志]=0 "
                                        "ORDER BY [顾客消费].[编号]"),
                         {{QStringLiteral("xfxm"), QString(roomNumber + code::itemRoomSuffix)}})
        .toLongLong();
}

// Only reads and asks; nothing is reserved for the caller. The state, guests and count returned
// are a snapshot, and OpenRoom compares the state again before it writes.
std::optional<RoomOpening> prepareRoomOpening(const Context& ctx, const QString& caption,
                                              bool reservationAsked) {
    if (!mayOpenBills(ctx)) return std::nullopt;
    if (caption.trimmed().isEmpty()) {
        ctx.prompter.warning(QStringLiteral("请选择手牌后开房间！"));
        return std::nullopt;
    }
    const Place ref = Place::fromCaption(caption);
    Connection& db = ctx.db();
    const std::optional<RoomRow> row = roomRow(db, ref.kind, ref.number);
    // A room that is not in the table and a disabled one are refused alike. An occupied room
    // passes, because tags can be added to it.
    if (!row || row->state == code::stateDisabled) {
        ctx.prompter.warning(QStringLiteral("不能对该手牌进行此项操作！"));
        return std::nullopt;
    }
    // The question is skipped when the caller has already asked it. If no active reservation is
    // found for a reserved room, it is asked with an empty guest and time.
    if (row->state == code::stateReserved && !reservationAsked) {
        const std::optional<Reservation> r = activeReservation(db, ref.kind, ref.number);
        if (!ctx.prompter.question(
                reservationQuestion(r ? r->guest : QString(), r ? r->arrival : QDateTime())))
            return std::nullopt;
    }
    const KindTerms terms = kindTerms(db, code::natureRoom, ref.kind);
    RoomOpening room;
    room.type = ref.kind;
    room.number = ref.number;
    room.priorState = row->state;
    room.priorGuests = row->guests;
    room.priorCount = row->count;
    room.capacity = terms.capacity;
    room.minimum = terms.minimum;
    room.fullDayPrice = terms.fullDayPrice;
    room.excessFee = terms.excessFee;
    room.billingChoices = billingChoices(db);
    // A room kind without a default billing type starts on the first choice. A default missing
    // from the list gives -1, which leaves the combo box without a selection.
    room.billingIndex =
        terms.billing.isEmpty() ? 0 : int(room.billingChoices.indexOf(terms.billing));
    return room;
}

// An occupied tag already has its guest and is accepted at once. For another state the user must
// agree, because handOutTags will then give the tag a bill together with the room.
bool confirmTagForRoom(const Context& ctx, const QString& tag) {
    const QString state =
        Query::scalar(ctx.db(),
                      QStringLiteral("SELECT [状态] FROM [手牌房间] WHERE "
                                     "[性质]='手牌' AND [编号]=:bh ORDER BY [ID]"),
                      {{QStringLiteral("bh"), tag}})
            .toString();
    if (state == code::stateOccupied) return true;
    return ctx.prompter.question(QStringLiteral("此手牌未开单，确定开房间时\n同时发手牌吗？"));
}

namespace {

// The checks before the action; the timer's minutes when they pass.
std::optional<int> checkRoomTags(const Context& ctx, const RoomOpening& room,
                                 const RoomTags& tags) {
    // Both are needed: the main tag's bill carries the room charges, and the tag list supplies the
    // guests to count.
    if (tags.mainTag.trimmed().isEmpty() || tags.tags.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("没有发现预备开单的手牌！"));
        return std::nullopt;
    }
    const std::optional<int> minutes = parseMinutes(tags.minutesText);
    if (!minutes) {
        ctx.prompter.error(QStringLiteral("计时提醒的分钟数不正确，请输入0到99999之间的整数！"));
        return std::nullopt;
    }
    // With 3 guests in a room for 4, adding 2 tags makes 5 and the user is asked. No question
    // comes when the excess fee is 0, since the extra guest then costs nothing.
    const int guestsAfter = room.priorCount + int(tags.tags.size());
    if (guestsAfter > room.capacity && room.excessFee != 0 &&
        !ctx.prompter.question(QStringLiteral("追加手牌的数量超出了可容纳的人数，超出的\n"
                                              "人数将增加超员费！确定追加吗？")))
        return std::nullopt;
    return minutes;
}

void roomChangedMessage(const Context& ctx, const RoomOpening& room) {
    ctx.prompter.error(QStringLiteral("包间“") + room.number +
                       QStringLiteral("”的状态已被其他操作改变，请重新开房间！"));
}

void addRoomTimer(Connection& db, const QString& roomNumber, const QDateTime& t, int minutes) {
    // The due moment is kept with its date, so a timer of 90 minutes set at 23:00 falls at 00:30
    // on the next day. The second column holds only the time of day.
    const QDateTime due = t.addSecs(60LL * minutes);
    Query r(db, QStringLiteral("INSERT INTO [开房提醒] ([详细时间], [提醒时间], [提醒内容], "
                               "[提醒标志]) VALUES (:xxsj, :txsj, :txnr, 0)"));
    r.bind(QStringLiteral("xxsj"), due);
    r.bind(QStringLiteral("txsj"), formatTime(due.time()));
    r.bind(QStringLiteral("txnr"), QString(roomNumber + QStringLiteral("房间已计时:") +
                                           QString::number(minutes) + QStringLiteral("分钟！")));
    r.exec();
}

// The bills of a room opening: the main tag's own, or one new number for the tags handed out
// with the room, taken only when needed.
class RoomBills {
public:
    RoomBills(const Context& ctx, QString mainTag) : ctx_(ctx), mainTag_(std::move(mainTag)) {}

    // Takes a bill number on first need and returns the same one afterwards, so the tags handed
    // out in one opening share a bill. If no tag needs one, no number is used up. False means that
    // no number could be obtained.
    bool shared() {
        if (newNumber_.isEmpty()) newNumber_ = NextBillNumber(ctx_).value_or(QString());
        return !newNumber_.isEmpty();
    }
    const QString& newNumber() const { return newNumber_; }
    // An open bill of the main tag takes precedence and must pass guardOpenBill before anything is
    // charged to it. The shared number is used only if the main tag has no open bill.
    std::optional<QString> billOfMain() {
        Connection& db = ctx_.db();
        const QString bill = openBillOf(db, mainTag_);
        if (!bill.isEmpty()) {
            if (!guardOpenBill(db, ctx_.prompter, bill, mainTag_)) return std::nullopt;
            return bill;
        }
        if (!shared()) return std::nullopt;
        return newNumber_;
    }

private:
    const Context& ctx_;
    QString mainTag_;
    QString newNumber_;
};

// The result for the room row: how many guests to add, and their tags, each followed by a
// semicolon.
struct HandedOut {
    int counted = 0;
    QString newGuests;
};

// Tags first: the main tag may be one handed out now, and its bill carries the room.
std::optional<HandedOut> handOutTags(const Context& ctx, const RoomTags& tags, const QDateTime& t,
                                     RoomBills& bills, BoardChanges& board) {
    Connection& db = ctx.db();
    HandedOut out;
    for (const TagChoice& c : tags.tags) {
        const QString state =
            placeState(db, code::natureTag, c.kind, c.tag).value_or(code::stateFree);
        // An occupied tag keeps the bill it has and skips this block, but it is still counted as a
        // guest below.
        if (state != code::stateOccupied) {
            if (!bills.shared()) return std::nullopt;
            // Its reservation, then the tag, then its bill head, as every opening takes them.
            if (state == code::stateReserved) endReservation(db, c.kind, c.tag);
            // The change is made from the state just read. If it does not succeed, the tag counts
            // as taken by someone else and the opening stops before a bill head is written for it.
            if (!changePlaceState(db, code::natureTag, c.kind, c.tag, state, code::stateOccupied)) {
                ctx.prompter.error(tagTakenMessage(c.tag));
                return std::nullopt;
            }
            // The new head starts with zero deposit and consumption and with the settled flag at
            // 0. That flag is what the queries for open bills select on.
            Query head(
                db, QStringLiteral("INSERT INTO [顾客开单] ([手牌号], [押金金额], [消费金额], "
                                   "[帐单号], [进店日期], [进店时间], [备注], [结帐标志]) VALUES "
                                   "(:sph, 0, 0, :zdh, :jdrq, :jdsj, '', 0)"));
            head.bind(QStringLiteral("sph"), c.tag);
            head.bind(QStringLiteral("zdh"), bills.newNumber());
            head.bind(QStringLiteral("jdrq"), t.date());
            head.bind(QStringLiteral("jdsj"), t);
            head.exec();
            // Only collected here; the board is told once the whole opening has succeeded.
            board.stateChanged(code::natureTag, c.tag, state, code::stateOccupied);
        }
        // The guest string grows in list order: tags 101 and 102 give "101;102;". The closing
        // semicolon lets occupyRoom append this to the guests already stored.
        out.newGuests += c.tag + QLatin1Char(';');
        ++out.counted;
    }
    return out;
}

// The minimum charge and the room's own charge item, on the main tag's bill.
bool chargeRoom(Connection& db, const RoomOpening& room, const QString& billing, RoomBills& bills,
                BillItem& item, TouchedTotals& totals) {
    // Needs handOutTags to have run first. If the main tag was handed out in this opening, its
    // bill head now exists and is found as an open bill.
    const std::optional<QString> bill = bills.billOfMain();
    if (!bill) return false;
    item.bill = *bill;
    // The quantity is not set here because OpenRoom prepares the item with 1. The room charge
    // below changes it to 0, so this block has to stay first.
    if (room.minimum != 0) {
        item.name = code::itemMinimum;
        item.unitPrice = room.minimum;
        item.amount = room.minimum;
        item.billing.clear();
        insertItem(db, item);
    }
    // This name is the key by which roomChargeItem finds the row again for closing and moving the
    // room.
    item.name = room.number + code::itemRoomSuffix;
    // No billing gives a price of 0, full-day billing the room's day price, and any other choice
    // is looked up as an hourly type.
    item.unitPrice = billing.isEmpty() || billing == code::billNone ? 0.0
                     : billing == code::billFullDay                 ? room.fullDayPrice
                                                                    : hourlyUnitPrice(db, billing);
    // Quantity and amount start at 0 even for a full-day room. OpenRoom runs the time charges
    // later in the same action, before the totals are recomputed.
    item.quantity = 0;
    item.amount = 0;
    item.billing = billing;
    insertItem(db, item);
    // Only notes which bill and tag need a new total; the sum itself is made at the end of
    // OpenRoom.
    totals.add(*bill, item.tag);
    return true;
}

// An over-capacity fee for each guest past the room's capacity.
bool chargeOverCapacity(Connection& db, const RoomOpening& room, int guestsBefore, int counted,
                        RoomBills& bills, BillItem& item, TouchedTotals& totals) {
    for (int i = 1; i <= counted; ++i) {
        // Counts the new guests one at a time. With capacity 4, 3 guests before and 3 added, the
        // sums are 4, 5 and 6, so the second and third guest each get a fee row. Guests already
        // over capacity are not charged again, because the loop covers only the added ones.
        if (room.capacity < guestsBefore + i && room.excessFee != 0) {
            const std::optional<QString> bill = bills.billOfMain();
            if (!bill) return false;
            item.bill = *bill;
            item.name = code::itemOverCapacity;
            item.unitPrice = room.excessFee;
            // The item comes in with quantity 0 after a room charge, so it is set back to 1 for
            // the fee.
            item.quantity = 1;
            item.amount = room.excessFee;
            item.billing.clear();
            insertItem(db, item);
            totals.add(*bill, item.tag);
        }
    }
    return true;
}

// The room taken with its guests, only while it is in the state read.
bool occupyRoom(Connection& db, const RoomOpening& room, const RoomRow& now,
                const HandedOut& handed) {
    // The old state is part of the condition, so if another station has changed the room since it
    // was read, no row matches and the result is false.
    Query upd(db, QStringLiteral("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]=:lbsp, "
                                 "[人数]=:rs WHERE [性质]='包间' AND [名称]=:mc AND [编号]=:bh "
                                 "AND [状态]=:old"));
    // New tags are appended to the stored ones: "101;" and "102;103;" become "101;102;103;". For a
    // room that was not occupied, roomRow has already emptied the stored part.
    upd.bind(QStringLiteral("lbsp"), QString(now.guests + handed.newGuests));
    upd.bind(QStringLiteral("rs"), now.count + handed.counted);
    upd.bind(QStringLiteral("mc"), room.type);
    upd.bind(QStringLiteral("bh"), room.number);
    upd.bind(QStringLiteral("old"), now.state);
    return upd.exec() != 0;
}

}  // namespace

bool OpenRoom(const Context& ctx, const RoomOpening& room, const RoomTags& tags,
              const TimeCharges& charges) {
    // Questions and input checks come before the action starts, so no action stays open while the
    // user decides.
    const std::optional<int> minutes = checkRoomTags(ctx, room, tags);
    if (!minutes) return false;
    const QString mainTag = tags.mainTag.trimmed();

    Connection& db = ctx.db();
    // Declared outside the action because it is read after the action has ended.
    BoardChanges board;
    const bool done = runAction(db, ctx.prompter, [&] {
        // What the room is now, not what it was when the window was filled.
        const std::optional<RoomRow> now = roomRow(db, room.type, room.number);
        // A changed state makes the snapshot useless: it decides whether the room charge is
        // written and whether a reservation ends. The user has to start again from the board.
        if (!now || now->state != room.priorState) {
            roomChangedMessage(ctx, room);
            return false;
        }
        // One moment is used for the timer, the bill heads and the charge rows, so they agree with
        // each other.
        const QDateTime t = ctx.clock.now();
        if (*minutes != 0) addRoomTimer(db, room.number, t, *minutes);
        RoomBills bills(ctx, mainTag);
        TouchedTotals totals;
        // One item is filled once and reused for the rows of this opening. The helpers overwrite
        // the name, price, quantity, amount, billing and bill but leave the tag, time and clerk.
        BillItem item;
        item.tag = mainTag;
        item.time = t;
        item.clerk = ctx.session.currentOperator;
        item.quantity = 1;

        const std::optional<HandedOut> handed = handOutTags(ctx, tags, t, bills, board);
        if (!handed) return false;
        // A room that was already occupied has its charge row and minimum from the first opening,
        // so added tags can only cause over-capacity fees.
        if (room.priorState != code::stateOccupied &&
            !chargeRoom(db, room, tags.billing, bills, item, totals))
            return false;
        // Uses the count read inside this action, not the one shown in the window, as tags may
        // have been added to the occupied room in the meantime.
        if (!chargeOverCapacity(db, room, now->count, handed->counted, bills, item, totals))
            return false;
        // The reservation ends before the room is taken, the same order as for a tag.
        if (room.priorState == code::stateReserved) endReservation(db, room.type, room.number);
        if (!occupyRoom(db, room, *now, *handed)) {
            roomChangedMessage(ctx, room);
            return false;
        }
        board.stateChanged(code::natureRoom, room.number, room.priorState, code::stateOccupied);
        charges(ctx);
        // Runs last so that the totals take in the rows written above and the amounts the time
        // charges have brought up to date.
        totals.recompute(db);
        return true;
    });
    if (done) board.tellBoard(ctx.board);
    return done;
}

bool CloseRoom(const Context& ctx, const QString& caption, const TimeCharges& charges) {
    const std::optional<Place> place =
        occupiedPlace(ctx, code::natureRoom, caption, QStringLiteral("请选择手牌后退房间！"));
    if (!place) return false;
    const Place& ref = *place;
    Connection& db = ctx.db();
    // Asked before the action, so the bill and the room are not held while the question is on
    // screen.
    if (!ctx.prompter.question(QStringLiteral("真的要停止此项目的消费吗？"))) return false;
    BoardChanges board;
    const bool done = runAction(db, ctx.prompter, [&] {
        // The bill head first, as every action that writes to a bill takes it.
        const qint64 held = roomChargeItem(db, ref.number);
        if (held != 0 && !holdBillOfItem(db, held)) {
            ctx.prompter.error(billSettledMessage);
            return false;
        }
        // The change from occupied to free also guards against a second closing: if another
        // station has freed the room already, this fails and the charge is left alone.
        if (!changePlaceState(db, code::natureRoom, ref.kind, ref.number, code::stateOccupied,
                              code::stateFree)) {
            ctx.prompter.warning(notOccupiedMessage);
            return false;
        }
        // The charge is brought up to now before it is frozen.
        charges(ctx);
        const QString name = ref.number + code::itemRoomSuffix;
        // The row is looked up again after the time charges have run, and only this later result
        // is used for the update.
        const qint64 id = roomChargeItem(db, ref.number);
        if (id != 0) {
            // The stopped type replaces the billing choice, which marks the charge as no longer
            // running. It is set after the charges because it would otherwise end the billing
            // before the last stretch was counted.
            Query q(db, QStringLiteral("UPDATE [顾客消费] SET [计费方式]=:jffs WHERE [编号]=:bh"));
            q.bind(QStringLiteral("jffs"), code::billStopped);
            q.bind(QStringLiteral("bh"), id);
            q.exec();
            // Called with the room charge's name and number, so only a technician booked on this
            // very row is set idle.
            freeTechnicianOf(db, name, id);
        }
        board.stateChanged(code::natureRoom, ref.number, code::stateOccupied, code::stateFree);
        return true;
    });
    if (done) board.tellBoard(ctx.board);
    return done;
}

std::optional<SwapSource> prepareSwap(const Context& ctx, bool roomPageShown,
                                      const QString& caption) {
    // The same right covers both moves, of a tag and of a room, whichever page is shown.
    const QString right = QStringLiteral("更换房间");
    if (!CheckRight(ctx.dm, ctx.session.currentOperator, right)) {
        ctx.prompter.error(refusalMessage(right));
        return std::nullopt;
    }
    const QString mode = roomPageShown ? code::natureRoom : code::natureTag;
    if (!occupiedPlace(ctx, mode, caption, QStringLiteral("请选择手牌后进行调整！")))
        return std::nullopt;
    // The caption is kept whole as the old entry. SwapTagOrRoom splits it again with fromCaption
    // and compares it with the chosen text.
    SwapSource out{mode, caption, {}};
    // Offers free places of the same nature only, so a tag cannot be moved to a room. The list may
    // be out of date by the time the user confirms, which is why the target is taken with a state
    // check.
    Query q(ctx.db(), QStringLiteral("SELECT [名称], [编号] FROM [手牌房间] WHERE [性质]=:xz AND "
                                     "[状态]='可供' ORDER BY [编号]"));
    q.bind(QStringLiteral("xz"), mode);
    q.exec();
    while (q.next())
        out.choices
            << Place{q.text(QStringLiteral("名称")), q.text(QStringLiteral("编号"))}.caption();
    return out;
}

// In tag mode the guest's bill rows get the new tag number. In room mode the bill and its tag stay
// as they are, and the room charge, its commission and the guest list move.
bool SwapTagOrRoom(const Context& ctx, const QString& mode, const QString& oldEntry,
                   const QString& newEntry) {
    if (newEntry.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("调整手牌不能为空！"));
        return false;
    }
    // Compares the full captions, so the same number under another kind counts as a different
    // place.
    if (newEntry == oldEntry) {
        ctx.prompter.warning(QStringLiteral("调整手牌不能和原来手牌相同！"));
        return false;
    }
    const Place from = Place::fromCaption(oldEntry);
    const Place to = Place::fromCaption(newEntry);
    Connection& db = ctx.db();
    BoardChanges board;
    const bool done = runAction(db, ctx.prompter, [&] {
        // The new entry must still be free now. It is taken after the guest's bill and
        // before anything is moved onto it: an opening of the same tag at another station
        // takes the tag before it writes the tag's bill head, so the two meet at the tag.
        const auto takeNewEntry = [&] {
            // Goes from free to occupied in one step, so of two stations choosing the same target
            // only one can succeed.
            if (changePlaceState(db, mode, to.kind, to.number, code::stateFree,
                                 code::stateOccupied))
                return true;
            ctx.prompter.error(QStringLiteral("“") + newEntry +
                               QStringLiteral("”已被其他操作占用，请重新选择！"));
            return false;
        };
        std::optional<RoomRow> moved;
        if (mode == code::natureRoom) {
            // Read before the old room is freed: roomRow returns no guests for a room that is not
            // occupied, so a later read would lose them.
            moved = roomRow(db, from.kind, from.number);
            const qint64 id = roomChargeItem(db, from.number);
            if (id != 0 && !holdBillOfItem(db, id)) {
                ctx.prompter.error(billSettledMessage);
                return false;
            }
            if (!takeNewEntry()) return false;
            // The charge row keeps its number, bill and price and gets only a new name. From here
            // on roomChargeItem finds it under the new room.
            const QString newName = to.number + code::itemRoomSuffix;
            Query item(db,
                       QStringLiteral("UPDATE [顾客消费] SET [消费项目]=:xfxm WHERE [编号]=:bh"));
            item.bind(QStringLiteral("xfxm"), newName);
            item.bind(QStringLiteral("bh"), id);
            item.exec();
            // Commission rows refer to the charge by its number but also repeat its name, and
            // freeTechnicianOf searches by both. Without this update the technician would not be
            // set idle when the new room is closed.
            Query comm(db, QStringLiteral(
                               "UPDATE [员工提成] SET [服务项目]=:fwxm WHERE [标记编号]=:bjbh"));
            comm.bind(QStringLiteral("fwxm"), newName);
            comm.bind(QStringLiteral("bjbh"), id);
            comm.exec();
        } else {
            const QString bill = openBillOf(db, from.number);
            if (bill.isEmpty()) return false;
            // Checked before the new tag is taken, so a bill that fails the check does not occupy
            // the target.
            if (!guardOpenBill(db, ctx.prompter, bill, from.number)) return false;
            if (!takeNewEntry()) return false;
            const QVariantMap move = {{QStringLiteral("new"), to.number},
                                      {QStringLiteral("old"), from.number},
                                      {QStringLiteral("zdh"), bill}};
            // The tag number is stored in all three tables and the queries here join on bill and
            // tag together, so they must change in the same action. Both values are in the
            // condition because tags handed out with one room share a bill: moving 101 to 205 must
            // leave 102 on that bill untouched.
            for (const QString& table : {QStringLiteral("顾客开单"), QStringLiteral("顾客消费"),
                                         QStringLiteral("员工提成")}) {
                // Only the bill head table gets the extra condition on the settled flag; the other
                // two are matched by tag and bill number alone.
                Query q(db, QStringLiteral("UPDATE [") + table +
                                QStringLiteral("] SET [手牌号]=:new WHERE [手牌号]=:old AND "
                                               "[帐单号]=:zdh") +
                                (table == QStringLiteral("顾客开单")
                                     ? QStringLiteral(" AND [结帐标志]=0")
                                     : QString()));
                for (auto it = move.cbegin(); it != move.cend(); ++it) q.bind(it.key(), it.value());
                q.exec();
            }
            // Reminders hold the tag as well and are moved with the bill.
            retagServiceReminders(db, bill, from.number, to.number);
        }
        changePlaceState(db, mode, from.kind, from.number, code::stateOccupied, code::stateFree);
        if (moved) {
            // The guests go with the room; the old room is left empty.
            Query guests(db, QStringLiteral("UPDATE [手牌房间] SET [来宾手牌]=:lbsp, [人数]=:rs "
                                            "WHERE [性质]='包间' AND [名称]=:mc AND [编号]=:bh"));
            guests.bind(QStringLiteral("lbsp"), moved->guests)
                .bind(QStringLiteral("rs"), moved->count)
                .bind(QStringLiteral("mc"), to.kind)
                .bind(QStringLiteral("bh"), to.number);
            guests.exec();
            // The same statement runs a second time with new values for each parameter, now
            // clearing the room the guests have left.
            guests.bind(QStringLiteral("lbsp"), QString())
                .bind(QStringLiteral("rs"), 0)
                .bind(QStringLiteral("mc"), from.kind)
                .bind(QStringLiteral("bh"), from.number);
            guests.exec();
        }
        // Two changes are reported, the old place becoming free and the new one occupied, so both
        // are redrawn.
        board.stateChanged(mode, from.number, code::stateOccupied, code::stateFree);
        board.stateChanged(mode, to.number, code::stateFree, code::stateOccupied);
        return true;
    });
    if (done) board.tellBoard(ctx.board);
    return done;
}

// The caption only has to name an occupied room and is returned as the selected one. The list
// itself covers the occupied rooms of the whole house.
std::optional<RoomGuests> ListRoomGuests(const Context& ctx, const QString& caption) {
    const std::optional<Place> place =
        occupiedPlace(ctx, code::natureRoom, caption, QStringLiteral("请选择手牌后查看消费明细！"));
    if (!place) return std::nullopt;
    const Place& ref = *place;
    Connection& db = ctx.db();
    RoomGuests out;
    out.selectedRoom = ref.number;
    QStringList rooms;
    {
        Query q(db, QStringLiteral("SELECT [编号] FROM [手牌房间] WHERE [性质]='包间' AND "
                                   "[状态]='占用' ORDER BY [编号]"));
        q.exec();
        while (q.next()) rooms << q.text(QStringLiteral("编号"));
    }
    for (const QString& room : rooms) {
        // Reaches the bill through the room's charge row, by the same join as roomChargeItem. The
        // guest string in the room row is not used.
        const QString bill =
            Query::scalar(
                db,
                QStringLiteral("SELECT [顾客开单].[帐单号] FROM [顾客消费] INNER JOIN "
                               "[顾客开单] ON [顾客消费].[帐单号]=[顾客开单].[帐单号] AND "
                               "[顾客消费].[手牌号]=[顾客开单].[手牌号] WHERE "
                               "[顾客消费].[消费项目]=:xfxm AND [顾客开单].[结帐标志]=0 "
                               "ORDER BY [顾客消费].[编号]"),
                {{QStringLiteral("xfxm"), QString(room + code::itemRoomSuffix)}})
                .toString();
        if (bill.isEmpty()) return std::nullopt;
        // Lists the tags with an open head on that bill. Tags handed out with the room share its
        // bill and appear together, while a guest who joined with a bill of their own is not on
        // this one.
        Query q(db, QStringLiteral("SELECT [手牌号] FROM [顾客开单] WHERE [帐单号]=:zdh AND "
                                   "[结帐标志]=0 ORDER BY [_seq]"));
        q.bind(QStringLiteral("zdh"), bill);
        q.exec();
        QStringList tags;
        while (q.next()) tags << q.text(QStringLiteral("手牌号"));
        out.rooms.push_back({room, tags});
    }
    out.heading =
        QStringLiteral("在店宾客人数：") + QString::number(rooms.size()) + QStringLiteral("个");
    return out;
}

}  // namespace lanxi::bills
