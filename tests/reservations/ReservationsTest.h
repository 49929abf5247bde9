#pragma once

#include "../board/BoardFixture.h"
#include "Text.h"
#include "reservations/yddjLogic.h"

namespace lanxi::test {

// A seeded database with the front desk's context and a live board (tag page shown).
class ReservationsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        model->loadAll();
    }

    // An active (or ended) reservation written directly; its tag or room is set to "预订"
    // when active. Returns its 编号.
    qint64 reserved(const QString& type, const QString& number, const QString& guest,
                    const QDateTime& arrival, bool active = true, bool autoCancel = true) {
        exec(
            "INSERT INTO [预订包间] ([预订房间类型], [预订房间编号], [宾客姓名], [联系电话], "
            "[预订时间], [预抵时间], [保留时间], [自动取消], [预订状态], [备注]) VALUES (:lx, :bh, "
            ":xm, '13800000000', :ydsj, :ddsj, :blsj, :zdqx, :zt, '')",
            {{"lx", type},
             {"bh", number},
             {"xm", guest},
             {"ydsj", clock.now().addDays(-1)},
             {"ddsj", arrival},
             {"blsj", arrival.addSecs(3600)},
             {"zdqx", autoCancel ? 1 : 0},
             {"zt", active ? "是" : "否"}});
        if (active) setState(number, "预订", type);
        return scalar("SELECT MAX([编号]) FROM [预订包间]").toLongLong();
    }
    // The state of a tag or room by its number (and type, where two types share a number).
    void setState(const QString& number, const QString& state, const QString& type = {}) {
        QVariantMap p{{"zt", state}, {"bh", number}};
        if (!type.isEmpty()) p.insert("mc", type);
        exec("UPDATE [手牌房间] SET [状态]=:zt WHERE [编号]=:bh" + byType(type), p);
    }
    QString stateOf(const QString& number, const QString& type = {}) {
        QVariantMap p{{"bh", number}};
        if (!type.isEmpty()) p.insert("mc", type);
        return scalar("SELECT [状态] FROM [手牌房间] WHERE [编号]=:bh" + byType(type), p)
            .toString();
    }
    static QString byType(const QString& type) {
        return type.isEmpty() ? QString() : QString(" AND [名称]=:mc");
    }
    QString reservationState(qint64 id) {
        return scalar("SELECT [预订状态] FROM [预订包间] WHERE [编号]=:bh", {{"bh", id}})
            .toString();
    }
    int count(const QString& sql, const QVariantMap& params = {}) {
        return scalar(sql, params).toInt();
    }
    // Selects the reservation in the management list (opened on the recent ones).
    void selectInList(qint64 id) {
        Dataset& list = dm().ADODS_ydbj;
        if (!list.isOpen()) {
            list.setSql("SELECT * FROM [预订包间] ORDER BY [预抵时间] DESC, [编号] DESC",
                        "预订包间");
            list.open();
        }
        ASSERT_TRUE(list.locate("编号", id)) << id;
    }
    QDateTime at(int hour, int minute = 0) const {
        return QDateTime(clock.today(), QTime(hour, minute));
    }
    BoardCounters counters() const { return model->counters(); }
};

}  // namespace lanxi::test
