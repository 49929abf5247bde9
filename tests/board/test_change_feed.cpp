// Two stations on one database: what one commits shows on the other's board within a second.
#include "BoardFixture.h"
#include "board/ChangeFeed.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QTest>

namespace lanxi::test {
namespace {

// An upper limit, not a delay: wait() returns as soon as the signal arrives, so a passing test is
// faster and a missing signal costs the full second.
constexpr int withinMs = 1000;

class ChangeFeedTest : public BoardTest {
protected:
    // The order matters: the board is filled first, so that later changes meet existing entries,
    // and the model follows the feed before start(), so that nothing the feed reports is missed.
    void SetUp() override {
        BoardTest::SetUp();
        model->loadAll();
        other = m_db->openAnother();
        feed = std::make_unique<ChangeFeed>(db());
        model->follow(*feed);
        ASSERT_TRUE(feed->start());
    }
    // The feed was built on db() and the second connection came from m_db, so both are let go
    // before the base fixture takes its database down.
    void TearDown() override {
        feed.reset();
        other.reset();
        BoardTest::TearDown();
    }

    // The other station sets a place's state and keeps it (or rolls it back).
    void elsewhere(const QString& number, const QString& state, bool keep = true) {
        // With keep false nothing commits, and the transaction ends at the closing brace. The
        // query is declared after it and is therefore destroyed first.
        Transaction t(*other);
        Query q(*other, "UPDATE [手牌房间] SET [状态]=:zt WHERE [编号]=:bh");
        q.bind("zt", state);
        q.bind("bh", number);
        q.exec();
        if (keep) t.commit();
    }
    // Use this for a number the tag page currently shows: rowOfNumber() gives -1 for one that is
    // absent, which is no valid position for at().
    int pictureOf(const QString& number) {
        return model->tags().at(model->tags().rowOfNumber(number)).picture;
    }

    std::unique_ptr<Connection> other;
    std::unique_ptr<ChangeFeed> feed;
};

TEST_F(ChangeFeedTest, TagOpenedElsewhereShowsWithPictureAndCounters) {
    const BoardCounters before = model->counters();
    // The spy exists before the other station commits, so it cannot miss the signal; wait() then
    // runs the event loop until it comes.
    QSignalSpy changed(&model->tags(), &QAbstractItemModel::dataChanged);
    elsewhere("103", code::stateOccupied);
    ASSERT_TRUE(changed.wait(withinMs));
    EXPECT_EQ(pictureOf("103"), 1);
    EXPECT_EQ(model->counters().occupied, before.occupied + 1);
    EXPECT_EQ(model->counters().free, before.free - 1);
    EXPECT_EQ(model->counters().total, before.total);
}

TEST_F(ChangeFeedTest, RolledBackChangeNeverShows) {
    QSignalSpy changed(&model->tags(), &QAbstractItemModel::dataChanged);
    // The rolled-back change goes first and the committed one second. Once 102 has shown, the feed
    // has got past 101, so its unchanged picture means something without waiting for a timeout.
    elsewhere("101", code::stateOccupied, false);
    elsewhere("102", code::stateOccupied);
    ASSERT_TRUE(changed.wait(withinMs));
    EXPECT_EQ(pictureOf("101"), 0);
    EXPECT_EQ(pictureOf("102"), 1);
}

TEST_F(ChangeFeedTest, ReloadKeepsTheFilterAndDropsAnEntryLeavingIt) {
    // The page now lists free tags. Tag 104 stops fitting when it becomes occupied, so its row has
    // to go, which is awaited through reloaded, not dataChanged.
    model->filterPage(BoardPageKind::Tags, showAll, QStringLiteral("显示可供"));
    const int free = model->tags().size();
    QSignalSpy reloaded(model.get(), &BoardModel::reloaded);
    elsewhere("104", code::stateOccupied);
    ASSERT_TRUE(reloaded.wait(withinMs));
    EXPECT_EQ(model->tags().size(), free - 1);
    EXPECT_EQ(model->tags().rowOfNumber("104"), -1);
}

TEST_F(ChangeFeedTest, WaitsWhileTheStationIsBusy) {
    bool busy = true;
    // The lambda refers to the local variable, so setting busy to false later takes effect the
    // next time the feed asks.
    feed->setBusy([&busy] { return busy; });
    QSignalSpy changed(&model->tags(), &QAbstractItemModel::dataChanged);
    elsewhere("105", code::stateOccupied);
    // Two polling intervals plus 200 ms give a polling feed time to look at least once while busy.
    EXPECT_FALSE(changed.wait(2 * ChangeFeed::pollMs + 200));
    EXPECT_EQ(pictureOf("105"), 0);
    busy = false;
    // No second write happens here: the change made during the busy time was held back, not lost.
    ASSERT_TRUE(changed.wait(withinMs));
    EXPECT_EQ(pictureOf("105"), 1);
}

TEST_F(ChangeFeedTest, OwnCommitsDoNotReloadTheBoard) {
    QSignalSpy reloaded(model.get(), &BoardModel::reloaded);
    QSignalSpy changed(&model->tags(), &QAbstractItemModel::dataChanged);
    exec("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='106'");
    // The second station's change to 107 serves as the marker: when it shows, the earlier commit
    // to 106 has had its chance to be reported too.
    elsewhere("107", code::stateOccupied);
    ASSERT_TRUE(changed.wait(withinMs));
    EXPECT_EQ(pictureOf("107"), 1);
    if (db().engine() == Engine::PostgreSQL) {
        EXPECT_EQ(reloaded.count(), 0);
        EXPECT_EQ(pictureOf("106"), 0);  // its own action tells the board itself
    }
}

// A restore or a compaction opens the connection anew: the feed listens again.
TEST_F(ChangeFeedTest, KeepsFollowingAfterAReconnect) {
    db().reconnect();
    QSignalSpy changed(&model->tags(), &QAbstractItemModel::dataChanged);
    QSignalSpy reloaded(model.get(), &BoardModel::reloaded);
    // The full read is awaited before 108 is written, so that the wait below concerns the new
    // change.
    if (db().engine() == Engine::PostgreSQL) {  // what was missed meanwhile is read in full
        ASSERT_TRUE(reloaded.wait(withinMs));
    }
    elsewhere("108", code::stateOccupied);
    ASSERT_TRUE(changed.wait(withinMs));
    EXPECT_EQ(pictureOf("108"), 1);
}

// The server drops this station's connection (a restart, a network break): the feed opens it
// again by itself, listens again, and what was committed meanwhile shows.
TEST_F(ChangeFeedTest, ReopensALostConnectionAndCatchesUp) {
    if (db().engine() != Engine::PostgreSQL) GTEST_SKIP() << "an embedded database is not lost";
    QSignalSpy lost(feed.get(), &ChangeFeed::connectionLost);
    QSignalSpy back(feed.get(), &ChangeFeed::connectionBack);
    QSignalSpy reloaded(model.get(), &BoardModel::reloaded);
    const QVariant pid = Query::scalar(db(), "SELECT pg_backend_pid()");
    Query::scalar(*other, "SELECT pg_terminate_backend(:pid)", {{"pid", pid}});
    elsewhere("108", code::stateOccupied);  // while no one listens on this station's behalf
    ASSERT_TRUE(reloaded.wait(withinMs + 2 * ChangeFeed::probeMs));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(pictureOf("108"), 1);
    QSignalSpy changed(&model->tags(), &QAbstractItemModel::dataChanged);
    elsewhere("109", code::stateOccupied);
    ASSERT_TRUE(changed.wait(withinMs));
    EXPECT_EQ(pictureOf("109"), 1);
    EXPECT_EQ(reloaded.count(), 1);  // the next change came in place, heard again
}

// A database whose owner never installed the notifying triggers: the station polls instead.
TEST_F(ChangeFeedTest, WithoutTheNotifyingTriggersTheStationPolls) {
    if (db().engine() != Engine::PostgreSQL) {
        EXPECT_TRUE(feed->polls());
        GTEST_SKIP() << "a SQLite station always polls";
    }
    EXPECT_FALSE(feed->polls());
    // The old feed goes before the triggers do. The new one finds none when it starts and chooses
    // polling; it has to be followed again because Qt drops connections together with their
    // sender.
    feed.reset();
    for (const char* table : {"手牌房间", "顾客开单", "顾客消费", "技师", "技师排班", "员工提成"})
        db().run(QStringLiteral("DROP TRIGGER lanxi_feed ON [%1]").arg(QString::fromUtf8(table)));
    feed = std::make_unique<ChangeFeed>(db());
    model->follow(*feed);
    ASSERT_TRUE(feed->start());
    EXPECT_TRUE(feed->polls());
    QSignalSpy reloaded(model.get(), &BoardModel::reloaded);
    // Polling leads to a full reload, so the wait is for reloaded. The rolled-back 103 must still
    // be free after it.
    elsewhere("103", code::stateOccupied, false);
    elsewhere("104", code::stateOccupied);
    ASSERT_TRUE(reloaded.wait(withinMs));
    EXPECT_EQ(pictureOf("103"), 0);
    EXPECT_EQ(pictureOf("104"), 1);
}

// A statement writing bills or items is announced once, whatever its number of rows: each tag
// it touched (a moved item's old tag too), or one reload past a few dozen tags.
TEST_F(ChangeFeedTest, AStatementOnBillsIsAnnouncedOncePerTagItTouched) {
    if (db().engine() != Engine::PostgreSQL) GTEST_SKIP() << "a SQLite station polls";
    std::unique_ptr<Connection> listener = m_db->openAnother();
    QSqlDriver* driver = listener->database().driver();
    ASSERT_TRUE(driver->subscribeToNotification(QStringLiteral("lanxi_board")));
    QSignalSpy heard(driver, &QSqlDriver::notification);
    const struct {
        const char* sql;
        QStringList payloads;
    } cases[] = {
        {"INSERT INTO [顾客消费] ([手牌号], [消费项目]) VALUES ('X1', '茶'), ('X1', '可乐'), "
         "('X2', '茶')",
         {"bill\tX1", "bill\tX2"}},
        {"UPDATE [顾客消费] SET [手牌号]='X3' WHERE [手牌号]='X1'", {"bill\tX1", "bill\tX3"}},
        {"UPDATE [顾客消费] SET [手牌号]='X4' WHERE [手牌号]='none'", {}},
        {"INSERT INTO [顾客开单] ([手牌号]) SELECT 'Y' || g FROM generate_series(1, 60) g",
         {"reload"}},
        {"DELETE FROM [顾客消费] WHERE instr([手牌号], 'X') = 1", {"bill\tX2", "bill\tX3"}},
        {"DELETE FROM [顾客开单] WHERE instr([手牌号], 'Y') = 1", {"reload"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        heard.clear();
        Transaction t(*other);
        Query(*other, QString::fromUtf8(c.sql)).exec();
        t.commit();
        if (!c.payloads.isEmpty()) {
            ASSERT_TRUE(heard.wait(withinMs));
        }
        QTest::qWait(200);  // anything more the server sends
        QStringList payloads;
        for (const QList<QVariant>& n : heard) payloads << n.at(2).toString();
        payloads.sort();
        EXPECT_EQ(payloads, c.payloads);
    }
}

TEST(ChangeFeedPayload, NamesWhatChanged) {
    // hear() needs no database access; a connection object that is never opened is enough.
    Connection none{ConnectionSettings{}};
    ChangeFeed feed(none);
    QSignalSpy places(&feed, &ChangeFeed::placeChanged);
    QSignalSpy bills(&feed, &ChangeFeed::billChanged);
    QSignalSpy reloads(&feed, &ChangeFeed::reloadNeeded);
    QSignalSpy technicians(&feed, &ChangeFeed::techniciansChanged);
    // Fields are separated by tabs. The same place heard twice before a flush gives one
    // placeChanged, whose second argument is the number.
    feed.hear(QStringLiteral("place\t手牌\t101"));
    feed.hear(QStringLiteral("place\t手牌\t101"));
    feed.hear(QStringLiteral("bill\t101"));
    ASSERT_TRUE(feed.flush());
    EXPECT_EQ(places.count(), 1);
    EXPECT_EQ(places.at(0).at(1).toString(), QStringLiteral("101"));
    EXPECT_EQ(bills.count(), 1);
    EXPECT_EQ(reloads.count(), 0);
    // The first flush emptied what was collected, so this one has nothing to report and returns
    // false.
    EXPECT_FALSE(feed.flush());
    feed.hear(QStringLiteral("技师"));
    // A message of no known form is not dropped: the flush also asks for a reload, next to the
    // technicians signal.
    feed.hear(QStringLiteral("something new"));
    ASSERT_TRUE(feed.flush());
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_EQ(technicians.count(), 1);
}

}  // namespace
}  // namespace lanxi::test
