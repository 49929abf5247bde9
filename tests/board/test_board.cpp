/*
 * Checks the board without any window: the two pages and counters of the model, the detail texts,
 * quick find, and where a double click leads. Tests seed rows, then either load the model or pass
 * the logic functions a caption, which is the type name and the number joined by a space. Counters
 * belong to the page being shown and list total, occupied, free, reserved and out of service in
 * that order. Picture numbers follow the state: 0 free, 1 occupied, 2 reserved, 3 out of service,
 * -1 for a state without a picture.
 */
#include "BoardFixture.h"
#include "board/BoardLogic.h"
#include "board/TimeCharge.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

class Board : public BoardTest {
protected:
    QStringList captions(BoardPage& p) {
        QStringList out;
        for (const BoardEntry& e : p.entries()) out << e.caption();
        return out;
    }
};

// Four tags leave the free state here: 101 occupied, V01 reserved, 102 out of service and 103 in
// repair. The free count is therefore 30 - 4 = 26, and 103 appears in the total alone.
TEST_F(Board, CreationFillsBothBoardsAndCountsTags) {
    exec("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='102'");
    exec("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='V01'");
    exec("UPDATE [手牌房间] SET [状态]='维修' WHERE [编号]='103'");  // no picture, no count
    openTag("KD202612200001", "101", minutesAgo(5));
    const qint64 time =
        addItem("KD202612200001", "101", "T001包间", 30, minutesAgo(80), "按小时计费");
    exec("INSERT INTO [即时提醒] ([序号], [提醒时间], [提醒内容]) VALUES (1, 'x', 'y')");

    CreateBoard(*ctx, *model);

    EXPECT_EQ(model->tags().size(), 30);
    EXPECT_EQ(model->rooms().size(), 6);
    EXPECT_EQ(model->tags().at(0).caption(), "普通手牌 101");
    EXPECT_EQ(model->rooms().at(3).caption(), "小型包间 T004");
    EXPECT_EQ(model->tags().at(2).picture, -1);
    EXPECT_EQ(model->counters(), (BoardCounters{30, 1, 26, 1, 1}));
    EXPECT_EQ(model->shown(), BoardPageKind::Tags);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [即时提醒]").toInt(), 0);
    // The row was booked with amount 0. 80 minutes at 30 an hour come to 37.5, the price of an
    // hour and a quarter.
    EXPECT_DOUBLE_EQ(itemValue(time, "消费金额"), 37.5);  // charges refreshed at creation
}

TEST_F(Board, FiltersNarrowTheBoardButLeaveTheCounters) {
    model->loadAll();
    const BoardCounters before = model->counters();

    model->filterPage(BoardPageKind::Tags, "VIP手牌", showAll);
    EXPECT_EQ(captions(model->tags()).first(), "VIP手牌 V01");
    EXPECT_EQ(model->tags().size(), 5);
    // No tag is reserved, so the page becomes empty while the counters still speak for all 30
    // tags.
    model->filterPage(BoardPageKind::Tags, showAll, "显示预订");
    EXPECT_EQ(model->tags().size(), 0);
    EXPECT_EQ(model->counters(), before);
}

// Loading shows the tag page first. Refreshing the room page makes it the shown one, so the
// counters switch from 30 tags to 6 rooms, of which T002 is occupied and 5 are free.
TEST_F(Board, RefreshingTheRoomPageCountsRooms) {
    exec("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='T002'");
    model->loadAll();
    model->refreshPage(BoardPageKind::Rooms);
    EXPECT_EQ(model->shown(), BoardPageKind::Rooms);
    EXPECT_EQ(model->counters(), (BoardCounters{6, 1, 5, 0, 0}));
}

// One state change and its expected effect: the picture of the changed entry and the counters
// afterwards, which stay as they were when the entry is on the hidden page.
struct Change {
    QString nature, number, from, to;
    int picture;
    BoardCounters counters;
};

class BoardChanges : public Board, public ::testing::WithParamInterface<Change> {};

TEST_P(BoardChanges, SetThePictureAndMoveTheCountersOfTheShownPage) {
    model->loadAll();  // tag page shown: 30 tags free
    const Change& c = GetParam();
    model->stateChanged(c.nature, c.number, c.from, c.to);
    BoardPage& page = c.nature == "手牌" ? model->tags() : model->rooms();
    EXPECT_EQ(page.at(page.rowOfNumber(c.number)).picture, c.picture);
    EXPECT_EQ(model->counters(), c.counters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChanges,
    ::testing::Values(
        Change{"手牌", "105", "可供", "占用", 1, {30, 1, 29, 0, 0}},
        Change{"手牌", "V03", "可供", "停用", 3, {30, 0, 29, 0, 1}},
        Change{"手牌", "V03", "可供", "预订", 2, {30, 0, 29, 1, 0}},
        Change{"包间", "T001", "可供", "占用", 1, {30, 0, 30, 0, 0}}));  // room page not shown

// A number is unique only within its nature: a tag and a room may both be "101", and the rooms
// page holds every entry that is not a tag. A change reaches only the entry of its own nature.
TEST_F(Board, AChangeReachesOnlyTheEntryOfItsNatureAndNumber) {
    // Makes both numbers ambiguous: room 101 beside the seeded tag 101, and seat T001 beside the
    // seeded room T001 on the same page.
    exec(
        "INSERT INTO [手牌房间] ([编号], [名称], [性质], [状态]) VALUES ('101', '小型包间', "
        "'包间', '可供'), ('T001', '茶座', '茶座', '可供')");
    model->loadAll();  // tag page shown
    BoardPage& tags = model->tags();
    BoardPage& rooms = model->rooms();
    const int tag = tags.rowOf("手牌", "101");
    const int room = rooms.rowOf("包间", "101");
    const int seat = rooms.rowOf("茶座", "T001");
    const int t001 = rooms.rowOf("包间", "T001");
    ASSERT_GE(tag, 0);
    ASSERT_GE(room, 0);
    ASSERT_GE(seat, 0);
    ASSERT_GE(t001, 0);
    QStringList heard;
    QObject::connect(model.get(), &BoardModel::entryChanged, model.get(),
                     [&](BoardPageKind k, const QString& number) {
                         heard << QString(k == BoardPageKind::Tags ? "tags " : "rooms ") + number;
                     });

    model->stateChanged("包间", "101", "可供", "占用");
    EXPECT_EQ(rooms.at(room).picture, 1);
    EXPECT_EQ(tags.at(tag).picture, 0);
    EXPECT_EQ(model->counters(), (BoardCounters{30, 0, 30, 0, 0}));  // rooms not shown

    model->stateChanged("手牌", "101", "可供", "停用");
    EXPECT_EQ(tags.at(tag).picture, 3);
    EXPECT_EQ(rooms.at(room).picture, 1);
    EXPECT_EQ(model->counters(), (BoardCounters{30, 0, 29, 0, 1}));

    // Both T001 entries sit on the rooms page, so only the nature tells them apart: the room turns
    // reserved and the seat keeps picture 0.
    model->stateChanged("包间", "T001", "可供", "预订");
    EXPECT_EQ(rooms.at(t001).picture, 2);
    EXPECT_EQ(rooms.at(seat).picture, 0);
    EXPECT_EQ(heard, QStringList({"rooms 101", "tags 101", "rooms T001"}));
}

TEST_F(Board, TagDetailsShowTimeUsedAmountsAndItems) {
    openTag("KD202612200001", "V01", minutesAgo(65), 100);
    // Booked with price 0 and amount 0, so the charge comes from the rule of 20 per 30 minutes. 65
    // minutes begin a third half hour, hence 3 x 20 = 60.
    addItem("KD202612200001", "V01", "包间费", 0, minutesAgo(65), "半小时计费");
    RefreshTimeCharges(db(), clock.now());

    const EntryDetails d = ShowTagDetails(dm(), clock.now(), "VIP手牌 V01");
    OpenItemsGrid(dm(), d.billNumber, d.tag);

    EXPECT_EQ(d.heading, "V01手牌 信息");
    EXPECT_EQ(d.rule, "30分钟20元");
    EXPECT_EQ(d.opened, "12-20 12:55");
    EXPECT_EQ(d.used, "1小时5分");
    EXPECT_EQ(d.value14, "￥100.00");
    EXPECT_EQ(d.value15, "￥60.00");
    EXPECT_EQ(d.itemsTitle, "V01手牌  消费清单");
    EXPECT_EQ(dm().ADOQ_xfxm.recordCount(), 1);

    EXPECT_EQ(ShowTagDetails(dm(), clock.now(), "普通手牌 101").rule, "不计费");
    EXPECT_EQ(TimeUsedText(59), "0小时59分");
    OpenItemsGrid(dm(), {}, {});
    EXPECT_EQ(dm().ADOQ_xfxm.recordCount(), 0);
}

TEST_F(Board, RoomDetailsFollowTheBillHoldingTheRoomItem) {
    openTag("KD202612200001", "101", minutesAgo(30));
    exec("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]='101,102', [人数]=2 WHERE [编号]='T005'");
    // The item text, room number plus 包间, ties the room to this bill. Half an hour at the all-day
    // price of 600 is charged as 300.
    addItem("KD202612200001", "101", "T005包间", 600, minutesAgo(30), "按全天计费");
    RefreshTimeCharges(db(), clock.now());

    const EntryDetails d = ShowRoomDetails(dm(), clock.now(), "豪华包间 T005");
    EXPECT_EQ(d.heading, "T005房间 信息");
    EXPECT_EQ(d.rule, "按全天计费");
    // Rooms use the two value fields differently from tags: value15 is the number of guests and
    // value14 the charge, where a tag shows its total and its deposit.
    EXPECT_EQ(d.value15, "2");
    EXPECT_EQ(d.value14, "￥300.00");
    EXPECT_EQ(d.used, "0小时30分");
    EXPECT_EQ(d.itemsTitle, "T005包间  消费清单    101,102");

    const EntryDetails idle = ShowRoomDetails(dm(), clock.now(), "小型包间 T001");
    EXPECT_EQ(idle.rule, "60分钟30元");
    EXPECT_TRUE(idle.itemsTitle.isEmpty());
}

TEST_F(Board, QuickFindTakesTheFirstCaptionContainingTheText) {
    model->loadAll();
    // The typed spaces have to be dropped before matching, as no caption contains a 1 with a space
    // on both sides.
    EXPECT_EQ(QuickFind(*ctx, model->tags(), " 1 "), 0);  // "普通手牌 101"
    // The 25 ordinary tags fill rows 0 to 24, so the first VIP tag is row 25.
    EXPECT_EQ(QuickFind(*ctx, model->tags(), "V0"), 25);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(QuickFind(*ctx, model->tags(), "999"), -1);
    EXPECT_EQ(prompter.last(), "没有发现此手牌，请确认输入是否正确！");
}

// No model is loaded here: each target has to come from the caption, the stored state and the
// operator's rights.
TEST_F(Board, DoubleClickDispatchesByState) {
    exec("UPDATE [手牌房间] SET [状态]='停用' WHERE [编号]='102'");
    openTag("KD202612200001", "103", minutesAgo(5));
    EXPECT_EQ(OpenFromTag(*ctx, "普通手牌 101").target, OpenTarget::CheckIn);
    EXPECT_EQ(OpenFromTag(*ctx, "普通手牌 102").target, OpenTarget::StatusWindow);
    EXPECT_EQ(OpenFromTag(*ctx, "普通手牌 103").target, OpenTarget::AddConsumption);
    EXPECT_EQ(OpenFromTag(*ctx, "普通手牌 999").target, OpenTarget::CheckIn);  // row gone: free
    EXPECT_EQ(OpenFromTag(*ctx, "").target, OpenTarget::Nothing);
    EXPECT_EQ(OpenFromRoom(*ctx, "小型包间 T001").target, OpenTarget::RoomOpening);

    session.currentOperator = "张三";  // no rights
    EXPECT_EQ(OpenFromTag(*ctx, "普通手牌 101").target, OpenTarget::Nothing);
    EXPECT_EQ(prompter.last(), "对不起，您无权进行顾客开单操作！");
}

TEST_F(Board, ReservedTagAsksFirstAndThenChecksTheRight) {
    exec("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]='V01'");
    exec(
        "INSERT INTO [预订包间] ([预订房间类型], [预订房间编号], [宾客姓名], [联系电话], "
        "[预订时间], "
        "[预抵时间], [保留时间], [自动取消], [预订状态], [备注]) VALUES ('VIP手牌', 'V01', "
        "'王先生', '1', "
        "'2026-12-20 10:00:00', '2026-12-20 18:30:00', '2026-12-20 19:30:00', 1, '是', '*')");
    const QString question =
        "此房间已被“王先生”预订！\n预计在2026-12-20 18:30:00到达。\n确定开单吗？";

    // The operator has the right here, so Nothing can only come from the declined question.
    prompter.answer(false);
    EXPECT_EQ(OpenFromTag(*ctx, "VIP手牌 V01").target, OpenTarget::Nothing);
    EXPECT_EQ(prompter.last(), question);

    session.currentOperator = "张三";
    prompter.answer(true);
    EXPECT_EQ(OpenFromTag(*ctx, "VIP手牌 V01").target, OpenTarget::Nothing);
    // mid(1) skips the question of the declined round, leaving what the second round asked and
    // then said.
    EXPECT_EQ(prompter.texts().mid(1), QStringList({question, "对不起，您无权进行顾客开单操作！"}));
}

}  // namespace
