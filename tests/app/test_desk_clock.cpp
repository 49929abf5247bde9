// One clock for the desk: on PostgreSQL every station's "now" is the server's.
#include "TestDb.h"
#include "app/DeskClock.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

class DeskClockTest : public DbTest {};

TEST_F(DeskClockTest, TakesTheServersTimeOnPostgreSQLAndTheStationsOnSQLite) {
    // This station's clock is a day and a half behind the real time.
    clock.set(QDateTime::currentDateTime().addSecs(-36 * 3600));
    DeskClock desk(clock);
    desk.measure(db());
    if (db().engine() == Engine::PostgreSQL) {
        // The server runs on this machine: its time is the real time.
        EXPECT_LE(std::abs(desk.now().secsTo(QDateTime::currentDateTime())), 5);
        EXPECT_NEAR(double(desk.offsetSeconds()), 36 * 3600, 5);
    } else {
        EXPECT_EQ(desk.offsetSeconds(), 0);
        EXPECT_EQ(desk.now(), clock.now());
    }
    // The offset moves with the station's clock: it is added to it, not frozen.
    clock.advanceMinutes(10);
    EXPECT_EQ(desk.now(), clock.now().addSecs(desk.offsetSeconds()));
}

TEST_F(DeskClockTest, KeepsTheLastOffsetWhenTheServerCannotBeRead) {
    clock.set(QDateTime::currentDateTime().addSecs(-600));
    DeskClock desk(clock);
    desk.measure(db());
    const qint64 measured = desk.offsetSeconds();
    db().close();
    desk.measure(db());
    EXPECT_EQ(desk.offsetSeconds(), measured);
}

}  // namespace
