// Two stations at the same moment changing the same rows in opposite orders: each action holds
// its rows in one order, so the second waits for the first instead of both waiting for each
// other (on PostgreSQL the server would end one with a deadlock error). The first station
// stops half-way, holding what it has taken; the second runs until it waits; then both finish.
#include "AtOnce.h"
#include "Rows.h"
#include "Text.h"

#include "app/Action.h"
#include "bills/kfjLogic.h"
#include "bills/lbdjLogic.h"
#include "bills/zjxfLogic.h"
#include "board/Reminders.h"
#include "board/spztLogic.h"
#include "checkout/syjzLogic.h"
#include "db/Codes.h"
#include "db/Query.h"
#include "members/hyzzLogic.h"
#include "members/xzdhspLogic.h"

#include <barrier>
#include <optional>
#include <thread>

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

// Points spent on one of each of the goods, in the order given.
StationAction exchange(const char* member, std::initializer_list<const char*> codes) {
    QStringList list;
    for (const char* c : codes) list << u(c);
    return [=](const Context& ctx) {
        TxzdhspLogic window(ctx);
        if (!window.open(u(member))) return false;
        for (const QString& code : list) {
            ctx.dm.ADODS_dhspqd.locate(u("项目编码"), code);
            window.add(u("1"));
        }
        return window.save() == TxzdhspLogic::SaveOutcome::Saved;
    };
}

// The tag's bill settled in cash, as prepared.
StationAction settle(const char* tag) {
    return [=](const Context& ctx) {
        Context c = ctx;
        auto st = PrepareCheckout(c, {plain + u(" ") + u(tag), false, false});
        if (!st) return false;
        st->payment = st->collect;
        AmountsChanged(*st);
        return SettleCheckout(c, *st, {}) == SettleOutcome::Settled;
    };
}

// The board's job that frees the tags and rooms of the reservations that have lapsed.
bool releaseLapsed(const Context& ctx) {
    return runAction(ctx.db(), ctx.prompter, [&] {
        return ReleaseLapsedReservations(ctx.db(), ctx.clock.now()).count > 0;
    });
}

// Tag 105 reserved for a guest who was to come by 13:00, the reservation cancelled when he
// has not.
bool lapsedReservation(const Context& ctx) {
    Query(ctx.db(), u("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='105'")).exec();
    Query(ctx.db(), u("INSERT INTO [预订包间] ([预订房间类型], [预订房间编号], [宾客姓名], "
                      "[预订状态], [自动取消], [保留时间]) VALUES (:lx, '105', '王先生', '是', "
                      ":qx, :bl)"))
        .bind(u("lx"), plain)
        .bind(u("qx"), true)
        .bind(u("bl"), ctx.clock.now().addSecs(-3600))
        .exec();
    return true;
}

// The status window's "可供" for reserved tag 105.
bool freeReservedTag(const Context& ctx) {
    Context c = ctx;
    return MakeFree(c, StatusEntry{plain + u(" 105"), u("预订"), code::natureTag}) ==
           StatusNext::Close;
}

struct AtOnceCase {
    const char* name;
    StationAction arrange = {};  // run here first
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
                                        {u("当前积分"), 1000},
                                        {u("密码"), QString()}});
        Session session{code::superUser, u("岚汐足浴")};
        NoBoard board;
        const Context here{dm(), prompter, clock, session, board};
        ASSERT_TRUE(OpenTagBills(here, {tags({"110"}), u("110"), 0, QString()}));
        // a bill of a beer and a water on 111
        ASSERT_TRUE(OpenTagBills(here, {tags({"111"}), u("111"), 0, QString()}));
        const auto target = prepareConsumption(here, false, plain + u(" 111"));
        ASSERT_TRUE(target);
        for (const PickedItem& item :
             {PickedItem{u("104"), u("啤酒"), 10}, PickedItem{u("101"), u("矿泉水"), 5}})
            ASSERT_TRUE(AddItem(here, *target, item, u("1"), {}));
    }
};

TEST_P(StationsAtOnce, TheSecondWaitsForTheFirstAndNeitherFails) {
    const AtOnceCase& c = GetParam();
    if (c.arrange) {
        Session session{code::superUser, u("岚汐足浴")};
        NoBoard board;
        ASSERT_TRUE(c.arrange(Context{dm(), prompter, clock, session, board}));
    }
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
const QString exchangeRecord = u("INSERT INTO [兑换商品记录]");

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
                   .checks = {{"SELECT count(*) FROM [顾客开单] WHERE [手牌号]='102'", "1"}}},
        // The cashier opens a reserved tag as the board's job frees it, its guest late: the
        // opening ends the reservation before it takes the tag, as the job does.
        AtOnceCase{.name = "OpeningAReservedTagAsItsReservationLapses",
                   .arrange = lapsedReservation,
                   .first = opening({"105"}),
                   .stop = {u("UPDATE [预订包间]")},
                   .second = releaseLapsed,
                   .firstEnds = {false, {tagTakenMessage(u("105"))}},
                   .onSQLite = {{{}, {false, {}}}},
                   .checks = {{"SELECT [预订状态] FROM [预订包间]", "否"}}},
        AtOnceCase{
            .name = "FreeingAReservedTagAsItsReservationLapses",
            .arrange = lapsedReservation,
            .first = freeReservedTag,
            .stop = {u("UPDATE [预订包间]")},
            .second = releaseLapsed,
            .firstEnds = {.says = {u("普通手牌 105的状态已在其他电脑上改为“可供”，请重新选择！")}},
            .onSQLite = {{{}, {false, {}}}},
            .checks = {{"SELECT [预订状态] FROM [预订包间]", "否"},
                       {"SELECT [状态] FROM [手牌房间] WHERE [编号]='105'", "可供"}}},
        // Water then beer here, beer then water there: the first has spent the points and
        // written its first record.
        AtOnceCase{.name = "ExchangesOfTheSameGoodsInOppositeOrders",
                   .first = exchange("S1", {"101", "104"}),
                   .stop = {exchangeRecord, 2},
                   .second = exchange("S2", {"104", "101"}),
                   .checks = {{"SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='101'", "198"},
                              {"SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='104'", "118"},
                              {"SELECT sum([当前积分]) FROM [会员信息] WHERE [会员编号] IN "
                               "('S1','S2')",
                               "1940"}}},
        AtOnceCase{
            .name = "AnExchangeAndASettlementOfTheSameGoods",
            .first = exchange("S1", {"101", "104"}),
            .stop = {exchangeRecord, 2},
            .second = settle("111"),
            .secondEnds = {.says = {u("确定要结帐吗？")}},
            .checks = {{"SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='101'", "198"},
                       {"SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='104'", "118"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The same openings raced round after round, each station in its own thread, starting each
// round together: in every round one station opens the three tags and the other is refused.
class OpeningRace : public DbTest {};

TEST_F(OpeningRace, OpeningsInOppositeOrdersRoundAfterRound) {
    constexpr int rounds = 40;
    std::barrier together(2);
    auto station = [&](bool reversed, QStringList* said, int* opened) {
        Connection c(m_db->settings());
        c.open();
        TkavoDMForm stationDm(c);
        ScriptedPrompter messages;
        Session session{code::superUser, u("岚汐足浴")};
        NoBoard board;
        const Context ctx{stationDm, messages, clock, session, board};
        const StationAction open =
            reversed ? opening({"103", "102", "101"}) : opening({"101", "102", "103"});
        for (int round = 0; round < rounds; ++round) {
            together.arrive_and_wait();
            *opened += open(ctx) ? 1 : 0;
            together.arrive_and_wait();
            if (!reversed) {  // the guests leave
                Query(c, u("DELETE FROM [顾客开单]")).exec();
                Query(c, u("UPDATE [手牌房间] SET [状态]='可供' WHERE [状态]='占用'")).exec();
            }
        }
        for (const QString& text : messages.texts())
            if (!text.startsWith(u("手牌“"))) *said << text;
    };
    QStringList said[2];
    int opened[2] = {0, 0};
    std::thread one(station, false, &said[0], &opened[0]);
    std::thread two(station, true, &said[1], &opened[1]);
    one.join();
    two.join();
    EXPECT_EQ(said[0] + said[1], QStringList());  // no deadlock, no other failure
    EXPECT_EQ(opened[0] + opened[1], rounds);
}

}  // namespace
