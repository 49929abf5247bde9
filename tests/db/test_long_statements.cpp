#include "TestDb.h"

#include "app/Action.h"
#include "db/Interrupt.h"
#include "db/Query.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {
// Counts to n one row at a time: long enough to be stopped midway, on both engines.
QString countTo(qint64 n) {
    return QString(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "SELECT count(*) FROM n")
        .arg(n);
}
}  // namespace

class LongStatements : public DbTest {};

// Stopped on the third ask: the statement ends as cancelled, what its action wrote is undone,
// the connection answers again at once and statements after the watch are not asked. A
// statement started while asked (an event handled meanwhile) is refused, never run alongside.
TEST_F(LongStatements, AStatementStoppedFromItsProgressIsCancelled) {
    struct Case {
        const char* name;
        bool inAction;
    };
    for (const Case c : {Case{.name = "alone", .inAction = false},
                         Case{.name = "in an action that wrote", .inAction = true}}) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [顾客消费]");
        int asked = 0;
        bool cancelled = false, refused = false;
        try {
            const auto startAnother = [&] {
                try {
                    Query(db(), "SELECT 1").exec();
                } catch (const ConnectionBusy&) {
                    refused = true;
                }
            };
            WatchedStatements watch(db(), [&] {
                if (asked == 0) startAnother();
                return ++asked < 3;
            });
            const auto run = [&] { Query(db(), countTo(2'000'000'000)).exec(); };
            if (c.inAction)
                runAction(db(), prompter, [&] {
                    exec("INSERT INTO [顾客消费] ([帐单号]) VALUES ('KD')");
                    run();
                    return true;
                });
            else
                run();
        } catch (const StatementsCancelled& e) {
            cancelled = true;
            EXPECT_EQ(e.message(), "已取消");
        }
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(refused);
        EXPECT_EQ(asked, 3);
        EXPECT_TRUE(prompter.texts().isEmpty());
        EXPECT_EQ(db().keepGoing(), nullptr);
        EXPECT_EQ(db().transactionDepth(), 0);
        EXPECT_EQ(scalar("SELECT count(*) FROM [顾客消费]").toInt(), 0);
        EXPECT_EQ(scalar(countTo(1000)).toInt(), 1000);
    }
}

// Under a watch that lets them run, statements give their results and their own failures.
TEST_F(LongStatements, AWatchedStatementThatRunsOnGivesItsResultOrItsFailure) {
    WatchedStatements watch(db(), [] { return true; });
    Query q(db(), countTo(300'000));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 300'000);
    try {
        Query(db(), "SELECT [x] FROM [没有这张表]").exec();
        ADD_FAILURE() << "a missing table ran";
    } catch (const StatementsCancelled&) {
        ADD_FAILURE() << "a failure taken for a cancel";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("没有这张表")) << e.message().toStdString();
    }
}
