/*
 * Runs the private-room actions against a test database: opening a room, adding tags to it,
 * closing it, moving a tag or a room, and listing guests. Opening takes two steps:
 * prepareRoomOpening reads the room into a RoomOpening, then OpenRoom takes that with the chosen
 * tags, main tag, billing and reminder minutes and writes bills, items and the room row. Moving
 * goes from prepareSwap to SwapTagOrRoom in the same way. The tests then read the tables back with
 * SQL and check two recorders, prompter for questions and messages and board for state changes.
 */
#include "BillsTest.h"

#include "bills/kfjLogic.h"

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

class Rooms : public BillsTest {
protected:
    // Falls back to an empty RoomOpening when preparing fails, so the failed expectation is
    // reported and the test goes on without reading an empty optional. Tests that expect a refusal
    // therefore call prepareRoomOpening directly.
    RoomOpening prepare(const char* caption) {
        auto r = prepareRoomOpening(*ctx, u(caption));
        EXPECT_TRUE(r.has_value());
        return r.value_or(RoomOpening{});
    }
    // Gives every number the plain tag kind, so tests that need a VIP tag build their choice by
    // hand.
    QVector<TagChoice> tags(std::initializer_list<const char*> numbers) {
        QVector<TagChoice> out;
        for (const char* n : numbers) out.push_back({u("普通手牌"), u(n)});
        return out;
    }
    // Puts a tag on a bill of its own before the action under test. The opening time is the
    // evening before the day used for new bill numbers, so an old bill and a new one can be told
    // apart by number.
    void openTag(const char* tag, const char* bill) {
        test::openTag(db(), {.bill = u(bill),
                             .tag = u(tag),
                             .opened = QDateTime(QDate(2026, 12, 19), QTime(22, 0))});
    }
    // Sorted by item number, so the expected lists also fix the order in which the items were
    // written.
    QStringList itemNames(const char* tag) {
        QStringList out;
        Query q(db(), u("SELECT [消费项目] FROM [顾客消费] WHERE [手牌号]=:t ORDER BY [编号]"));
        q.bind("t", u(tag));
        q.exec();
        while (q.next()) out << q.text("消费项目");
        return out;
    }
    // The column name is joined into the SQL because a bound parameter can stand only for a value;
    // the room number is bound.
    QString room(const char* column, const char* number = "T001") {
        return text(u("SELECT [") + u(column) + u("] FROM [手牌房间] WHERE [编号]=:b"),
                    {{"b", u(number)}});
    }
};

TEST_F(Rooms, AFreeRoomForNewTagsOpensOneBillAndBooksTheRoomOnTheMainTag) {
    RoomOpening r = prepare("小型包间 T001");
    EXPECT_EQ(r.capacity, 2);
    EXPECT_EQ(r.billingChoices,
              QStringList({u("不计费"), u("按小时计费"), u("半小时计费"), u("按全天计费")}));
    EXPECT_EQ(r.billingIndex, 1);  // the type's own billing
    ASSERT_TRUE(OpenRoom(*ctx, r, {tags({"101", "102"}), u("101"), u("不计费"), u("")}));
    EXPECT_EQ(count(u("SELECT count(DISTINCT [帐单号]) FROM [顾客开单]")), 1);
    EXPECT_EQ(itemNames("101"), QStringList({u("最低消费"), u("T001包间")}));
    EXPECT_TRUE(itemNames("102").isEmpty());  // the tag kind's opening items are not written here
    // The charge line is written with quantity 0 at opening. The tag's total of 100 below
    // therefore comes from the minimum charge alone.
    EXPECT_EQ(money(u("SELECT [消费数量] FROM [顾客消费] WHERE [消费项目]='T001包间'")), 0);
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]='101'")), 100);
    EXPECT_EQ(room("状态"), u("占用"));
    // The guest list keeps a semicolon after each tag, the last one included, and the head count
    // beside it has to agree with the number of entries.
    EXPECT_EQ(room("来宾手牌"), u("101;102;"));
    EXPECT_EQ(room("人数"), u("2"));
    EXPECT_EQ(tagState(u("102")), u("占用"));
    // The tags are reported in the order they were chosen and the room after them.
    EXPECT_EQ(board.changes, QStringList({u("手牌 101 可供→占用"), u("手牌 102 可供→占用"),
                                          u("包间 T001 可供→占用")}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [开房提醒]")), 0);
}

struct BillingCase {
    const char* billing;
    double unitPrice;
};
class RoomBilling : public Rooms, public ::testing::WithParamInterface<BillingCase> {};

// The room type has a separate price for each way of billing, and the choice made at opening
// decides which one lands on the charge line. An empty choice is stored as empty and priced at 0,
// just like the explicit no-charge choice.
TEST_P(RoomBilling, PricesTheRoomCharge) {
    ASSERT_TRUE(OpenRoom(*ctx, prepare("小型包间 T001"),
                         {tags({"101"}), u("101"), u(GetParam().billing), u("")}));
    EXPECT_EQ(money(u("SELECT [项目单价] FROM [顾客消费] WHERE [消费项目]='T001包间'")),
              GetParam().unitPrice);
    EXPECT_EQ(text(u("SELECT [计费方式] FROM [顾客消费] WHERE [消费项目]='T001包间'")),
              u(GetParam().billing));
}

INSTANTIATE_TEST_SUITE_P(Types, RoomBilling,
                         ::testing::Values(BillingCase{"不计费", 0}, BillingCase{"", 0},
                                           BillingCase{"按全天计费", 300},
                                           BillingCase{"按小时计费", 30},
                                           BillingCase{"半小时计费", 20}));

// One row of guest arithmetic: excess items = guests already in the room + tags added - capacity,
// and never below zero. With a capacity of 4, 0 + 6 gives 2, 3 + 2 gives 1 and 0 + 4 gives 0, so a
// room filled exactly to capacity costs nothing extra.
struct CapacityCase {
    int priorGuests;
    int tagsAdded;
    int excessItems;
};
class OverCapacity : public Rooms, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(OverCapacity, ChargesEachGuestBeyondCapacityAfterAskingOnce) {
    exec(u("UPDATE [房间类型] SET [容纳人数]=4, [超员费]=20 WHERE [项目名称]='小型包间'"));
    if (GetParam().priorGuests > 0)  // guests count while the room is held
        exec(u("UPDATE [手牌房间] SET [人数]=:n, [状态]='占用' WHERE [编号]='T001'"),
             {{"n", GetParam().priorGuests}});
    QVector<TagChoice> list;
    for (int i = 0; i < GetParam().tagsAdded; ++i)
        list.push_back({u("普通手牌"), QString::number(110 + i)});
    // Tag 110 is the main tag, and the excess items are all looked for on it, whichever tags
    // brought the extra guests.
    ASSERT_TRUE(OpenRoom(*ctx, prepare("小型包间 T001"), {list, u("110"), u("不计费"), u("")}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='超员费' AND "
                      "[手牌号]='110' AND [消费金额]=20")),
              GetParam().excessItems);
    // Two excess guests still lead to one question, and none is asked when the guests fit.
    EXPECT_EQ(prompter.messages().size(), GetParam().excessItems > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Guests, OverCapacity,
                         ::testing::Values(CapacityCase{0, 6, 2}, CapacityCase{3, 2, 1},
                                           CapacityCase{0, 4, 0}));

// Three tags in a room for two raise the excess question. A refusal there has to leave no bill
// behind and the room free, so the question must come before any write that would remain.
TEST_F(Rooms, CancellingTheExcessQuestionWritesNothing) {
    prompter.answer(false);
    EXPECT_FALSE(OpenRoom(*ctx, prepare("小型包间 T001"),
                          {tags({"101", "102", "103"}), u("101"), u(""), u("")}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单]")), 0);
    EXPECT_EQ(room("状态"), u("可供"));
}

// The second opening finds the room occupied, so the minimum charge and the room charge are not
// written again: one of each makes the expected 2. Tag 103 is the third guest in a room for two,
// and the excess fee goes to it because it is the main tag of this second opening.
TEST_F(Rooms, ReopeningAnOccupiedRoomOnlyAddsTags) {
    ASSERT_TRUE(OpenRoom(*ctx, prepare("小型包间 T001"),
                         {tags({"101", "102"}), u("101"), u("按小时计费"), u("")}));
    ASSERT_TRUE(OpenRoom(*ctx, prepare("小型包间 T001"),
                         {tags({"103"}), u("103"), u("按小时计费"), u("")}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='T001包间' OR "
                      "[消费项目]='最低消费'")),
              2);
    EXPECT_EQ(itemNames("103"), QStringList{u("超员费")});
    EXPECT_EQ(room("来宾手牌"), u("101;102;103;"));
    EXPECT_EQ(room("人数"), u("3"));
    // The board is told about the room even though its state stays the same.
    EXPECT_EQ(board.changes.last(), u("包间 T001 占用→占用"));
}

// A main tag that already has an open bill keeps it, and the room charge goes on that bill. Tag
// 102 has none and gets a new number with the current day in it, 20261220 followed by 0001. The
// count for 101 checks that no second head was written for it.
TEST_F(Rooms, TheMainTagsOwnBillCarriesTheRoomWhileNewTagsShareANewNumber) {
    openTag("101", "KD202612190003");
    ASSERT_TRUE(
        OpenRoom(*ctx, prepare("小型包间 T001"), {tags({"101", "102"}), u("101"), u(""), u("15")}));
    EXPECT_EQ(text(u("SELECT [帐单号] FROM [顾客消费] WHERE [消费项目]='T001包间'")),
              u("KD202612190003"));
    EXPECT_EQ(text(u("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='102'")), u("KD202612200001"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单] WHERE [手牌号]='101'")), 1);
    EXPECT_EQ(text(u("SELECT [提醒内容] FROM [开房提醒]")), u("T001房间已计时:15分钟！"));
    // The reminder falls due 15 minutes after the test clock's 14:00:00.
    EXPECT_EQ(text(u("SELECT [提醒时间] FROM [开房提醒]")), u("14:15:00"));
}

// The RoomOpening was read while the room was free, so OpenRoom cannot rely on it and has to check
// the room's state again before it writes. Tag 101 must stay free as well, or it would be occupied
// without a bill.
TEST_F(Rooms, ARoomTakenMeanwhileIsNotOpenedTwice) {
    RoomOpening r = prepare("小型包间 T001");
    exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T001'"));  // another station
    EXPECT_FALSE(OpenRoom(*ctx, r, {tags({"101"}), u("101"), u(""), u("")}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 0);
    EXPECT_EQ(tagState(u("101")), u("可供"));
}

TEST_F(Rooms, OpeningChecks) {
    EXPECT_FALSE(prepareRoomOpening(*ctx, u("")).has_value());
    EXPECT_EQ(prompter.last(), u("请选择手牌后开房间！"));
    exec(u("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='T002'"));
    EXPECT_FALSE(prepareRoomOpening(*ctx, u("小型包间 T002")).has_value());
    EXPECT_EQ(prompter.last(), u("不能对该手牌进行此项操作！"));
    EXPECT_FALSE(OpenRoom(*ctx, prepare("小型包间 T001"), {{}, u(""), u(""), u("")}));
    EXPECT_EQ(prompter.last(), u("没有发现预备开单的手牌！"));
    // A reminder that is not a number refuses the whole opening rather than being dropped. The
    // bill count below covers this case and the one with no tags.
    EXPECT_FALSE(
        OpenRoom(*ctx, prepare("小型包间 T001"), {tags({"101"}), u("101"), u(""), u("abc")}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客开单]")), 0);
}

// The commission row is tied to the charge by the item's number, and that is how closing the room
// finds the technician to set free.
TEST_F(Rooms, ClosingFreezesTheChargeAtItsCurrentPriceAndFreesRoomAndTechnician) {
    ASSERT_TRUE(OpenRoom(*ctx, prepare("小型包间 T001"),
                         {tags({"101"}), u("101"), u("按小时计费"), u("")}));
    const qint64 id = roomChargeItem(db(), u("T001"));
    exec(u("UPDATE [技师] SET [当前状态]='忙' WHERE [编号]='02'"));
    exec(
        u("INSERT INTO [员工提成] ([标记编号],[技师编号],[服务项目]) VALUES (:id,'02','T001包间')"),
        {{"id", id}});
    // The repricing must run before the billing is set to stopped. Its UPDATE matches rows still
    // billed by the hour, so in the other order it would match nothing and the amount would not
    // become 42.
    TimeCharges reprice{[&](const Context&) {
        exec(u("UPDATE [顾客消费] SET [消费金额]=42 WHERE [计费方式]='按小时计费'"));
    }};
    // Drops the changes recorded by the opening, so the later check sees only what closing
    // reports.
    board.changes.clear();
    ASSERT_TRUE(CloseRoom(*ctx, u("小型包间 T001"), reprice));
    EXPECT_EQ(prompter.last(), u("真的要停止此项目的消费吗？"));
    EXPECT_EQ(text(u("SELECT [计费方式] FROM [顾客消费] WHERE [编号]=:id"), {{"id", id}}),
              u("停止计费"));
    EXPECT_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [编号]=:id"), {{"id", id}}), 42);
    EXPECT_EQ(text(u("SELECT [当前状态] FROM [技师] WHERE [编号]='02'")), u("闲"));
    EXPECT_EQ(room("状态"), u("可供"));
    // Closing frees the room but leaves the last guest list in place.
    EXPECT_EQ(room("来宾手牌"), u("101;"));
    EXPECT_EQ(board.changes, QStringList{u("包间 T001 占用→可供")});
    // closing a room without a charge item still frees it
    exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T002'"));
    EXPECT_TRUE(CloseRoom(*ctx, u("小型包间 T002")));
    EXPECT_EQ(room("状态", "T002"), u("可供"));
    EXPECT_FALSE(CloseRoom(*ctx, u("小型包间 T002")));
    EXPECT_EQ(prompter.last(), u("不能对处于非占用状态的手牌进行此项操作！"));
}

// The tag number is stored in the bill head, the items and the commissions, and a move has to
// change it in all three or the rows no longer belong together. The target is of another kind, so
// the move is not limited to tags of the same kind.
TEST_F(Rooms, MovingATagTakesItsItemsAndCommissionsAlong) {
    openTag("101", "KD202612200001");
    exec(
        u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[消费金额]) VALUES "
          "('KD202612200001','101','足疗',68)"));
    exec(
        u("INSERT INTO [员工提成] ([帐单号],[手牌号],[服务项目]) VALUES "
          "('KD202612200001','101','足疗')"));
    auto source = prepareSwap(*ctx, false, u("普通手牌 101"));
    ASSERT_TRUE(source.has_value());
    EXPECT_FALSE(source->choices.contains(u("普通手牌 101")));
    // The two refused targets come first, and the later successful move starts from the same
    // source, so a refusal must leave the tag where it was.
    EXPECT_FALSE(SwapTagOrRoom(*ctx, source->mode, source->entry, u("")));
    EXPECT_EQ(prompter.last(), u("调整手牌不能为空！"));
    EXPECT_FALSE(SwapTagOrRoom(*ctx, source->mode, source->entry, u("普通手牌 101")));
    EXPECT_EQ(prompter.last(), u("调整手牌不能和原来手牌相同！"));
    ASSERT_TRUE(SwapTagOrRoom(*ctx, source->mode, source->entry, u("VIP手牌 V02")));
    EXPECT_EQ(text(u("SELECT [手牌号] FROM [顾客开单] WHERE [结帐标志]=0")), u("V02"));
    EXPECT_EQ(text(u("SELECT [手牌号] FROM [顾客消费]")), u("V02"));
    EXPECT_EQ(text(u("SELECT [手牌号] FROM [员工提成]")), u("V02"));
    EXPECT_EQ(tagState(u("101")), u("可供"));
    EXPECT_EQ(tagState(u("V02")), u("占用"));
}

// A service reminder still to come names the tag its item moved to; one already shown
// stays as it was shown.
TEST_F(Rooms, MovingATagTakesItsServiceRemindersAlong) {
    openTag("101", "KD202612200001");
    exec(
        u("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[消费金额]) VALUES "
          "('KD202612200001','101','足疗',68)"));
    const qint64 id = scalar(u("SELECT max([编号]) FROM [顾客消费]")).toLongLong();
    // Two reminders for the same item that differ in the shown flag: 0 is still to come, 1 has
    // been shown. The tag number is part of the reminder text itself, so the move has to rewrite
    // that text.
    for (const auto& [text, fired] : {std::pair{"101:足疗 已计时45分钟！服务生:01", 0},
                                      std::pair{"101:足疗 已计时5分钟！服务生:02", 1}})
        exec(u("INSERT INTO [技师提醒] ([提醒内容],[消费编号],[提醒标志]) VALUES (:t,:b,:f)"),
             {{"t", u(text)}, {"b", id}, {"f", fired}});
    auto source = prepareSwap(*ctx, false, u("普通手牌 101"));
    ASSERT_TRUE(source.has_value());
    ASSERT_TRUE(SwapTagOrRoom(*ctx, source->mode, source->entry, u("VIP手牌 V02")));
    EXPECT_EQ(text(u("SELECT [提醒内容] FROM [技师提醒] WHERE [提醒标志]=0")),
              u("V02:足疗 已计时45分钟！服务生:01"));
    EXPECT_EQ(text(u("SELECT [提醒内容] FROM [技师提醒] WHERE [提醒标志]=1")),
              u("101:足疗 已计时5分钟！服务生:02"));
}

// The item name contains the room number, so moving the room renames its charge from T001 to T005
// while the way of billing stays hourly, even though the new room is of another type.
TEST_F(Rooms, MovingARoomRelabelsItsCharge) {
    ASSERT_TRUE(OpenRoom(*ctx, prepare("小型包间 T001"),
                         {tags({"101"}), u("101"), u("按小时计费"), u("")}));
    auto source = prepareSwap(*ctx, true, u("小型包间 T001"));
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->mode, u("包间"));
    exec(u("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T002'"));  // taken after the list was
                                                                         // made
    EXPECT_FALSE(SwapTagOrRoom(*ctx, source->mode, source->entry, u("小型包间 T002")));
    // The refused move must not have renamed the charge already.
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='T001包间'")), 1);
    ASSERT_TRUE(SwapTagOrRoom(*ctx, source->mode, source->entry, u("豪华包间 T005")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='T005包间' AND "
                      "[计费方式]='按小时计费'")),
              1);
    EXPECT_EQ(room("状态"), u("可供"));
    EXPECT_EQ(room("状态", "T005"), u("占用"));
}

// The guest list and head count have to leave the old room with the move. Were the 5 guests still
// counted in T001, the next single guest would make 6 against a capacity of 4 and bring a question
// and an excess fee.
TEST_F(Rooms, AMovedRoomTakesItsGuestsAndTheOldRoomStartsEmpty) {
    exec(u("UPDATE [房间类型] SET [容纳人数]=4, [超员费]=80 WHERE [项目名称]='小型包间'"));
    ASSERT_TRUE(
        OpenRoom(*ctx, prepare("小型包间 T001"),
                 {tags({"101", "102", "103", "104", "105"}), u("101"), u("不计费"), u("")}));
    ASSERT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [消费项目]='超员费'")), 1);
    // Clears the excess question asked for the fifth guest, so that the later check for no
    // questions means something.
    prompter.clear();
    ASSERT_TRUE(SwapTagOrRoom(*ctx, u("包间"), u("小型包间 T001"), u("小型包间 T002")));
    EXPECT_EQ(room("来宾手牌", "T002"), u("101;102;103;104;105;"));
    EXPECT_EQ(room("人数", "T002"), u("5"));
    EXPECT_EQ(room("来宾手牌"), u(""));
    EXPECT_EQ(room("人数"), u("0"));

    ASSERT_TRUE(
        OpenRoom(*ctx, prepare("小型包间 T001"), {tags({"106"}), u("106"), u("不计费"), u("")}));
    EXPECT_TRUE(prompter.texts().isEmpty());  // no over-capacity question for one guest
    EXPECT_EQ(itemNames("106"), QStringList({u("最低消费"), u("T001包间")}));
    EXPECT_EQ(room("来宾手牌"), u("106;"));
    EXPECT_EQ(room("人数"), u("1"));
}

// Asking about one occupied room returns the guests of both occupied rooms, each with the tags
// from its own bill.
TEST_F(Rooms, GuestsPerRoomComeFromTheBillHoldingEachRoom) {
    ASSERT_TRUE(
        OpenRoom(*ctx, prepare("小型包间 T001"), {tags({"101", "102"}), u("101"), u(""), u("")}));
    ASSERT_TRUE(OpenRoom(*ctx, prepare("豪华包间 T005"), {tags({"110"}), u("110"), u(""), u("")}));
    const auto guests = ListRoomGuests(*ctx, u("小型包间 T001"));
    ASSERT_TRUE(guests.has_value());
    // Must stop the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(guests->rooms.size(), 2);
    EXPECT_EQ(guests->rooms[0].first, u("T001"));
    EXPECT_EQ(guests->rooms[0].second, QStringList({u("101"), u("102")}));
    EXPECT_EQ(guests->rooms[1].second, QStringList{u("110")});
    // Three guests are in the two rooms, so the expected 2 is not the total number of guests.
    EXPECT_EQ(guests->heading, u("在店宾客人数：2个"));
    EXPECT_FALSE(ListRoomGuests(*ctx, u("小型包间 T002")).has_value());
    EXPECT_EQ(prompter.last(), u("不能对处于非占用状态的手牌进行此项操作！"));
}

TEST_F(Rooms, AddingATagWithoutABillAsksFirst) {
    openTag("101", "KD202612190003");
    EXPECT_TRUE(confirmTagForRoom(*ctx, u("101")));
    EXPECT_TRUE(prompter.messages().isEmpty());
    // Set only after the first check, so the refusal is used by the question about 102.
    prompter.answer(false);
    EXPECT_FALSE(confirmTagForRoom(*ctx, u("102")));
    EXPECT_EQ(prompter.last(), u("此手牌未开单，确定开房间时\n同时发手牌吗？"));
}

}  // namespace
