// Two stations at the same moment changing the same rows in opposite orders: each action holds
// its rows in one order, so the second waits for the first instead of both waiting for each
// other (on PostgreSQL the server would end one with a deadlock error). The first station
// stops half-way, holding what it has taken; the second runs until it waits; then both finish.
#include "AtOnce.h"
#include "Rows.h"
#include "Text.h"

#include "bills/kfjLogic.h"
#include "bills/lbdjLogic.h"
#include "db/Codes.h"
#include "members/hyzzLogic.h"

#include <optional>

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

const QString plain = u("普通手牌");

QVector<TagChoice> tags(std::initializer_list<const char*> numbers) {
    QVector<TagChoice> out;
    for (const char* n : numbers) out.push_back({plain, u(n)});
    return out;
}

StationAction opening(std::initializer_list<const char*> numbers) {
    const QVector<TagChoice> list = tags(numbers);
    return [list](const Context& ctx) {
        return OpenTagBills(ctx, {list, list.first().tag, 0, QString()});
    };
}

StationAction transfer(const char* from, const char* to, const char* amount) {
    return [=](const Context& ctx) {
        ThyzzLogic logic(ctx);
        const auto source = logic.open(u(from));
        return source && logic.transfer(*source, {QString(), u(amount), u(to)}) ==
                             ThyzzLogic::Outcome::Transferred;
    };
}

StationAction swapTag(const char* from, const char* to) {
    return [=](const Context& ctx) {
        return SwapTagOrRoom(ctx, code::natureTag, plain + u(" ") + u(from),
                             plain + u(" ") + u(to));
    };
}

// How a station's action ended: written or not, and what it told the operator.
struct Ending {
    bool done = true;
    QStringList says{};
};

struct AtOnceCase {
    const char* name;
    StationAction first;
    StopBefore stop;
    StationAction second;
    Ending firstEnds{}, secondEnds{};
    // Where SQLite differs: its first station holds the write lock from its start, so the
    // first always goes first.
    std::optional<std::pair<Ending, Ending>> onSQLite{};
    // Checked afterwards: statements and the text of their one value.
    std::vector<std::pair<const char*, const char*>> checks{};
};

void PrintTo(const AtOnceCase& c, std::ostream* os) {
    *os << c.name;
}

class StationsAtOnce : public DbTest, public ::testing::WithParamInterface<AtOnceCase> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (const auto& [number, balance] : {std::pair{"S1", 300.0}, std::pair{"S2", 200.0}})
            addMember(db(), QVariantMap{{u("会员编号"), u(number)},
                                        {u("会员姓名"), QString(u("储值卡") + u(number))},
                                        {u("会员卡类型"), code::cardStored},
                                        {u("储值卡余额"), balance},
                                        {u("当前状态"), u("可用")},
                                        {u("密码"), QString()}});
        Session session{code::superUser, u("岚汐足浴")};
        NoBoard board;
        const Context here{dm(), prompter, clock, session, board};
        ASSERT_TRUE(OpenTagBills(here, {tags({"110"}), u("110"), 0, QString()}));
    }
};

TEST_P(StationsAtOnce, TheSecondWaitsForTheFirstAndNeitherFails) {
    const AtOnceCase& c = GetParam();
    AtOnce stations(*m_db, db(), clock);
    const auto [first, second] = stations.run(c.first, c.stop, c.second);
    const auto [firstEnds, secondEnds] = c.onSQLite && testEngine() == Engine::SQLite
                                             ? *c.onSQLite
                                             : std::pair{c.firstEnds, c.secondEnds};
    EXPECT_EQ(first.done, firstEnds.done);
    EXPECT_EQ(first.messages, firstEnds.says);
    EXPECT_EQ(second.done, secondEnds.done);
    EXPECT_EQ(second.messages, secondEnds.says);
    // neither lost a race (and ran again)
    EXPECT_EQ(first.failures, 0);
    EXPECT_EQ(second.failures, 0);
    for (const auto& [sql, expected] : c.checks)
        EXPECT_EQ(scalar(u(sql)).toString(), u(expected)) << sql;
}

const QString holdCard =
    u("SELECT [会员姓名], [会员卡类型], [当前状态], [储值卡余额], [累计消费金额]");
const QString occupy = u("UPDATE [手牌房间]");

INSTANTIATE_TEST_SUITE_P(
    Actions, StationsAtOnce,
    ::testing::Values(
        // A→B here while B→A there: the first holds one card and is about to take the other.
        AtOnceCase{.name = "TransfersBetweenTwoCardsBothWays",
                   .first = transfer("S1", "S2", "100"),
                   .stop = {holdCard, 2},
                   .second = transfer("S2", "S1", "30"),
                   .firstEnds = {.says = {hyzzText::confirm, hyzzText::done}},
                   .secondEnds = {.says = {hyzzText::confirm, hyzzText::done}},
                   .checks = {{"SELECT CAST([储值卡余额] * 100 AS INTEGER) FROM [会员信息] "
                               "WHERE [会员编号]='S1'",
                               "23000"},
                              {"SELECT CAST([储值卡余额] * 100 AS INTEGER) FROM [会员信息] "
                               "WHERE [会员编号]='S2'",
                               "27000"}}},
        AtOnceCase{.name = "OpeningsOfOverlappingTagsInOppositeOrders",
                   .first = opening({"101", "102", "103"}),
                   .stop = {u("INSERT INTO [顾客开单]")},
                   .second = opening({"103", "102", "101"}),
                   .secondEnds = {false, {tagTakenMessage(u("103"))}},
                   .checks = {{"SELECT count(DISTINCT [帐单号]) FROM [顾客开单] WHERE "
                               "[手牌号] IN ('101','102','103')",
                               "1"}}},
        // The move holds the guest's bill and is about to take the new tag when another
        // station opens that tag.
        AtOnceCase{.name = "MovingABillToATagAnotherStationOpens",
                   .first = swapTag("110", "102"),
                   .stop = {occupy},
                   .second = opening({"102", "103"}),
                   .firstEnds = {false, {u("“普通手牌 102”已被其他操作占用，请重新选择！")}},
                   .onSQLite = {{{}, {false, {tagTakenMessage(u("102"))}}}},
                   .checks = {{"SELECT count(*) FROM [顾客开单] WHERE [手牌号]='102'", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
