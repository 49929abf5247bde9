#pragma once

#include "app/Context.h"
#include "app/Period.h"

#include <QDateTime>
#include <QString>

namespace lanxi::reservations {

// Which reservations the management list shows, newest expected arrival first.
struct ReservationView {
    enum class Kind {
        Recent,    // the active ones and those expected from recentDays ago on
        Search,    // 预订房间编号 or 宾客姓名 containing text
        Arrivals,  // expected in the period `arrivals`
    };
    Kind kind = Kind::Recent;
    QString text;
    Period arrivals;
};

// How far back the list reaches when it opens or is refreshed; older ended reservations are
// found by a search or a time range.
inline constexpr int recentDays = 30;

// The management window ("预订管理") over the data module's list ADODS_ydbj; the list is
// narrowed by the database, never loaded whole.
class TydglLogic {
public:
    explicit TydglLogic(const Context& ctx);

    // ToolButton2Click (the rights are checked by the main window): the list opened.
    void open();
    // Closing the window: the list closed.
    void close();

    // "查询": the trimmed text matched literally anywhere in the number or the guest's
    // name; an empty text shows the list as it opens.
    void search(const QString& typed);
    // "过滤": "今天预订到达的宾客", "明天预订到达的宾客".
    void arrivingToday();
    void arrivingTomorrow();
    // "预订时间范围在......": from ≤ 预抵时间 ≤ to.
    void arrivingBetween(const QDateTime& from, const QDateTime& to);
    // "刷新".
    void refresh();
    const ReservationView& view() const { return m_view; }

    // "删除" of the current row: asks first; an active reservation frees its tag or room
    // while nothing else holds it. Nothing changes when the reservation was changed elsewhere
    // since the list was read. True when deleted.
    bool deleteCurrent();

private:
    void show(const ReservationView& view);

    Context m_ctx;
    ReservationView m_view;
};

}  // namespace lanxi::reservations
