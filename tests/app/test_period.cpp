/*
 * Checks Period, a span that includes its first second and ends just before its until. One table
 * runs the ways of making a period and compares bound texts, last second and query parameters; a
 * second asks contains about moments around the edges of a day; a third passes periods to
 * checkPeriod and reads the prompter. Dates and clocks are fixed, so the results do not depend on
 * the day of the run. The names begintime and endtime tie the values from params to the SQL that
 * condition returns.
 */
#include "app/Period.h"

#include <gtest/gtest.h>

using namespace lanxi;

namespace {

QDate ymd(int y, int m, int day) {
    return QDate(y, m, day);
}

QTime hms(int h, int m, int s) {
    return QTime(h, m, s);
}

// Gives monthSoFar a fixed present moment. The clock is a temporary in the table below, so the
// period has to be worked out within the call.
ManualClock clockAt(const QDate& day, const QTime& time) {
    return ManualClock(QDateTime(day, time));
}

// One way of making a period with its expected bounds. The cases name their fields, so those left
// out keep their default, as backwards does in most of them.
struct MadeCase {
    const char* name;
    Period period;
    const char* from;  // the bound texts; empty for a period that cannot be read
    const char* until;
    const char* last;  // the last second inside, as the windows show an end
    // True when the end as entered lies before the start. From 12-21 to 12-20 the end day is still
    // counted in, so until is 12-21 00:00:00 and equals from: equal bounds already mean backwards.
    // An unreadable period is not backwards.
    bool backwards = false;
};

class PeriodMade : public ::testing::TestWithParam<MadeCase> {};

// Each way of making a period gives the bounds the stored texts are compared with: the first
// second in and the first second after.
TEST_P(PeriodMade, HasItsBoundTexts) {
    const MadeCase& c = GetParam();
    EXPECT_EQ(c.period.fromText(), c.from);
    EXPECT_EQ(c.period.untilText(), c.until);
    // An empty from text marks the cases that cannot be read, so the validity expected here needs
    // no field of its own.
    EXPECT_EQ(c.period.isValid(), *c.from != '\0');
    // An unreadable period has no last second, so the empty last of those cases is not compared.
    if (c.period.isValid()) {
        EXPECT_EQ(c.period.lastSecond().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c.last);
    }
    EXPECT_EQ(c.period.isBackwards(), c.backwards);
    // The parameters must carry the same texts as the bounds, and empty ones for an unreadable
    // period.
    const QVariantMap params = c.period.params();
    EXPECT_EQ(params.value(QStringLiteral("begintime")).toString(), c.from);
    EXPECT_EQ(params.value(QStringLiteral("endtime")).toString(), c.until);
}

// Ends given as days move on by one day: 11-01 to 11-30 gives until 2026-12-01 00:00:00. Ends
// given as seconds move on by one second: 23:59:59 on 12-20 becomes 2026-12-21 00:00:00, and
// 10:00:00 to 10:00:00 still holds one second. The last second is until less one second. Month
// cases start on the first of the month and end with the given day, not with the month: monthTo
// 2027-01-01 covers a single day.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodMade,
    ::testing::Values(
        MadeCase{.name = "OneDay",
                 .period = Period::day(ymd(2026, 12, 20)),
                 .from = "2026-12-20 00:00:00",
                 .until = "2026-12-21 00:00:00",
                 .last = "2026-12-20 23:59:59"},
        MadeCase{.name = "PickedDaysBothIncluded",
                 .period = Period::ofDays(ymd(2026, 11, 1), ymd(2026, 11, 30)),
                 .from = "2026-11-01 00:00:00",
                 .until = "2026-12-01 00:00:00",
                 .last = "2026-11-30 23:59:59"},
        MadeCase{.name = "LeapDay",
                 .period = Period::ofDays(ymd(2028, 2, 28), ymd(2028, 2, 29)),
                 .from = "2028-02-28 00:00:00",
                 .until = "2028-03-01 00:00:00",
                 .last = "2028-02-29 23:59:59"},
        MadeCase{.name = "FebruaryEndWithoutLeapDay",
                 .period = Period::day(ymd(2027, 2, 28)),
                 .from = "2027-02-28 00:00:00",
                 .until = "2027-03-01 00:00:00",
                 .last = "2027-02-28 23:59:59"},
        MadeCase{.name = "YearEnd",
                 .period = Period::day(ymd(2026, 12, 31)),
                 .from = "2026-12-31 00:00:00",
                 .until = "2027-01-01 00:00:00",
                 .last = "2026-12-31 23:59:59"},
        MadeCase{.name = "MonthToLeapDay",
                 .period = Period::monthTo(ymd(2028, 2, 29)),
                 .from = "2028-02-01 00:00:00",
                 .until = "2028-03-01 00:00:00",
                 .last = "2028-02-29 23:59:59"},
        MadeCase{.name = "MonthToItsFirstDay",
                 .period = Period::monthTo(ymd(2027, 1, 1)),
                 .from = "2027-01-01 00:00:00",
                 .until = "2027-01-02 00:00:00",
                 .last = "2027-01-01 23:59:59"},
        MadeCase{.name = "MonthSoFarAtTheLastSecondOfTheYear",
                 .period = Period::monthSoFar(clockAt(ymd(2026, 12, 31), hms(23, 59, 59))),
                 .from = "2026-12-01 00:00:00",
                 .until = "2027-01-01 00:00:00",
                 .last = "2026-12-31 23:59:59"},
        MadeCase{.name = "MonthSoFarAtMidnight",
                 .period = Period::monthSoFar(clockAt(ymd(2026, 12, 1), hms(0, 0, 0))),
                 .from = "2026-12-01 00:00:00",
                 .until = "2026-12-02 00:00:00",
                 .last = "2026-12-01 23:59:59"},
        MadeCase{.name = "BoxesEndSecondIncluded",
                 .period = Period::ofBoxes(ymd(2026, 12, 20), hms(8, 30, 0), ymd(2026, 12, 20),
                                           hms(23, 59, 59)),
                 .from = "2026-12-20 08:30:00",
                 .until = "2026-12-21 00:00:00",
                 .last = "2026-12-20 23:59:59"},
        MadeCase{.name = "BoxesOfOneSecond",
                 .period = Period::ofBoxes(ymd(2026, 12, 20), hms(10, 0, 0), ymd(2026, 12, 20),
                                           hms(10, 0, 0)),
                 .from = "2026-12-20 10:00:00",
                 .until = "2026-12-20 10:00:01",
                 .last = "2026-12-20 10:00:00"},
        MadeCase{.name = "SecondsBothIncluded",
                 .period = Period::ofSeconds(QDateTime(ymd(2026, 12, 31), hms(23, 0, 0)),
                                             QDateTime(ymd(2026, 12, 31), hms(23, 59, 59))),
                 .from = "2026-12-31 23:00:00",
                 .until = "2027-01-01 00:00:00",
                 .last = "2026-12-31 23:59:59"},
        // A from after the to: the report and commission windows refuse it, the member and
        // voucher lists read nothing.
        MadeCase{.name = "ToDayBeforeFromDay",
                 .period = Period::ofDays(ymd(2026, 12, 21), ymd(2026, 12, 20)),
                 .from = "2026-12-21 00:00:00",
                 .until = "2026-12-21 00:00:00",
                 .last = "2026-12-20 23:59:59",
                 .backwards = true},
        MadeCase{.name = "EndSecondBeforeStart",
                 .period = Period::ofBoxes(ymd(2026, 12, 20), hms(10, 0, 1), ymd(2026, 12, 20),
                                           hms(10, 0, 0)),
                 .from = "2026-12-20 10:00:01",
                 .until = "2026-12-20 10:00:01",
                 .last = "2026-12-20 10:00:00",
                 .backwards = true},
        MadeCase{.name = "ToDayBeforeFromAcrossTheYear",
                 .period = Period::ofDays(ymd(2027, 1, 1), ymd(2026, 12, 30)),
                 .from = "2027-01-01 00:00:00",
                 .until = "2026-12-31 00:00:00",
                 .last = "2026-12-30 23:59:59",
                 .backwards = true},
        MadeCase{
            .name = "UnreadableTime",
            .period = Period::ofBoxes(ymd(2026, 12, 20), QTime(), ymd(2026, 12, 20), hms(1, 0, 0)),
            .from = "",
            .until = "",
            .last = ""},
        MadeCase{.name = "UnreadableDay",
                 .period = Period::ofDays(QDate(), ymd(2026, 12, 20)),
                 .from = "",
                 .until = "",
                 .last = ""}),
    [](const ::testing::TestParamInfo<MadeCase>& i) { return std::string(i.param.name); });

// A moment and whether the day 2026-12-31 holds it. The cases fill the fields by position, so
// their order matters.
struct InsideCase {
    const char* name;
    QDateTime at;
    bool inside;
};

class PeriodInside : public ::testing::TestWithParam<InsideCase> {};

// A day runs from its midnight up to the next one: its last second (and any fraction of it)
// is inside, the next midnight belongs to the next day.
TEST_P(PeriodInside, HoldsFromItsFirstSecondUpToTheNextMidnight) {
    const InsideCase& c = GetParam();
    // The half-second case guards the upper bound: 23:59:59.500 lies after the last second yet
    // before until, so comparing with lastSecond would wrongly leave it out. An invalid QDateTime
    // is never inside.
    EXPECT_EQ(Period::day(ymd(2026, 12, 31)).contains(c.at), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodInside,
    ::testing::Values(InsideCase{"LastSecondBefore", QDateTime(ymd(2026, 12, 30), hms(23, 59, 59)),
                                 false},
                      InsideCase{"Midnight", QDateTime(ymd(2026, 12, 31), hms(0, 0, 0)), true},
                      InsideCase{"LastSecond", QDateTime(ymd(2026, 12, 31), hms(23, 59, 59)), true},
                      InsideCase{"HalfASecondBeforeMidnight",
                                 QDateTime(ymd(2026, 12, 31), QTime(23, 59, 59, 500)), true},
                      InsideCase{"NextMidnight", QDateTime(ymd(2027, 1, 1), hms(0, 0, 0)), false},
                      InsideCase{"Unreadable", QDateTime(), false}),
    [](const ::testing::TestParamInfo<InsideCase>& i) { return std::string(i.param.name); });

// Adjacent periods share no second: the end of one is the start of the next.
TEST(Period, AdjacentDaysAndMonthsMeetWithoutOverlap) {
    // 2028 is a leap year, so 02-29 ends at 03-01 00:00:00, exactly where the next day starts.
    EXPECT_EQ(Period::day(ymd(2028, 2, 29)).until, Period::day(ymd(2028, 3, 1)).from);
    // November taken up to its 30th ends at 12-01 00:00:00, which is also the start of December.
    EXPECT_EQ(Period::monthTo(ymd(2026, 11, 30)).until, Period::monthTo(ymd(2026, 12, 1)).from);
    // This one moment, 2027-01-01 00:00:00, is tried on both neighbours; a record stamped with it
    // counts for the later day alone and is not added up twice.
    const QDateTime midnight = Period::day(ymd(2026, 12, 31)).until;
    EXPECT_FALSE(Period::day(ymd(2026, 12, 31)).contains(midnight));
    EXPECT_TRUE(Period::day(ymd(2027, 1, 1)).contains(midnight));
}

// A period and the message expected for it; the empty text stands for acceptance and drives both
// the expected result and the branch in the test.
struct CheckCase {
    const char* name;
    Period period;
    const char* message;  // empty: the period is queried
};

class PeriodCheck : public ::testing::TestWithParam<CheckCase> {};

// The query windows refuse an unreadable or backwards period with its message.
TEST_P(PeriodCheck, TellsWhyAPeriodCannotBeQueried) {
    const CheckCase& c = GetParam();
    ScriptedPrompter prompter;
    // checkPeriod returns true only when the period may be queried, and then it must stay silent.
    EXPECT_EQ(checkPeriod(prompter, c.period), *c.message == '\0');
    if (*c.message == '\0') {
        EXPECT_TRUE(prompter.messages().isEmpty());
    } else {
        // Stops the test before the list is indexed, and also rules out a second message for the
        // same period.
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].kind, "error");
        EXPECT_EQ(prompter.messages()[0].text, c.message);
    }
}

// Equal start and end seconds are accepted, since 09:00:00 to 09:00:00 has its until at 09:00:01.
// An unreadable start gets its own message and not the one for a backwards period.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodCheck,
    ::testing::Values(
        CheckCase{"OneDay", Period::day(ymd(2026, 12, 20)), ""},
        CheckCase{"OneSecond",
                  Period::ofBoxes(ymd(2026, 12, 20), hms(9, 0, 0), ymd(2026, 12, 20), hms(9, 0, 0)),
                  ""},
        CheckCase{"Backwards", Period::ofDays(ymd(2026, 12, 21), ymd(2026, 12, 20)),
                  "终止时间不能早于起始时间！"},
        CheckCase{"Unreadable",
                  Period::ofBoxes(ymd(2026, 12, 20), QTime(), ymd(2026, 12, 20), hms(9, 0, 0)),
                  "请输入正确的日期和时间！"}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// The operators mirror the bounds: for the day 2026-12-20 a stored 2026-12-20 23:59:59 is selected
// and 2026-12-21 00:00:00 is not. Texts written as year, month, day and time sort in time order,
// so comparing them as text works. The placeholders must keep the names that params uses, or the
// values would not be bound.
TEST(Period, ConditionSelectsFromTheFirstSecondUpToTheNext) {
    EXPECT_EQ(Period::condition(QStringLiteral("收款时间")),
              QStringLiteral("[收款时间]>=:begintime AND [收款时间]<:endtime"));
}

}  // namespace
