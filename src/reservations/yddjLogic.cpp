/*
 * Decides how a reservation may be opened, checked and stored, and keeps its row in step with the
 * state of the tag or room it holds. A start method sets m_new and, for a change, the snapshot
 * m_read; save() then runs check() and, if that passes, write(). Refusals go through refuse(),
 * which leaves the box to focus in m_focus. The snapshot has two uses: it shows whether the stored
 * row is still the one the operator saw, and it tells which entry to give up. A start method must
 * therefore run before each save, or both would describe an earlier reservation.
 */
#include "reservations/yddjLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "bills/Places.h"
#include "board/BoardModel.h"
#include "db/Codes.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "reservations/Moments.h"
#include "reservations/ReservedPlaces.h"

namespace lanxi::reservations {

namespace {

const QString nothingTyped = QStringLiteral("无");
const QString typeMismatch = QStringLiteral("房间规格和预订规格不一致！");

// Used by check(), so the window shows the substitute, and again by write(), so the stored value
// does not depend on check() having run.
QString orNothing(const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? nothingTyped : t;
}

}  // namespace

QString entryTakenMessage(const QString& type, const QString& number) {
    return QStringLiteral("“") + EntryCaption(type, number) +
           QStringLiteral("”已被其他电脑预订或占用，不能预订！");
}

QString reservationChangedMessage() {
    return QStringLiteral("此预订已在其他电脑上修改，请刷新后重新操作！");
}

TyddjLogic::TyddjLogic(const Context& ctx) : m_ctx(ctx) {}

QStringList TyddjLogic::types() const {
    QStringList out;
    Query q =
        m_ctx.dm.ADOQ_change(QStringLiteral("SELECT [项目名称] FROM [房间类型] ORDER BY [编号]"));
    q.exec();
    while (q.next()) out << q.text(QStringLiteral("项目名称"));
    return out;
}

QStringList TyddjLogic::numbersOf(const QString& type) const {
    QStringList out;
    Query q = m_ctx.dm.ADOQ_change(
        QStringLiteral("SELECT [编号] FROM [手牌房间] WHERE [名称]=:mc ORDER BY [编号], [ID]"));
    q.bind(QStringLiteral("mc"), type).exec();
    while (q.next()) out << q.text(QStringLiteral("编号"));
    return out;
}

// Serves both the drop-down and check(), so a missing type gives the same message and focus either
// way.
bool TyddjLogic::mayListNumbers(const QString& type) {
    if (!type.isEmpty()) return true;
    return refuse(ReservationField::Type, QStringLiteral("请选择预订规格！"));
}

ReservationForm TyddjLogic::startNew() {
    m_new = true;
    // Drops the snapshot of an earlier change, since the same object serves one opening after
    // another.
    m_read = {};
    m_focus = ReservationField::None;
    ReservationForm f;
    const QDateTime now = m_ctx.clock.now();
    // Both moments may cross midnight: opened at 22:30, the form proposes arrival at 01:30 and
    // hold until 02:30 of the next day.
    setMoment(f.arrivalDate, f.arrivalTime, now.addSecs(3LL * 3600));
    setMoment(f.holdDate, f.holdTime, now.addSecs(4LL * 3600));
    f.autoCancel = true;
    f.active = true;
    return f;
}

// The entry's state is not tested here; check() does that when the operator saves.
ReservationForm TyddjLogic::startFor(const QString& type, const QString& number) {
    ReservationForm f = startNew();
    f.type = type;
    f.number = number;
    return f;
}

std::optional<ReservationForm> TyddjLogic::startFromBoard(const QString& nature,
                                                          const QString& caption) {
    if (caption.trimmed().isEmpty()) {
        m_ctx.prompter.warning(nature == code::natureRoom
                                   ? QStringLiteral("请选择手牌后预订房间！")
                                   : QStringLiteral("请选择手牌后进行预订！"));
        return std::nullopt;
    }
    const auto [type, number] = SplitCaption(caption);
    // An early look that spares the operator a useless form. The entry can still be taken while
    // the window is open, so saving examines it again.
    const std::optional<QString> state = placeState(m_ctx.db(), nature, type, number);
    if (!state) return std::nullopt;
    if (*state != code::stateFree) {
        m_ctx.prompter.warning(QStringLiteral("不能对处于非可供状态的手牌进行此项操作！"));
        return std::nullopt;
    }
    return startFor(type, number);
}

std::optional<ReservationForm> TyddjLogic::startEdit(const Dataset& list) {
    // Leaves before m_new and m_read are touched, so a failed start does not disturb them.
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return std::nullopt;
    m_new = false;
    m_focus = ReservationField::None;
    // These four values come from the list row, not from a fresh query. stillAsRead() and the
    // UPDATE compare them with the stored row, so a save succeeds only if what the operator saw
    // still holds.
    m_read.id = list.integer(QStringLiteral("编号"));
    m_read.type = list.text(QStringLiteral("预订房间类型"));
    m_read.number = list.text(QStringLiteral("预订房间编号"));
    m_read.state = list.text(QStringLiteral("预订状态"));
    ReservationForm f;
    f.guest = list.text(QStringLiteral("宾客姓名"));
    f.phone = list.text(QStringLiteral("联系电话"));
    f.remark = list.text(QStringLiteral("备注"));
    f.type = m_read.type;
    f.number = m_read.number;
    setMoment(f.arrivalDate, f.arrivalTime, list.dateTime(QStringLiteral("预抵时间")));
    setMoment(f.holdDate, f.holdTime, list.dateTime(QStringLiteral("保留时间")));
    f.autoCancel = list.yesNo(QStringLiteral("自动取消"));
    // Any state other than the active one opens as cancelled.
    f.active = m_read.state == code::reservationActive;
    return f;
}

// The result is always false, so a caller can report, set the focus and fail in one return
// statement. wrongInput selects an error instead of a warning and is used for the time boxes.
bool TyddjLogic::refuse(ReservationField field, const QString& text, bool wrongInput) {
    m_focus = field;
    if (wrongInput)
        m_ctx.prompter.error(text);
    else
        m_ctx.prompter.warning(text);
    return false;
}

// A deleted reservation counts as changed too, because no row matches its number any more.
bool TyddjLogic::stillAsRead() const {
    return Query::scalar(m_ctx.db(),
                         QStringLiteral("SELECT COUNT(*) FROM [预订包间] WHERE [编号]=:bh AND "
                                        "[预订状态]=:dqzt AND [预订房间类型]=:dqlx AND "
                                        "[预订房间编号]=:dqbh"),
                         {{QStringLiteral("bh"), m_read.id},
                          {QStringLiteral("dqzt"), m_read.state},
                          {QStringLiteral("dqlx"), m_read.type},
                          {QStringLiteral("dqbh"), m_read.number}})
               .toInt() > 0;
}

// The first failing test ends the check, so the operator gets one message at a time. Type and
// number come first because the entry lookup needs both.
bool TyddjLogic::check(ReservationForm& form) {
    m_focus = ReservationField::None;
    form.guest = orNothing(form.guest);
    form.phone = orNothing(form.phone);
    if (!mayListNumbers(form.type)) return false;
    if (form.number.isEmpty())
        return refuse(ReservationField::Number, QStringLiteral("请选择预订房间！"));
    if (!m_new && !stillAsRead()) {
        // Refreshes the list before the message, so the operator finds the current row behind it.
        if (m_ctx.dm.ADODS_ydbj.isOpen()) m_ctx.dm.ADODS_ydbj.requery();
        return refuse(ReservationField::None, reservationChangedMessage());
    }
    const std::optional<ReservedPlace> place = placeOf(m_ctx.db(), form.type, form.number);
    if (!place) return refuse(ReservationField::Number, typeMismatch);
    // Only a reservation that is to hold the entry needs it free; the reservation that holds
    // this very entry (type and number) already finds it reserved.
    const bool holdsIt = !m_new && m_read.state == code::reservationActive &&
                         m_read.type == form.type && m_read.number == form.number;
    // Example: an active reservation of T002 saved with only a new telephone finds T002 reserved
    // and passes; moved to T003, it needs T003 to be free. A cancelled reservation is not held to
    // this test.
    const bool free =
        place->state == code::stateFree || (holdsIt && place->state == code::stateReserved);
    if (form.active && !free)
        return refuse(ReservationField::Number, QStringLiteral("该房间处于非可供状态，不能预订！"));

    const QDateTime arrival = momentOf(form.arrivalDate, form.arrivalTime);
    if (!arrival.isValid())
        return refuse(ReservationField::ArrivalTime, QStringLiteral("请输入正确的预抵时间！"),
                      true);
    const QDateTime hold = momentOf(form.holdDate, form.holdTime);
    if (!hold.isValid())
        return refuse(ReservationField::HoldTime, QStringLiteral("请输入正确的保留时间！"), true);
    // Equal moments are allowed; only a hold before the arrival is refused.
    if (hold < arrival)
        return refuse(ReservationField::HoldTime, QStringLiteral("保留时间不能早于预抵时间！"),
                      true);
    // The question comes last in the condition, so it is put only for an active, automatically
    // cancelled reservation whose hold has run out. At 14:00 a hold until 14:00 already counts.
    // Declining returns to the hold time without a further message.
    if (form.active && form.autoCancel && hold <= m_ctx.clock.now() &&
        !m_ctx.prompter.question(
            QStringLiteral("保留时间已过，此预订将在半分钟内被自动取消，确定保存吗？"))) {
        m_focus = ReservationField::HoldTime;
        return false;
    }
    return true;
}

// Stores the row and the entry states in one action and only collects the board changes meanwhile;
// a false from any step makes the whole write fail.
bool TyddjLogic::write(const ReservationForm& form) {
    Connection& db = m_ctx.db();
    BoardChanges board;
    const bool done = runAction(db, m_ctx.prompter, [&] {
        // Looked up again inside the action, because the answer check() got may be out of date.
        const std::optional<ReservedPlace> place = placeOf(db, form.type, form.number);
        if (!place) return refuse(ReservationField::Number, typeMismatch);
        Query q(db);
        if (m_new)
            q.prepare(QStringLiteral(
                "INSERT INTO [预订包间] ([宾客姓名], [联系电话], [预订状态], [预订房间类型], "
                "[预订房间编号], [预抵时间], [保留时间], [预订时间], [备注], [自动取消]) VALUES "
                "(:bkxm, :lxdh, :ydzt, :bjlx, :bjbh, :yudisj, :blsj, :yudingsj, :bz, :zdqx)"));
        else
            q.prepare(QStringLiteral(
                "UPDATE [预订包间] SET [宾客姓名]=:bkxm, [联系电话]=:lxdh, [预订状态]=:ydzt, "
                "[预订房间类型]=:bjlx, [预订房间编号]=:bjbh, [预抵时间]=:yudisj, "
                "[保留时间]=:blsj, [预订时间]=:yudingsj, [备注]=:bz, [自动取消]=:zdqx WHERE "
                "[编号]=:bh AND [预订状态]=:dqzt AND [预订房间类型]=:dqlx AND "
                "[预订房间编号]=:dqbh"));
        // Both statements use the same names for these values, so one chain of binds serves them.
        // A change also sets 预订时间 to the present moment.
        q.bind(QStringLiteral("bkxm"), orNothing(form.guest))
            .bind(QStringLiteral("lxdh"), orNothing(form.phone))
            .bind(QStringLiteral("ydzt"),
                  form.active ? code::reservationActive : code::reservationEnded)
            .bind(QStringLiteral("bjlx"), form.type)
            .bind(QStringLiteral("bjbh"), form.number)
            .bind(QStringLiteral("yudisj"), momentOf(form.arrivalDate, form.arrivalTime))
            .bind(QStringLiteral("blsj"), momentOf(form.holdDate, form.holdTime))
            .bind(QStringLiteral("yudingsj"), m_ctx.clock.now())
            .bind(QStringLiteral("bz"), form.remark.trimmed())
            .bind(QStringLiteral("zdqx"), form.autoCancel);
        if (!m_new)
            q.bind(QStringLiteral("bh"), m_read.id)
                .bind(QStringLiteral("dqzt"), m_read.state)
                .bind(QStringLiteral("dqlx"), m_read.type)
                .bind(QStringLiteral("dqbh"), m_read.number);
        // For a change, no affected row means the WHERE no longer matched: the reservation was
        // altered or deleted after it was read.
        if (q.exec() == 0) return refuse(ReservationField::None, reservationChangedMessage());

        // Moving from T002 to T003 gives up T002 and reserves T003; cancelling only gives up T002;
        // a new telephone number touches neither while T002 is still reserved; reactivating an
        // ended reservation only reserves.
        const bool wasHolding = !m_new && m_read.state == code::reservationActive;
        const bool keepsIt =
            wasHolding && form.active && m_read.type == form.type && m_read.number == form.number;
        if (wasHolding && !keepsIt) {
            const std::optional<ReservedPlace> former = placeOf(db, m_read.type, m_read.number);
            // The row was updated above, so this reservation no longer stands as active on its
            // former entry. If the entry is not freed, the save goes on and the board gets no
            // change for it.
            if (former && freeWhenUnheld(db, m_read.type, m_read.number))
                board.stateChanged(former->nature, m_read.number, code::stateReserved,
                                   code::stateFree);
        }
        // A kept entry is skipped only while it is still reserved; one found free is reserved
        // again.
        if (form.active && !(keepsIt && place->state == code::stateReserved)) {
            // Free is passed as the expected state, so an entry taken since the check ends the
            // action with the message that it is taken.
            if (!bills::changePlaceState(db, place->nature, form.type, form.number, code::stateFree,
                                         code::stateReserved))
                return refuse(ReservationField::Number, entryTakenMessage(form.type, form.number));
            board.stateChanged(place->nature, form.number, code::stateFree, code::stateReserved);
        }
        return true;
    });
    // The list shows what is stored now, also after a change made elsewhere first.
    if (m_ctx.dm.ADODS_ydbj.isOpen()) m_ctx.dm.ADODS_ydbj.requery();
    if (!done) return false;
    // Reached only after the action succeeded; on failure the collected changes are dropped
    // untold.
    board.tellBoard(m_ctx.board);
    return true;
}

bool TyddjLogic::save(ReservationForm& form) {
    return check(form) && write(form);
}

}  // namespace lanxi::reservations
