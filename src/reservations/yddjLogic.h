#pragma once

#include "app/Context.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace lanxi {
class Dataset;
}

namespace lanxi::reservations {

// The registration window's controls ("预订登记"), dates as "yyyy-mm-dd" and times as
// "hh:nn:ss" text the way the boxes hold them.
struct ReservationForm {
    QString guest;           // Edit1 "宾客姓名："
    QString phone;           // Edit2 "联系电话："
    QString type;            // ComboBox1 "预订规格："
    QString number;          // ComboBox2 "包间编号："
    QString arrivalDate;     // DateEdit1 "预抵时间："
    QString arrivalTime;     // MaskEdit1
    QString holdDate;        // DateEdit2 "保留时间："
    QString holdTime;        // MaskEdit2
    QString remark;          // Edit3 "备    注："
    bool autoCancel = true;  // CheckBox1 "到达预订时间是否自动取消"
    bool active = true;      // RadioButton1 "预订中" (RadioButton2 "预订取消")
};

// The box the window focuses after a refused save.
enum class ReservationField { None, Type, Number, ArrivalTime, HoldTime };

// A reservation as it was read when the window opened for a change.
struct ReadReservation {
    qint64 id = 0;
    QString type;
    QString number;
    QString state;  // "是" / "否"
};

// "“小型包间 T002”已被其他电脑预订或占用，不能预订！"
QString entryTakenMessage(const QString& type, const QString& number);
// A change, cancellation or deletion found the reservation no longer as it was read.
QString reservationChangedMessage();

// The registration window ("预订登记") for a new reservation or a change of one.
class TyddjLogic {
public:
    explicit TyddjLogic(const Context& ctx);

    // Every 房间类型.项目名称, in table order (the type box).
    QStringList types() const;
    // Every 编号 of the tags or rooms of a type, whatever their state (the number box).
    QStringList numbersOf(const QString& type) const;
    // Opening the number list needs a type first; false after "请选择预订规格！".
    bool mayListNumbers(const QString& type);

    // "添加预订": empty fields, arrival in three hours, held for four, cancelled
    // automatically, "预订中".
    ReservationForm startNew();
    // N28 / N41: a new reservation of the board's selected entry ("<type> <number>", empty
    // for none) of that nature ("手牌" / "包间"); nothing (after telling the operator, or
    // silently when the entry no longer exists) when it cannot be reserved.
    std::optional<ReservationForm> startFromBoard(const QString& nature, const QString& caption);
    // The status window's "变为预订": a new reservation of that entry.
    ReservationForm startFor(const QString& type, const QString& number);
    // "修改": the list's current row; nothing when the list is closed or empty.
    std::optional<ReservationForm> startEdit(const Dataset& list);

    bool isNew() const { return m_new; }
    const ReadReservation& read() const { return m_read; }

    // "确定": check(), then write(). True when written (the board has been told and an open
    // list read again); false after a message, with focus() naming the box.
    bool save(ReservationForm& form);
    ReservationField focus() const { return m_focus; }

    // The checks of the fields, the entry and the times; an empty name or telephone becomes
    // "无" in the form. True when the form may be written.
    bool check(ReservationForm& form);
    // Writes the reservation and the states of the tags or rooms in one action: an entry is
    // reserved only while it is still free, a former one freed only while it is still
    // reserved, and a change applies only while the reservation is still as it was read.
    // False (nothing written, the operator told) otherwise.
    bool write(const ReservationForm& form);

private:
    bool refuse(ReservationField field, const QString& text, bool wrongInput = false);
    // The reservation changed still has the state, type and number it was read with.
    bool stillAsRead() const;

    Context m_ctx;
    bool m_new = true;
    ReadReservation m_read;
    ReservationField m_focus = ReservationField::None;
};

}  // namespace lanxi::reservations
