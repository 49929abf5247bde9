// The management list: which reservations it shows, and deleting them.

#include "ReservationsTest.h"
#include "app/kavoDM.h"
#include "board/spztLogic.h"
#include "reservations/ydbjcxLogic.h"
#include "reservations/ydglLogic.h"

using namespace lanxi;
using namespace lanxi::reservations;
using namespace lanxi::test;

namespace {

// The delete tests act on the current row of a dataset that ydgl() and these helpers share through
// dm(), so a test opens the list first, then selects a row, then deletes.
class Management : public ReservationsTest {
protected:
    // The guests the list shows, in its order.
    QStringList shown() {
        // Walks the shared dataset to its end, so the current row is lost; a test that needs one
        // has to call select afterwards.
        QStringList out;
        Dataset& list = dm().ADODS_ydbj;
        for (list.first(); !list.eof(); list.next()) out << list.text("宾客姓名");
        return out;
    }
    void select(qint64 id) { ASSERT_TRUE(dm().ADODS_ydbj.locate("编号", id)); }
    void SetUp() override {
        ReservationsTest::SetUp();
        // The logic takes *ctx, so the base SetUp has to run first.
        management = std::make_unique<TydglLogic>(*ctx);
    }
    TydglLogic& ydgl() { return *management; }
    std::unique_ptr<TydglLogic> management;
};

TEST_F(Management, TheListShowsTheActiveAndRecentReservationsNewestArrivalFirst) {
    const QDateTime longAgo(QDate(2026, 11, 1), QTime(19, 0));
    reserved("普通手牌", "101", "久候", longAgo);  // still active
    // Ended and arriving on 1 November, this one is left out of the opening list, while 久候, due at
    // the same time but active, stays in. The ended row at midnight on 20 November, a month before
    // the test's day, still shows.
    reserved("普通手牌", "102", "旧客", longAgo, false);
    reserved("普通手牌", "103", "今晚", at(18), false);
    reserved("小型包间", "T002", "明早", at(10).addDays(1));
    reserved("普通手牌", "104", "上月", QDateTime(QDate(2026, 11, 20), QTime(0, 0)), false);
    ydgl().open();
    EXPECT_EQ(shown(), (QStringList{"明早", "今晚", "上月", "久候"}));
    EXPECT_EQ(
        dm().ADODS_ydbj.fieldNames(),
        (QStringList{"编号", "宾客姓名", "联系电话", "预订状态", "预订房间类型", "预订房间编号",
                     "预抵时间", "保留时间", "预订时间", "备注", "自动取消"}));

    ydgl().arrivingToday();
    EXPECT_EQ(shown(), QStringList{"今晚"});
    ydgl().arrivingTomorrow();
    EXPECT_EQ(shown(), QStringList{"明早"});
    // The range replaces the opening rule, so the ended 旧客 appears. It ties with 久候 on arrival,
    // and the later booking comes first.
    ydgl().arrivingBetween(longAgo, at(18));  // both ends included
    EXPECT_EQ(shown(), (QStringList{"今晚", "上月", "旧客", "久候"}));
    ydgl().arrivingBetween(longAgo.addSecs(1), at(18).addSecs(-1));
    EXPECT_EQ(shown(), QStringList{"上月"});
    // Refreshing returns to the opening list of four; repeating the last range would give one row.
    ydgl().refresh();
    EXPECT_EQ(shown().size(), 4);
}

TEST_F(Management, ASearchMatchesTheNumberOrTheNameLiterally) {
    reserved("小型包间", "T002", "王先生", at(18));
    reserved("豪华包间", "T005", "王_女士", at(19));
    reserved("普通手牌", "102", "李先生", QDateTime(QDate(2025, 1, 1), QTime(9, 0)), false);
    ydgl().search(" T00 ");
    EXPECT_EQ(shown(), (QStringList{"王_女士", "王先生"}));
    // As an SQL wildcard the underscore would match 王先生 too, and the percent sign below would
    // match everyone.
    ydgl().search("王_");
    EXPECT_EQ(shown(), QStringList{"王_女士"});
    ydgl().search("%");
    EXPECT_TRUE(shown().isEmpty());
    ydgl().search("李");  // older than the list reaches when it opens
    EXPECT_EQ(shown(), QStringList{"李先生"});
    // Blanks are trimmed to nothing, which brings back the opening list, without 李先生 from 2025.
    ydgl().search("  ");
    EXPECT_EQ(shown(), (QStringList{"王_女士", "王先生"}));
}

TEST_F(Management, DeletingAnActiveReservationFreesItsTag) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18));
    model->refreshPage(BoardPageKind::Tags);
    ydgl().open();
    select(id);
    // The refusal covers one question: the second delete below sets no answer and goes through.
    prompter.answer(false);
    EXPECT_FALSE(ydgl().deleteCurrent());
    EXPECT_EQ(prompter.last(), "删除后将不能恢复，真的要删除？");
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 1);

    EXPECT_TRUE(ydgl().deleteCurrent());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 0);
    EXPECT_EQ(stateOf("105"), "可供");
    EXPECT_EQ(counters(), (BoardCounters{.total = 30, .free = 30}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(Management, DeletingAnEndedReservationLeavesTheTagAlone) {
    const qint64 ended = reserved("普通手牌", "105", "赵先生", at(12), false);
    reserved("普通手牌", "105", "钱女士", at(20));  // holds 105 now
    reserved("普通手牌", "106", "孙先生", at(12), false);
    setState("106", "占用");
    // 孙先生 was booked last, so the highest number belongs to that booking.
    const qint64 other = scalar("SELECT MAX([编号]) FROM [预订包间]").toLongLong();
    model->refreshPage(BoardPageKind::Tags);
    const BoardCounters before = counters();
    ydgl().open();
    for (qint64 id : {ended, other}) {
        select(id);
        EXPECT_TRUE(ydgl().deleteCurrent());
    }
    EXPECT_EQ(stateOf("105"), "预订");
    EXPECT_EQ(stateOf("106"), "占用");
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(shown(), QStringList{"钱女士"});
}

TEST_F(Management, AReservationEndedElsewhereSinceTheListWasReadIsNotDeleted) {
    const qint64 id = reserved("普通手牌", "105", "赵先生", at(18));
    ydgl().open();
    select(id);
    // Another station frees the tag through the status window, ending the reservation, and
    // a guest takes the tag.
    ASSERT_EQ(MakeFree(*ctx, {"普通手牌 105", "预订", "手牌"}), StatusNext::Close);
    setState("105", "占用");
    // Leaves the delete's own two messages for the comparison below.
    prompter.clear();
    EXPECT_FALSE(ydgl().deleteCurrent());
    EXPECT_EQ(prompter.texts(), (QStringList{"删除后将不能恢复，真的要删除？",
                                             "此预订已在其他电脑上修改，请刷新后重新操作！"}));
    EXPECT_EQ(reservationState(id), "否");
    EXPECT_EQ(stateOf("105"), "占用");
    // The refusal also re-reads the list: it was opened with the reservation active and now shows
    // 否.
    EXPECT_EQ(dm().ADODS_ydbj.text("预订状态"), "否");
}

TEST_F(Management, TheRangeWindowOpensOnTheLastSixHours) {
    const ArrivalRangeForm f = presetArrivalRange(clock.now());
    // The clock stands at 14:00, and six hours back is 08:00.
    EXPECT_EQ(f.fromDate + " " + f.fromTime, "2026-12-20 08:00:00");
    EXPECT_EQ(f.toDate + " " + f.toTime, "2026-12-20 14:00:00");
    const auto range = readArrivalRange(prompter, f);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, QDateTime(QDate(2026, 12, 20), QTime(8, 0)));
    // 24:00:00 is past the last hour a QTime accepts, and :: has no digits.
    EXPECT_FALSE(readArrivalRange(prompter, {"2026-12-20", "24:00:00", "2026-12-20", "::"}));
    EXPECT_EQ(prompter.last(), "请输入正确的日期和时间！");
    EXPECT_EQ(prompter.lastKind(), "error");
}

}  // namespace
