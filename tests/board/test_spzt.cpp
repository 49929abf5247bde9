/*
 * Tests the rules behind the status window without showing it. OpenStatusWindow checks the
 * operator and the selection and returns an entry with the state as read at that moment. The Make
 * functions take this entry, change the place or refuse, and answer what the caller should do
 * next. Each test compares that answer with the stored state and the last message, and some with
 * the board model as well.
 */
#include "BoardFixture.h"
#include "board/spztLogic.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

class StatusWindow : public BoardTest {
protected:
    // Writes both halves of a reservation, the state of the place and the open record (是), because
    // freeing the place has to change both. Call it before the model loads.
    void reserve(const QString& kind, const QString& number) {
        exec("UPDATE [手牌房间] SET [状态]='预订' WHERE [编号]=:bh", {{"bh", number}});
        exec(
            "INSERT INTO [预订包间] ([预订房间类型], [预订房间编号], [宾客姓名], [联系电话], "
            "[预订时间], "
            "[预抵时间], [保留时间], [自动取消], [预订状态], [备注]) VALUES (:lx, :bh, '赵先生', "
            "'1', "
            "'2026-12-20 10:00:00', '2026-12-20 18:00:00', '2026-12-20 19:00:00', 1, '是', '*')",
            {{"lx", kind}, {"bh", number}});
    }
    // A refused opening is recorded as a failure and yields an empty entry, so the test goes on
    // without reading an empty optional.
    StatusEntry open(const QString& caption, BoardPageKind page) {
        const auto e = OpenStatusWindow(*ctx, caption, page);
        EXPECT_TRUE(e.has_value());
        return e.value_or(StatusEntry{});
    }
};

TEST_F(StatusWindow, FreeingAReservedTagEndsItsReservation) {
    reserve("普通手牌", "105");
    model->loadAll();
    const StatusEntry e = open("普通手牌 105", BoardPageKind::Tags);
    EXPECT_EQ(e.state, "预订");

    EXPECT_EQ(MakeFree(*ctx, e), StatusNext::Close);

    EXPECT_EQ(stateOf("105"), "可供");
    EXPECT_EQ(scalar("SELECT [预订状态] FROM [预订包间] WHERE [预订房间编号]='105'").toString(),
              "否");
    EXPECT_EQ(model->tags().at(4).picture, 0);
    // The counters stand in the order total, taken, free, reserved, out of service, so the freed
    // tag is back among the 30 free ones.
    EXPECT_EQ(model->counters(), (BoardCounters{30, 0, 30, 0, 0}));
}

TEST_F(StatusWindow, FreeRoomOutOfService) {
    model->loadAll();
    // Refreshing the room page makes the counters cover the 6 rooms instead of the 30 tags; with
    // T006 withdrawn, 5 stay free.
    model->refreshPage(BoardPageKind::Rooms);
    EXPECT_EQ(MakeOutOfService(*ctx, open("豪华包间 T006", BoardPageKind::Rooms)),
              StatusNext::Close);
    EXPECT_EQ(stateOf("T006"), "停用");
    EXPECT_EQ(model->rooms().at(5).picture, 3);
    EXPECT_EQ(model->counters(), (BoardCounters{6, 0, 5, 0, 1}));
}

struct Refusal {
    QString state;
    int button;  // 0 free, 1 occupied, 2 reserved, 3 out of service
    StatusNext next;
    QString message;
};

class StatusRules : public StatusWindow, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StatusRules, NothingChangesWhereTheStateDoesNotAllowIt) {
    const Refusal& c = GetParam();
    exec("UPDATE [手牌房间] SET [状态]=:zt WHERE [编号]='101'", {{"zt", c.state}});
    const StatusEntry e = open("普通手牌 101", BoardPageKind::Tags);
    // The order has to match the numbers in Refusal::button, which index this table.
    StatusNext (*buttons[])(Context&, const StatusEntry&) = {MakeFree, MakeOccupied, MakeReserved,
                                                             MakeOutOfService};
    EXPECT_EQ(buttons[c.button](*ctx, e), c.next);
    // Holds for the accepted cases too: OpenCheckIn and OpenReservation only tell the caller which
    // window comes next.
    EXPECT_EQ(stateOf("101"), c.state);
    EXPECT_EQ(prompter.last(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusRules,
    ::testing::Values(
        Refusal{.state = "占用",
                .button = 0,
                .next = StatusNext::Stay,
                .message = "没有可寄托的主单，不能改变其状态！"},
        Refusal{.state = "占用",
                .button = 2,
                .next = StatusNext::Stay,
                .message = "没有可寄托的主单，不能改变其状态！"},
        Refusal{.state = "占用",
                .button = 3,
                .next = StatusNext::Stay,
                .message = "没有可寄托的主单，不能改变其状态！"},
        Refusal{.state = "占用", .button = 1, .next = StatusNext::Close, .message = ""},
        Refusal{.state = "停用",
                .button = 1,
                .next = StatusNext::Stay,
                .message = "没有可寄托的主单，不能改变其状态！"},
        Refusal{.state = "停用",
                .button = 2,
                .next = StatusNext::Stay,
                .message = "没有可寄托的主单，不能改变其状态！"},
        Refusal{.state = "可供", .button = 0, .next = StatusNext::Close, .message = ""},
        Refusal{.state = "可供", .button = 1, .next = StatusNext::OpenCheckIn, .message = ""},
        Refusal{.state = "可供", .button = 2, .next = StatusNext::OpenReservation, .message = ""}));

TEST_F(StatusWindow, RightsAreCheckedFirst) {
    session.currentOperator = "张三";
    EXPECT_FALSE(OpenStatusWindow(*ctx, "普通手牌 101", BoardPageKind::Tags).has_value());
    EXPECT_EQ(prompter.last(), "对不起，您无权进行手牌状态操作！");

    // Built by hand because this operator cannot get an entry from OpenStatusWindow. With the
    // right, a free tag would give OpenCheckIn, so Stay comes from the missing right.
    const StatusEntry e{"普通手牌 101", "可供", "手牌"};
    EXPECT_EQ(MakeOccupied(*ctx, e), StatusNext::Stay);
    EXPECT_EQ(prompter.last(), "对不起，您无权进行顾客开单操作！");
    EXPECT_EQ(stateOf("101"), "可供");

    session.currentOperator = "超级用户";
    EXPECT_FALSE(OpenStatusWindow(*ctx, "", BoardPageKind::Tags).has_value());
    EXPECT_EQ(prompter.last(), "请选定手牌调整状态！");
}

TEST_F(StatusWindow, ChangeMadeAtAnotherStationFirstIsNotOverwritten) {
    model->loadAll();
    const StatusEntry e = open("普通手牌 101", BoardPageKind::Tags);
    // The entry still says 可供 while the database now says 占用. The write has to notice the
    // difference, leave the check-in alone and bring the board, loaded before it, up to date.
    openTag("KD202612200001", "101", minutesAgo(1));  // another station checks the tag in

    EXPECT_EQ(MakeOutOfService(*ctx, e), StatusNext::Close);

    EXPECT_EQ(stateOf("101"), "占用");
    EXPECT_EQ(prompter.lastKind(), "warning");
    EXPECT_EQ(prompter.last(), "普通手牌 101的状态已在其他电脑上改为“占用”，请重新选择！");
    EXPECT_EQ(model->tags().at(0).picture, 1);
    EXPECT_EQ(model->counters(), (BoardCounters{30, 1, 29, 0, 0}));
}

}  // namespace
