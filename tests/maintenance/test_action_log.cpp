// The record of sensitive actions, on both engines: its chain, its tamper checks, every
// action's row written inside the action's own transaction, and its survival of backup,
// restore and clean-up.
#include "../checkout/CheckoutFixture.h"

#include "app/LogAction.h"
#include "auth/czyszLogic.h"
#include "auth/loginLogic.h"
#include "bills/gktcLogic.h"
#include "bills/zjxfLogic.h"
#include "checkout/Settlement.h"
#include "checkout/jdyhLogic.h"
#include "db/ActionLog.h"
#include "db/Transaction.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/datarestoreLogic.h"
#include "maintenance/sjqlLogic.h"
#include "maintenance/sjysLogic.h"
#include "members/hyczLogic.h"
#include "members/hyglLogic.h"
#include "members/hyzzLogic.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <thread>

using namespace lanxi;
using namespace lanxi::test;
using namespace lanxi::actionlog;

namespace {

// The bill most tests work on. The action table repeats the number as a literal in its bill
// column, so both must change together.
const QString bill = QStringLiteral("KD202612200001");

// A checkout database with helpers that write, count and read log rows and take a bill through to
// its ending. The members are public, and those of DbTest are made so by the using lines, because
// the lambdas in the action table work on the fixture from outside the class.
class ActionLogTest : public CheckoutTest {
public:
    using DbTest::clock;
    using DbTest::db;
    using DbTest::exec;
    using DbTest::prompter;
    void SetUp() override {
        CheckoutTest::SetUp();
        // Set once the base has prepared the session. The tests expect this name in the 工作站
        // column.
        session.station = s("收银台");
    }
    // Built from the session at the moment of the call, so it names whoever is the operator then.
    // It sets no key; the tests of signed rows add one to their copy.
    Signer signer() { return {clock, session.station, session.currentOperator}; }
    int logRows() { return count(table); }
    // The value of one column in the newest row, the one with the highest 序号. The column name goes
    // into the SQL as text, so pass only fixed names.
    QVariant last(const char* column) {
        return scalar(s("SELECT [") + s(column) +
                      s("] FROM [_操作日志] ORDER BY [序号] DESC LIMIT 1"));
    }
    // Writes one row the way an action does: logAction works inside a transaction its caller has
    // opened, and the row lasts only once that is committed.
    void append(const QString& action, double before, double after) {
        Transaction t(db());
        logAction(db(), signer(),
                  {.action = action, .bill = bill, .before = before, .after = after});
        t.commit();
    }
    // Every later insert into the log fails, as a full disk or a lost server would fail it.
    void failLogWrites() {
        if (db().engine() == Engine::SQLite) {
            // ABORT undoes the insert but leaves SQLite's transaction open, so anything else the
            // action wrote is gone only if the action rolls back itself.
            exec(
                s("CREATE TRIGGER [log_fails] BEFORE INSERT ON [_操作日志] BEGIN "
                  "SELECT RAISE(ABORT, 'log write failed'); END"));
        } else {
            // PostgreSQL triggers call a function, which must therefore exist first. The error
            // text is the same on both engines because a test looks for it in what the operator is
            // told.
            db().run(
                s("CREATE FUNCTION log_fails() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                  "RAISE EXCEPTION 'log write failed'; END $f$"));
            db().run(
                s("CREATE TRIGGER [log_fails] BEFORE INSERT ON [_操作日志] FOR EACH ROW "
                  "EXECUTE FUNCTION log_fails()"));
        }
    }
    // Tag 101 with a massage and a drink: 78.00.
    qint64 drink = 0;
    std::optional<CheckoutState> priced;  // its checkout, prepared beforehand
    void bill101() {
        openBill(bill, {s("101")});
        addItem(bill, s("101"), s("足疗"), 68);
        // The number of this row is kept for the actions that give away or return the drink; until
        // bill101 has run it is 0.
        drink = addItem(bill, s("101"), s("可乐"), 10);
    }
    // Adds an operator with a row for each listed right, all switched off, so that switching on a
    // single one changes the sum of the column from 0 to 1.
    void operatorWithRights(const QString& name) {
        exec(s("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES (:n,'x')"), {{"n", name}});
        exec(s("INSERT INTO [工作人员操作权限] "
               "([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
               "SELECT :n, [系统功能类别], [系统功能名称], 0 FROM [操作权限集合表]"),
             {{"n", name}});
    }
    // Pays exactly the amount to be collected, so neither change nor a shortfall plays a part. A
    // test that types another amount must set st.collect before the call, since the payment is
    // copied from it and AmountsChanged then brings the state up to date.
    bool settle(CheckoutState& st) {
        st.payment = st.collect;
        AmountsChanged(st);
        Context c = ctx();
        return SettleCheckout(c, st, {}) == SettleOutcome::Settled;
    }
    // Takes tag 101 from preparation to settlement with the given ending. False means some step
    // was refused: no checkout was prepared, the member was not applied or the settlement did not
    // go through.
    bool endBill(Ending ending, const char* member = nullptr) {
        auto st = prepare(s("101"));
        if (!st) return false;
        if (member) {
            // The member is applied before the ending is set, because a bill that is hung is
            // logged under a member's number.
            st->memberEntry = s(member);
            Context c = ctx();
            if (ApplyMember(c, *st, {}) != MemberOutcome::Applied) return false;
        }
        SetEnding(*st, ending, true);
        return settle(*st);
    }
};

// ---- the chain -----------------------------------------------------------------------

TEST_F(ActionLogTest, RowsFollowEachOtherAndTheChainHolds) {
    append(act::billVoided, 78, 0);
    // The first row is written at the fixture's 14:00, so the second must say 14:05:00. The time
    // comes from the signer's clock, not from the database.
    clock.advanceMinutes(5);
    append(act::billFree, 12.345, 0);
    EXPECT_EQ(logRows(), 2);
    EXPECT_EQ(last("序号").toInt(), 2);
    EXPECT_EQ(last("操作时间").toString(), s("2026-12-20 14:05:00"));
    EXPECT_EQ(last("工作站").toString(), s("收银台"));
    EXPECT_EQ(last("操作人员").toString(), s("超级用户"));
    EXPECT_DOUBLE_EQ(last("操作前").toDouble(), 12.34);  // cents, half to even
    EXPECT_TRUE(last("会员编号").toString().isEmpty());
    const QString first = scalar(s("SELECT [校验码] FROM [_操作日志] WHERE [序号]=1")).toString();
    EXPECT_EQ(first.size(), 64);
    const QVector<Row> rows = readAll(db());
    ASSERT_EQ(rows.size(), 2);
    // A row's hash covers its own values and the hash before it. It is worked out here from the
    // row as read back, so every value must hash the same after its trip through the database.
    EXPECT_EQ(rows[1].hash, chainHash(rows[1], first));
    const ChainCheck check = verifyChain(db());
    EXPECT_TRUE(check.intact());
    EXPECT_EQ(check.rows, 2);
}

// A log without rows counts as intact with 0 rows checked, and not as one whose first row is
// missing.
TEST_F(ActionLogTest, AnEmptyLogHolds) {
    const ChainCheck check = verifyChain(db());
    EXPECT_TRUE(check.intact());
    EXPECT_EQ(check.rows, 0);
}

struct TamperCase {
    const char* name;
    const char* sql;  // run by another connection after four rows were written
    // The number verifyChain must report: the row's own number when it was changed, the absent
    // number when it was deleted.
    qint64 brokenAt;
    ChainCheck::Problem problem;
};

// The fixture is already a gtest class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class Tamper : public ActionLogTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(Tamper, IsFoundAtTheRowTouched) {
    // Four rows numbered 1 to 4 with 10, 20, 30 and 40 as the amount before, so the cases can name
    // rows by number.
    for (int i = 1; i <= 4; ++i) append(act::billVoided, 10.0 * i, 0);
    // Without this a break that was there from the start could pass for one made by the case.
    ASSERT_TRUE(verifyChain(db()).intact());
    auto other = m_db->openAnother();
    Query(*other, s(GetParam().sql)).exec();
    const ChainCheck check = verifyChain(db());
    EXPECT_EQ(check.problem, GetParam().problem);
    EXPECT_EQ(check.brokenAt, GetParam().brokenAt);
}

// The first break is the one reported: HashEdited also spoils the link to row 3, yet the answer is
// 2. AmountCleared turns a 0 into NULL, which must hash differently from zero. TimeEdited touches
// the last row, which has no successor to give it away and is found by its own hash. After
// RowDeleted the numbers run 1, 3, 4, so 2 is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tamper,
    ::testing::Values(
        TamperCase{.name = "AmountEdited",
                   .sql = "UPDATE [_操作日志] SET [操作前]=5 WHERE [序号]=2",
                   .brokenAt = 2,
                   .problem = ChainCheck::Changed},
        TamperCase{.name = "AmountCleared",
                   .sql = "UPDATE [_操作日志] SET [操作后]=NULL WHERE [序号]=3",
                   .brokenAt = 3,
                   .problem = ChainCheck::Changed},
        TamperCase{.name = "OperatorEdited",
                   .sql = "UPDATE [_操作日志] SET [操作人员]='小王' WHERE [序号]=1",
                   .brokenAt = 1,
                   .problem = ChainCheck::Changed},
        TamperCase{.name = "TimeEdited",
                   .sql = "UPDATE [_操作日志] SET [操作时间]='2026-12-19 14:00:00' WHERE [序号]=4",
                   .brokenAt = 4,
                   .problem = ChainCheck::Changed},
        TamperCase{.name = "HashEdited",
                   .sql = "UPDATE [_操作日志] SET [校验码]='00' WHERE [序号]=2",
                   .brokenAt = 2,
                   .problem = ChainCheck::Changed},
        TamperCase{.name = "RowDeleted",
                   .sql = "DELETE FROM [_操作日志] WHERE [序号]=2",
                   .brokenAt = 2,
                   .problem = ChainCheck::Missing},
        TamperCase{.name = "FirstDeleted",
                   .sql = "DELETE FROM [_操作日志] WHERE [序号]=1",
                   .brokenAt = 1,
                   .problem = ChainCheck::Missing}),
    [](const auto& info) { return std::string(info.param.name); });

// With the rows signed, what a plain chain cannot find: a row edited with every later hash
// recomputed, rows cut off the end, signatures taken away.
struct SignedTamperCase {
    const char* name;
    // Gets a second connection and the rows as they were before the change, so that a case can
    // alter them or reuse their signatures.
    std::function<void(Connection&, QVector<Row>&)> tamper;  // after four signed rows
    qint64 brokenAt;
    ChainCheck::Problem problem;
};

class SignedTamper : public ActionLogTest,
                     public ::testing::WithParamInterface<SignedTamperCase> {};

// Writer and verifier must use the same bytes: with another key the rows cannot be judged, as
// RowsOfAnotherKeyAreCountedAsUnchecked shows.
const QByteArray logKey = QByteArrayLiteral("0123456789abcdef0123456789abcdef");

// Writes the rows as given, each hash recomputed from the one before.
void rewriteChain(Connection& c, const QVector<Row>& rows) {
    // Starts empty because the first row has no predecessor, and then carries each new hash on to
    // the next row.
    QString previous;
    for (Row r : rows) {
        r.hash = chainHash(r, previous);
        previous = r.hash;
        // Only the amount before and the hash are written. The signatures stay as they were, since
        // renewing them takes the key; a case that alters another field would need it added here.
        Query q(c, s("UPDATE [_操作日志] SET [操作前]=:czq, [校验码]=:jym WHERE [序号]=:xh"));
        // An amount that is not set is bound as NULL, not as 0, so that the stored row agrees with
        // the hash just computed for it.
        q.bind(s("czq"), r.before ? QVariant(*r.before) : QVariant());
        q.bind(s("jym"), r.hash).bind(s("xh"), r.seq);
        q.exec();
    }
}

TEST_P(SignedTamper, IsFoundWithTheKey) {
    // The key makes logAction sign each row besides chaining it. The amount after is left out, so
    // these rows also cover an unset value.
    Signer by = signer();
    by.key = logKey;
    for (int i = 1; i <= 4; ++i) {
        Transaction t(db());
        logAction(db(), by, {.action = act::billVoided, .bill = bill, .before = 10.0 * i});
        t.commit();
    }
    ASSERT_TRUE(verifyChain(db(), logKey).intact());
    // Read before the change, because EndCutOffAndHeadMoved needs the signature row 2 had.
    QVector<Row> rows = readAll(db());
    auto other = m_db->openAnother();
    GetParam().tamper(*other, rows);
    const ChainCheck check = verifyChain(db(), logKey);
    EXPECT_EQ(check.problem, GetParam().problem);
    EXPECT_EQ(check.brokenAt, GetParam().brokenAt);
}

// The log has a head, kept in a table of its own, which tells where the rows should end. In
// HeadRemoved all four rows are still sound, so the place reported is the number after the last
// one, 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignedTamper,
    ::testing::Values(
        SignedTamperCase{.name = "EditedAndRehashed",
                         .tamper =
                             [](Connection& c, QVector<Row>& rows) {
                                 // The vector counts from 0, so this is row 2. Once rewritten, the
                                 // hashes of all four rows fit together again and only the
                                 // signature of row 2 no longer matches its content.
                                 rows[1].before = 5;
                                 rewriteChain(c, rows);
                             },
                         .brokenAt = 2,
                         .problem = ChainCheck::Changed},
        SignedTamperCase{.name = "EndCutOff",
                         .tamper =
                             [](Connection& c, QVector<Row>&) {
                                 // Rows 1 and 2 still link correctly, and only the head knows that
                                 // more should follow. The first one absent is row 3.
                                 Query(c, s("DELETE FROM [_操作日志] WHERE [序号] >= 3")).exec();
                             },
                         .brokenAt = 3,
                         .problem = ChainCheck::Missing},
        SignedTamperCase{.name = "EndCutOffAndHeadMoved",
                         .tamper =
                             [](Connection& c, QVector<Row>& rows) {
                                 Query(c, s("DELETE FROM [_操作日志] WHERE [序号] >= 3")).exec();
                                 // The head is made to agree with the shortened log and given the
                                 // signature of row 2. That must not pass for the head's own, or
                                 // rows could be cut off without a trace; the break is reported at
                                 // 2, where the head now points.
                                 Query q(c, s("UPDATE [_操作日志链头] SET [序号]=2, [签名]=:qm"));
                                 q.bind(s("qm"), rows[1].signature);
                                 q.exec();
                             },
                         .brokenAt = 2,
                         .problem = ChainCheck::Changed},
        SignedTamperCase{
            .name = "HeadRemoved",
            .tamper = [](Connection& c,
                         QVector<Row>&) { Query(c, s("DELETE FROM [_操作日志链头]")).exec(); },
            .brokenAt = 5,
            .problem = ChainCheck::Missing},
        SignedTamperCase{
            .name = "SignaturesTakenAway",
            .tamper =
                [](Connection& c, QVector<Row>&) {
                    // Content and hashes are untouched. A row without a signature after signed
                    // ones counts as changed, not as merely unchecked, and the first such row is
                    // 3.
                    Query(c, s("UPDATE [_操作日志] SET [签名]='' WHERE [序号] >= 3")).exec();
                },
            .brokenAt = 3,
            .problem = ChainCheck::Changed}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows signed with another station's key are counted, not judged; the plain chain still is.
TEST_F(ActionLogTest, RowsOfAnotherKeyAreCountedAsUnchecked) {
    Signer by = signer();
    by.key = logKey;
    for (int i = 1; i <= 3; ++i) {
        Transaction t(db());
        logAction(db(), by, {.action = act::billVoided, .bill = bill, .before = 10.0 * i});
        t.commit();
    }
    // The key differs from the one the rows were signed with. Their hashes still link, so the log
    // is intact, but none of the three signatures could be confirmed.
    const ChainCheck check = verifyChain(db(), QByteArrayLiteral("another station's own key"));
    EXPECT_TRUE(check.intact());
    EXPECT_EQ(check.rows, 3);
    // Intact alone does not mean that the signatures were confirmed; a caller has to look at this
    // count too.
    EXPECT_EQ(check.unchecked, 3);
}

TEST_F(ActionLogTest, TwoStationsWritingAtOnceNeverForkTheChain) {
    constexpr int each = 15;
    // Each thread works through a connection of its own, as a separate station would, and commits
    // row by row so that the two can interleave.
    auto station = [this](const char* name) {
        auto connection = m_db->openAnother();
        for (int i = 0; i < each; ++i) {
            Transaction t(*connection);
            logAction(*connection, {clock, s(name), s("超级用户")}, {.action = act::login});
            t.commit();
        }
    };
    std::thread a(station, "前台");
    std::thread b(station, "收银台");
    // Both threads must have finished before the rows are counted.
    a.join();
    b.join();
    // Two stations that read the same last row would both want the next number. With 15 rows from
    // each, 30 rows in an unbroken chain show that neither lost a row nor linked to the wrong one.
    EXPECT_EQ(logRows(), 2 * each);
    const ChainCheck check = verifyChain(db());
    EXPECT_TRUE(check.intact()) << check.brokenAt;
    EXPECT_EQ(check.rows, 2 * each);
}

// On a server nothing holds the log between reading its last row and writing the next: a
// station that wrote the number meanwhile keeps it, and this row follows that one.
TEST_F(ActionLogTest, ARowWhoseNumberWasTakenMeanwhileFollowsTheRowThatTookIt) {
    if (db().engine() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite holds the write lock";
    // Lets another station append a row just as the watched connection sends its own insert, after
    // that connection has read the last row and chosen its number. This gives the collision every
    // time, where threads would only meet it by chance.
    class AppendFirst final : public StatementObserver {
    public:
        AppendFirst(Connection& other, const Signer& by) : m_other(other), m_by(by) {}
        void sent(const QString& sql) override {
            if (m_done || !sql.startsWith(s("INSERT INTO [_操作日志]"))) return;
            // Set before the other row is written, so this happens once: the insert sent again
            // with a new number must find the way free.
            m_done = true;
            Transaction t(m_other);
            logAction(m_other, m_by, {.action = act::login});
            t.commit();
        }

    private:
        Connection& m_other;
        Signer m_by;
        bool m_done = false;
    };
    // Row 1 gives both stations the same last row to follow.
    append(act::billFree, 10, 0);
    const auto other = m_db->openAnother();
    AppendFirst first(*other, {clock, s("前台"), s("超级用户")});
    db().setObserver(&first);
    // This append first aims at number 2, which the other station takes meanwhile. It has to read
    // the log again and become row 3, linked to the other station's row.
    append(act::billVoided, 20, 0);
    // The observer is a local object, so the connection must let go of it before the test ends.
    db().setObserver(nullptr);
    EXPECT_EQ(logRows(), 3);
    EXPECT_EQ(last("操作").toString(), act::billVoided);
    EXPECT_EQ(last("序号").toInt(), 3);
    const ChainCheck check = verifyChain(db());
    EXPECT_TRUE(check.intact()) << check.brokenAt;
    EXPECT_EQ(check.rows, 3);
}

// ---- every action writes its row in its own transaction --------------------------------

struct ActionCase {
    const char* name;
    // May be empty for an action that needs no preparation; both tests check before they call it.
    std::function<void(ActionLogTest&)> arrange;
    std::function<bool(ActionLogTest&)> act;  // true when the action says it was done
    // The text expected in the 操作 column, by which the row is found again.
    const char* action;
    const char* effect;  // a select whose value the action changes
    // Null here or for the member, like an empty before or after, means that the column is not
    // checked, not that it must be empty.
    const char* bill;
    const char* member;
    std::optional<double> before;
    std::optional<double> after;
};

class Actions : public ActionLogTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(Actions, WriteTheirRowWithWhatTheyDid) {
    const ActionCase& c = GetParam();
    if (c.arrange) c.arrange(*this);
    // Read after arrange and before the action, so that a difference can only come from the
    // action.
    const QVariant effect = scalar(s(c.effect));
    const int rows = logRows();
    ASSERT_TRUE(c.act(*this)) << prompter.texts().join(s(" | ")).toStdString();
    EXPECT_NE(scalar(s(c.effect)), effect);
    ASSERT_GT(logRows(), rows);
    // An action may write more than one row, so the first new one of the expected kind is looked
    // up. Numbers run from 1 without gaps, which is why the row count taken before serves as the
    // last old number.
    const int row = scalar(s("SELECT min([序号]) FROM [_操作日志] WHERE [操作]=:cz AND [序号]>:n"),
                           {{"cz", s(c.action)}, {"n", rows}})
                        .toInt();
    // With no such row min gives NULL, which reads as 0.
    ASSERT_GT(row, 0) << c.action;
    const auto field = [&](const char* column) {
        return scalar(s("SELECT [") + s(column) + s("] FROM [_操作日志] WHERE [序号]=:n"),
                      {{"n", row}});
    };
    // The clock has not been moved, so the row carries the fixture's starting time.
    EXPECT_EQ(field("操作时间").toString(), s("2026-12-20 14:00:00"));
    EXPECT_EQ(field("工作站").toString(), s("收银台"));
    EXPECT_EQ(field("操作人员").toString(), s("超级用户"));
    if (c.bill) {
        EXPECT_EQ(field("帐单号").toString(), s(c.bill));
    }
    if (c.member) {
        EXPECT_EQ(field("会员编号").toString(), s(c.member));
    }
    if (c.before) {
        EXPECT_DOUBLE_EQ(field("操作前").toDouble(), *c.before);
    }
    if (c.after) {
        EXPECT_DOUBLE_EQ(field("操作后").toDouble(), *c.after);
    }
    EXPECT_TRUE(verifyChain(db()).intact());
}

TEST_P(Actions, AreUndoneWhenTheirRowCannotBeWritten) {
    const ActionCase& c = GetParam();
    if (c.arrange) c.arrange(*this);
    const QVariant effect = scalar(s(c.effect));
    const int rows = logRows();
    // Comes after arrange, which may itself write to the log, as the clean-up case does.
    failLogWrites();
    // The result is not looked at. What matters is that nothing the action wrote remains and that
    // the operator is told why.
    c.act(*this);
    EXPECT_EQ(scalar(s(c.effect)), effect);
    EXPECT_EQ(logRows(), rows);
    EXPECT_TRUE(prompter.texts().join(s("|")).contains(s("log write failed")))
        << prompter.texts().join(s(" | ")).toStdString();
}

// Gives the case a member with a 储值卡 holding the stated balance, the starting point for the
// amounts expected in the row.
void member(ActionLogTest& t, const char* number, double balance) {
    t.addMember(s(number), s("储值卡"), balance);
}

// Each entry runs in both tests, once normally and once with the log refusing rows, so act may
// rely only on what its own arrange has set up. The amounts follow from there: bill101 comes to 68
// + 10 = 78, and a voided or free bill goes from 78 to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Actions,
    ::testing::Values(
        ActionCase{.name = "LogIn",
                   .arrange = {},
                   .act =
                       [](ActionLogTest& t) {
                           // The log's row count serves as the effect, so for a log-in the row
                           // itself is the change looked for.
                           return checkOperatorPassword(t.ctx(), s("超级用户"), superPassword) ==
                                  LoginCheck::Ok;
                       },
                   .action = "登录",
                   .effect = "SELECT count(*) FROM [_操作日志]",
                   .bill = nullptr,
                   .member = nullptr,
                   .before = {},
                   .after = {}},
        ActionCase{.name = "OperatorAdded",
                   .arrange = {},
                   .act =
                       [](ActionLogTest& t) {
                           return RightsAdmin(t.ctx()).addOperator(s("小王"), s("1"), s("1")) ==
                                  RightsAdmin::AddResult::Ok;
                       },
                   .action = "增加操作员",
                   .effect = "SELECT count(*) FROM [操作人员]",
                   .bill = nullptr,
                   .member = nullptr,
                   .before = {},
                   .after = {}},
        ActionCase{.name = "OperatorDeleted",
                   .arrange = [](ActionLogTest& t) { t.operatorWithRights(s("小王")); },
                   .act =
                       [](ActionLogTest& t) {
                           // 小王 is the only operator added, so the answer expected is LastDeleted.
                           RightsAdmin admin(t.ctx());
                           return admin.open() &&
                                  admin.deleteOperator() == RightsAdmin::DeleteResult::LastDeleted;
                       },
                   .action = "删除操作员",
                   .effect = "SELECT count(*) FROM [操作人员]",
                   .bill = nullptr,
                   .member = nullptr,
                   .before = {},
                   .after = {}},
        ActionCase{.name = "RightsChanged",
                   .arrange = [](ActionLogTest& t) { t.operatorWithRights(s("小王")); },
                   .act =
                       [](ActionLogTest& t) {
                           RightsAdmin admin(t.ctx());
                           // All of 小王's rights start switched off, so one toggle raises the sum
                           // in the effect from 0 to 1.
                           if (!admin.open() || !admin.toggleRight()) return false;
                           admin.close();
                           return true;
                       },
                   .action = "权限变更",
                   .effect = "SELECT sum([操作权限]) FROM [工作人员操作权限]",
                   .bill = nullptr,
                   .member = nullptr,
                   .before = {},
                   .after = {}},
        ActionCase{.name = "BillVoided",
                   .arrange = [](ActionLogTest& t) { t.bill101(); },
                   .act = [](ActionLogTest& t) { return t.endBill(Ending::Void); },
                   .action = "退单",
                   .effect = "SELECT count(*) FROM [结帐单]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 78.0,
                   .after = 0.0},
        ActionCase{.name = "BillFree",
                   .arrange = [](ActionLogTest& t) { t.bill101(); },
                   .act = [](ActionLogTest& t) { return t.endBill(Ending::Free); },
                   .action = "免费",
                   .effect = "SELECT count(*) FROM [结帐单]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 78.0,
                   .after = 0.0},
        ActionCase{.name = "BillHung",
                   .arrange =
                       [](ActionLogTest& t) {
                           t.bill101();
                           // Hanging a bill needs a member to owe it. His balance of 0 plays no
                           // part, since the 78 is not paid from the card.
                           member(t, "M001", 0);
                       },
                   .act = [](ActionLogTest& t) { return t.endBill(Ending::Hang, "M001"); },
                   .action = "挂帐",
                   .effect = "SELECT count(*) FROM [结帐单]",
                   .bill = "KD202612200001",
                   .member = "M001",
                   .before = 78.0,
                   .after = {}},
        ActionCase{.name = "SignOff",
                   .arrange = [](ActionLogTest& t) { t.bill101(); },
                   .act =
                       [](ActionLogTest& t) {
                           auto st = t.prepare(s("101"));
                           if (!st) return false;
                           Context c = t.ctx();
                           // Follows the sign-off window: open it for this checkout, choose who
                           // signs, give the password, then the kind of discount and its size. The
                           // discount takes hold at ApplySignOff, and the row is expected once the
                           // bill is settled.
                           SignOff so = OpenSignOff(c, *st);
                           so.chosen = s("超级用户");
                           so.password = superPassword;
                           SetSignOffMode(so, SignOff::ByAmount);
                           // Read as an amount because the mode is ByAmount: 78 - 8 = 70 is what
                           // the row must show afterwards.
                           so.entry = s("8");
                           return ApplySignOff(c, *st, so) == SignOffOutcome::Applied &&
                                  t.settle(*st);
                       },
                   .action = "签单优惠",
                   .effect = "SELECT count(*) FROM [结帐单]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 78.0,
                   .after = 70.0},
        ActionCase{.name = "AmountTyped",
                   .arrange = [](ActionLogTest& t) { t.bill101(); },
                   .act =
                       [](ActionLogTest& t) {
                           auto st = t.prepare(s("101"));
                           if (!st) return false;
                           // Typed over the 78 worked out for the bill. The row must keep both
                           // figures, although the items still add up to 78.
                           st->collect = 75;
                           return t.settle(*st);
                       },
                   .action = "手工改价",
                   .effect = "SELECT count(*) FROM [结帐单]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 78.0,
                   .after = 75.0},
        ActionCase{.name = "RatioTyped",
                   .arrange =
                       [](ActionLogTest& t) {
                           t.bill101();
                           // The effect sums 临时结帐单, which belongs to the prepared checkout.
                           // Preparing it inside act would change that sum by itself, and the test
                           // would no longer show what the ratio did.
                           t.priced = t.prepare(s("101"));
                       },
                   .act =
                       [](ActionLogTest& t) {
                           auto& st = t.priced;
                           if (!st) return false;
                           Context c = t.ctx();
                           qint64 seq = 0;
                           // The massage is found by name because the number of its line is not
                           // known beforehand. The ratio applies to this line alone, 68 * 0.5 =
                           // 34, so the row speaks of 68 and 34 and not of the bill's 78.
                           for (const WorkRow& r : t.workList())
                               if (r.item == s("足疗")) seq = r.seq;
                           // A message to the operator counts as a failure here, even if the call
                           // returns true.
                           return ApplyManualRatio(c, *st, seq, s("0.5")) &&
                                  t.prompter.messages().isEmpty();
                       },
                   .action = "手工打折",
                   .effect = "SELECT sum([消费金额]) FROM [临时结帐单]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 68.0,
                   .after = 34.0},
        ActionCase{.name = "ItemGiven",
                   .arrange = [](ActionLogTest& t) { t.bill101(); },
                   .act =
                       [](ActionLogTest& t) {
                           // The drink stays on the bill at no charge: its own amount goes from 10
                           // to 0, and the sum over the bill falls from 78 to 68.
                           return bills::GiveItemFree(t.ctx(), {s("101"), bill}, t.drink);
                       },
                   .action = "项目赠送",
                   .effect = "SELECT sum([消费金额]) FROM [顾客消费]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 10.0,
                   .after = 0.0},
        ActionCase{.name = "ItemReturned",
                   .arrange = [](ActionLogTest& t) { t.bill101(); },
                   .act =
                       [](ActionLogTest& t) {
                           // The return works on what prepareReturn found for the drink's row.
                           // Taking back 1 removes the row, so the effect counts rows here instead
                           // of adding up amounts.
                           const auto source = bills::prepareReturn(t.ctx(), t.drink);
                           return source && bills::ReturnItem(t.ctx(), *source, s("1"));
                       },
                   .action = "项目退回",
                   .effect = "SELECT count(*) FROM [顾客消费]",
                   .bill = "KD202612200001",
                   .member = nullptr,
                   .before = 10.0,
                   .after = 0.0},
        ActionCase{
            .name = "MemberDeleted",
            .arrange = [](ActionLogTest& t) { member(t, "M001", 50); },
            .act = [](ActionLogTest& t) { return ThyglLogic(t.ctx()).deleteMember(s("M001")); },
            .action = "删除会员",
            .effect = "SELECT count(*) FROM [会员信息]",
            .bill = nullptr,
            .member = "M001",
            .before = 50.0,
            .after = 0.0},
        ActionCase{.name = "MemberRecharged",
                   .arrange = [](ActionLogTest& t) { member(t, "M001", 50); },
                   .act =
                       [](ActionLogTest& t) {
                           ThyczLogic logic(t.ctx());
                           const auto card = logic.openFromMemberWindow(s("M001"));
                           // The card opened above holds 50, so adding 100 must leave 150 in the
                           // member's row and in the log.
                           return card && logic.recharge(*card, s("100"), nullptr) ==
                                              ThyczLogic::Outcome::Recharged;
                       },
                   .action = "会员充值",
                   .effect = "SELECT sum([储值卡余额]) FROM [会员信息] WHERE [会员编号]='M001'",
                   .bill = nullptr,
                   .member = "M001",
                   .before = 50.0,
                   .after = 150.0},
        ActionCase{
            .name = "MemberTransferred",
            .arrange =
                [](ActionLogTest& t) {
                    member(t, "M001", 50);
                    // The receiving member has to exist before the transfer.
                    member(t, "M002", 0);
                },
            .act =
                [](ActionLogTest& t) {
                    ThyzzLogic logic(t.ctx());
                    const auto source = logic.open(s("M001"));
                    // Moves 20 of the 50, which leaves 30. The row is expected under the member
                    // who gives, M001, with the balances of that card.
                    return source && logic.transfer(*source, {s(""), s("20"), s("M002")}) ==
                                         ThyzzLogic::Outcome::Transferred;
                },
            .action = "会员转帐",
            .effect = "SELECT sum([储值卡余额]) FROM [会员信息] WHERE [会员编号]='M001'",
            .bill = nullptr,
            .member = "M001",
            .before = 50.0,
            .after = 30.0},
        ActionCase{
            .name = "CleanUp",
            .arrange =
                [](ActionLogTest& t) {
                    // One settled bill, so that the clean-up has something to remove and the count
                    // in the effect changes.
                    t.exec(
                        s("INSERT INTO [结帐单] ([帐单号],[结帐状态]) VALUES "
                          "('ZD202612190001','已结帐')"));
                    // It also puts a row ahead of the clean-up's own, so the chain check at the
                    // end would notice if that row had gone.
                    t.append(act::login, 0, 0);  // kept: the log is not a business table
                },
            .act =
                [](ActionLogTest& t) {
                    // The folder is deleted when the lambda returns; the test looks only at the
                    // database afterwards.
                    QTemporaryDir folder;
                    const Signer by = t.signer();
                    return maintenance::CleanUp(t.db(), t.prompter, s("清理"), folder.path(),
                                                t.clock.now(), by);
                },
            .action = "数据清理",
            .effect = "SELECT count(*) FROM [结帐单]",
            .bill = nullptr,
            .member = nullptr,
            .before = {},
            .after = {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionLogTest, AFailedLogInIsKeptThoughTheLogInFails) {
    // Two kinds of failure: a known operator with a wrong password, and a name nobody has. Each
    // must leave a committed row although no one is logged in.
    EXPECT_EQ(checkOperatorPassword(ctx(), s("超级用户"), s("wrong")), LoginCheck::WrongPassword);
    EXPECT_EQ(checkOperatorPassword(ctx(), s("无名氏"), s("x")), LoginCheck::UnknownOperator);
    auto other = m_db->openAnother();  // committed: another station sees both
    Query q(*other, s("SELECT [操作], [操作人员], [说明] FROM [_操作日志] ORDER BY [序号]"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(s("操作")), s("登录失败"));
    EXPECT_EQ(q.text(s("操作人员")), s("超级用户"));
    // The note holds the reason for the refusal, so the log tells the two failures apart.
    EXPECT_EQ(q.text(s("说明")), s("您输入的密码不对，不能登录！"));
    ASSERT_TRUE(q.next());
    // The row names the operator as typed at the log-in, even one that does not exist, and not the
    // one in the session.
    EXPECT_EQ(q.text(s("操作人员")), s("无名氏"));
    EXPECT_EQ(q.text(s("说明")), s("查无此人！"));
    EXPECT_FALSE(q.next());
}

TEST_F(ActionLogTest, ARefusedActionWritesNoRow) {
    bill101();
    // Prepared while the bill is still open, so this state is out of date once the other station
    // has settled it.
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    // Another station settles the bill meanwhile: this voiding is refused.
    exec(s("UPDATE [顾客开单] SET [结帐标志]=1"));
    SetEnding(*st, Ending::Void, true);
    // The settlement has to look at the bill afresh and refuse. Since the voiding did not happen,
    // the log must not say that it did.
    EXPECT_FALSE(settle(*st));
    EXPECT_EQ(logRows(), 0);
}

// ---- backup, restore and clean-up keep the log -----------------------------------------

TEST_F(ActionLogTest, ARestoreKeepsTheRowsWrittenSinceTheBackup) {
    QTemporaryDir folder;
    const Signer by = signer();
    append(act::billVoided, 78, 0);
    // The backup's own row is written after the copy is made, so the file holds only the 退单 row.
    ASSERT_TRUE(maintenance::Backup(db(), prompter, folder.path(), by))
        << prompter.last().toStdString();
    append(act::billFree, 20, 0);  // after the backup: the restored file does not hold it
    // The first step closes the open datasets before the database is replaced beneath them; the
    // other step is left empty.
    const maintenance::ReopenSteps steps{[this] { dm().closeAll(); }, {}};
    ASSERT_TRUE(maintenance::Restore(
        db(), prompter, QDir(folder.path()).filePath(maintenance::backupFileName), {}, steps, by))
        << prompter.last().toStdString();
    Query q(db(), s("SELECT [操作] FROM [_操作日志] ORDER BY [序号]"));
    q.exec();
    QStringList actions;
    while (q.next()) actions << q.text(s("操作"));
    // The row from the file comes first, then the two written since the copy was made, and the
    // restore's own row last.
    EXPECT_EQ(actions, (QStringList{s("退单"), s("数据备份"), s("免费"), s("数据恢复")}));
    // The two rows kept are 数据备份 and 免费, as neither was in the file. With 退单 from the file and
    // 数据恢复 they make the four rows checked below.
    EXPECT_TRUE(last("说明").toString().endsWith(s("保留恢复前的日志 2 条")));
    const ChainCheck check = verifyChain(db());
    EXPECT_TRUE(check.intact()) << check.brokenAt;
    EXPECT_EQ(check.rows, 4);
}

TEST_F(ActionLogTest, BackupsAndCompactionsAreRecorded) {
    QTemporaryDir folder;
    const Signer by = signer();
    ASSERT_TRUE(maintenance::Backup(db(), prompter, folder.path(), by));
    // The schedule names 23:00 while the clock stands at 14:00, and a backup is still expected
    // from the call below.
    const maintenance::BackupSchedule schedule{folder.path(), QTime(23, 0), 7};
    EXPECT_FALSE(maintenance::runScheduledBackup(db(), schedule, clock.now(), by).isEmpty());
    ASSERT_TRUE(maintenance::Compact(db(), prompter, {}, by));
    Query q(db(), s("SELECT [操作], [说明] FROM [_操作日志] ORDER BY [序号]"));
    q.exec();
    QStringList rows;
    while (q.next()) rows << q.text(s("操作")) + s(" ") + QFileInfo(q.text(s("说明"))).fileName();
    // Only the file name is compared, because the temporary folder differs on each run. The
    // scheduled backup has the day in its name, so it does not replace the one made by hand. The
    // compaction's note is empty, which leaves just the space after its action.
    EXPECT_EQ(rows,
              (QStringList{s("数据备份 zy.qvb"), s("数据备份 zy-20261220.qvb"), s("数据压缩 ")}));
    EXPECT_TRUE(verifyChain(db()).intact());
}

}  // namespace
