/*
 * Checks opening bills for tags at the front desk, from picking the tags to the rows written.
 * OpenTagBills does the writing: it puts the tags on one bill number, occupies them, adds each
 * kind's opening items and ends reservations, or refuses and leaves nothing behind.
 * prepareBoardCheckIn and loadOpenableTags decide which tags may be offered to it, and TagPicker
 * holds the pending choice and its main tag without touching the database. The tests read the
 * tables back and compare what prompter and board recorded, and two of them watch the SQL itself
 * through a StatementObserver.
 */
#include "BillsTest.h"

#include "bills/TagPicker.h"
#include "bills/lbdjLogic.h"

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

class CheckIn : public BillsTest {
protected:
    // The deposit and the remark default to none, so a test names them only when they matter. The
    // result is false when the opening was refused.
    bool open(const QVector<TagChoice>& tags, const char* mainTag, double deposit = 0,
              const char* remark = "") {
        return OpenTagBills(*ctx, {tags, u(mainTag), deposit, u(remark)});
    }
    // Turns each item into one line of name, price x quantity = amount, billing in brackets and
    // attendant, so a single comparison checks six columns and the order of writing. For example,
    // a minimum charge of 50 reads "50x1=50 [] *", with empty billing and a star as attendant.
    QStringList items(const char* tag) {
        QStringList out;
        Query q(db(), u("SELECT [消费项目],[项目单价],[消费数量],[消费金额],[计费方式],[服务生] "
                        "FROM [顾客消费] "
                        "WHERE [手牌号]=:t ORDER BY [编号]"));
        q.bind("t", u(tag));
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2x%3=%4 [%5] %6")
                       .arg(q.text("消费项目"))
                       .arg(q.decimal("项目单价"))
                       .arg(q.decimal("消费数量"))
                       .arg(q.decimal("消费金额"))
                       .arg(q.text("计费方式"), q.text("服务生"));
        return out;
    }
    const QString plain = u("普通手牌"), vip = u("VIP手牌");
};

// The main tag is the second in the list, so the deposit has to follow the named tag and not the
// first one. The sum over the bill is also 200, which shows that the other two tags carry nothing.
TEST_F(CheckIn, ThreeTagsShareOneBillAndOnlyTheMainTagCarriesTheDeposit) {
    ASSERT_TRUE(
        open({{plain, u("101")}, {plain, u("103")}, {vip, u("V01")}}, "103", 200, "  老客户 "));
    EXPECT_EQ(count(u("SELECT count(DISTINCT [帐单号]) FROM [顾客开单]")), 1);
    EXPECT_EQ(text(u("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='101'")), u("KD202612200001"));
    EXPECT_EQ(money(u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='103'")), 200);
    EXPECT_EQ(money(u("SELECT sum([押金金额]) FROM [顾客开单]")), 200);
    // Read from a tag that is not the main one: the remark goes to it as well, with the
    // surrounding spaces removed.
    EXPECT_EQ(text(u("SELECT [备注] FROM [顾客开单] WHERE [手牌号]='V01'")), u("老客户"));
    EXPECT_EQ(text(u("SELECT [进店时间] FROM [顾客开单] WHERE [手牌号]='V01'")),
              u("2026-12-20 14:00:00"));
    // The date column holds midnight of the day, and the time column beside it holds the full
    // moment.
    EXPECT_EQ(text(u("SELECT [进店日期] FROM [顾客开单] WHERE [手牌号]='V01'")),
              u("2026-12-20 00:00:00"));
    for (const char* t : {"101", "103", "V01"}) EXPECT_EQ(tagState(u(t)), u("占用"));
    EXPECT_EQ(board.changes, QStringList({u("手牌 101 可供→占用"), u("手牌 103 可供→占用"),
                                          u("手牌 V01 可供→占用")}));
    // the VIP kind brings its minimum charge and its time charge; the total follows the items
    EXPECT_EQ(items("V01"),
              QStringList({u("最低消费 50x1=50 [] *"), u("包间费 20x0=0 [半小时计费] *")}));
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]='V01'")), 50);
    EXPECT_EQ(text(u("SELECT [记帐人] FROM [顾客消费] WHERE [手牌号]='V01'")), u("超级用户"));
}

// One setting of a tag kind with the opening items it should bring. The minimum charge and the
// time charge are independent: either can appear without the other, and with no billing and a
// minimum of 0 no item is written.
struct KindCase {
    const char* name;
    const char* billing;
    double minimum;
    QStringList expected;
};

class OpeningItems : public CheckIn, public ::testing::WithParamInterface<KindCase> {};

TEST_P(OpeningItems, FollowTheTagKind) {
    exec(u("UPDATE [房间类型] SET [计费方式]=:j, [最低消费]=:m WHERE [项目名称]='普通手牌'"),
         {{"j", u(GetParam().billing)}, {"m", GetParam().minimum}});
    ASSERT_TRUE(open({{plain, u("110")}}, "110"));
    EXPECT_EQ(items("110"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpeningItems,
    ::testing::Values(KindCase{.name = "Nothing", .billing = "", .minimum = 0, .expected = {}},
                      KindCase{.name = "MinimumOnly",
                               .billing = "",
                               .minimum = 30,
                               .expected = {u("最低消费 30x1=30 [] *")}},
                      KindCase{.name = "HourlyOnly",
                               .billing = "按小时计费",
                               .minimum = 0,
                               .expected = {u("包间费 30x0=0 [按小时计费] *")}},
                      KindCase{.name = "UnknownHourlyType",
                               .billing = "旧计费",
                               .minimum = 0,
                               .expected = {u("包间费 0x0=0 [旧计费] *")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Occupying the tag is not enough: the reservation row has to be switched off too, or it would
// still count as active for a tag already in use.
TEST_F(CheckIn, OpeningAReservedTagEndsItsReservation) {
    exec(u("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='105'"));
    exec(
        u("INSERT INTO [预订包间] ([预订房间类型],[预订房间编号],[宾客姓名],[预订状态]) VALUES "
          "('普通手牌','105','王先生','是')"));
    ASSERT_TRUE(open({{plain, u("105")}}, "105"));
    EXPECT_EQ(text(u("SELECT [预订状态] FROM [预订包间]")), u("否"));
    EXPECT_EQ(board.changes, QStringList{u("手牌 105 预订→占用")});
    EXPECT_TRUE(prompter.messages().isEmpty());  // the toolbar list does not ask
}

// The taken tag is second in the list, so 101 would pass a check made tag by tag. It still has to
// stay free, with no bill and no board change, because the tags are opened together or not at all.
TEST_F(CheckIn, ATagTakenMeanwhileStopsEverything) {
    exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='102'"));  // another station
    EXPECT_FALSE(open({{plain, u("101")}, {plain, u("102")}}, "101", 100));
    EXPECT_EQ(prompter.last(), tagTakenMessage(u("102")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单]")), 0);
    EXPECT_EQ(tagState(u("101")), u("可供"));
    EXPECT_TRUE(board.changes.isEmpty());
}

// Another station takes 102 after this one read the states and before it writes them: on a
// server nothing holds the tags in between, and the write finds out.
TEST_F(CheckIn, ATagTakenBetweenTheReadAndTheWriteStopsEverything) {
    if (db().engine() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite holds the write lock";
    // Plays the other station: just before this connection's first UPDATE of the tag table, it
    // changes tag 102 through a second connection. The flag keeps it to one strike. The trick
    // needs sent() to run before the statement does, since afterwards the other connection would
    // wait for the row lock.
    class TakeOnWrite final : public StatementObserver {
    public:
        explicit TakeOnWrite(Connection& other) : m_other(other) {}
        void sent(const QString& sql) override {
            if (m_done || !sql.contains(u("UPDATE [手牌房间]"))) return;
            m_done = true;
            // Takes the tag out of service instead of occupying it, so the later count of occupied
            // tags can be 0 only if this station's own updates were undone.
            m_other.run(u("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='102'"));
        }

    private:
        Connection& m_other;
        bool m_done = false;
    };
    const auto other = m_db->openAnother();
    TakeOnWrite take(*other);
    db().setObserver(&take);
    EXPECT_FALSE(open({{plain, u("101")}, {plain, u("102")}, {vip, u("V01")}}, "101", 100));
    // The observer is a local object, so the connection must let go of it before it is destroyed.
    db().setObserver(nullptr);
    EXPECT_EQ(prompter.last(), tagTakenMessage(u("102")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单]")), 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [手牌房间] WHERE [状态]='占用'")), 0);
    EXPECT_TRUE(board.changes.isEmpty());
}

// The two entries for 101 are not neighbours, so the duplicate has to be found across the whole
// list. It is reported with the same message as a tag taken by someone else.
TEST_F(CheckIn, ATagListedTwiceIsRefusedAndNothingIsWritten) {
    EXPECT_FALSE(open({{plain, u("101")}, {vip, u("V01")}, {plain, u("101")}}, "101"));
    EXPECT_EQ(prompter.last(), tagTakenMessage(u("101")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单]")), 0);
    EXPECT_EQ(tagState(u("101")), u("可供"));
}

// Opening many tags together sends as many statements as opening one: the states are read,
// the tags occupied, the heads and the opening items written, the reservations ended, each
// in one statement for all the tags.
TEST_F(CheckIn, StatementsDoNotGrowWithTheTagsOpenedTogether) {
    class Counting final : public StatementObserver {
    public:
        void sent(const QString&) override { ++statements; }
        int statements = 0;
    };
    // Makes a reservation as the data holds it, in two places: the tag's state and an active row
    // in the reservation table.
    const auto reserve = [&](const char* tag) {
        exec(u("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]=:bh"), {{"bh", u(tag)}});
        exec(u("INSERT INTO [预订包间] ([预订房间类型],[预订房间编号],[宾客姓名],[预订状态]) "
               "VALUES (:lx,:bh,'王先生','是')"),
             {{"lx", plain}, {"bh", u(tag)}});
    };
    const auto counted = [&](const QVector<TagChoice>& tags) {
        Counting seen;
        db().setObserver(&seen);
        EXPECT_TRUE(open(tags, "101"));
        db().setObserver(nullptr);
        return seen.statements;
    };
    // A first opening outside the count, so that work done only once per connection does not make
    // the first measured run look dearer than the second.
    reserve("125");
    ASSERT_TRUE(open({{vip, u("V05")}, {plain, u("125")}}, "125"));  // statements prepared once
    reserve("101");
    // Both measured lists contain a VIP tag, which brings opening items, and a reserved tag, whose
    // reservation must end. Each kind of statement is therefore needed in both runs, and the
    // counts can be compared.
    const int one = counted({{vip, u("V01")}, {plain, u("101")}});
    reserve("110");
    QVector<TagChoice> twenty = {{vip, u("V02")}, {vip, u("V03")}, {vip, u("V04")}};
    // Tags 102 to 118 are 17, which with the three VIP tags makes 20.
    for (int i = 102; i <= 118; ++i) twenty.push_back({plain, QString::number(i)});
    const int many = counted(twenty);
    EXPECT_EQ(many, one);
    // This is the third opening of the day, hence the number ending in 0003.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单] WHERE [帐单号]='KD202612200003'")), 20);
    // Only the three VIP tags bring items, two each, which gives 6. Their minimum charges of 50
    // add up to the 150 below.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [帐单号]='KD202612200003'")), 6);
    EXPECT_EQ(money(u("SELECT sum([消费金额]) FROM [顾客开单] WHERE [帐单号]='KD202612200003'")),
              150);
    EXPECT_EQ(count(u("SELECT count(*) FROM [预订包间] WHERE [预订状态]='是'")), 0);
    // The three openings occupied 2 + 2 + 20 tags.
    EXPECT_EQ(count(u("SELECT count(*) FROM [手牌房间] WHERE [状态]='占用'")), 24);
    EXPECT_EQ(board.changes.size(), 24);
    // The first two openings left entries 0 to 3, so this one starts at 4. After its three VIP
    // tags comes 102 at index 7, and 110 is eight further on, at 15.
    EXPECT_EQ(board.changes.at(4), u("手牌 V02 可供→占用"));
    EXPECT_EQ(board.changes.at(4 + 3 + 8), u("手牌 110 预订→占用"));
}

TEST_F(CheckIn, NothingPendingWritesNothing) {
    EXPECT_FALSE(open({}, "  "));
    EXPECT_EQ(prompter.last(), u("没有发现预备开单的手牌！"));
    EXPECT_EQ(prompter.lastKind(), u("warning"));
    // A negative deposit is refused although the tag itself is free.
    EXPECT_FALSE(open({{plain, u("101")}}, "101", -5));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单]")), 0);
}

// One tag state with the answer the board should give. An empty message means that nothing was
// shown, which is expected only when the tag may be opened.
struct BoardCase {
    const char* name;
    const char* caption;
    const char* state;  // nullptr: leave as seeded
    bool opens;
    const char* message;
};

class BoardEntry : public CheckIn, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardEntry, ChecksTheSelectedTag) {
    const BoardCase& c = GetParam();
    if (c.state) exec(u("UPDATE [手牌房间] SET [状态]=:s WHERE [编号]='101'"), {{"s", u(c.state)}});
    const auto chosen = prepareBoardCheckIn(*ctx, u(c.caption));
    EXPECT_EQ(chosen.has_value(), c.opens);
    EXPECT_EQ(prompter.last(), u(c.message));
}

INSTANTIATE_TEST_SUITE_P(States, BoardEntry,
                         ::testing::Values(BoardCase{.name = "NothingSelected",
                                                     .caption = "",
                                                     .state = nullptr,
                                                     .opens = false,
                                                     .message = "请选择手牌后开单！"},
                                           BoardCase{.name = "Free",
                                                     .caption = "普通手牌 101",
                                                     .state = nullptr,
                                                     .opens = true,
                                                     .message = ""},
                                           BoardCase{.name = "Occupied",
                                                     .caption = "普通手牌 101",
                                                     .state = "占用",
                                                     .opens = false,
                                                     .message = "不能对该手牌进行此项操作！"},
                                           BoardCase{.name = "OutOfService",
                                                     .caption = "普通手牌 101",
                                                     .state = "停用",
                                                     .opens = false,
                                                     .message = "不能对该手牌进行此项操作！"},
                                           BoardCase{.name = "Unknown",
                                                     .caption = "普通手牌 999",
                                                     .state = nullptr,
                                                     .opens = false,
                                                     .message = "不能对该手牌进行此项操作！"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckIn, AReservedTagFromTheBoardAsksFirst) {
    exec(u("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='101'"));
    exec(
        u("INSERT INTO [预订包间] ([预订房间类型],[预订房间编号],[宾客姓名],[预抵时间],[预订状态]) "
          "VALUES ('普通手牌','101','李女士','2026-12-20 15:30:00','是')"));
    // The refusal serves one question only: the second call below asks again, gets the default yes
    // and returns the tag.
    prompter.answer(false);
    EXPECT_FALSE(prepareBoardCheckIn(*ctx, u("普通手牌 101")).has_value());
    EXPECT_EQ(prompter.last(),
              u("此房间已被“李女士”预订！\n预计在2026-12-20 15:30:00到达。\n确定开单吗？"));
    EXPECT_TRUE(prepareBoardCheckIn(*ctx, u("普通手牌 101")).has_value());
}

// A reserved tag can still be opened and stays in the list, while an occupied one drops out. That
// is why the first plain tag is 102 and 24 of them remain.
TEST_F(CheckIn, OnlyOpenableTagsAreListed) {
    exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='101'"));
    exec(u("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='102'"));
    const auto kinds = loadOpenableTags(*ctx);
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].kind, plain);
    EXPECT_EQ(kinds[0].tags.first(), u("102"));
    EXPECT_EQ(kinds[0].tags.size(), 24);
    EXPECT_EQ(kinds[1].tags.size(), 5);
}

// The first tag picked becomes the main tag and stays so until another pending tag is named or it
// is removed. When the main tag 101 goes, V01 takes over as the one still pending, and when that
// goes too, no main tag is left.
TEST(TagPickerRules, TheMainTagPassesOnWhenRemoved) {
    TagPicker p;
    p.reset({{u("普通手牌"), {u("101"), u("102")}}, {u("VIP手牌"), {u("V01")}}});
    EXPECT_TRUE(p.pick(u("V01")));
    EXPECT_TRUE(p.pick(u("101")));
    EXPECT_EQ(p.mainTag(), u("V01"));
    EXPECT_FALSE(p.pick(u("101")));  // already pending: not available
    EXPECT_FALSE(p.setMainTag(u("102")));
    EXPECT_TRUE(p.setMainTag(u("101")));
    EXPECT_TRUE(p.unpick(u("101")));
    EXPECT_EQ(p.mainTag(), u("V01"));
    EXPECT_EQ(p.pendingCount(), 1);
    EXPECT_TRUE(p.unpick(u("V01")));
    EXPECT_EQ(p.mainTag(), QString());
    EXPECT_TRUE(p.pending().isEmpty());
    // A tag put back goes to the end of its kind's list and not to its old place, so 101 now
    // follows 102.
    EXPECT_EQ(p.available()[0].tags, QStringList({u("102"), u("101")}));
    EXPECT_EQ(pendingHeading(0), u("预备开单手牌"));
    EXPECT_EQ(pendingHeading(3), u("预备开单手牌：共（3）个"));
}

}  // namespace
