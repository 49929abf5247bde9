/*
 * Runs the corrections of open bills without their windows: deposit top-ups, returns, transfers,
 * merges and the consumption detail. Most actions come in two steps: a prepare function reads the
 * row or tag and gives back what a window would show, and the action later takes that and writes.
 * Many tests change the database between the two, from a second connection or by another action,
 * to show that the action checks the present state and writes nothing when it no longer fits.
 * Outcomes are read from the rows, the stored totals and the prompter's messages.
 */
#include "BillsTest.h"

#include "bills/BillItems.h"
#include "bills/btjsLogic.h"
#include "bills/gktcLogic.h"
#include "bills/lbdjLogic.h"
#include "bills/xfmxLogic.h"
#include "bills/xfzdLogic.h"
#include "bills/xgdjLogic.h"
#include "bills/zjxfLogic.h"
#include "board/TimeCharge.h"
#include "checkout/syjzLogic.h"
#include "db/Query.h"

using namespace lanxi;
using namespace lanxi::bills;
using namespace lanxi::test;

namespace {

// Tags 101 and 102 on one bill, 103 and 104 each on their own.
class Corrections : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        open({"101", "102"});
        open({"103"});
        open({"104"});
        // Whatever opening the three bills recorded on the board is dropped, so a test starts with
        // an empty list.
        board.changes.clear();
    }
    void open(std::initializer_list<const char*> tags) {
        CheckIn in;
        for (const char* t : tags) in.tags.push_back({u("普通手牌"), u(t)});
        // The first tag named becomes the main tag, so 101 is that of the shared bill.
        in.mainTag = in.tags.first().tag;
        ASSERT_TRUE(OpenTagBills(*ctx, in)) << prompter.last().toStdString();
    }
    // Looked up anew at each call, because a merge gives a tag another bill number.
    QString billOf(const char* tag) { return openBillOf(db(), u(tag)); }
    // A row as the consumption window books it, optionally served by a technician.
    qint64 book(const char* tag, const char* code, const char* quantity = "1",
                const char* technician = nullptr) {
        // Name and price come from the goods table and the row goes through AddItem, so the
        // commission and the technician's state are written too. Tests that look at those use this
        // helper rather than row().
        Query q(db(), u("SELECT [项目名称],[预设单价] FROM [商品信息] WHERE [项目编码]=:c"));
        q.bind("c", u(code));
        q.exec();
        EXPECT_TRUE(q.next());
        const PickedItem item{u(code), q.text("项目名称"), q.decimal("预设单价")};
        // The query is still in scope, so its result is closed by hand before AddItem writes on
        // the same connection.
        q.raw().finish();
        // Stays empty when no technician is named, and the chooser then returns that empty choice.
        std::optional<TechnicianChoice> choice;
        if (technician) choice = TechnicianChoice{u(technician)};
        const TechnicianChooser chooser = [&](const ServiceContext&) { return choice; };
        EXPECT_TRUE(AddItem(*ctx, {u(tag), billOf(tag)}, item, u(quantity), chooser))
            << prompter.last().toStdString();
        // The row just booked has the highest number, as nothing else inserts between the two
        // calls.
        return scalar(u("SELECT max([编号]) FROM [顾客消费]")).toLongLong();
    }
    // A row at any price, written directly.
    qint64 row(const char* tag, const char* name, double price, double quantity,
               const QString& billing = QString()) {
        // The amount is plainly price times quantity, and the time lies ten minutes back. No
        // commission and no row in 新增消费 come from here, which the counts in the tests rely on.
        const qint64 id = test::addItem(db(), {.bill = billOf(tag),
                                               .tag = u(tag),
                                               .item = u(name),
                                               .price = price,
                                               .quantity = quantity,
                                               .amount = price * quantity,
                                               .at = clock.now().addSecs(-600),
                                               .method = billing});
        // The insert leaves the tag's stored total alone. Without this the total would lack the
        // row until an action worked it out again.
        recomputeTagTotal(db(), billOf(tag), u(tag));
        return id;
    }
    // Reads the total stored with the tag's open bill, not the sum of its rows, so it also shows
    // whether an action brought that total up to date.
    double total(const char* tag) {
        return money(u("SELECT [消费金额] FROM [顾客开单] WHERE [手牌号]=:t AND [结帐标志]=0"),
                     {{"t", u(tag)}});
    }
    // Prepares afresh each time, so the quantity still returnable is the current one. False can
    // come from either step; the prompter's last message tells them apart.
    bool giveBack(qint64 id, const char* quantity) {
        const auto source = prepareReturn(*ctx, id);
        return source && ReturnItem(*ctx, *source, u(quantity));
    }
    // Return rows are those with a negative quantity. Each is given as name, quantity and amount
    // in the order written, for example 果盘(退) -1/-20 for one piece at 20.
    QStringList returns() {
        Query q(db(), u("SELECT [消费项目],[消费数量],[消费金额] FROM [顾客消费] WHERE "
                        "[消费数量]<0 ORDER BY [编号]"));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.text("消费项目") + u(" ") + QString::number(q.decimal("消费数量")) + u("/") +
                       QString::number(q.decimal("消费金额"));
        return out;
    }
    // Another station's connection, for changes made while a window is open here.
    void elsewhere(const QString& sql, const QVariantMap& params = {}) {
        // A connection of its own, so the change reaches the code under test only through the
        // database, not through anything already read here.
        auto other = m_db->openAnother();
        Query q(*other, sql);
        for (auto it = params.begin(); it != params.end(); ++it) q.bind(it.key(), it.value());
        q.exec();
    }
};

// Registration.

TEST_F(Corrections, ATopUpAddsToTheDepositInTheDatabase) {
    const auto reg = prepareRegistration(*ctx, false, u("普通手牌 103"));
    ASSERT_TRUE(reg);
    EXPECT_DOUBLE_EQ(reg->deposit, 0);
    // Another station tops up while this window is open: both amounts count.
    elsewhere(u("UPDATE [顾客开单] SET [押金金额]=[押金金额]+50 WHERE [手牌号]='103'"));
    ASSERT_TRUE(ModifyRegistration(*ctx, *reg, u("100"), u("  VIP guest ")));
    EXPECT_EQ(prompter.last(), u("修改信息成功！"));
    // The deposit was 0 when read, then 50 came from elsewhere and 100 from here. Adding to the
    // stored value gives 150; writing the value read plus 100 would give 100 and lose the 50.
    EXPECT_DOUBLE_EQ(money(u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='103'")), 150);
    // The blanks around the remark are cut off, the one inside it stays.
    EXPECT_EQ(text(u("SELECT [备注] FROM [顾客开单] WHERE [手牌号]='103'")), u("VIP guest"));
}

// A deposit stored just off its cents does not carry the error on: the sum is worked out
// in cents.
TEST_F(Corrections, ATopUpAddsInCents) {
    const auto reg = prepareRegistration(*ctx, false, u("普通手牌 103"));
    ASSERT_TRUE(reg);
    // In binary, 0.1 + 0.2 is slightly more than 0.3. In cents it is 30, and 10 more make 40,
    // which is 0.4.
    elsewhere(u("UPDATE [顾客开单] SET [押金金额]=:yj WHERE [手牌号]='103'"),
              {{u("yj"), 0.1 + 0.2}});
    ASSERT_TRUE(ModifyRegistration(*ctx, *reg, u("0.1"), u("")));
    // EXPECT_EQ compares exactly. EXPECT_DOUBLE_EQ would let a difference of a few last digits
    // pass, which is the very error looked for.
    EXPECT_EQ(
        Query::scalar(db(), u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='103'")).toDouble(),
        0.4);
}

TEST_F(Corrections, ATopUpAfterAnotherStationSettledChangesNothing) {
    const auto reg = prepareRegistration(*ctx, false, u("普通手牌 103"));
    ASSERT_TRUE(reg);
    // The bill is closed after the registration was read, so only a check at the time of writing
    // can notice it.
    elsewhere(u("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [手牌号]='103'"));
    EXPECT_FALSE(ModifyRegistration(*ctx, *reg, u("100"), u("")));
    // The whole list is compared: one message, and no report of success beside it.
    EXPECT_EQ(prompter.texts(), QStringList{xgdjText::settled});
    EXPECT_DOUBLE_EQ(money(u("SELECT [押金金额] FROM [顾客开单] WHERE [手牌号]='103'")), 0);
}

struct TopUpCase {
    const char* typed;
    const char* message;
};
class TopUps : public Corrections, public ::testing::WithParamInterface<TopUpCase> {};
TEST_P(TopUps, AreRefused) {
    const auto reg = prepareRegistration(*ctx, false, u("普通手牌 103"));
    ASSERT_TRUE(reg);
    EXPECT_FALSE(ModifyRegistration(*ctx, *reg, u(GetParam().typed), u("")));
    EXPECT_EQ(prompter.last(), u(GetParam().message));
    EXPECT_EQ(prompter.lastKind(), u("error"));
}
// The cases cover a negative amount, text that is no number, amounts too large, and 0.005, which
// is a number but finer than a cent and so counts as invalid.
INSTANTIATE_TEST_SUITE_P(Typed, TopUps,
                         ::testing::Values(TopUpCase{"-5", "续交押金不能为负数，请重新输入！"},
                                           TopUpCase{"abc", "续交押金不是有效的金额，请重新输入！"},
                                           TopUpCase{"1e12", "续交押金过大，请重新输入！"},
                                           // the one ceiling of a typed amount
                                           TopUpCase{"10000000.01", "续交押金过大，请重新输入！"},
                                           TopUpCase{"0.005",
                                                     "续交押金不是有效的金额，请重新输入！"}));

TEST_F(Corrections, RegistrationNeedsAnOccupiedTagOnTheTagPage) {
    EXPECT_FALSE(prepareRegistration(*ctx, true, u("普通手牌 101")));
    EXPECT_FALSE(prepareRegistration(*ctx, false, u("")));
    EXPECT_FALSE(prepareRegistration(*ctx, false, u("普通手牌 120")));
    EXPECT_FALSE(prepareRegistration(*ctx, false, u("普通手牌 999")));  // silently
    // Four calls but three messages: the room, the empty caption and the free tag are each
    // explained, while the unknown tag 999 adds nothing to the list.
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{u("不能对包间直接修改，请找到此包间\n所属宾客的手牌后进行操作！"),
                     u("请选择手牌后修改登记！"), u("不能对处于非占用状态的手牌进行此项操作！")}));
}

// Returns.

TEST_F(Corrections, ARowIsReturnedInStepsUpToItsQuantity) {
    const qint64 id = row("101", "果盘", 20, 3);
    ASSERT_TRUE(giveBack(id, "1"));
    ASSERT_TRUE(giveBack(id, "2"));
    // Each step writes a row of its own: 1 and then 2 of the 3 pieces at 20. The total goes 60,
    // 40, 0.
    EXPECT_EQ(returns(), (QStringList{u("果盘(退) -1/-20"), u("果盘(退) -2/-40")}));
    EXPECT_DOUBLE_EQ(total("101"), 0);
    // Preparing still succeeds with nothing left to return, so a window could show 0.00. The
    // refusal comes from ReturnItem.
    const auto third = prepareReturn(*ctx, id);
    ASSERT_TRUE(third);
    EXPECT_EQ(returnableCaption(third->returnable), u("可退数量：0.00"));
    EXPECT_FALSE(ReturnItem(*ctx, *third, u("1")));
    EXPECT_EQ(prompter.last(), u("退单数量有误，可退数量为：0.00"));
    // One row for each of the two returns made. The refused third adds none.
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费]")), 2);
}

TEST_F(Corrections, AHalfCentIsRoundedToEven) {
    ASSERT_TRUE(giveBack(row("101", "瓜子", 0.25, 2), "1.5"));
    // 1.5 times 0.25 is 0.375, exactly between 0.37 and 0.38; the even last digit gives 0.38.
    EXPECT_EQ(returns(), QStringList{u("瓜子(退) -1.5/-0.38")});
}

TEST_F(Corrections, TwoRowsOfOneItemAtDifferentPricesAreReturnedApart) {
    const qint64 cheap = row("101", "啤酒", 10, 2);
    const qint64 dear = row("101", "啤酒", 15, 1);
    const auto fromDear = prepareReturn(*ctx, dear);
    ASSERT_TRUE(fromDear);
    EXPECT_DOUBLE_EQ(fromDear->returnable, 1);  // not the three of the name
    EXPECT_FALSE(ReturnItem(*ctx, *fromDear, u("2")));
    EXPECT_EQ(prompter.last(), u("退单数量有误，可退数量为：1.00"));
    ASSERT_TRUE(ReturnItem(*ctx, *fromDear, u("1")));
    // The return of the dear row takes nothing off the cheap one, although both return rows carry
    // the same name.
    EXPECT_DOUBLE_EQ(prepareReturn(*ctx, cheap)->returnable, 2);
    ASSERT_TRUE(giveBack(cheap, "2"));
    EXPECT_EQ(returns(), (QStringList{u("啤酒(退) -1/-15"), u("啤酒(退) -2/-20")}));
    EXPECT_DOUBLE_EQ(total("101"), 0);
}

TEST_F(Corrections, AReturnTellsTheCommissionTheRowsRemainingQuantity) {
    const qint64 id = book("101", "001", "3", "01");
    ASSERT_TRUE(giveBack(id, "1"));
    // Three were booked and one came back, so the commission counts 2. It is found by the number
    // of the original row, not of the return.
    EXPECT_DOUBLE_EQ(money(u("SELECT [数量] FROM [员工提成] WHERE [标记编号]=:b"), {{"b", id}}), 2);
    // 李芳 is technician 01. The return row carries the name of the row it takes back, here and in
    // 新增消费.
    EXPECT_EQ(text(u("SELECT [服务生] FROM [顾客消费] WHERE [消费数量]<0")), u("李芳"));
    EXPECT_EQ(text(u("SELECT [服务生] FROM [新增消费] WHERE [数量]<0")), u("李芳"));
}

TEST_F(Corrections, AReturnCountedAgainInsideTheAction) {
    const qint64 id = row("101", "果盘", 20, 2);
    const auto here = prepareReturn(*ctx, id);
    ASSERT_TRUE(here);
    ASSERT_TRUE(giveBack(id, "2"));  // the same row returned meanwhile
    // The copy read at the start still says that 2 can be returned. Going by it, 1 more would pass
    // and 3 of 2 would be given back, so the count is made again when writing.
    EXPECT_FALSE(ReturnItem(*ctx, *here, u("1")));
    EXPECT_EQ(prompter.last(), u("退单数量有误，可退数量为：0.00"));
    EXPECT_EQ(returns().size(), 1);
}

struct ReturnRefusal {
    const char* name;
    const char* quantity;
    const char* message;  // empty: no window, silently
};
class ReturnRefusals : public Corrections, public ::testing::WithParamInterface<ReturnRefusal> {};
TEST_P(ReturnRefusals, WriteNothing) {
    const ReturnRefusal& c = GetParam();
    // A name marked (退) stands for a row that is itself a return, so it is written with a quantity
    // of -1; the other names get 2.
    const qint64 id =
        row("101", c.name, 20, QString::fromUtf8(c.name).contains(u("(退)")) ? -1 : 2);
    const auto source = prepareReturn(*ctx, id);
    // Some cases are already refused when preparing and give no source, others only by their
    // quantity. The message is checked the same way for both.
    if (source) {
        EXPECT_FALSE(ReturnItem(*ctx, *source, u(c.quantity)));
    }
    EXPECT_EQ(prompter.last(), u(c.message));
    // The row marked (退) has a negative quantity of its own and is listed by returns(), hence the
    // exception for it.
    EXPECT_TRUE(returns().isEmpty() || QString::fromUtf8(c.name).contains(u("(退)")));
    EXPECT_EQ(count(u("SELECT count(*) FROM [新增消费]")), 0);
}
// 0.001 is nothing at two decimals and gets the message for an empty quantity. 2.5 is more than
// the 2 booked.
INSTANTIATE_TEST_SUITE_P(Cases, ReturnRefusals,
                         ::testing::Values(ReturnRefusal{"T001包间", "1", "此消费项目不能退单！"},
                                           ReturnRefusal{"最低消费", "1", "此消费项目不能退单！"},
                                           ReturnRefusal{"果盘(退)", "1", ""},
                                           ReturnRefusal{"果盘", "", "退单数量不能为空！"},
                                           ReturnRefusal{"果盘", "0", "退单数量不能为空！"},
                                           ReturnRefusal{"果盘", "0.001", "退单数量不能为空！"},
                                           ReturnRefusal{"果盘", "2.5",
                                                         "退单数量有误，可退数量为：2.00"}));

TEST_F(Corrections, AReturnOnABillSettledMeanwhileIsRolledBack) {
    const auto source = prepareReturn(*ctx, row("103", "果盘", 20, 2));
    ASSERT_TRUE(source);
    elsewhere(u("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [手牌号]='103'"));
    EXPECT_FALSE(ReturnItem(*ctx, *source, u("1")));
    EXPECT_EQ(prompter.last(), u("此帐单已经结帐，不能退单！"));
    // The refusal leaves no return row behind, so the closed bill keeps its figures.
    EXPECT_TRUE(returns().isEmpty());
}

TEST_F(Corrections, AReturnedTimeBilledItemIsNotRepricedByTheRefresh) {
    // The clock is set back two hours while the row is written and then forward again. With the
    // ten minutes row() takes off, the item has been running for 2 hours 10 minutes when the
    // refresh prices it.
    clock.set(clock.now().addSecs(-2 * 3600));
    const qint64 id = row("101", "足浴加钟", 30, 1, u("按小时计费"));
    clock.set(clock.now().addSecs(2 * 3600));
    RefreshTimeCharges(db(), clock.now());
    const double charged =
        money(u("SELECT [消费金额] FROM [顾客消费] WHERE [编号]=:b"), {{"b", id}});
    const auto source = prepareReturn(*ctx, id);
    ASSERT_TRUE(source);
    ASSERT_TRUE(ReturnItem(*ctx, *source, u("1")));
    const double refunded = money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费数量]<0"));
    // This is what keeps the refresh away from the return row. Had it kept 按小时计费, the row would be
    // priced again as time goes on.
    EXPECT_EQ(text(u("SELECT [计费方式] FROM [顾客消费] WHERE [消费数量]<0")), u("不计费"));
    // An hour later the refresh runs once more; the refund has to stay at the amount it was made
    // for.
    clock.set(clock.now().addSecs(3600));
    RefreshTimeCharges(db(), clock.now());
    EXPECT_DOUBLE_EQ(money(u("SELECT [消费金额] FROM [顾客消费] WHERE [消费数量]<0")), refunded);
    EXPECT_DOUBLE_EQ(money(u("SELECT [消费数量] FROM [顾客消费] WHERE [消费数量]<0")), -1);
    // The refund is stored as a negative amount. Turned positive, it may not exceed what had been
    // charged for the item.
    EXPECT_LE(-refunded, charged);
}

// Transfers.

TEST_F(Corrections, ATransferMovesTheRowItsCommissionAndBothTotals) {
    const qint64 id = book("103", "001", "1", "01");
    const auto source = prepareTransfer(*ctx, id);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->tag, u("103"));
    EXPECT_DOUBLE_EQ(source->amount, 68);
    EXPECT_TRUE(transferTargets(*ctx).contains(u("104")));
    ASSERT_TRUE(TransferItem(*ctx, *source, u("104"))) << prompter.last().toStdString();
    // The row keeps its number and changes its tag. Commission, both totals and the text of whom
    // the technician serves have to follow: 68 leaves 103 and arrives at 104.
    EXPECT_EQ(text(u("SELECT [手牌号] FROM [顾客消费] WHERE [编号]=:b"), {{"b", id}}), u("104"));
    EXPECT_EQ(text(u("SELECT [帐单号] FROM [员工提成] WHERE [标记编号]=:b"), {{"b", id}}),
              billOf("104"));
    EXPECT_DOUBLE_EQ(total("103"), 0);
    EXPECT_DOUBLE_EQ(total("104"), 68);
    EXPECT_EQ(text(u("SELECT [当前服务对象] FROM [技师] WHERE [编号]='01'")),
              u("正在为104:做足疗服务"));
}

TEST_F(Corrections, ATransferredServiceIsRemindedUnderItsNewTag) {
    const qint64 id = book("103", "001", "1", "01");
    const qint64 other = book("103", "001", "1", "02");
    // Both reminders get the same text and differ only in the row they belong to. A change made by
    // text or by old tag would touch both; only the one of the moved row may say 104.
    for (const qint64 item : {id, other})
        exec(u("INSERT INTO [技师提醒] ([提醒内容],[消费编号],[提醒标志]) VALUES "
               "('103:足疗 已计时45分钟！服务生:01',:b,0)"),
             {{"b", item}});
    const auto source = prepareTransfer(*ctx, id);
    ASSERT_TRUE(source);
    ASSERT_TRUE(TransferItem(*ctx, *source, u("104"))) << prompter.last().toStdString();
    EXPECT_EQ(text(u("SELECT [提醒内容] FROM [技师提醒] WHERE [消费编号]=:b"), {{"b", id}}),
              u("104:足疗 已计时45分钟！服务生:01"));
    EXPECT_EQ(text(u("SELECT [提醒内容] FROM [技师提醒] WHERE [消费编号]=:b"), {{"b", other}}),
              u("103:足疗 已计时45分钟！服务生:01"));
}

TEST_F(Corrections, ATransferBetweenTwoTagsOfOneBillKeepsTheBillsTotal) {
    const qint64 id = row("101", "果盘", 38, 1);
    ASSERT_TRUE(TransferItem(*ctx, *prepareTransfer(*ctx, id), u("102")));
    // The two tags share a bill, so the sum over both stays 38. The next check shows that the
    // amount really went over to 102.
    EXPECT_DOUBLE_EQ(total("101") + total("102"), 38);
    EXPECT_DOUBLE_EQ(total("102"), 38);
}

TEST_F(Corrections, ARowWithAReturnStaysWhereItIs) {
    const qint64 id = row("101", "果盘", 20, 2);
    ASSERT_TRUE(giveBack(id, "1"));
    EXPECT_FALSE(prepareTransfer(*ctx, id));
    EXPECT_EQ(prompter.last(), u("执行过退单操作的项目不能转单！"));
    // The return row itself is refused as well, so a row and its return stay together on one tag.
    const qint64 back = scalar(u("SELECT [编号] FROM [顾客消费] WHERE [消费数量]<0")).toLongLong();
    EXPECT_FALSE(prepareTransfer(*ctx, back));
    EXPECT_EQ(prompter.last(), u("执行过退单操作的项目不能转单！"));
}

TEST_F(Corrections, AReturnMadeWhileTheTransferWindowIsOpenStopsTheTransfer) {
    const qint64 id = row("101", "果盘", 20, 2);
    const auto source = prepareTransfer(*ctx, id);
    ASSERT_TRUE(source);
    ASSERT_TRUE(giveBack(id, "1"));
    // The source was read while the row had no return yet. The check is made again at the
    // transfer, and the row stays with 101.
    EXPECT_FALSE(TransferItem(*ctx, *source, u("104")));
    EXPECT_EQ(prompter.last(), u("执行过退单操作的项目不能转单！"));
    EXPECT_EQ(text(u("SELECT [手牌号] FROM [顾客消费] WHERE [编号]=:b"), {{"b", id}}), u("101"));
}

struct TargetCase {
    const char* target;
    const char* message;
};
class TransferTargets : public Corrections, public ::testing::WithParamInterface<TargetCase> {};
TEST_P(TransferTargets, AreRefused) {
    const qint64 id = row("103", "果盘", 20, 1);
    const auto source = prepareTransfer(*ctx, id);
    ASSERT_TRUE(source);
    // In this one case the target still had an open bill when the source was read and loses it
    // meanwhile. Tag 120 has none from the start, and both get the same message.
    if (QString::fromUtf8(GetParam().target) == u("104"))
        elsewhere(u("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [手牌号]='104'"));
    EXPECT_FALSE(TransferItem(*ctx, *source, u(GetParam().target)));
    EXPECT_EQ(prompter.last(), u(GetParam().message));
    EXPECT_EQ(text(u("SELECT [手牌号] FROM [顾客消费] WHERE [编号]=:b"), {{"b", id}}), u("103"));
    // The refused transfer leaves the total of 103 with its 20.
    EXPECT_DOUBLE_EQ(total("103"), 20);
}
INSTANTIATE_TEST_SUITE_P(Cases, TransferTargets,
                         ::testing::Values(TargetCase{"", "目标手牌不能为空！"},
                                           TargetCase{"103", "目标手牌不能和当前手牌相同！"},
                                           TargetCase{"104", "目标手牌没有未结的帐单，不能转单！"},
                                           TargetCase{"120",
                                                      "目标手牌没有未结的帐单，不能转单！"}));

// The service was booked under 103, and only 104 is checked out. The technician is freed because
// the row, and with it the service, belongs to 104 by then.
TEST_F(Corrections, TheTechnicianIsFreedAtTheNewTagsCheckout) {
    const qint64 id = book("103", "001", "1", "01");
    ASSERT_TRUE(TransferItem(*ctx, *prepareTransfer(*ctx, id), u("104")));
    auto checkout = PrepareCheckout(*ctx, {u("普通手牌 104"), false, false});
    ASSERT_TRUE(checkout) << prompter.last().toStdString();
    // Paying just what is to be collected lets the bill settle in full; the 68 received is the
    // price of the moved service.
    checkout->payment = checkout->collect;
    ASSERT_EQ(SettleCheckout(*ctx, *checkout, {}), SettleOutcome::Settled)
        << prompter.last().toStdString();
    EXPECT_EQ(text(u("SELECT [当前状态] FROM [技师] WHERE [编号]='01'")), u("闲"));
    EXPECT_DOUBLE_EQ(money(u("SELECT [实收金额] FROM [结帐单]")), 68);
}

// Merging.

TEST_F(Corrections, MergingThreeBillsMovesHeadsItemsAndCommissions) {
    const qint64 served = book("103", "001", "1", "01");
    row("104", "果盘", 38, 1);
    const QString main = billOf("101");
    openMergeArea(*ctx);
    // One entry for each tag with an open bill, 101 to 104, even though 101 and 102 share theirs.
    EXPECT_EQ(dm().ADODS_hbq1.recordCount(), 4);
    filterMergeArea(*ctx, u("10"));
    QString mainTag;
    for (const char* tag : {"101", "103", "104"}) {
        // addToMergeArea takes the current row of the left list, so the tag has to be located
        // before each call.
        ASSERT_TRUE(dm().ADODS_hbq1.locate(u("手牌号"), u(tag)));
        // The main tag is handed in and back each time. The first tag added to an empty area
        // becomes it, and the later ones leave it as it is.
        mainTag = addToMergeArea(*ctx, mainTag);
    }
    EXPECT_EQ(mainTag, u("101"));
    EXPECT_EQ(dm().ADODS_hbq2.recordCount(), 3);
    ASSERT_TRUE(MergeBills(*ctx, mainTag)) << prompter.last().toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{btjsText::confirm});
    // 103 and 104 take over the bill number of the main tag, whose own number stays.
    for (const char* tag : {"103", "104"}) EXPECT_EQ(billOf(tag), main) << tag;
    EXPECT_EQ(count(u("SELECT count(*) FROM [顾客消费] WHERE [帐单号]=:z"), {{"z", main}}), 2);
    EXPECT_EQ(text(u("SELECT [帐单号] FROM [员工提成] WHERE [标记编号]=:b"), {{"b", served}}),
              main);
    // Only the bill number changes; the tag keeps the total of its own rows, 68 for the service.
    EXPECT_DOUBLE_EQ(total("103"), 68);
    EXPECT_EQ(count(u("SELECT count(*) FROM [合并区2]")), 3);  // kept until the next opening
}

TEST_F(Corrections, AMergeWithATagSettledMeanwhileIsRolledBack) {
    row("103", "果盘", 38, 1);
    openMergeArea(*ctx);
    QString mainTag;
    for (const char* tag : {"101", "103", "104"}) {
        ASSERT_TRUE(dm().ADODS_hbq1.locate(u("手牌号"), u(tag)));
        mainTag = addToMergeArea(*ctx, mainTag);
    }
    const QString was104 = billOf("104");
    // 104 is settled after it was put into the merge area, so the area still lists a tag that can
    // no longer be merged.
    elsewhere(u("UPDATE [顾客开单] SET [结帐标志]=1 WHERE [手牌号]='104'"));
    EXPECT_FALSE(MergeBills(*ctx, mainTag));
    EXPECT_EQ(prompter.last(), u("手牌104的帐单已经结帐或变动，合并未执行！"));
    // 103 could have been merged by itself, but the merge is done for the whole area or not at
    // all.
    EXPECT_NE(billOf("103"), billOf("101"));
    EXPECT_EQ(text(u("SELECT [帐单号] FROM [顾客开单] WHERE [手牌号]='104'")), was104);
}

TEST_F(Corrections, TheMergeAreaMovesRowsBothWays) {
    openMergeArea(*ctx);
    // Nothing has been added yet, so there is no main tag to merge into.
    EXPECT_FALSE(MergeBills(*ctx, QString()));
    EXPECT_EQ(prompter.last(), u("合并区域不能为空！"));
    QString mainTag;
    for (const char* tag : {"103", "104"}) {
        ASSERT_TRUE(dm().ADODS_hbq1.locate(u("手牌号"), u(tag)));
        mainTag = addToMergeArea(*ctx, mainTag);
    }
    EXPECT_EQ(dm().ADODS_hbq1.recordCount(), 2);
    dm().ADODS_hbq2.first();
    // Removing the first row, 103, takes away the main tag, and the tag left, 104, takes its
    // place. The second removal empties the area and gives back an empty main tag.
    EXPECT_EQ(removeFromMergeArea(*ctx), u("104"));
    EXPECT_EQ(removeFromMergeArea(*ctx), QString());
    // Both rows are back in the left list, which held two while they were in the merge area.
    EXPECT_EQ(dm().ADODS_hbq1.recordCount(), 4);
    // The merge asks for confirmation; with this answer it stops there, although the area is
    // filled.
    prompter.answer(false);
    ASSERT_TRUE(dm().ADODS_hbq1.locate(u("手牌号"), u("104")));
    mainTag = addToMergeArea(*ctx, QString());
    EXPECT_FALSE(MergeBills(*ctx, mainTag));  // not confirmed
}

// The consumption detail.

TEST_F(Corrections, TheDetailOfATagShowsItsLinesTotalAndRoom) {
    row("101", "T002包间", 100, 1);
    row("101", "果盘", 38, 1);
    const auto tree = prepareTagDetail(*ctx, u("普通手牌 101"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->heading, u("在店宾客人数：4个"));
    ASSERT_EQ(tree->nodes.size(), 2);
    EXPECT_EQ(tree->nodes[0].first, u("普通手牌(手牌)"));
    EXPECT_EQ(tree->nodes[0].second, (QStringList{u("101"), u("102"), u("103"), u("104")}));
    EXPECT_EQ(tree->select, u("101"));
    EXPECT_TRUE(treeHasTag(*tree, u("104")));
    EXPECT_FALSE(treeHasTag(*tree, u("120")));
    // Besides the total and the room it returns, the call loads the tag's lines into ADOQ_xfmx,
    // where the two rows are counted below.
    const auto detail = showTagDetail(*ctx, u("101"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(totalCaption(detail->total), u("消费合计：￥138.00"));
    // The room is taken from the name of the room line, T002包间 without its ending. The line's 100
    // also counts in the total: 100 + 38 = 138.
    EXPECT_EQ(roomCaption(detail->room), u("所在包间：T002"));
    EXPECT_EQ(dm().ADOQ_xfmx.recordCount(), 2);
    // A tag with an open bill but no rows still has a detail, with a total of 0.00 and no room.
    // Tag 120, which has no bill, gives none at all.
    const auto empty = showTagDetail(*ctx, u("102"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(totalCaption(empty->total), u("消费合计：￥0.00"));
    EXPECT_EQ(roomCaption(empty->room), u("所在包间：无"));
    EXPECT_FALSE(showTagDetail(*ctx, u("120")));
}

TEST_F(Corrections, TheRoomShownIsTheLatestRoomLine) {
    row("101", "T001包间", 100, 1);
    row("101", "果盘", 38, 1);
    // Written last, after another item and an earlier room. The latest room line decides, not the
    // first one found.
    row("101", "T003包间", 100, 1);  // moved on to another room
    const auto detail = showTagDetail(*ctx, u("101"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(roomCaption(detail->room), u("所在包间：T003"));
}

TEST_F(Corrections, TheGuestsOfARoomAreItsNodes) {
    row("101", "T001包间", 100, 1);
    // The room is marked as occupied by hand and given its guests as text. The semicolon after the
    // last number must not add an empty guest to the node.
    exec(u("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]='101;102;' WHERE [编号]='T001'"));
    const auto tree = prepareRoomDetail(*ctx, u("小型包间 T001"));
    ASSERT_TRUE(tree) << prompter.last().toStdString();
    EXPECT_EQ(tree->heading, u("在店宾客人数：1个"));
    ASSERT_EQ(tree->nodes.size(), 1);
    EXPECT_EQ(tree->nodes[0].first, u("T001"));
    EXPECT_EQ(tree->nodes[0].second, (QStringList{u("101"), u("102")}));
    EXPECT_EQ(tree->select, u("T001"));
    // T002 was left free, so its detail is refused with a message.
    EXPECT_FALSE(prepareRoomDetail(*ctx, u("小型包间 T002")));
    EXPECT_EQ(prompter.last(), u("不能对处于非占用状态的手牌进行此项操作！"));
}

}  // namespace
