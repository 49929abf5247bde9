/*
 * Checks how commissions earned by technicians are rounded, totalled, listed and limited to a
 * period. Parameter cases feed single entries to commissionCents, while the database tests write
 * entries with book and read them back through commissionTotals and commissionDetail. The rule
 * tying these together is that cents are rounded once per entry, so a total has to equal the sum
 * of the printed details. Further cases cover the period typed in by the user and the right to
 * query. The fixture from BillsTest supplies the fresh database, the prompter and the session.
 */
#include "../bills/BillsTest.h"

#include "technicians/fwstccxLogic.h"

using namespace lanxi;
using namespace lanxi::technicians;
using namespace lanxi::test;

namespace {

// The hour matters as well as the date: tests shift this moment by seconds to land exactly on a
// period's edge.
const QDateTime kDay(QDate(2026, 12, 20), QTime(10, 0));

class Commissions : public BillsTest {
protected:
    // Inserts the commission row directly, so a test controls each figure without going through a
    // checkout. The bill number and tag are the same for all rows, and the name is the number plus
    // 号, which is why the totals report "01号" for technician 01.
    void book(const char* technician, const char* item, const CommissionEntry& e,
              const QDateTime& at = kDay) {
        exec(u("INSERT INTO [员工提成] ([标记编号], [技师编号], [技师姓名], [服务项目], "
               "[服务时间], [帐单号], [手牌号], [数量], [消费金额], [打折比例], [提成比例], "
               "[提成类别], [提成类型]) VALUES (0, :bh, :xm, :fwxm, :sj, 'KD202612200001', '101', "
               ":sl, :je, :zk, :bl, :lb, '轮单')"),
             {{"bh", u(technician)},
              {"xm", QString(u(technician) + u("号"))},
              {"fwxm", u(item)},
              {"sj", at},
              {"sl", e.quantity},
              {"je", e.price},
              {"zk", e.discount},
              {"bl", e.rate},
              {"lb", e.kind}});
    }
    // Adds cents that are already rounded per row. Comparing this with commissionTotals shows up a
    // total that was summed first and rounded afterwards.
    qint64 detailSum(const QString& technician, const Period& p) {
        qint64 sum = 0;
        for (const CommissionDetail& d : commissionDetail(db(), technician, p))
            sum += d.cents.count();
        return sum;
    }
    const Period day = Period::day(kDay.date());
};

// The expected amount is in whole cents, so the comparison is exact and needs no floating-point
// tolerance.
struct EntryCase {
    CommissionEntry entry;
    qint64 cents;
};
class EntryCommission : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryCommission, IsRoundedToCentsOnce) {
    EXPECT_EQ(commissionCents(GetParam().entry).count(), GetParam().cents);
}

// Kind 1 pays rate × quantity, kind 2 pays price × quantity × discount × rate. With no discount
// given, 88 × 2 × 0.1 is 17.60, or 1760 cents. Among the halves, 12.5 goes down to 12 and 13.5 up
// to 14. The last case is 10.05 × 0.5 = 5.025, and 502 requires it to count as an exact half
// although 10.05 has no exact double form.
INSTANTIATE_TEST_SUITE_P(
    Rules, EntryCommission,
    ::testing::Values(
        // A share of 0.1 on 88 × 2, and the same given free.
        EntryCase{{.kind = 2, .price = 88, .quantity = 2, .rate = 0.1}, 1760},
        EntryCase{{.kind = 2, .price = 0, .quantity = 2, .rate = 0.1}, 0},
        // A fixed 15 × 2 whatever the price, also given free; a return leaving nothing.
        EntryCase{{.kind = 1, .price = 88, .quantity = 2, .rate = 15}, 3000},
        EntryCase{{.kind = 1, .price = 0, .quantity = 2, .rate = 15}, 3000},
        EntryCase{{.kind = 1, .price = 88, .quantity = 0, .rate = 15}, 0},
        // Halves go to the even cent.
        EntryCase{{.kind = 1, .quantity = 1, .rate = 0.125}, 12},
        EntryCase{{.kind = 1, .quantity = 1, .rate = 0.135}, 14},
        EntryCase{{.kind = 2, .price = 10.05, .quantity = 1, .discount = 0.5, .rate = 1}, 502}));

// Rounding only the sum would turn 3 × 0.125 = 0.375 into 38 cents instead of 36. For 02 and 03,
// 0.5 cent rounds to 0 and 1.5 cents to 2, giving 2 whichever entry was stored first.
TEST_F(Commissions, TotalsAreSumsOfTheEntriesCentsInAnyOrder) {
    // Three fixed 0.125 entries: 0.12 each, 0.36 in all, as the details print.
    for (int i = 0; i < 3; ++i) book("01", "足疗", {.kind = 1, .quantity = 1, .rate = 0.125});
    // Half-cent entries of technician 02 in one order, 03 in the other.
    book("02", "足疗", {.kind = 1, .quantity = 1, .rate = 0.005});
    book("02", "按摩", {.kind = 1, .quantity = 1, .rate = 0.015});
    book("03", "按摩", {.kind = 1, .quantity = 1, .rate = 0.015});
    book("03", "足疗", {.kind = 1, .quantity = 1, .rate = 0.005});
    const QVector<CommissionTotal> totals = commissionTotals(db(), day);
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals[0].number, u("01"));
    EXPECT_EQ(totals[0].name, u("01号"));
    EXPECT_EQ(totals[0].cents.count(), 36);
    EXPECT_EQ(totals[1].cents.count(), 2);
    EXPECT_EQ(totals[2].cents.count(), 2);
    for (const CommissionTotal& t : totals) EXPECT_EQ(t.cents.count(), detailSum(t.number, day));
}

// The later entry is booked first, so the expected row order proves that the details are sorted by
// time and not by insertion. A fixed commission shows a rate of 0, since its 15 is an amount and
// not a share. Gross is price × quantity, here 88 × 2 = 176.00.
TEST_F(Commissions, TheDetailShowsEachEntryAsPrinted) {
    book("01", "中式按摩", {.kind = 2, .price = 88, .quantity = 2, .rate = 0.1}, kDay.addSecs(60));
    book("01", "足疗", {.kind = 1, .price = 68, .quantity = 1, .rate = 15});
    const QVector<CommissionDetail> rows = commissionDetail(db(), u("01"), day);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].item, u("足疗"));
    EXPECT_EQ(rows[0].kindText, u("按金额提成"));
    EXPECT_EQ(rows[0].rate, 0.0);
    EXPECT_EQ(rows[0].gross.count(), 6800);
    EXPECT_EQ(rows[0].cents.count(), 1500);
    EXPECT_EQ(rows[1].kindText, u("按比例提成"));
    EXPECT_EQ(rows[1].rate, 0.1);
    EXPECT_EQ(rows[1].gross.count(), 17600);
    EXPECT_EQ(rows[1].cents.count(), 1760);
}

// The rates 1, 2, 4 and 8 make each possible sum unique, so 300 cents can only mean that the first
// and last second of the day counted and the two neighbours did not.
TEST_F(Commissions, ThePeriodIncludesBothEndsToTheSecond) {
    book("01", "足疗", {.kind = 1, .quantity = 1, .rate = 1}, QDateTime(kDay.date(), QTime(0, 0)));
    book("01", "足疗", {.kind = 1, .quantity = 1, .rate = 2},
         QDateTime(kDay.date(), QTime(23, 59, 59)));
    // Ten o'clock the next day less 36000 seconds is midnight, the first second after the period.
    book("01", "足疗", {.kind = 1, .quantity = 1, .rate = 4}, kDay.addDays(1).addSecs(-36000));
    book("01", "足疗", {.kind = 1, .quantity = 1, .rate = 8}, kDay.addDays(-1));
    EXPECT_EQ(commissionTotals(db(), day).value(0).cents.count(), 300);
    // A technician with no entries in the period gets no row at all, not a row with zero.
    EXPECT_TRUE(commissionTotals(db(), Period::monthTo(QDate(2026, 11, 30))).isEmpty());
}

// The moduli mix kinds, prices, quantities, discounts and rates so that many entries carry
// fractions of a cent. Days run from 1 to 20 and hours from 9 to 20, which keeps all 120 entries
// inside the month's period.
TEST_F(Commissions, AMonthsTotalsEqualTheSumOfItsDetails) {
    const double rates[] = {0.125, 0.1, 15, 0.333, 0.005};
    for (int i = 0; i < 120; ++i)
        book(i % 3 ? "01" : "02", "足疗",
             {.kind = i % 2 ? 1 : 2,
              .price = 68 + i % 7 * 0.35,
              .quantity = double(1 + i % 3),
              .discount = i % 4 ? 1.0 : 0.85,
              .rate = rates[i % 5]},
             QDateTime(QDate(2026, 12, 1 + i % 20), QTime(9 + i % 12, i % 60)));
    const Period month = Period::monthTo(QDate(2026, 12, 20));
    EXPECT_EQ(month.fromText(), u("2026-12-01 00:00:00"));
    const QVector<CommissionTotal> totals = commissionTotals(db(), month);
    ASSERT_EQ(totals.size(), 2);
    for (const CommissionTotal& t : totals) EXPECT_EQ(t.cents.count(), detailSum(t.number, month));
    // The report table holds amounts in yuan, so the sum is scaled by 100 and rounded back to
    // cents before it is compared.
    BuildCommissionTotals(*ctx, month);
    EXPECT_EQ(qRound64(money(u("SELECT sum([提成金额]) FROM [员工提成汇总]")) * 100),
              totals[0].cents.count() + totals[1].cents.count());
    // Technician 02 gets the entries where i % 3 is 0, which is 40 of 120. Counting the whole
    // table also shows that no rows of 01 were written to it.
    BuildCommissionDetail(*ctx, u("02"), month);
    EXPECT_EQ(count(u("SELECT count(*) FROM [员工提成明细]")), 40);
}

struct PeriodCase {
    const char* beginDate;
    const char* beginTime;
    const char* endDate;
    const char* endTime;
    const char* message;
};
// Joins the database fixture with the parameter interface, because readPeriod reports through the
// fixture's prompter.
class Periods : public Commissions, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(Periods, AnUnreadableOrReversedPeriodIsRefused) {
    const PeriodCase c = GetParam();
    EXPECT_FALSE(readPeriod(prompter, u(c.beginDate), u(c.beginTime), u(c.endDate), u(c.endTime)));
    EXPECT_EQ(prompter.last(), u(c.message));
    EXPECT_EQ(prompter.lastKind(), u("error"));
}

// An impossible time, month 13 and an empty date share one message about the format. Two readable
// dates in the wrong order get a message of their own.
INSTANTIATE_TEST_SUITE_P(
    Bad, Periods,
    ::testing::Values(PeriodCase{.beginDate = "2026-12-01",
                                 .beginTime = "25:70:00",
                                 .endDate = "2026-12-20",
                                 .endTime = "23:59:59",
                                 .message = "查询时间不正确，请按“年-月-日 时:分:秒”输入！"},
                      PeriodCase{.beginDate = "2026-13-01",
                                 .beginTime = "00:00:00",
                                 .endDate = "2026-12-20",
                                 .endTime = "23:59:59",
                                 .message = "查询时间不正确，请按“年-月-日 时:分:秒”输入！"},
                      PeriodCase{.beginDate = "2026-12-01",
                                 .beginTime = "00:00:00",
                                 .endDate = "",
                                 .endTime = "23:59:59",
                                 .message = "查询时间不正确，请按“年-月-日 时:分:秒”输入！"},
                      PeriodCase{.beginDate = "2026-12-21",
                                 .beginTime = "00:00:00",
                                 .endDate = "2026-12-20",
                                 .endTime = "23:59:59",
                                 .message = "起始时间不能晚于终止时间！"}));

// The fixture's default operator holds the right. Changing only the session's operator is enough
// to lose it, and the refusal comes with a message.
TEST_F(Commissions, NeedsTheRight) {
    EXPECT_TRUE(mayQueryCommissions(*ctx));
    session.currentOperator = u("小王");
    EXPECT_FALSE(mayQueryCommissions(*ctx));
    EXPECT_EQ(prompter.last(), u("对不起，您无权进行服务生提成查询操作！"));
}

}  // namespace
