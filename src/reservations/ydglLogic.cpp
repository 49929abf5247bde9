/*
 * Fills the data module's reservation list with a select built for the wanted view, and deletes
 * the row the list stands on. Opening, searching and the arrival filters only describe a view; one
 * private method turns it into SQL, binds it, opens the list and remembers the view. A deletion
 * works from the values the list had read, frees the place within the same action, and afterwards
 * rereads the list and passes the gathered changes to the board.
 */
#include "reservations/ydglLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "reservations/ReservedPlaces.h"
#include "reservations/yddjLogic.h"

namespace lanxi::reservations {

TydglLogic::TydglLogic(const Context& ctx) : m_ctx(ctx) {}

void TydglLogic::show(const ReservationView& view) {
    // The columns in the order the list shows them; 编号 and 自动取消 stay hidden.
    const QString select = QStringLiteral(
        "SELECT [编号], [宾客姓名], [联系电话], [预订状态], [预订房间类型], [预订房间编号], "
        "[预抵时间], [保留时间], [预订时间], [备注], [自动取消] FROM [预订包间] WHERE ");
    QString sql = select;
    // The recent view repeats the whole select after UNION, which drops equal rows, so an active
    // reservation that is also recent is listed once.
    switch (view.kind) {
        case ReservationView::Kind::Recent:
            // Two lookups, each on its index, rather than one condition read row by row.
            sql += QStringLiteral("[预抵时间]>=:qssj UNION ") + select +
                   QStringLiteral("[预订状态]=:ydzt");
            break;
        case ReservationView::Kind::Search:
            sql += QStringLiteral("instr([预订房间编号], :cx)>0 OR instr([宾客姓名], :cx2)>0");
            break;
        case ReservationView::Kind::Arrivals:
            sql += QStringLiteral("[预抵时间]>=:qssj AND [预抵时间]<:jzsj");
            break;
    }
    // Sorts the whole union, not just its second half; 编号 settles the order of equal arrival
    // times.
    sql += QStringLiteral(" ORDER BY [预抵时间] DESC, [编号] DESC");
    Dataset& list = m_ctx.dm.ADODS_ydbj;
    list.close();
    list.clearFilter();
    list.setSql(sql, QStringLiteral("预订包间"));
    // Parameters can be set only once the SQL is in place, hence a second switch. Its names must
    // match those in the first one, case by case.
    switch (view.kind) {
        case ReservationView::Kind::Recent:
            list.setParam(QStringLiteral("ydzt"), code::reservationActive);
            // Counts from midnight, so the whole first day is included: on 31 March the list
            // starts at 1 March 00:00.
            list.setParam(QStringLiteral("qssj"),
                          QDateTime(m_ctx.clock.today().addDays(-recentDays), QTime(0, 0)));
            break;
        case ReservationView::Kind::Search:
            list.setParam(QStringLiteral("cx"), view.text);
            list.setParam(QStringLiteral("cx2"), view.text);
            break;
        case ReservationView::Kind::Arrivals:
            list.setParam(QStringLiteral("qssj"), view.arrivals.fromText());
            list.setParam(QStringLiteral("jzsj"), view.arrivals.untilText());
            break;
    }
    list.open();
    // Set last, so if opening throws, view() still gives the previous view.
    m_view = view;
}

void TydglLogic::open() {
    show({});
}

void TydglLogic::close() {
    m_ctx.dm.ADODS_ydbj.clearFilter();
    m_ctx.dm.ADODS_ydbj.close();
}

void TydglLogic::search(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        show({});
        return;
    }
    ReservationView v;
    v.kind = ReservationView::Kind::Search;
    v.text = text;
    show(v);
}

void TydglLogic::arrivingToday() {
    show({ReservationView::Kind::Arrivals, {}, Period::day(m_ctx.clock.today())});
}

void TydglLogic::arrivingTomorrow() {
    show({ReservationView::Kind::Arrivals, {}, Period::day(m_ctx.clock.today().addDays(1))});
}

void TydglLogic::arrivingBetween(const QDateTime& from, const QDateTime& to) {
    show({ReservationView::Kind::Arrivals, {}, Period::ofSeconds(from, to)});
}

void TydglLogic::refresh() {
    // Goes back to the recent view; a search or time range in force is dropped, not repeated.
    show({});
}

bool TydglLogic::deleteCurrent() {
    Dataset& list = m_ctx.dm.ADODS_ydbj;
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return false;
    // Read before the question and the action, so that the deletion is tied to what the operator
    // saw.
    const qint64 id = list.integer(QStringLiteral("编号"));
    const QString type = list.text(QStringLiteral("预订房间类型"));
    const QString number = list.text(QStringLiteral("预订房间编号"));
    const QString state = list.text(QStringLiteral("预订状态"));
    if (!m_ctx.prompter.question(QStringLiteral("删除后将不能恢复，真的要删除？"))) return false;
    Connection& db = m_ctx.db();
    BoardChanges board;
    const bool done = runAction(db, m_ctx.prompter, [&] {
        // Matching state, type and number besides 编号 makes a reservation edited elsewhere count as
        // no match, giving 0 rows.
        const int rows = Query(db, QStringLiteral("DELETE FROM [预订包间] WHERE [编号]=:bh AND "
                                                  "[预订状态]=:dqzt AND [预订房间类型]=:bjlx AND "
                                                  "[预订房间编号]=:bjbh"))
                             .bind(QStringLiteral("bh"), id)
                             .bind(QStringLiteral("dqzt"), state)
                             .bind(QStringLiteral("bjlx"), type)
                             .bind(QStringLiteral("bjbh"), number)
                             .exec();
        if (rows == 0) {
            m_ctx.prompter.warning(reservationChangedMessage());
            return false;
        }
        // Comes after the DELETE so that the reservation just removed cannot count as still
        // holding the place. Without a known place nothing is freed.
        if (state == code::reservationActive) {
            const std::optional<ReservedPlace> place = placeOf(db, type, number);
            if (place && freeWhenUnheld(db, type, number))
                board.stateChanged(place->nature, number, code::stateReserved, code::stateFree);
        }
        return true;
    });
    // Also done after a refusal, so the operator sees the rows as they are now.
    list.requery();
    if (done) board.tellBoard(m_ctx.board);
    return done;
}

}  // namespace lanxi::reservations
