// The bounds of a period bound as texts select the same rows of a stored time column on both
// engines.
#include "TestDb.h"
#include "app/Period.h"
#include "db/Kind.h"
#include "db/Query.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

class PeriodBounds : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().run(QStringLiteral("CREATE TABLE [stamps] ([n] INTEGER, [t] %1)")
                     .arg(db().dialect().columnType(Kind::DateTime)));
        const char* stamps[] = {
            "2026-11-30 23:59:59",    // 1: the month before
            "2026-12-01 00:00:00",    // 2: the first second of the month
            "2026-12-19 23:59:59",    // 3
            "2026-12-20 00:00:00",    // 4: the day's midnight
            "2026-12-20 23:59:59",    // 5: its last second
            "2026-12-20 23:59:59.5",  // 6: a stamp with a fraction after the last second
            "2026-12-21 00:00:00",    // 7: the next midnight
            "2026-12-31 23:59:59",    // 8: the last second of the year
            "2027-01-01 00:00:00",    // 9: the next year
        };
        int n = 0;
        for (const char* s : stamps)
            exec(QStringLiteral("INSERT INTO [stamps] ([n], [t]) VALUES (:n, :t)"),
                 {{"n", ++n}, {"t", QString::fromLatin1(s)}});
    }
    QList<int> inside(const Period& p) {
        Query q(db(), QStringLiteral("SELECT [n] FROM [stamps] WHERE ") +
                          Period::condition(QStringLiteral("t")) + QStringLiteral(" ORDER BY [n]"));
        p.bindTo(q).exec();
        QList<int> out;
        while (q.next()) out << int(q.integer(QStringLiteral("n")));
        return out;
    }
};

TEST_F(PeriodBounds, SelectFromTheFirstSecondUpToTheNextPeriod) {
    EXPECT_EQ(inside(Period::day(QDate(2026, 12, 20))), QList<int>({4, 5, 6}));
    EXPECT_EQ(inside(Period::monthTo(QDate(2026, 12, 20))), QList<int>({2, 3, 4, 5, 6}));
    EXPECT_EQ(
        inside(Period::monthSoFar(ManualClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))))),
        QList<int>({2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(inside(Period::ofBoxes(QDate(2026, 12, 20), QTime(23, 59, 59), QDate(2026, 12, 20),
                                     QTime(23, 59, 59))),
              QList<int>({5, 6}));
    EXPECT_TRUE(inside(Period::ofDays(QDate(2026, 12, 21), QDate(2026, 12, 20))).isEmpty());
}

}  // namespace
