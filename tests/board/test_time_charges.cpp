/*
 * Exercises the repricing of items billed by time: rows go into a test database, the clock is set
 * or moved, a refresh runs, and the stored amounts, quantities, unit prices and bill totals are
 * read back. The refresh has two routes. RefreshTimeCharges and Repricing do the work in the
 * database, while PriceTimeCharges computes a list of changes that WriteTimeCharges stores
 * afterwards. The last suite runs both routes over the same rows and demands identical results, so
 * a change to the charging rules has to be made on both sides. Several tests branch on the engine,
 * because PostgreSQL locks single rows where SQLite locks the whole file.
 */
#include "BoardFixture.h"
#include "board/BoardLogic.h"
#include "board/Repricing.h"
#include "board/TimeCharge.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Adds nothing to the board fixture but a suite name of its own, which the parameterised fixtures
// below build on. The tests count on the clock standing at 14:00 until they move it, so
// minutesAgo(180) is 11:00; the day rule depends on the time of day as well as on the minutes
// elapsed.
class TimeCharges : public BoardTest {};

TEST_F(TimeCharges, RepricesTimeItemsAndTotalsOfTheirTags) {
    openTag("KD202612200001", "V01", minutesAgo(60));
    const qint64 time = addItem("KD202612200001", "V01", "包间费", 0, minutesAgo(60), "半小时计费");
    // The last two arguments are the stored amount and quantity, here 2 at 6 making 12. A preset
    // price does not run with time, so the refresh leaves this row alone but still has to count it
    // in the bill total.
    addItem("KD202612200001", "V01", "可乐", 6, minutesAgo(50), "预设单价", 12, 2);

    const RefreshResult r = RefreshTimeCharges(db(), clock.now());

    // 半小时计费: 30 free minutes at 20, then 20 per started half hour.
    EXPECT_DOUBLE_EQ(itemValue(time, "消费金额"), 40);
    // A charge by the unit is stored as quantity 1 at the full amount, replacing the unit price of
    // 0 the item was added with.
    EXPECT_DOUBLE_EQ(itemValue(time, "消费数量"), 1);
    EXPECT_DOUBLE_EQ(itemValue(time, "项目单价"), 40);
    // 40 for the time plus 12 for the drinks: the total is the sum over the items of the bill, not
    // the repriced item alone.
    EXPECT_DOUBLE_EQ(billTotal("KD202612200001", "V01"), 52);
    EXPECT_EQ(r.itemsChanged, 1);
    EXPECT_EQ(r.billsChanged, 1);
}

TEST_F(TimeCharges, WritesOnlyWhatChanged) {
    openTag("KD202612200001", "V01", minutesAgo(40));
    addItem("KD202612200001", "V01", "包间费", 0, minutesAgo(40), "半小时计费");
    addItem("KD202612200001", "V01", "T001包间", 30, minutesAgo(40), "按小时计费");
    EXPECT_EQ(RefreshTimeCharges(db(), clock.now()).billsChanged, 1);  // once for both items

    // At 41 minutes the tag's charge is still inside its first started half hour, which runs from
    // minute 30 to 60, and the room is still inside its first hour. The amounts come out as
    // already stored, and an equal result must not count as a change or touch the bill.
    clock.advanceMinutes(1);  // nothing crosses a unit
    const RefreshResult again = RefreshTimeCharges(db(), clock.now());
    EXPECT_EQ(again.itemsChanged, 0);
    EXPECT_EQ(again.billsChanged, 0);
}

// Sixty bills change in one call, and each total must be built from its own items: 40 for an hour
// plus 6 for the drink makes 46. The first and the last tag are checked, so a batch that stops
// early or mixes up bills shows.
TEST_F(TimeCharges, ManyTagsAtOnceGetTheirTotalsInOneGo) {
    openTag("KD202612200000", "101", minutesAgo(60));  // no time item: left alone
    addItem("KD202612200000", "101", "可乐", 6, minutesAgo(50), "预设单价", 6, 1);
    // Gives the bill the total that matches its drink. It has nothing billed by time, so the
    // refresh must report 60 bills and not 61.
    exec("UPDATE [顾客开单] SET [消费金额]=6 WHERE [手牌号]='101'");
    for (int i = 1; i <= 60; ++i) {
        const QString bill = QString("KD2026122001%1").arg(i, 2, 10, QChar('0'));
        const QString tag = QString("Z%1").arg(i, 2, 10, QChar('0'));
        openTag(bill, tag, minutesAgo(60));
        addItem(bill, tag, "包间费", 0, minutesAgo(60), "半小时计费");
        addItem(bill, tag, "可乐", 6, minutesAgo(50), "预设单价", 6, 1);
    }

    const RefreshResult r = RefreshTimeCharges(db(), clock.now());

    EXPECT_EQ(r.itemsChanged, 60);
    EXPECT_EQ(r.billsChanged, 60);
    EXPECT_DOUBLE_EQ(billTotal("KD202612200101", "Z01"), 46);
    EXPECT_DOUBLE_EQ(billTotal("KD202612200160", "Z60"), 46);
    EXPECT_EQ(RefreshTimeCharges(db(), clock.now()).billsChanged, 0);
}

// Another station whose clock runs ahead opened the tag: no time has passed here yet.
TEST_F(TimeCharges, StartLaterThanNowIsBilledAsNoTimeUsed) {
    // The start lies 90 minutes in the future. Elapsed time must be held at zero here: taking the
    // difference without its sign would bill 90 minutes, and a negative one would show up in the
    // details text.
    const QDateTime ahead = clock.now().addSecs(90 * 60);
    openTag("KD202612200001", "V01", ahead);
    const qint64 time = addItem("KD202612200001", "V01", "包间费", 0, ahead, "半小时计费");

    RefreshTimeCharges(db(), clock.now());

    // As an item opened this minute, not as 90 minutes used.
    EXPECT_DOUBLE_EQ(itemValue(time, "消费金额"), 0);
    // The details view works out the time used separately from the charge, so it is checked
    // against the text for zero minutes as well.
    EXPECT_EQ(ShowTagDetails(dm(), clock.now(), "VIP手牌 V01").used, TimeUsedText(0));
}

TEST_F(TimeCharges, RoomItemSwitchesToTheDayPriceOfItsRoom) {
    // Items switch to the day price once they have run 3 hours. The room below started exactly 180
    // minutes ago, so the limit itself already counts as reached.
    exec("UPDATE [全天计费] SET [小时转全天]=3");
    openTag("KD202612200001", "101", minutesAgo(180));
    const qint64 room =
        addItem("KD202612200001", "101", "T004包间", 30, minutesAgo(180), "按小时计费");

    RefreshTimeCharges(db(), clock.now());

    // 11:00 to 14:00: half a day of 小型包间 at 300.
    EXPECT_EQ(itemText(room, "计费方式"), "按全天计费");
    // The hourly price of 30 is replaced by the day price of the room's type. The quantity then
    // holds the share of a day, so 300 × 0.5 gives the 150 stored as the amount.
    EXPECT_DOUBLE_EQ(itemValue(room, "项目单价"), 300);
    EXPECT_DOUBLE_EQ(itemValue(room, "消费金额"), 150);
    EXPECT_DOUBLE_EQ(itemValue(room, "消费数量"), 0.5);
    EXPECT_DOUBLE_EQ(billTotal("KD202612200001", "101"), 150);
}

TEST_F(TimeCharges, HourlyChargeConvertsTheItemItself) {
    // The other switch goes by the time of day. The item started at 12:30 and it is now 14:00, so
    // 13:00 has passed while it was running.
    exec("UPDATE [全天计费] SET [时间转全天]='13:00:00'");
    openTag("KD202612200001", "101", minutesAgo(90));
    const qint64 room =
        addItem("KD202612200001", "101", "T005包间", 0, minutesAgo(90), "按小时计费");

    // Asking for the charge is not a plain read: given the key of the item, the call also rewrites
    // that row to the day method and the day price, as the checks below show. A caller that wants
    // nothing but the figure has to reckon with this write.
    const auto charge = HourlyCharge(db(), clock.now(), "T005", "按小时计费", minutesAgo(90), room);

    ASSERT_TRUE(charge.has_value());
    EXPECT_DOUBLE_EQ(*charge, 300);  // 豪华包间 600 a day, half a day
    EXPECT_EQ(itemText(room, "计费方式"), "按全天计费");
    EXPECT_DOUBLE_EQ(itemValue(room, "项目单价"), 600);
}

// Three ways to have no usable rule: a type whose unit is 0 minutes long, a type missing from the
// rate table, and an item that was stopped. Each must keep its stored amount; writing 0 instead
// would wipe out a charge already on the bill.
TEST_F(TimeCharges, ItemsThatCannotBeRepricedKeepTheirLastAmount) {
    exec(
        "INSERT INTO [钟点计费] ([包厢计费类型], [计费单位(分钟)], [单位价格(元)], "
        "[计费时间片(分钟)], "
        "[进店后多久开始计费(分钟)], [最高消费], [不足计费单位的计费方法], [费用1], [开单时间2], "
        "[费用2]) "
        "VALUES ('坏类型', 0, 10, 0, 0, 0, '按最小计费单位计费', 0, 0, 0)");
    // The stored amounts and quantities below differ from each other and from what 100 minutes
    // would cost under the known rates, so an item that was repriced after all cannot pass by
    // chance.
    openTag("KD202612200001", "101", minutesAgo(100));
    const qint64 broken =
        addItem("KD202612200001", "101", "包间费", 10, minutesAgo(100), "坏类型", 12.34, 2);
    const qint64 missing =
        addItem("KD202612200001", "101", "T002包间", 10, minutesAgo(100), "已删类型", 5, 0.5);
    const qint64 stopped =
        addItem("KD202612200001", "101", "T003包间", 30, minutesAgo(100), "停止计费", 30, 1);

    const RefreshResult r = RefreshTimeCharges(db(), clock.now());

    EXPECT_EQ(r.itemsChanged, 0);
    EXPECT_DOUBLE_EQ(itemValue(broken, "消费金额"), 12.34);
    EXPECT_DOUBLE_EQ(itemValue(broken, "消费数量"), 2);
    EXPECT_DOUBLE_EQ(itemValue(missing, "消费金额"), 5);
    EXPECT_DOUBLE_EQ(itemValue(stopped, "消费金额"), 30);
}

TEST_F(TimeCharges, DayItemWithoutPriceCostsNothing) {
    // With the limit at one hour, the 70 minutes below are enough to switch the tag's own charge
    // to the day rule.
    exec("UPDATE [全天计费] SET [小时转全天]=1");
    openTag("KD202612200001", "V02", minutesAgo(70));
    const qint64 tag = addItem("KD202612200001", "V02", "包间费", 20, minutesAgo(70), "半小时计费");

    RefreshTimeCharges(db(), clock.now());

    // VIP手牌 has no day price.
    EXPECT_EQ(itemText(tag, "计费方式"), "按全天计费");
    EXPECT_DOUBLE_EQ(itemValue(tag, "消费金额"), 0);
    EXPECT_DOUBLE_EQ(itemValue(tag, "项目单价"), 0);
    // Without a day price there is no share of a day to record, so the quantity is 1 beside a
    // price and an amount of 0. The method is switched all the same, and the earlier price of 20
    // does not survive.
    EXPECT_DOUBLE_EQ(itemValue(tag, "消费数量"), 1);
}

}  // namespace

namespace {

// Two bills with the same charge due: V01 is settled and must stay at 0, V02 is open but for a
// while locked by another connection. Skipping a locked bill has to be temporary, so the refresh
// after the lock is gone must still bring V02 to 40.
TEST_F(TimeCharges, LeavesSettledBillsAndBillsAnotherStationHoldsAlone) {
    openTag("KD202612200001", "V01", minutesAgo(60));
    const qint64 settled =
        addItem("KD202612200001", "V01", "包间费", 0, minutesAgo(60), "半小时计费");
    exec(QStringLiteral("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [帐单号]='KD202612200001'"));
    openTag("KD202612200002", "V02", minutesAgo(60));
    const qint64 held = addItem("KD202612200002", "V02", "包间费", 0, minutesAgo(60), "半小时计费");

    if (db().engine() == Engine::PostgreSQL) {
        // Another station is booking onto V02's bill right now (on SQLite it would hold the
        // whole file): the refresh does not wait for it.
        auto other = m_db->openAnother();
        // The row lock lasts as long as this transaction, so the refresh has to run between begin
        // and rollback to meet it.
        other->begin();
        Query lock(*other, QStringLiteral("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='V02'") +
                               other->dialect().forUpdate());
        lock.exec();
        EXPECT_EQ(RefreshTimeCharges(db(), clock.now()).itemsChanged, 0);
        EXPECT_DOUBLE_EQ(itemValue(held, "消费金额"), 0);
        other->rollback();
    }
    // One item and not two: V02 is picked up now, while the settled bill is still passed over. On
    // SQLite this is the first refresh of the test.
    EXPECT_EQ(RefreshTimeCharges(db(), clock.now()).itemsChanged, 1);
    EXPECT_DOUBLE_EQ(itemValue(held, "消费金额"), 40);
    EXPECT_DOUBLE_EQ(itemValue(settled, "消费金额"), 0);
}

}  // namespace

namespace {

// Charges that end on half a cent (and a day price that is not whole cents) are stored as
// the cents rule gives them, to the last bit, item and bill total alike.
struct HalfCentCase {
    // Minutes since the start, then the amount rounded to cents, then the quantity, which comes
    // from the charge before rounding. At 30 minutes the charge is 0.375: the amount becomes 0.38,
    // but the quantity is 0.375 / 0.25 = 1.5 and not 0.38 / 0.25 = 1.52.
    int minutes;
    double amount;
    double quantity;
};

class TimeChargeCents : public TimeCharges, public ::testing::WithParamInterface<HalfCentCase> {
protected:
    // The charge is 0.125 at the start plus 0.125 per quarter hour. These eighths are exact in
    // binary, so a charge such as 0.375 is a true tie between two cents and really tests which way
    // halves go; a decimal like 0.145 would already lie a little to one side.
    void SetUp() override {
        TimeCharges::SetUp();
        // 0.25 a half hour in quarter-hour slices of 0.125, and 0.125 from the first minute.
        exec(
            "INSERT INTO [钟点计费] ([包厢计费类型], [计费单位(分钟)], [单位价格(元)], "
            "[计费时间片(分钟)], [进店后多久开始计费(分钟)], [最高消费], "
            "[不足计费单位的计费方法], [费用1], [开单时间2], [费用2]) VALUES ('一角计费', 30, "
            "0.25, 15, 0, 0, '按最小计费单位计费', 0.125, 0, 0)");
    }
};

TEST_P(TimeChargeCents, HalvesGoToTheEvenCent) {
    const HalfCentCase& c = GetParam();
    openTag("KD202612200001", "101", minutesAgo(c.minutes));
    const qint64 item =
        addItem("KD202612200001", "101", "包间费", 0.25, minutesAgo(c.minutes), "一角计费");
    // As doubles, 0.1 + 0.2 gives 0.30000000000000004. The two drinks put that error into the sum
    // on purpose, so the bill total passes the exact comparison below only if it is brought back
    // to whole cents.
    addItem("KD202612200001", "101", "可乐", 6, minutesAgo(1), "预设单价", 0.1, 1);
    addItem("KD202612200001", "101", "可乐", 6, minutesAgo(1), "预设单价", 0.2, 1);

    EXPECT_EQ(RefreshTimeCharges(db(), clock.now()).itemsChanged, 1);

    // Compared with EXPECT_EQ because EXPECT_DOUBLE_EQ accepts a difference of a few last bits,
    // and here the stored value must be the very double that the cents rule gives.
    EXPECT_EQ(itemValue(item, "消费金额"), c.amount);
    EXPECT_EQ(itemValue(item, "消费数量"), c.quantity);
    EXPECT_EQ(itemValue(item, "项目单价"), 0.25);
    EXPECT_EQ(billTotal("KD202612200001", "101"), Cents(c.amount + 0.3).yuan());
}

// The ties fall in both directions: 0.125 goes down to 0.12 and 0.375 up to 0.38, since the even
// cent wins. Rounding halves up would give 0.13 and 0.63, cutting them off 0.37 and 0.87. The
// cases at 15 and 105 minutes are whole cents and must pass through unchanged: 0.125 + 7 × 0.125 =
// 1.
INSTANTIATE_TEST_SUITE_P(
    Rounding, TimeChargeCents,
    ::testing::Values(HalfCentCase{.minutes = 0, .amount = 0.12, .quantity = 0.5},  // 0.125
                      HalfCentCase{.minutes = 15, .amount = 0.25, .quantity = 1},
                      HalfCentCase{.minutes = 30, .amount = 0.38, .quantity = 1.5},  // 0.375
                      HalfCentCase{.minutes = 60, .amount = 0.62, .quantity = 2.5},  // 0.625
                      HalfCentCase{.minutes = 90, .amount = 0.88, .quantity = 3.5},  // 0.875
                      HalfCentCase{.minutes = 105, .amount = 1, .quantity = 4}));

// A plain TEST_F on the parameterised fixture, used for the rate that SetUp adds. GetParam() must
// not be called here, as there is no parameter outside a TEST_P.
TEST_F(TimeChargeCents, ADayPriceOfPartCentsIsKeptAsItIs) {
    exec("UPDATE [全天计费] SET [小时转全天]=1");
    exec("UPDATE [房间类型] SET [全天房价]=2.675 WHERE [项目名称]='小型包间'");
    openTag("KD202612200001", "101", minutesAgo(70));
    const qint64 room =
        addItem("KD202612200001", "101", "T004包间", 30, minutesAgo(70), "一角计费");

    RefreshTimeCharges(db(), clock.now());

    // Half a day: 1.3375 yuan.
    EXPECT_EQ(itemText(room, "计费方式"), "按全天计费");
    // The unit price keeps its third decimal while the amount is rounded: 2.675 × 0.5 = 1.3375,
    // stored as 1.34. The bill total follows the rounded amount.
    EXPECT_EQ(itemValue(room, "项目单价"), 2.675);
    EXPECT_EQ(itemValue(room, "消费金额"), 1.34);
    EXPECT_EQ(itemValue(room, "消费数量"), 0.5);
    EXPECT_EQ(billTotal("KD202612200001", "101"), 1.34);
}

// The repricing reads first and writes afterwards: an item another station stopped, or a
// bill it settled, in between keeps what that station wrote.
TEST_F(TimeCharges, WritesOnlyWhatIsStillAsItWasPriced) {
    openTag("KD202612200001", "V01", minutesAgo(60));
    const qint64 stopped =
        addItem("KD202612200001", "V01", "包间费", 0, minutesAgo(60), "半小时计费", 20);
    openTag("KD202612200002", "V02", minutesAgo(60));
    const qint64 settled =
        addItem("KD202612200002", "V02", "包间费", 0, minutesAgo(60), "半小时计费", 20);
    openTag("KD202612200003", "V03", minutesAgo(60));
    const qint64 open = addItem("KD202612200003", "V03", "包间费", 0, minutesAgo(60), "半小时计费");

    // Pricing writes nothing yet. At 60 minutes the three items, stored at 20, should cost 40, so
    // there is a change pending for each. The two statements below then play the other station
    // before the changes are written.
    const QVector<TimeChargeChange> changes = PriceTimeCharges(db(), clock.now());
    ASSERT_EQ(changes.size(), 3);
    exec("UPDATE [顾客消费] SET [计费方式]='停止计费' WHERE [编号]=:bh", {{"bh", stopped}});
    exec("UPDATE [顾客开单] SET [结帐标志]=1, [消费金额]=20 WHERE [帐单号]='KD202612200002'");
    // Writing has to check again that the item still has the method it was priced with and that
    // its bill is still open. Of the three changes one is left, V03; the other two items and the
    // settled total stay at 20.
    const RefreshResult r = WriteTimeCharges(db(), changes);

    EXPECT_EQ(r.itemsChanged, 1);
    EXPECT_EQ(itemValue(stopped, "消费金额"), 20);
    EXPECT_EQ(itemValue(settled, "消费金额"), 20);
    EXPECT_EQ(billTotal("KD202612200002", "V02"), 20);
    EXPECT_EQ(itemValue(open, "消费金额"), 40);
    EXPECT_EQ(billTotal("KD202612200003", "V03"), 40);
}

}  // namespace

namespace {

// Counts what the connection reports while it is set as the observer. Transactions are counted
// when they end.
class Counting final : public StatementObserver {
public:
    void sent(const QString&) override { ++statements; }
    void transactionEnded() override { ++transactions; }
    int statements = 0;
    int transactions = 0;
};

// On a server the repricing is the same few statements however many tags it reprices; on
// SQLite, whose one writer at a time is every station's, it is written in short transactions,
// each a range of the items' key (here 32 keys), so no action waits for all of it; a tag
// whose items fall in two ranges still has the total of its items.
TEST_F(TimeCharges, StatementsDoNotGrowWithTheItemsAndSQLiteWritesInShortTransactions) {
    // Opens one tag per number with two running items, which use two consecutive keys. The amount
    // starts out unset by the caller, so both items are due for a change at the next refresh; the
    // expected counts below build on this.
    const auto open = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            const QString bill = QString("KD20261220%1").arg(i, 4, 10, QChar('0'));
            const QString tag = QString("Z%1").arg(i, 3, 10, QChar('0'));
            openTag(bill, tag, minutesAgo(60));
            addItem(bill, tag, "包间费", 0, minutesAgo(60), "半小时计费");
            addItem(bill, tag, "T001包间", 30, minutesAgo(60), "按小时计费");
        }
    };
    const auto refresh = [&](int expectedTags) {
        Counting seen;
        // The observer is a local object, so the connection must let go of it before the lambda
        // returns; otherwise later statements would be reported to an object that no longer
        // exists. The copy handed back holds the final counts.
        db().setObserver(&seen);
        const RefreshResult r = db().engine() == Engine::PostgreSQL
                                    ? RefreshTimeCharges(db(), clock.now())
                                    : Repricing(db(), 32).run(clock.now());
        db().setObserver(nullptr);
        // A bill counts once however many of its items or transactions are involved, while both of
        // its items count: 20 tags give 20 bills and 40 items.
        EXPECT_EQ(r.billsChanged, expectedTags);
        EXPECT_EQ(r.itemsChanged, 2 * expectedTags);
        return seen;
    };
    // A server keeps the statements prepared once: both counts are of statements run again.
    open(901, 901);
    // A warm-up run whose counts are thrown away. It uses up keys 1 and 2, and its tag is deleted
    // afterwards so that it does not appear in the numbers measured below; that is why the next
    // keys begin at 3.
    refresh(1);
    exec("DELETE FROM [顾客消费] WHERE [手牌号]='Z901'");
    exec("DELETE FROM [顾客开单] WHERE [手牌号]='Z901'");
    open(1, 20);
    const Counting few = refresh(20);
    // Half an hour later the first 20 tags cross another unit, and the 180 new ones are opened an
    // hour before the new time. So all 200 are due in the second measured run, with 400 items
    // against 40 in the first.
    clock.advanceMinutes(30);
    open(21, 200);
    const Counting many = refresh(200);

    if (db().engine() == Engine::PostgreSQL) {
        EXPECT_EQ(many.statements, few.statements);
        EXPECT_EQ(many.transactions, 1);
    } else {
        EXPECT_EQ(few.transactions, 2);    // keys 3 to 42: 32, then 8
        EXPECT_EQ(many.transactions, 13);  // 400 keys by 32
    }
    EXPECT_DOUBLE_EQ(billTotal("KD202612200200", "Z200"), 70);   // 40 + 30
    // This tag is at 90 minutes by now. The half-hour type gives 20 + 2 × 20 = 60, and the hourly
    // one 30 for the first hour plus half of 30, which is 45.
    EXPECT_DOUBLE_EQ(billTotal("KD202612200001", "Z001"), 105);  // 60 + 45 by the hour
    if (db().engine() == Engine::SQLite) {
        // Paced by time, a first run starts with a range of a few hundred keys.
        clock.advanceMinutes(30);
        // Without a fixed size the object chooses its own ranges. The 400 items must not fit into
        // the first one, hence at least two transactions; the exact number depends on speed and is
        // left open.
        Repricing paced(db());
        EXPECT_EQ(paced.run(clock.now()).itemsChanged, 400);
        EXPECT_GE(paced.transactions(), 2);
    }
}

}  // namespace

namespace {

// The repricing in the database against the rules of TimeCharge.cpp: the same rows priced
// both ways store the same values to the last bit (item and total), and change the same.
struct RuleCase {
    // Becomes part of the test's name in googletest, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    const char* item;    // on tag 101 ("包间费" the tag's own charge), or V02 for "V包间费"
    const char* method;  // 计费方式
    double price;
    int minutes;                  // started this long before now (less than 0: later)
    QStringList setup = {};       // statements run first
    QTime now = QTime(14, 0);     // on 2026-12-20
    // Written over the stored start as it is, to bring in text that minutesAgo() could not
    // produce, such as a day that does not exist. The minutes of such a case are 0 and play no
    // part in the item's charge.
    const char* start = nullptr;  // the stored start as text, instead of minutes
    // False means that the row must stay exactly as it was, on both routes.
    bool changes = true;          // the repricing writes the item
};

class RepricingRule : public TimeCharges, public ::testing::WithParamInterface<RuleCase> {
protected:
    void SetUp() override {
        TimeCharges::SetUp();
        exec(
            "INSERT INTO [钟点计费] ([包厢计费类型], [计费单位(分钟)], [单位价格(元)], "
            "[计费时间片(分钟)], [进店后多久开始计费(分钟)], [最高消费], [不足计费单位的计费方法], "
            "[费用1], [开单时间2], [费用2]) VALUES ('一角计费', 30, 0.25, 15, 0, 0, "
            "'按最小计费单位计费', 0.125, 0, 0), ('坏类型', 0, 10, 0, 0, 0, '按最小计费单位计费', "
            "0, 0, 0), ('无片类型', 30, 10, 0, 0, 0, '按最小计费单位计费', 0, 0, 0)");
    }
    // What the repricing writes, in full precision.
    QString stored() {
        // Seventeen significant digits are enough to tell two different doubles apart, so
        // comparing these strings compares the values to the last bit. The bill total is appended,
        // which lets one comparison cover the items and their sum.
        QString out;
        Query q(db(),
                "SELECT [计费方式], [项目单价], [消费数量], [消费金额] FROM [顾客消费] ORDER "
                "BY [编号]");
        q.exec();
        while (q.next())
            out += QString("%1 %2 %3 %4;")
                       .arg(q.value(0).toString())
                       .arg(q.value(1).toDouble(), 0, 'g', 17)
                       .arg(q.value(2).toDouble(), 0, 'g', 17)
                       .arg(q.value(3).toDouble(), 0, 'g', 17);
        return out + QString::number(billTotal("KD202612200001", tag()), 'g', 17);
    }
    QString tag() const {
        // The leading V in the item picks the tag and is not part of the item's name; the test
        // strips it before adding the row.
        return QString(GetParam().item).startsWith("V") ? QString("V02") : QString("101");
    }
};

TEST_P(RepricingRule, StoresWhatTheRulesHereGive) {
    const RuleCase& c = GetParam();
    for (const QString& statement : c.setup) exec(statement);
    // The time must be set before rows are added, because minutesAgo() counts back from it.
    clock.set(QDateTime(QDate(2026, 12, 20), c.now));
    const QString item = QString(c.item).remove(0, QString(c.item).startsWith("V") ? 1 : 0);
    // For a negative number the tag opens now and the item alone starts later: -90 puts its start
    // 90 minutes ahead.
    openTag("KD202612200001", tag(), minutesAgo(std::max(c.minutes, 0)));
    const qint64 id =
        addItem("KD202612200001", tag(), item, c.price, minutesAgo(c.minutes), c.method, 7.5, 2);
    addItem("KD202612200001", tag(), "可乐", 6, minutesAgo(1), "预设单价", 0.1, 1);
    if (c.start)
        exec("UPDATE [顾客消费] SET [消费时间]=:t WHERE [编号]=:bh", {{"t", c.start}, {"bh", id}});
    // Puts the total in step with the items, 7.5 + 0.1. The statement needs no condition, since
    // the test opens a single bill.
    exec("UPDATE [顾客开单] SET [消费金额]=7.6");
    const QString before = stored();

    // First route: priced by the rules in C++ and then written. Its outcome becomes the expected
    // value for the second route.
    const RefreshResult here = WriteTimeCharges(db(), PriceTimeCharges(db(), clock.now()));
    const QString expected = stored();
    EXPECT_EQ(here.itemsChanged, c.changes ? 1 : 0);
    // Checks the flag against the stored row as well, so a case marked as changing must really end
    // in different values.
    EXPECT_EQ(expected == before, !c.changes);

    // Puts back the four columns the first route may have written; the method is among them
    // because a switch to the day rule replaces it. The assertion below stops the test if the
    // starting point is not the same again, as the comparison would then mean nothing.
    exec(
        "UPDATE [顾客消费] SET [计费方式]=:m, [项目单价]=:p, [消费数量]=2, [消费金额]=7.5 WHERE "
        "[编号]=:bh",
        {{"m", c.method}, {"p", c.price}, {"bh", id}});
    exec("UPDATE [顾客开单] SET [消费金额]=7.6");
    ASSERT_EQ(stored(), before);
    const RefreshResult there = RefreshTimeCharges(db(), clock.now());
    // The stored text must match in full, and the reported counts and the list of changed tags
    // must match too.
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(there.itemsChanged, here.itemsChanged);
    EXPECT_EQ(there.billsChanged, here.billsChanged);
    EXPECT_EQ(there.tags, here.tags);
}

// Limits the hourly method to 3 hours. The cases use it at 180 and at 179 minutes, one on each
// side of the limit.
const QString hoursToDay = "UPDATE [全天计费] SET [小时转全天]=3";
// Goes by the time of day at 13:00. With the clock at 14:00, 90 minutes back is 12:30, before the
// limit, and 50 minutes back is 13:10, after it. The overnight case runs from 10:00 the day before
// to 12:00, so the 13:00 it passes is yesterday's.
const QString timeToDay = "UPDATE [全天计费] SET [时间转全天]='13:00:00'";

// The cases sit on the edges of the rules. Ten hours at 30 would be 300 and meet the cap of 200.
// With slices of 0 minutes and units of 30, a stay of 45 minutes leaves a part unit that cannot be
// priced, while 60 minutes leave none and are written. These cases check that both routes agree,
// not what the amount is, so a new rule also needs a test with its figures, like those further up.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepricingRule,
    ::testing::Values(
        // 半小时计费: 5 minutes at 0, 30 free minutes at 20, 20 per started half hour.
        RuleCase{.name = "ShortStay",
                 .item = "V包间费",
                 .method = "半小时计费",
                 .price = 0,
                 .minutes = 3},
        RuleCase{.name = "FreeMinutes",
                 .item = "V包间费",
                 .method = "半小时计费",
                 .price = 0,
                 .minutes = 20},
        RuleCase{.name = "WholeUnits",
                 .item = "V包间费",
                 .method = "半小时计费",
                 .price = 20,
                 .minutes = 75},
        // 按小时计费: 30 an hour after a free hour at 30, by 15-minute slices, at most 200.
        RuleCase{.name = "Slices",
                 .item = "T001包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 100},
        RuleCase{
            .name = "Cap", .item = "T001包间", .method = "按小时计费", .price = 30, .minutes = 600},
        RuleCase{.name = "HalfCentUp",
                 .item = "包间费",
                 .method = "一角计费",
                 .price = 0.25,
                 .minutes = 30},
        RuleCase{.name = "HalfCentDown",
                 .item = "包间费",
                 .method = "一角计费",
                 .price = 0.25,
                 .minutes = 60},
        RuleCase{.name = "StartLaterThanNow",
                 .item = "V包间费",
                 .method = "半小时计费",
                 .price = 0,
                 .minutes = -90},
        RuleCase{.name = "NowWithMilliseconds",
                 .item = "T001包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 75,
                 .now = QTime(14, 0, 0, 700)},
        RuleCase{.name = "UnitOfNoMinutes",
                 .item = "包间费",
                 .method = "坏类型",
                 .price = 10,
                 .minutes = 100,
                 .changes = false},
        RuleCase{.name = "PartUnitWithoutSlices",
                 .item = "包间费",
                 .method = "无片类型",
                 .price = 10,
                 .minutes = 45,
                 .changes = false},
        RuleCase{.name = "WholeUnitWithoutSlices",
                 .item = "包间费",
                 .method = "无片类型",
                 .price = 10,
                 .minutes = 60},
        RuleCase{.name = "UnknownType",
                 .item = "包间费",
                 .method = "已删类型",
                 .price = 10,
                 .minutes = 100,
                 .changes = false},
        RuleCase{.name = "Stopped",
                 .item = "T001包间",
                 .method = "停止计费",
                 .price = 30,
                 .minutes = 100,
                 .changes = false},
        // The day rule: from 6:00, half a day after 12:30, a day after 18:30.
        RuleCase{.name = "DayOvernight",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 18 * 60},
        RuleCase{.name = "DayWithinGrace",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 140,
                 .now = QTime(12, 20)},
        RuleCase{.name = "DayPastFullDay",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 200,
                 .now = QTime(18, 40)},
        RuleCase{.name = "DayBeforeDayStart",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 60,
                 .now = QTime(5, 30)},
        RuleCase{.name = "ShortStayIsADay",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 60,
                 .setup = {"UPDATE [全天计费] SET [不足一天计费]=1"}},
        RuleCase{.name = "DaySinceLeapDay",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 2.675,
                 .minutes = 0,
                 .start = "2024-02-29 23:10:00"},
        RuleCase{.name = "DayAcrossTheCentury",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 1.005,
                 .minutes = 0,
                 .start = "1899-12-31 07:00:00"},
        // The switch to the day rule, at the day price of the room or the tag.
        RuleCase{.name = "SwitchAfterHours",
                 .item = "T004包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 180,
                 .setup = {hoursToDay}},
        RuleCase{.name = "NoSwitchBeforeHours",
                 .item = "T004包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 179,
                 .setup = {hoursToDay}},
        RuleCase{.name = "SwitchPastTheTime",
                 .item = "T005包间",
                 .method = "按小时计费",
                 .price = 0,
                 .minutes = 90,
                 .setup = {timeToDay}},
        RuleCase{.name = "SwitchPastTheTimeYesterday",
                 .item = "T005包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 26 * 60,
                 .setup = {timeToDay},
                 .now = QTime(12, 0)},
        RuleCase{.name = "NoSwitchBeforeTheTime",
                 .item = "T005包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 50,
                 .setup = {timeToDay}},
        RuleCase{.name = "SwitchOfATagWithoutDayPrice",
                 .item = "V包间费",
                 .method = "半小时计费",
                 .price = 20,
                 .minutes = 200,
                 .setup = {hoursToDay}},
        RuleCase{.name = "SwitchToPartCents",
                 .item = "T004包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 200,
                 .setup = {hoursToDay,
                           "UPDATE [房间类型] SET [全天房价]=2.675 WHERE [项目名称]='小型包间'"}},
        // Starts stored otherwise: not a date at all, or in another form the rules here read.
        RuleCase{.name = "NoSuchDay",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 0,
                 .start = "2026-02-30 10:00:00",
                 .changes = false},
        RuleCase{.name = "NoSuchMinute",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 0,
                 .start = "2026-12-20 10:60:00",
                 .changes = false},
        RuleCase{.name = "HourTwentyFour",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 0,
                 .start = "2026-12-19 24:00:00"},
        RuleCase{.name = "IsoForm",
                 .item = "T001包间",
                 .method = "按小时计费",
                 .price = 30,
                 .minutes = 0,
                 .start = "2026-12-20T12:20:00"},
        RuleCase{.name = "DateOnly",
                 .item = "T005包间",
                 .method = "按全天计费",
                 .price = 600,
                 .minutes = 0,
                 .start = "2026-12-19"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
