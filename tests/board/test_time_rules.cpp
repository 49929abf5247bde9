/*
 * Checks the time rules behind the charges as plain functions, without a database: the days of a
 * stay, the amount of an hourly rate, the moment a stay moves to the day rule, and the number an
 * item is charged for. Start and current time are passed in, so results do not depend on when the
 * tests run. The at() and dayRule() helpers supply the times and day limits shared by the day
 * count and the switch table.
 */
#include "board/TimeCharge.h"

#include <gtest/gtest.h>

using namespace lanxi;

namespace {

QDateTime at(int day, int h, int m = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(h, m));
}

// With 30 minutes of grace the half day counts after 12:30 and the full day after 18:30.
FullDaySettings dayRule(bool shortStayIsDay = false) {
    FullDaySettings s;
    s.dayStart = QTime(6, 0);
    s.halfDay = QTime(12, 0);
    s.fullDay = QTime(18, 0);
    s.graceMinutes = 30;
    s.shortStayIsDay = shortStayIsDay;
    return s;
}

struct DaysCase {
    QDateTime start, now;
    bool shortStayIsDay;
    double days;
};

class FullDayDaysTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(FullDayDaysTest, CountsDaysAndHalfDays) {
    const DaysCase& c = GetParam();
    EXPECT_DOUBLE_EQ(FullDayDays(dayRule(c.shortStayIsDay), c.start, c.now), c.days);
}

// From 20:00 to 10:00 next day is 1 day. Staying to 13:00 passes 12:30 and adds a half, while
// 12:30 itself does not; 19:00 passes 18:30 and makes 2. An arrival before 6:00 costs a whole day
// even for one hour, and the least charge is half a day. An end before the start is treated as no
// time used.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDayDaysTest,
    ::testing::Values(DaysCase{at(1, 20), at(2, 10), false, 1},        // overnight
                      DaysCase{at(1, 20), at(2, 13), false, 1.5},      // past half day + grace
                      DaysCase{at(1, 20), at(2, 12, 30), false, 1},    // grace not yet over
                      DaysCase{at(1, 20), at(2, 19), false, 2},        // past full day + grace
                      DaysCase{at(1, 14), at(1, 16), false, 0.5},      // short afternoon
                      DaysCase{at(1, 2), at(1, 3), false, 1},          // before the day starts
                      DaysCase{at(1, 14), at(1, 16), true, 1},         // short stay billed a day
                      DaysCase{at(1, 10), at(1, 10, 30), false, 0.5},  // nothing counted
                      DaysCase{at(1, 10), at(4, 11), false, 3},        // whole days
                      // Opened at a station whose clock is ahead: no time used yet.
                      DaysCase{at(1, 14, 30), at(1, 14), false, 0.5},
                      DaysCase{at(2, 0, 10), at(1, 23, 50), false, 1}));  // as opened at 0:10

struct HourlyCase {
    qint64 minutes;
    // Decides how a part unit is billed: as a whole unit when true, by slices when false.
    bool wholeUnit;
    double charge;
};

class HourlyRuleTest : public ::testing::TestWithParam<HourlyCase> {};

TEST_P(HourlyRuleTest, WorkedTable) {
    // Unit 60 minutes at 30, slices of 15, first 10 minutes not counted, no cap, first fee 5, and
    // a fee of 2 for stays under 5 minutes. For 100 minutes, 90 count: one unit is 30, and the
    // other 30 minutes are two slices at 7.5, so 30 + 15 + 5 = 50. Billed by whole units it is 60
    // + 5 = 65.
    HourlyRate r{60, 30, 15, 10, 0, GetParam().wholeUnit, 5, 5, 2};
    const auto charge = HourlyRuleCharge(r, GetParam().minutes);
    ASSERT_TRUE(charge.has_value());
    EXPECT_DOUBLE_EQ(*charge, GetParam().charge);
}

INSTANTIATE_TEST_SUITE_P(Cases, HourlyRuleTest,
                         ::testing::Values(HourlyCase{3, false, 2}, HourlyCase{3, true, 2},
                                           HourlyCase{5, false, 5}, HourlyCase{5, true, 5},
                                           HourlyCase{70, false, 35}, HourlyCase{70, true, 35},
                                           HourlyCase{100, false, 50}, HourlyCase{100, true, 65},
                                           HourlyCase{130, false, 65}, HourlyCase{130, true, 65}));

TEST(HourlyRule, ShortStayFeeEvenWhenBelowTheFirstFee) {
    HourlyRate r{60, 30, 15, 10, 0, false, 50, 20, 8};
    EXPECT_DOUBLE_EQ(*HourlyRuleCharge(r, 19), 8);
    // The short-stay limit is exclusive: at 20 minutes the first fee applies. The 10 minutes
    // beyond the uncounted ones are less than a slice and add nothing.
    EXPECT_DOUBLE_EQ(*HourlyRuleCharge(r, 20), 50);
}

TEST(HourlyRule, CapLimitsUnlessZero) {
    HourlyRate r{60, 30, 15, 0, 100, true, 10, 0, 0};  // 4 units + 10 = 130
    EXPECT_DOUBLE_EQ(*HourlyRuleCharge(r, 240), 100);
    // Zero means no cap, not a cap of nothing.
    r.cap = 0;
    EXPECT_DOUBLE_EQ(*HourlyRuleCharge(r, 240), 130);
}

TEST(HourlyRule, RatesThatCannotBeComputedGiveNothing) {
    // An unusable rate gives an empty optional, which callers can tell apart from a charge of 0.
    EXPECT_FALSE(HourlyRuleCharge(HourlyRate{0, 30, 15, 0, 0, false, 0, 0, 0}, 90));
    // A zero slice only matters for a part unit billed by slices.
    EXPECT_FALSE(HourlyRuleCharge(HourlyRate{60, 30, 0, 0, 0, false, 0, 0, 0}, 90));
    // 120 minutes are two full units with no part left, so the zero slice is not needed. In the
    // next line the part unit is rounded up to a whole one, with the same result.
    EXPECT_DOUBLE_EQ(*HourlyRuleCharge(HourlyRate{60, 30, 0, 0, 0, false, 0, 0, 0}, 120), 60);
    EXPECT_DOUBLE_EQ(*HourlyRuleCharge(HourlyRate{60, 30, 0, 0, 0, true, 0, 0, 0}, 90), 60);
}

struct SwitchCase {
    int hours;
    QTime at;
    QDateTime start, now;
    bool switches;
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, SwitchesToTheDayRule) {
    FullDaySettings s = dayRule();
    s.hoursToFullDay = GetParam().hours;
    s.timeToFullDay = GetParam().at;
    EXPECT_EQ(SwitchesToFullDay(s, GetParam().start, GetParam().now), GetParam().switches);
}

// Zero hours and 0:00 each switch their limit off. The hour limit is reached at exactly 180
// minutes, but the time of day must be passed, so 23:00 is too early and 23:01 is enough. It must
// also be passed during the stay: one that begins at 23:30 waits for 23:00 of the next day.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTest,
    ::testing::Values(SwitchCase{3, QTime(0, 0), at(1, 10), at(1, 12, 59), false},  // 179 minutes
                      SwitchCase{3, QTime(0, 0), at(1, 10), at(1, 13), true},       // 180 minutes
                      SwitchCase{0, QTime(0, 0), at(1, 10), at(9, 10), false},      // never
                      SwitchCase{0, QTime(23, 0), at(1, 22), at(1, 23, 0), false},  // not yet past
                      SwitchCase{0, QTime(23, 0), at(1, 22), at(1, 23, 1), true},
                      SwitchCase{0, QTime(23, 0), at(1, 23, 30), at(1, 23, 45), false},
                      SwitchCase{0, QTime(23, 0), at(1, 23, 30), at(2, 22, 59), false},
                      SwitchCase{0, QTime(23, 0), at(1, 23, 30), at(2, 23, 1), true}));

TEST(ChargedNumber, TagChargeOrRoomItem) {
    // 包间费 carries no number, so the tag's own is used; T004包间 names its room in front.
    EXPECT_EQ(ChargedNumber(QStringLiteral("包间费"), QStringLiteral("V01")),
              QStringLiteral("V01"));
    EXPECT_EQ(ChargedNumber(QStringLiteral("T004包间"), QStringLiteral("V01")),
              QStringLiteral("T004"));
}

}  // namespace
