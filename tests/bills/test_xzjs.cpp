/*
 * Checks how the technician serving an occupied room is assigned or replaced, and which
 * technicians are offered. prepareChangeMode finds the room's charge item from the board caption,
 * and AssignTechnician then updates that item, its commission and the technicians' states without
 * booking anything new. The on-shift tests read a dataset shared through dm(), which
 * openOnShiftList fills and filterOnShiftList narrows.
 */
#include "BillsTest.h"

#include "bills/kfjLogic.h"
#include "bills/xzjsLogic.h"

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

class ChangeTechnician : public BillsTest {
protected:
    // Leaves T001 open on tag 101 with hourly billing, so each test starts with two item rows, the
    // minimum and the room charge, and no commission.
    void SetUp() override {
        BillsTest::SetUp();
        auto r = prepareRoomOpening(*ctx, u("小型包间 T001"));
        ASSERT_TRUE(r.has_value());
        ASSERT_TRUE(
            OpenRoom(*ctx, *r, {{{u("普通手牌"), u("101")}}, u("101"), u("按小时计费"), u("")}));
        item = roomChargeItem(db(), u("T001"));
    }
    QString techState(const char* no) {
        return text(u("SELECT [当前状态] FROM [技师] WHERE [编号]=:b"), {{"b", u(no)}});
    }
    // Row number of the T001 room charge, which commissions refer to.
    qint64 item = 0;
};

TEST_F(ChangeTechnician, ARoomWithoutCommissionGetsOneForTheNewTechnician) {
    const auto s = prepareChangeMode(*ctx, u("小型包间 T001"));
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->tag, u("101"));
    EXPECT_EQ(s->itemName, u("T001包间"));
    EXPECT_EQ(s->unitPrice, 30);
    ASSERT_TRUE(AssignTechnician(*ctx, *s, {u("02"), true, u("30"), true}));
    EXPECT_EQ(text(u("SELECT [服务生] FROM [顾客消费] WHERE [编号]=:i"), {{"i", item}}), u("王丽"));
    EXPECT_EQ(scalar(u("SELECT [标记编号] FROM [员工提成] WHERE [技师编号]='02'")).toLongLong(),
              item);
    EXPECT_EQ(text(u("SELECT [包间名称] FROM [技师提醒]")), u("小型包间"));
    EXPECT_EQ(text(u("SELECT [包间编号] FROM [技师提醒]")), u("T001"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费]")), 2);  // no new item in change mode
}

TEST_F(ChangeTechnician, ReplacingRewritesTheCommissionInPlaceAndFreesThePreviousTechnician) {
    const auto s = prepareChangeMode(*ctx, u("小型包间 T001"));
    ASSERT_TRUE(s.has_value());
    ASSERT_TRUE(AssignTechnician(*ctx, *s, {u("02")}));
    // Marks the existing commission with a quantity that a newly inserted row would not have, so
    // the 3 read below proves the row was updated in place.
    exec(u("UPDATE [员工提成] SET [数量]=3"));
    // The false makes this a 点单 assignment, where the guest asks for the technician by name.
    ASSERT_TRUE(AssignTechnician(*ctx, *s, {u("01"), false}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [员工提成]")), 1);
    EXPECT_EQ(text(u("SELECT [技师编号] FROM [员工提成]")), u("01"));
    EXPECT_EQ(text(u("SELECT [提成类型] FROM [员工提成]")), u("点单"));
    EXPECT_EQ(money(u("SELECT [数量] FROM [员工提成]")), 3);
    // Technician 02 must be released as 01 takes over, or she would stay busy without a guest.
    EXPECT_EQ(techState("02"), u("闲"));
    EXPECT_EQ(techState("01"), u("忙"));
}

TEST_F(ChangeTechnician, ChecksTheRoom) {
    EXPECT_FALSE(prepareChangeMode(*ctx, u("")).has_value());
    EXPECT_EQ(prompter.last(), u("请选择手牌后换服务生！"));
    EXPECT_FALSE(prepareChangeMode(*ctx, u("小型包间 T002")).has_value());
    EXPECT_EQ(prompter.last(), u("不能对处于非占用状态的手牌进行此项操作！"));
}

TEST_F(ChangeTechnician, TheListShowsWhoIsOnShiftNow) {
    // The test clock stands at 14:00. Technician 06 covers the whole day and is listed, while 03
    // works from 22:00 past midnight to 06:00 and is not.
    exec(u("UPDATE [技师] SET [起始时间]='00:00:00', [终止时间]='23:59:59' WHERE [编号]='06'"));
    exec(u("UPDATE [技师] SET [起始时间]='22:00:00', [终止时间]='06:00:00' WHERE [编号]='03'"));
    openOnShiftList(*ctx);
    QStringList listed;
    Dataset& ds = dm().ADOQ_xzfws;
    for (ds.first(); !ds.eof(); ds.next()) listed << ds.text(u("编号"));
    EXPECT_EQ(listed, QStringList({u("01"), u("02"), u("06")}));
    filterOnShiftList(*ctx, u("王"));
    EXPECT_EQ(ds.recordCount(), 1);
    // A blank filter counts as no filter and brings back all three.
    filterOnShiftList(*ctx, u(" "));
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST(ServedTag, IsReadFromTheServiceText) {
    // The tag is the part between 正在为 and the colon; an empty text yields an empty tag.
    EXPECT_EQ(servedTag(u("正在为12:做足疗服务")), u("12"));
    EXPECT_EQ(servedTag(u("")), QString());
}

}  // namespace
