/*
 * Checks how bill numbers are handed out: KD, the date and a four-digit counter. NextBillNumber
 * runs inside runAction, whose callback decides by its result whether the action is kept or rolled
 * back. Some cases plant bills by SQL, others let a second connection or two threads compete for
 * the next number.
 */
#include "BillsTest.h"

#include "app/Action.h"
#include "bills/BillNumber.h"

#include <QSet>
#include <thread>

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

struct Opened {
    const char* bill;
    QDate date;
};
struct NumberCase {
    const char* name;
    std::vector<Opened> rows;
    const char* expected;
};

// Has to agree with the fixture's clock, since the expected numbers contain this date.
const QDate today(2026, 12, 20);

class NextNumber : public BillsTest, public ::testing::WithParamInterface<NumberCase> {
protected:
    // Without a number the callback returns false, so the action is rolled back and the caller
    // gets an empty optional.
    std::optional<QString> next() {
        std::optional<QString> n;
        runAction(db(), prompter, [&] {
            n = NextBillNumber(*ctx);
            return n.has_value();
        });
        return n;
    }
};

// The rows are planted as settled bills, which still use up their numbers.
TEST_P(NextNumber, FollowsTheBillsOpenedToday) {
    for (const Opened& o : GetParam().rows)
        exec(u("INSERT INTO [顾客开单] ([帐单号],[手牌号],[进店日期],[结帐标志]) VALUES "
               "(:z,'101',:d,1)"),
             {{"z", u(o.bill)}, {"d", o.date}});
    EXPECT_EQ(next().value_or(u("none")), u(GetParam().expected));
}

// The check-in date selects the bills, not the date inside the number: KD202612150007 dated today
// makes the next counter 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextNumber,
    ::testing::Values(
        NumberCase{"FirstOfTheDay", {}, "KD202612200001"},
        NumberCase{"AfterASettledBill", {{"KD202612200001", today}}, "KD202612200002"},
        NumberCase{"TenToEleven",
                   {{"KD202612200009", today}, {"KD202612200010", today}},
                   "KD202612200011"},
        NumberCase{
            "YesterdayDoesNotCount", {{"KD202612190042", today.addDays(-1)}}, "KD202612200001"},
        NumberCase{"MergedIntoAnOlderBill", {{"KD202612150007", today}}, "KD202612200008"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first action is kept but writes no tag rows, so the number must be reserved somewhere other
// than [顾客开单].
TEST_F(NextNumber, SkipsANumberAnotherStationHolds) {
    auto other = m_db->openAnother();
    TkavoDMForm otherDm(*other);
    Context otherCtx{otherDm, prompter, clock, session, board};
    QString first;
    ASSERT_TRUE(runAction(*other, prompter, [&] {
        first = NextBillNumber(otherCtx).value_or(QString());
        return true;  // the other station has its number but its tags are not yet written
    }));
    EXPECT_EQ(first, u("KD202612200001"));
    EXPECT_EQ(next().value_or(QString()), u("KD202612200002"));
}

TEST_F(NextNumber, ARolledBackActionGivesItsNumberBack) {
    runAction(db(), prompter, [&] {
        NextBillNumber(*ctx);
        return false;
    });
    EXPECT_EQ(next().value_or(QString()), u("KD202612200001"));
}

// 9999 is the last value four digits can hold; the number must not grow longer or start again.
TEST_F(NextNumber, RefusesAfterTheLastOfTheDay) {
    exec(u("INSERT INTO [顾客开单] ([帐单号],[手牌号],[进店日期],[结帐标志]) VALUES "
           "('KD202612209999','101',:d,1)"),
         {{"d", today}});
    EXPECT_FALSE(next().has_value());
    EXPECT_EQ(prompter.last(), billNumbersExhaustedMessage());
    EXPECT_EQ(prompter.lastKind(), u("error"));
}

TEST_F(NextNumber, TwoStationsAtOnceNeverShareANumber) {
    constexpr int perStation = 15;
    // Each thread has its own connection, data module, prompter, session and board; only the clock
    // is shared.
    auto station = [&](QStringList* out) {
        Connection c(m_db->settings());
        c.open();
        TkavoDMForm stationDm(c);
        ScriptedPrompter p;
        Session s;
        NoBoard b;
        Context stationCtx{stationDm, p, clock, s, b};
        for (int i = 0; i < perStation; ++i)
            runAction(c, p, [&] {
                const auto n = NextBillNumber(stationCtx);
                if (n) *out << *n;
                return n.has_value();
            });
    };
    QStringList a, b;
    std::thread ta(station, &a), tb(station, &b);
    ta.join();
    tb.join();
    QSet<QString> all(a.begin(), a.end());
    all.unite(QSet<QString>(b.begin(), b.end()));
    EXPECT_EQ(a.size() + b.size(), 2 * perStation);
    // A set drops duplicates, so 30 entries from 2 * 15 numbers mean that none was given twice,
    // within a station or across both.
    EXPECT_EQ(all.size(), 2 * perStation);
}

}  // namespace
