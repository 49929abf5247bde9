/*
 * Checks shifts and the daily rotation of technicians through them, together with the editing of
 * shifts, assignments and technicians. RotateShifts compares the date in a technician's 技师排班 row
 * with the given day, moves the shift on by the days elapsed, and stamps the new date, which makes
 * a second run on that day harmless. The shift is kept in both 技师排班 and 技师, and the latter also
 * holds the hours that decide who is on duty. Tests therefore arrange both tables and check the
 * results in either one.
 */
#include "../bills/BillsTest.h"

#include "bills/xzjsLogic.h"
#include "db/Transaction.h"
#include "technicians/Rotation.h"
#include "technicians/fwbcLogic.h"
#include "technicians/jspbLogic.h"
#include "technicians/jsszLogic.h"

using namespace lanxi;
using namespace lanxi::technicians;
using namespace lanxi::test;

namespace {

// Tests that pass their own day to RotateShifts count from this date. Those that go through
// scheduleDay cannot, since on a server that day is not the test clock's.
const QDate kSeeded(2026, 12, 20);  // the starter rows' schedule date

// Three rotating shifts (the last over midnight) and one kept out of the rotation.
class Schedule : public BillsTest {
protected:
    // The base SetUp has to run first because it creates the database. The order of insertion
    // matters too: rotation goes 早班, 中班, 晚班 and back to 早班, leaving out 固定班. Without the 自动排班
    // switch RotateShifts would move nobody.
    void SetUp() override {
        BillsTest::SetUp();
        exec(u("DELETE FROM [班次]"));
        for (const auto& [name, from, to, fixed] :
             {std::tuple{"早班", "08:00:00", "16:00:00", false},
              {"中班", "12:00:00", "20:00:00", false},
              {"晚班", "20:00:00", "02:00:00", false},
              {"固定班", "09:00:00", "18:00:00", true}})
            exec(u("INSERT INTO [班次] ([班次], [上班时间], [下班时间], [不自动轮班]) VALUES "
                   "(:bc, :sb, :xb, :gd)"),
                 {{"bc", u(name)}, {"sb", u(from)}, {"xb", u(to)}, {"gd", fixed}});
        exec(u("UPDATE [技师状态] SET [启用状态]=1, [自动排班]=1"));
    }
    // Updates both tables so that they agree before a rotation. The hours in 技师 are left alone,
    // and a technician lacking a schedule row does not gain one.
    void scheduleOn(const char* technician, const char* shift, const QDate& day) {
        exec(u("UPDATE [技师排班] SET [服务班次]=:bc, [排班时间]=:d WHERE [技师编号]=:bh"),
             {{"bc", u(shift)}, {"d", day}, {"bh", u(technician)}});
        exec(u("UPDATE [技师] SET [服务班次]=:bc WHERE [编号]=:bh"),
             {{"bc", u(shift)}, {"bh", u(technician)}});
    }
    QString shiftOf(const char* technician) {
        return text(u("SELECT [服务班次] FROM [技师] WHERE [编号]=:bh"), {{"bh", u(technician)}});
    }
    QString hoursOf(const char* technician) {
        return text(u("SELECT [起始时间] || '-' || [终止时间] FROM [技师] WHERE [编号]=:bh"),
                    {{"bh", u(technician)}});
    }
    QString scheduledOn(const char* technician) {
        return text(u("SELECT [排班时间] FROM [技师排班] WHERE [技师编号]=:bh"),
                    {{"bh", u(technician)}});
    }
    // Sets the clock for good, so later calls in the same test still run at the time given last.
    QStringList onShiftAt(const QTime& t) {
        clock.set(QDateTime(kSeeded, t));
        bills::openOnShiftList(*ctx);
        QStringList out;
        Dataset& ds = dm().ADOQ_xzfws;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.text(u("编号"));
        return out;
    }
};

// daysAgo is how far the schedule lies behind the day of the rotation.
struct RotationCase {
    const char* from;
    int daysAgo;
    const char* to;
};
class Rotating : public Schedule, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(Rotating, MovesOneShiftPerDayElapsed) {
    const RotationCase c = GetParam();
    // The schedule stays on the seeded date and today moves forward instead.
    const QDate today = kSeeded.addDays(c.daysAgo);
    scheduleOn("01", c.from, kSeeded);
    // Here the rotation runs inside the caller's transaction. Other tests call it without one, so
    // it has to work both ways.
    Transaction t(db());
    RotateShifts(db(), today);
    t.commit();
    EXPECT_EQ(shiftOf("01"), u(c.to));
    // A technician on a shift kept out of the rotation keeps the old schedule date as well as the
    // shift.
    const bool moves = QString::fromUtf8(c.from) != u("固定班");
    EXPECT_EQ(scheduledOn("01").left(10), (moves ? today : kSeeded).toString(Qt::ISODate));
}

// With the three rotating shifts numbered 0 to 2, the result is (position + days) modulo 3: 晚班
// after one day is (2 + 1) % 3 = 0, which is 早班. An empty or unknown shift counts as position -1,
// so one day leads to 早班, two to 中班 and three to 晚班.
INSTANTIATE_TEST_SUITE_P(Days, Rotating,
                         ::testing::Values(RotationCase{.from = "早班", .daysAgo = 1, .to = "中班"},
                                           RotationCase{.from = "早班", .daysAgo = 2, .to = "晚班"},
                                           RotationCase{.from = "早班", .daysAgo = 3, .to = "早班"},
                                           RotationCase{.from = "晚班", .daysAgo = 1, .to = "早班"},
                                           RotationCase{.from = "", .daysAgo = 1, .to = "早班"},
                                           RotationCase{.from = "", .daysAgo = 3, .to = "晚班"},
                                           RotationCase{.from = "夜班", .daysAgo = 2, .to = "中班"},
                                           RotationCase{
                                               .from = "固定班", .daysAgo = 4, .to = "固定班"}));

// Rotating on consecutive days must step through the same cycle as one jump over several days. The
// hours are compared too, because the rotation has to copy them from the shift; scheduleOn does
// not set them. The result 6 is the number of technicians moved.
TEST_F(Schedule, RotatesDayByDayWithTheShiftsHours) {
    scheduleOn("01", "早班", kSeeded);
    QStringList seen;
    for (int day = 1; day <= 4; ++day) {
        EXPECT_EQ(RotateShifts(db(), kSeeded.addDays(day)), 6);
        seen << shiftOf("01") + u(" ") + hoursOf("01");
    }
    EXPECT_EQ(seen, QStringList({u("中班 12:00:00-20:00:00"), u("晚班 20:00:00-02:00:00"),
                                 u("早班 08:00:00-16:00:00"), u("中班 12:00:00-20:00:00")}));
}

// A call with the switch off must not stamp the day, otherwise the later call for the same day
// would return 0 instead of 6. The starter rows already carry kSeeded, so that day has nothing to
// move.
TEST_F(Schedule, NothingMovesWithTheSwitchOffOrOnADayAlreadyRotated) {
    exec(u("UPDATE [技师状态] SET [自动排班]=0"));
    EXPECT_EQ(RotateShifts(db(), kSeeded.addDays(1)), 0);
    exec(u("UPDATE [技师状态] SET [自动排班]=1"));
    EXPECT_EQ(RotateShifts(db(), kSeeded), 0);
    EXPECT_EQ(RotateShifts(db(), kSeeded.addDays(1)), 6);
    EXPECT_EQ(RotateShifts(db(), kSeeded.addDays(1)), 0);
}

// The second connection has to see the dates written by the first. If it did not, 01 would move
// twice and end on 晚班.
TEST_F(Schedule, TwoStationsStartingTheSameDayMoveEachTechnicianOnce) {
    scheduleOn("01", "早班", kSeeded);
    auto other = m_db->openAnother();
    EXPECT_EQ(RotateShifts(db(), kSeeded.addDays(1)), 6);
    EXPECT_EQ(RotateShifts(*other, kSeeded.addDays(1)), 0);
    EXPECT_EQ(shiftOf("01"), u("中班"));
}

// The date is taken from scheduleDay, not kSeeded, because RotateShiftsNow works out the current
// day itself.
TEST_F(Schedule, TheFirstRefreshOfANewDayRotatesOnce) {
    exec(u("UPDATE [技师排班] SET [排班时间]=:d"), {{"d", scheduleDay(*ctx).addDays(-1)}});
    EXPECT_EQ(RotateShiftsNow(*ctx), 6);
    EXPECT_EQ(RotateShiftsNow(*ctx), 0);
}

// Workstations sharing a server need one common day, so their own clocks are not used there. One
// day of difference is allowed because the server and the test may disagree about the date around
// midnight or across time zones.
TEST_F(Schedule, TheScheduleDayIsTheClocksOnAFileAndTheServersOnAServer) {
    clock.set(QDateTime(QDate(2031, 5, 6), QTime(9, 0)));
    if (db().engine() == Engine::PostgreSQL)
        EXPECT_LE(std::abs(scheduleDay(*ctx).daysTo(QDate::currentDate())), 1);
    else
        EXPECT_EQ(scheduleDay(*ctx), QDate(2031, 5, 6));
}

// A start later than the end means that the shift crosses midnight. Both ends are inclusive: 04 is
// on duty at 20:00:00 and 02:00:00 but not at 02:00:01. The others stop at 17:59:59, so they
// cannot hide a wrong answer for 04.
TEST_F(Schedule, ANightShiftIsOnDutyAfterMidnightAndSelectable) {
    exec(u("UPDATE [技师] SET [起始时间]='20:00:00', [终止时间]='02:00:00' WHERE [编号]='04'"));
    exec(u("UPDATE [技师] SET [起始时间]='10:00:00', [终止时间]='17:59:59' WHERE [编号]<>'04'"));
    EXPECT_EQ(onShiftAt(QTime(1, 0)), QStringList{u("04")});
    EXPECT_EQ(onShiftAt(QTime(2, 0)), QStringList{u("04")});
    EXPECT_EQ(onShiftAt(QTime(2, 0, 1)), QStringList());
    EXPECT_EQ(onShiftAt(QTime(20, 0)), QStringList{u("04")});
    EXPECT_EQ(onShiftAt(QTime(14, 0)).size(), 5);
    // The clock still stands at 14:00 from the line before, so 04 is accepted here outside the
    // shift's hours.
    EXPECT_TRUE(bills::technicianAvailable(*ctx, {.tag = u("101")}, u("04")));
}

// Assigning stamps only the chosen technician's row with today. The other five still carry
// yesterday's date, so the rotation moves them and leaves 02 on the shift just given.
TEST_F(Schedule, AssigningOneTechnicianLeavesTheOthersToRotate) {
    const QDate today = scheduleDay(*ctx);
    const QDate yesterday = today.addDays(-1);
    exec(u("UPDATE [技师排班] SET [排班时间]=:d"), {{"d", yesterday}});
    scheduleOn("01", "早班", yesterday);
    ASSERT_EQ(AssignShift(*ctx, {u("02"), u("晚班"), u("20:00:00"), u("02:00:00")}),
              EntryField::None);
    EXPECT_EQ(shiftOf("02"), u("晚班"));
    EXPECT_EQ(hoursOf("02"), u("20:00:00-02:00:00"));
    EXPECT_EQ(scheduledOn("02").left(10), today.toString(Qt::ISODate));
    EXPECT_EQ(scheduledOn("01").left(10), yesterday.toString(Qt::ISODate));
    EXPECT_EQ(RotateShifts(db(), today), 5);
    EXPECT_EQ(shiftOf("01"), u("中班"));
    EXPECT_EQ(shiftOf("02"), u("晚班"));
}

// An update alone would match nothing here, so AssignShift has to insert the missing row, and
// exactly one.
TEST_F(Schedule, AssigningGivesATechnicianWithoutAScheduleRowOne) {
    exec(u("DELETE FROM [技师排班] WHERE [技师编号]='03'"));
    ASSERT_EQ(AssignShift(*ctx, {u("03"), u("早班"), u("08:00:00"), u("16:00:00")}),
              EntryField::None);
    EXPECT_EQ(
        count(u("SELECT count(*) FROM [技师排班] WHERE [技师编号]='03' AND [服务班次]='早班'")), 1);
}

// 固定班 is offered like the rest: being kept out of the rotation does not stop it from being
// assigned by hand. An empty or unknown name yields no value instead of blank hours.
TEST_F(Schedule, ChoosingAShiftOffersItsHours) {
    EXPECT_EQ(shiftNames(*ctx), QStringList({u("早班"), u("中班"), u("晚班"), u("固定班")}));
    EXPECT_EQ(shiftHours(*ctx, u("晚班")), std::pair(u("20:00:00"), u("02:00:00")));
    EXPECT_FALSE(shiftHours(*ctx, u("")).has_value());
    EXPECT_FALSE(shiftHours(*ctx, u("无此班")).has_value());
}

// field names the entry that was refused; EntryField::None is the result of a successful save.
struct TimesCase {
    const char* start;
    const char* end;
    EntryField field;
    const char* message;
};
class ShiftTimes : public Schedule, public ::testing::WithParamInterface<TimesCase> {};

// SaveShift and AssignShift must apply the same rules to the times. The counts and the unchanged
// shift of 01 show that a refusal writes nothing.
TEST_P(ShiftTimes, AreRefusedWithAClearMessage) {
    const TimesCase c = GetParam();
    EXPECT_EQ(SaveShift(*ctx, {.name = u("新班"), .start = u(c.start), .end = u(c.end)}), c.field);
    EXPECT_EQ(AssignShift(*ctx, {u("01"), u("新班"), u(c.start), u(c.end)}), c.field);
    EXPECT_EQ(prompter.last(), u(c.message));
    EXPECT_EQ(count(u("SELECT count(*) FROM [班次] WHERE [班次]='新班'")), 0);
    EXPECT_EQ(shiftOf("01"), u("早班"));
}

// A blank input mask, "  :  :  ", is refused like an empty text. An end before the start is legal
// as a night shift, so only equal times are rejected, and the end is the field reported.
INSTANTIATE_TEST_SUITE_P(
    Bad, ShiftTimes,
    ::testing::Values(TimesCase{.start = "25:70:00",
                                .end = "23:00:00",
                                .field = EntryField::Start,
                                .message = "服务时间不正确，请按“时:分:秒”输入，如08:30:00！"},
                      TimesCase{.start = "08:00:00",
                                .end = "  :  :  ",
                                .field = EntryField::End,
                                .message = "服务时间不正确，请按“时:分:秒”输入，如08:30:00！"},
                      TimesCase{.start = "",
                                .end = "16:00:00",
                                .field = EntryField::Start,
                                .message = "服务时间不正确，请按“时:分:秒”输入，如08:30:00！"},
                      TimesCase{.start = "08:00:00",
                                .end = "08:00:00",
                                .field = EntryField::End,
                                .message = "服务时间的开始和结束不能相同！"}));

// The name is trimmed before it is checked and stored: " 夜班 " is read back as 夜班, and a single
// blank counts as empty. With isNew false the existing name is expected, not a duplicate. Once the
// shift has been deleted, such a save is refused and does not create it again.
TEST_F(Schedule, SavesANightShiftAndRefusesANameInUse) {
    ASSERT_EQ(SaveShift(*ctx, {.name = u(" 夜班 "), .start = u("22:00:00"), .end = u("06:00:00")}),
              EntryField::None);
    EXPECT_EQ(readShift(*ctx, u("夜班"))->end, u("06:00:00"));
    EXPECT_EQ(SaveShift(*ctx, {.name = u("夜班")}), EntryField::Name);
    EXPECT_EQ(prompter.last(), u("该班次名称已存在！"));
    EXPECT_EQ(SaveShift(*ctx, {.name = u(" ")}), EntryField::Name);
    EXPECT_EQ(prompter.last(), u("班次名称不能为空！"));
    ASSERT_EQ(SaveShift(*ctx, {.isNew = false,
                               .name = u("夜班"),
                               .start = u("21:00:00"),
                               .end = u("05:00:00"),
                               .noRotation = true}),
              EntryField::None);
    EXPECT_TRUE(readShift(*ctx, u("夜班"))->noRotation);
    EXPECT_TRUE(DeleteShift(*ctx, u("夜班")));
    EXPECT_EQ(SaveShift(*ctx, {.isNew = false, .name = u("夜班")}), EntryField::Name);
    EXPECT_EQ(prompter.last(), u("该班次已被删除，不能修改！"));
}

// Without an assigned shift the technician starts free and on duty all day, from 00:00:00 to
// 23:59:59, and the query joins these three fields into one string. The schedule row is created
// and deleted along with the technician, so no orphan is left behind.
TEST_F(Schedule, ANewTechnicianIsWrittenWithHisScheduleRow) {
    ASSERT_TRUE(SaveTechnician(
        *ctx, {.number = u(" 07 "), .name = u("孙悦"), .sex = u("女"), .type = u("高级技师")}));
    EXPECT_EQ(text(u("SELECT [当前状态] || [起始时间] || [终止时间] FROM [技师] WHERE "
                     "[编号]='07'")),
              u("闲00:00:0023:59:59"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师排班] WHERE [技师编号]='07'")), 1);
    EXPECT_FALSE(SaveTechnician(*ctx, {.number = u("07"), .name = u("重复")}));
    EXPECT_EQ(prompter.last(), u("该技师编号已存在！"));
    EXPECT_FALSE(SaveTechnician(*ctx, {.number = u("")}));
    EXPECT_EQ(prompter.last(), u("技师编号不能为空！"));
    ASSERT_TRUE(SaveTechnician(*ctx, {.isNew = false, .number = u("07"), .name = u("孙月")}));
    EXPECT_EQ(readTechnician(*ctx, u("07"))->name, u("孙月"));
    EXPECT_TRUE(DeleteTechnician(*ctx, u("07")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师排班] WHERE [技师编号]='07'")), 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [技师] WHERE [编号]='07'")), 0);
}

// Assigning stamps the schedule day, so one day later 08 moves exactly one step, from the last
// rotating shift round to the first.
TEST_F(Schedule, ANewTechnicianOnTheNightShiftRotatesTheNextDay) {
    ASSERT_TRUE(SaveTechnician(*ctx, {.number = u("08"), .name = u("周洁")}));
    ASSERT_EQ(AssignShift(*ctx, {u("08"), u("晚班"), u("20:00:00"), u("02:00:00")}),
              EntryField::None);
    const QDate assigned = scheduleDay(*ctx);
    RotateShifts(db(), assigned.addDays(1));
    EXPECT_EQ(shiftOf("08"), u("早班"));
}

}  // namespace
