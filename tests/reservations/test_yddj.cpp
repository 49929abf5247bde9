// The registration window's rules: new and changed reservations, the states of the tags and
// rooms they hold, and two stations at once.

#include "ReservationsTest.h"
#include "app/kavoDM.h"
#include "bills/kfjLogic.h"
#include "bills/lbdjLogic.h"
#include "board/Reminders.h"
#include "reservations/yddjLogic.h"
#include "reservations/ydglLogic.h"

#include <functional>

using namespace lanxi;
using namespace lanxi::reservations;
using namespace lanxi::test;

namespace {

// Gives each test one TyddjLogic on the front desk's context. The helpers read results back from
// the database and the board model, so a test compares what was stored and shown rather than what
// the form claims.
class Registration : public ReservationsTest {
protected:
    // The room page shown, as a cashier reserving a room has it.
    void showRooms() { model->refreshPage(BoardPageKind::Rooms); }
    // Works for a page that is not the one shown, too. The captions are type and number with a
    // blank between them; the tests here see 0 for a free entry and 2 for a reserved one.
    int picture(BoardPageKind page, const QString& caption) {
        const BoardPage& p = model->page(page);
        return p.at(p.rowOfCaption(caption)).picture;
    }
    // A change of the reservation as the management list shows it.
    ReservationForm edit(qint64 id) {
        // startEdit reads the row the dataset stands on, so the row must be selected first. If it
        // refuses, the failure is recorded and an empty form returned, instead of reading an
        // optional without a value.
        selectInList(id);
        std::optional<ReservationForm> f = yddj().startEdit(dm().ADODS_ydbj);
        EXPECT_TRUE(f.has_value());
        return f.value_or(ReservationForm{});
    }
    // A column name cannot be a bound parameter, so it is joined into the statement; the id is
    // bound.
    QVariant column(qint64 id, const QString& name) {
        return scalar("SELECT [" + name + "] FROM [预订包间] WHERE [编号]=:bh", {{"bh", id}});
    }
    // The newest reservation by highest 编号, so call it right after the save it is meant for. An
    // empty table gives 0.
    qint64 lastId() { return scalar("SELECT MAX([编号]) FROM [预订包间]").toLongLong(); }
    // The base creates the context that the logic is built on, so it has to run first.
    void SetUp() override {
        ReservationsTest::SetUp();
        registration = std::make_unique<TyddjLogic>(*ctx);
    }
    // The object keeps state between calls: a start call decides whether the next save adds or
    // changes a row, and focus() reports on the last refusal. Tests that edit two reservations in
    // turn therefore start again for each.
    TyddjLogic& yddj() { return *registration; }
    std::unique_ptr<TyddjLogic> registration;
};

TEST_F(Registration, ReservingAFreeRoomFromTheBoardMovesItsPictureAndCounters) {
    // The counters describe the page shown. Without this they would count the 30 tags instead of
    // the 6 rooms.
    showRooms();
    std::optional<ReservationForm> f = yddj().startFromBoard("包间", "小型包间 T002");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->type, "小型包间");
    EXPECT_EQ(f->number, "T002");
    // The clock stands at 14:00, so the proposal is three hours ahead, held for one hour more.
    EXPECT_EQ(f->arrivalDate + " " + f->arrivalTime, "2026-12-20 17:00:00");
    EXPECT_EQ(f->holdDate + " " + f->holdTime, "2026-12-20 18:00:00");
    EXPECT_TRUE(f->autoCancel);
    EXPECT_TRUE(yddj().isNew());

    f->guest = "  王先生 ";
    f->arrivalTime = "19:30:00";
    f->holdTime = "20:30:00";
    f->remark = " 生日 ";
    ASSERT_TRUE(yddj().save(*f));
    // save takes the form by reference and fills in what was left empty, so the caller sees "无" as
    // well. The blanks typed around the guest and the remark are gone from the stored row.
    EXPECT_EQ(f->phone, "无");
    const qint64 id = lastId();
    EXPECT_EQ(column(id, "宾客姓名").toString(), "王先生");
    EXPECT_EQ(column(id, "联系电话").toString(), "无");
    EXPECT_EQ(column(id, "预订状态").toString(), "是");
    EXPECT_EQ(column(id, "预订房间类型").toString(), "小型包间");
    EXPECT_EQ(column(id, "预抵时间").toString(), "2026-12-20 19:30:00");
    EXPECT_EQ(column(id, "保留时间").toString(), "2026-12-20 20:30:00");
    // Taken from the clock at saving; the form was given no booking time.
    EXPECT_EQ(column(id, "预订时间").toString(), "2026-12-20 14:00:00");
    EXPECT_EQ(column(id, "备注").toString(), "生日");
    EXPECT_EQ(column(id, "自动取消").toInt(), 1);
    EXPECT_EQ(stateOf("T002"), "预订");
    EXPECT_EQ(picture(BoardPageKind::Rooms, "小型包间 T002"), 2);
    // Counters not named here keep their defaults. One of the six rooms moves from free to
    // reserved, and the total stays.
    EXPECT_EQ(counters(), (BoardCounters{.total = 6, .free = 5, .reserved = 1}));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(Registration, ATagReservedWhileTheRoomPageIsShownLeavesTheRoomCountersAlone) {
    // Keeps the room page as the shown one, while the reservation below is for a tag.
    showRooms();
    ReservationForm f = yddj().startFor("普通手牌", "108");
    ASSERT_TRUE(yddj().save(f));
    EXPECT_EQ(stateOf("108"), "预订");
    // The tag's picture changes on the page in the background, but the counters stay at six free
    // rooms: a save may adjust them only when the entry belongs to the page shown.
    EXPECT_EQ(picture(BoardPageKind::Tags, "普通手牌 108"), 2);
    EXPECT_EQ(counters(), (BoardCounters{.total = 6, .free = 6}));
}

// One reason for refusing a save. The test starts from a form that would pass for the free room
// T002, and each case spoils one thing: either the form through change, or the room through
// stateOfT002.
struct Refusal {
    const char* name;
    const char* stateOfT002 = nullptr;  // free
    std::function<void(ReservationForm&)> change;
    const char* message;
    const char* kind;
    ReservationField focus;
};

class RefusedRegistration : public Registration, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedRegistration, WritesNothingAndNamesTheBox) {
    const Refusal& c = GetParam();
    // Written straight to the database before the form is started. startFor still hands out a form
    // for a room that is not free; the refusal comes from save.
    if (c.stateOfT002) setState("T002", c.stateOfT002);
    ReservationForm f = yddj().startFor("小型包间", "T002");
    c.change(f);
    EXPECT_FALSE(yddj().save(f));
    EXPECT_EQ(prompter.last(), c.message);
    EXPECT_EQ(prompter.lastKind(), c.kind);
    EXPECT_EQ(yddj().focus(), c.focus);
    // Holds for the "预订" case too, because setState changes only the room and adds no reservation.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 0);
    EXPECT_EQ(stateOf("T002"), c.stateOfT002 ? c.stateOfT002 : "可供");
}

// The form starts with arrival 17:00:00 and hold 18:00:00, so 16:59:59 is one second too early.
// "::" is a time box with no digits typed. T002 belongs to 小型包间, which makes 豪华包间 a mismatch.
// Wrong times are reported as errors, the other refusals as warnings.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedRegistration,
    ::testing::Values(Refusal{.name = "NoType",
                              .change = [](ReservationForm& f) { f.type.clear(); },
                              .message = "请选择预订规格！",
                              .kind = "warning",
                              .focus = ReservationField::Type},
                      Refusal{.name = "NoNumber",
                              .change = [](ReservationForm& f) { f.number.clear(); },
                              .message = "请选择预订房间！",
                              .kind = "warning",
                              .focus = ReservationField::Number},
                      Refusal{.name = "NumberOfAnotherType",
                              .change = [](ReservationForm& f) { f.type = "豪华包间"; },
                              .message = "房间规格和预订规格不一致！",
                              .kind = "warning",
                              .focus = ReservationField::Number},
                      Refusal{.name = "Occupied",
                              .stateOfT002 = "占用",
                              .change = [](ReservationForm&) {},
                              .message = "该房间处于非可供状态，不能预订！",
                              .kind = "warning",
                              .focus = ReservationField::Number},
                      Refusal{.name = "OutOfService",
                              .stateOfT002 = "停用",
                              .change = [](ReservationForm&) {},
                              .message = "该房间处于非可供状态，不能预订！",
                              .kind = "warning",
                              .focus = ReservationField::Number},
                      Refusal{.name = "AlreadyReserved",
                              .stateOfT002 = "预订",
                              .change = [](ReservationForm&) {},
                              .message = "该房间处于非可供状态，不能预订！",
                              .kind = "warning",
                              .focus = ReservationField::Number},
                      Refusal{.name = "ArrivalOutOfRange",
                              .change = [](ReservationForm& f) { f.arrivalTime = "25:70:00"; },
                              .message = "请输入正确的预抵时间！",
                              .kind = "error",
                              .focus = ReservationField::ArrivalTime},
                      Refusal{.name = "HoldLeftBlank",
                              .change = [](ReservationForm& f) { f.holdTime = "::"; },
                              .message = "请输入正确的保留时间！",
                              .kind = "error",
                              .focus = ReservationField::HoldTime},
                      Refusal{.name = "HoldBeforeArrival",
                              .change = [](ReservationForm& f) { f.holdTime = "16:59:59"; },
                              .message = "保留时间不能早于预抵时间！",
                              .kind = "error",
                              .focus = ReservationField::HoldTime}),
    [](const auto& info) { return std::string(info.param.name); });

// Two stations with the registration window open on the same free room: both pass the
// checks, the first write wins and the second writes nothing.
TEST_F(Registration, TwoStationsReservingTheSameFreeRoomOnlyOneSucceeds) {
    // A second connection to the same database with its own data module, prompter and board stands
    // for the other computer. Only the clock and the session are shared, so the stations meet in
    // the database alone.
    std::unique_ptr<Connection> other = m_db->openAnother();
    TkavoDMForm otherDm(*other);
    ScriptedPrompter otherPrompter;
    NoBoard otherBoard;
    Context station2{otherDm, otherPrompter, clock, session, otherBoard};
    TyddjLogic there(station2);

    ReservationForm here = yddj().startFor("小型包间", "T002");
    ReservationForm second = there.startFor("小型包间", "T002");
    here.guest = "王先生";
    second.guest = "李女士";
    // check and write are called separately to place both checks before the first write. save on
    // each station in turn would let the second one see the room already taken and stop at its
    // checks.
    ASSERT_TRUE(yddj().check(here));
    ASSERT_TRUE(there.check(second));
    EXPECT_TRUE(yddj().write(here));
    // The earlier check is out of date by now, so the write itself must notice that the room is no
    // longer free and leave no row behind.
    EXPECT_FALSE(there.write(second));
    EXPECT_EQ(otherPrompter.last(), "“小型包间 T002”已被其他电脑预订或占用，不能预订！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 1);
    EXPECT_EQ(scalar("SELECT [宾客姓名] FROM [预订包间]").toString(), "王先生");
    EXPECT_EQ(stateOf("T002"), "预订");

    // Opened again, the second station is refused at its checks.
    ReservationForm again = there.startFor("小型包间", "T002");
    EXPECT_FALSE(there.save(again));
    EXPECT_EQ(otherPrompter.last(), "该房间处于非可供状态，不能预订！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 1);
}

// The reservation held is known by type and number together: a room of another type with the
// same number, reserved by someone else, is not it.
TEST_F(Registration, AnEntryOfAnotherTypeWithTheSameNumberIsNotTheOneHeld) {
    // Makes the number T002 ambiguous. From here on the state of a room has to be read and set
    // with its type, or both rooms would be affected.
    exec(
        "INSERT INTO [手牌房间] ([编号], [名称], [性质], [状态], [所在区域], [来宾手牌], [人数]) "
        "VALUES ('T002', '豪华包间', '包间', '可供', '三楼', '', 0)");
    const qint64 deluxe = reserved("豪华包间", "T002", "李女士", at(19));
    const qint64 small = reserved("小型包间", "T002", "王先生", at(18));
    ReservationForm f = edit(small);
    // The number stays T002 and only the type changes. Matching by number alone would take the
    // other guest's room for the one already held, and the deluxe room would end up with two
    // active reservations.
    f.type = "豪华包间";
    EXPECT_FALSE(yddj().save(f));
    EXPECT_EQ(prompter.last(), "该房间处于非可供状态，不能预订！");
    EXPECT_EQ(column(small, "预订房间类型").toString(), "小型包间");
    EXPECT_EQ(reservationState(deluxe), "是");
    EXPECT_EQ(stateOf("T002", "小型包间"), "预订");
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间] WHERE [预订房间类型]='豪华包间' AND "
                    "[预订状态]='是'"),
              1);
}

TEST_F(Registration, ChangingAReservationWhoseGuestWasCheckedInElsewhereChangesNothing) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18));
    ReservationForm changed = edit(id);
    // Copied before either form is altered, so both carry the state read at the start of the edit.
    ReservationForm cancelled = changed;
    changed.remark = "靠窗";
    cancelled.active = false;
    ASSERT_TRUE(yddj().check(changed));  // the window's checks pass before the guest arrives

    std::unique_ptr<Connection> other = m_db->openAnother();
    TkavoDMForm otherDm(*other);
    ScriptedPrompter otherPrompter;
    NoBoard otherBoard;
    Context station2{otherDm, otherPrompter, clock, session, otherBoard};
    // Checking the guest in occupies the tag and ends the reservation in the database, while the
    // forms on this station still hold the old state.
    ASSERT_TRUE(bills::OpenTagBills(station2, {{{"普通手牌", "105"}}, "105", 0, ""}));

    // Covers the gap between check and write; the loop below covers a save begun after the guest
    // has arrived.
    EXPECT_FALSE(yddj().write(changed));
    EXPECT_EQ(prompter.last(), "此预订已在其他电脑上修改，请刷新后重新操作！");
    // Runs for a changed remark and for a cancellation. The cancellation matters most: carried out
    // on the outdated form, it would set a tag in use back to free.
    for (ReservationForm* f : {&changed, &cancelled}) {
        // Empties the record, so the message compared below comes from this pass.
        prompter.clear();
        EXPECT_FALSE(yddj().save(*f));
        EXPECT_EQ(prompter.last(), "此预订已在其他电脑上修改，请刷新后重新操作！");
        EXPECT_EQ(stateOf("105"), "占用");
        EXPECT_EQ(reservationState(id), "否");
        EXPECT_EQ(column(id, "备注").toString(), "");
    }
    EXPECT_EQ(dm().ADODS_ydbj.text("预订状态"), "否");  // the list shows it as it is now
}

TEST_F(Registration, MovingAnActiveReservationToAnotherFreeTagKeepsTheCounters) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18));
    // reserved() writes past the board, so the page is read again to start from 29 free and 1
    // reserved. The move then frees one tag and takes another, and the sums stay the same.
    model->refreshPage(BoardPageKind::Tags);
    ReservationForm f = edit(id);
    EXPECT_FALSE(yddj().isNew());
    f.number = "106";
    ASSERT_TRUE(yddj().save(f));
    EXPECT_EQ(stateOf("105"), "可供");
    EXPECT_EQ(stateOf("106"), "预订");
    EXPECT_EQ(picture(BoardPageKind::Tags, "普通手牌 105"), 0);
    EXPECT_EQ(picture(BoardPageKind::Tags, "普通手牌 106"), 2);
    EXPECT_EQ(counters(), (BoardCounters{.total = 30, .free = 29, .reserved = 1}));
    EXPECT_EQ(column(id, "预订房间编号").toString(), "106");
    // The row was written with yesterday's booking time; saving a change stamps it with the
    // current one.
    EXPECT_EQ(column(id, "预订时间").toString(), "2026-12-20 14:00:00");
}

TEST_F(Registration, KeepingTheNumberPassesAlthoughTheTagIsReserved) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18));
    // For a new reservation the state "预订" is a refusal. Here the tag is held by the very
    // reservation being changed, so it must pass.
    ReservationForm f = edit(id);
    f.guest = "赵总";
    ASSERT_TRUE(yddj().save(f));
    EXPECT_EQ(column(id, "宾客姓名").toString(), "赵总");
    EXPECT_EQ(stateOf("105"), "预订");
    EXPECT_EQ(reservationState(id), "是");
}

TEST_F(Registration, CancellingAnActiveReservationFreesItsTag) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18));
    // Lets the board count the reserved tag first; otherwise the return to 30 free would prove
    // nothing.
    model->refreshPage(BoardPageKind::Tags);
    ReservationForm f = edit(id);
    f.active = false;
    ASSERT_TRUE(yddj().save(f));
    EXPECT_EQ(reservationState(id), "否");
    EXPECT_EQ(stateOf("105"), "可供");
    EXPECT_EQ(counters(), (BoardCounters{.total = 30, .free = 30}));
}

TEST_F(Registration, ReactivatingOnAnotherFreeTagLeavesTheFormerTagAsItIsNow) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18), false);
    // The reservation has ended and its former tag is in use by someone else.
    setState("105", "占用");
    model->refreshPage(BoardPageKind::Tags);
    ReservationForm f = edit(id);
    EXPECT_FALSE(f.active);
    f.number = "107";
    f.active = true;
    ASSERT_TRUE(yddj().save(f));
    // Only an active reservation holds its tag, so moving an ended one must not free the old tag.
    // Doing so would show a tag in use as free.
    EXPECT_EQ(stateOf("105"), "占用");
    EXPECT_EQ(stateOf("107"), "预订");
    EXPECT_EQ(reservationState(id), "是");
    // 1 occupied, 28 free and 1 reserved make up the 30 tags.
    EXPECT_EQ(counters(), (BoardCounters{.total = 30, .occupied = 1, .free = 28, .reserved = 1}));
}

// An ended reservation can still be corrected while another one holds its former tag; it only
// must not take the tag back.
TEST_F(Registration, AnEndedReservationIsCorrectedWithoutTakingATagHeldByAnother) {
    const qint64 old = reserved("普通手牌", "105", "赵先生", at(12), false);
    // A second row for the same tag, this one active, so the tag's state belongs to it and not to
    // the ended reservation.
    reserved("普通手牌", "105", "钱女士", at(20));
    ReservationForm f = edit(old);
    f.remark = "已改期";
    ASSERT_TRUE(yddj().save(f));
    EXPECT_EQ(column(old, "备注").toString(), "已改期");
    // Reads the row again, so that the second attempt starts from what the first save stored.
    f = edit(old);
    f.active = true;
    EXPECT_FALSE(yddj().save(f));
    EXPECT_EQ(prompter.last(), "该房间处于非可供状态，不能预订！");
    EXPECT_EQ(reservationState(old), "否");
    // The one left is the other guest's; two active rows for one tag would be the failure this
    // guards against.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间] WHERE [预订状态]='是'"), 1);
}

// Stands in for the reminder window, so that TimerTick can run its cancellations without showing
// anything.
class NoReminders final : public ReminderView {
public:
    bool isShowing() const override { return false; }
    void present() override {}
};

TEST_F(Registration, AHoldTimeAlreadyPastIsAskedAboutAndLapsesOnceItHasPassed) {
    ReservationForm f = yddj().startFor("普通手牌", "109");
    f.arrivalTime = "13:00:00";
    f.holdTime = "14:00:00";  // now
    // A hold time equal to the clock already counts as past for the question. Answering no writes
    // nothing and points to the hold time.
    prompter.answer(false);
    EXPECT_FALSE(yddj().save(f));
    EXPECT_EQ(prompter.last(), "保留时间已过，此预订将在半分钟内被自动取消，确定保存吗？");
    EXPECT_EQ(yddj().focus(), ReservationField::HoldTime);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 0);

    prompter.answer(true);
    ASSERT_TRUE(yddj().save(f));
    const qint64 id = lastId();
    NoReminders reminders;
    TimerTick(*ctx, *model, reminders);  // the hold time equals now: not yet
    EXPECT_EQ(reservationState(id), "是");
    EXPECT_EQ(stateOf("109"), "预订");
    // The cancellation needs a clock strictly after the hold time: at 14:00:00 the reservation
    // stays, at 14:00:30 it lapses. This agrees with the half minute named in the question.
    clock.set(clock.now().addSecs(30));
    TimerTick(*ctx, *model, reminders);
    EXPECT_EQ(reservationState(id), "否");
    EXPECT_EQ(stateOf("109"), "可供");
    EXPECT_EQ(counters(), (BoardCounters{.total = 30, .free = 30}));

    // Without automatic cancellation nothing lapses, and nothing is asked.
    prompter.clear();
    // The hold time is half an hour past, yet the question is left out because it only warns of an
    // automatic cancellation.
    f = yddj().startFor("普通手牌", "110");
    f.arrivalTime = "13:00:00";
    f.holdTime = "13:30:00";
    f.autoCancel = false;
    ASSERT_TRUE(yddj().save(f));
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(Registration, TheArrivalOpensABillAndEndsTheReservation) {
    const qint64 id = reserved("普通手牌", "106", "孙先生", at(15));
    // Puts the reserved tag into the counters before the bill moves it from reserved to occupied.
    model->refreshPage(BoardPageKind::Tags);
    ASSERT_TRUE(bills::OpenTagBills(*ctx, {{{"普通手牌", "106"}}, "106", 100, ""}));
    EXPECT_EQ(stateOf("106"), "占用");
    EXPECT_EQ(reservationState(id), "否");
    // Exactly one unsettled bill for the tag; opening it also has to end the reservation, or the
    // tag would be both in use and booked.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [顾客开单] WHERE [手牌号]='106' AND [结帐标志]=0"), 1);
    EXPECT_EQ(counters(), (BoardCounters{.total = 30, .occupied = 1, .free = 29}));
}

// The board asks about the reservation before it opens the check-in or room window; the window
// does not ask again.
TEST_F(Registration, TheOpeningWindowsDoNotAskAgainAfterTheBoardAsked) {
    reserved("普通手牌", "106", "孙先生", at(15));
    reserved("小型包间", "T003", "周女士", at(16));
    // The last argument says that the board has already asked. Left out, as further down, the
    // question appears, and a no yields no value.
    EXPECT_TRUE(bills::prepareBoardCheckIn(*ctx, "普通手牌 106", true).has_value());
    EXPECT_TRUE(bills::prepareRoomOpening(*ctx, "小型包间 T003", true).has_value());
    EXPECT_TRUE(prompter.texts().isEmpty());
    prompter.answer(false);
    EXPECT_FALSE(bills::prepareBoardCheckIn(*ctx, "普通手牌 106").has_value());
    EXPECT_EQ(prompter.last(),
              "此房间已被“孙先生”预订！\n预计在2026-12-20 15:00:00到达。\n确定开单吗？");
}

// One entry as selected on the board. An empty message means that nothing may be prompted, and a
// null state leaves the entry as the seeded data has it.
struct BoardStart {
    const char* name;
    const char* nature;
    const char* caption;
    const char* state = nullptr;  // of the entry; free
    const char* message = "";
    bool opens = false;
};

class ReservingFromTheBoard : public Registration,
                              public ::testing::WithParamInterface<BoardStart> {};

TEST_P(ReservingFromTheBoard, ChecksTheSelectedEntry) {
    const BoardStart& c = GetParam();
    const auto [type, number] = SplitCaption(c.caption);
    // Set by number alone, which is enough because no case here uses a number shared by two types.
    if (c.state) setState(number, c.state);
    const std::optional<ReservationForm> f = yddj().startFromBoard(c.nature, c.caption);
    EXPECT_EQ(f.has_value(), c.opens);
    EXPECT_EQ(prompter.last(), c.message);
    // With nothing prompted there is no kind to compare.
    if (*c.message) {
        EXPECT_EQ(prompter.lastKind(), "warning");
    }
}

// Tag 999 does not exist: the start gives neither a form nor a message. An empty caption, meaning
// no selection, does bring a warning, worded by nature.
INSTANTIATE_TEST_SUITE_P(
    Entries, ReservingFromTheBoard,
    ::testing::Values(
        BoardStart{
            .name = "NoTag", .nature = "手牌", .caption = "", .message = "请选择手牌后进行预订！"},
        BoardStart{
            .name = "NoRoom", .nature = "包间", .caption = "", .message = "请选择手牌后预订房间！"},
        BoardStart{.name = "OccupiedTag",
                   .nature = "手牌",
                   .caption = "普通手牌 101",
                   .state = "占用",
                   .message = "不能对处于非可供状态的手牌进行此项操作！"},
        BoardStart{.name = "ReservedRoom",
                   .nature = "包间",
                   .caption = "豪华包间 T005",
                   .state = "预订",
                   .message = "不能对处于非可供状态的手牌进行此项操作！"},
        BoardStart{.name = "EntryGone", .nature = "手牌", .caption = "普通手牌 999", .message = ""},
        BoardStart{.name = "FreeRoom",
                   .nature = "包间",
                   .caption = "豪华包间 T005",
                   .message = "",
                   .opens = true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registration, TheLists) {
    // Tag types come before room types, in one list for both natures.
    EXPECT_EQ(yddj().types(), (QStringList{"普通手牌", "VIP手牌", "小型包间", "豪华包间"}));
    EXPECT_EQ(yddj().numbersOf("豪华包间"), (QStringList{"T005", "T006"}));
    EXPECT_TRUE(yddj().mayListNumbers("小型包间"));
    // Numbers depend on a type, so an empty one is refused with a message and the focus is sent to
    // the type box.
    EXPECT_FALSE(yddj().mayListNumbers(""));
    EXPECT_EQ(prompter.last(), "请选择预订规格！");
    EXPECT_EQ(yddj().focus(), ReservationField::Type);
}

}  // namespace
