/*
 * Settles bills left on credit (挂帐) and issues, changes and deletes numbered vouchers against a
 * test database, then checks the rows written and the last message shown. A hung bill's rows are
 * inserted directly, the hung list is opened, a CheckoutState is prepared from it and that state
 * is settled, in this order. A second station is played by another connection with its own data
 * module and prompter but the same clock and session, so races run step by step in one thread. The
 * voucher tests reuse the same fixture.
 */
#include "CheckoutFixture.h"

#include "app/ReceiptNumber.h"
#include "checkout/Settlement.h"
#include "checkout/djqglLogic.h"
#include "checkout/gzdjzLogic.h"
#include "db/DbError.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

// The member is not part of hang(): a test adds M001 itself, with the card type it needs, or
// leaves it out to get the refusal.
class Hung : public CheckoutTest {
public:
    // A bill hung yesterday for member M001 with two settled items.
    void hang(const char* number = "ZD202612190003", double amount = 80, double discount = 0) {
        // The receipt row exists from the moment of hanging, with 0 received and yesterday's date.
        // Settling is expected to fill in this same row, so yesterday's date is what lets a test
        // see it move to today.
        exec(s("INSERT INTO [结帐单] ([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],"
               "[收款方式],[现金],[收款日期],[收款时间],[结帐状态],[会员编号]) VALUES "
               "(:zdh,'101',0,:xf,:yh,0,'现金',0,:d,:t,'挂帐','M001')"),
             {{"zdh", s(number)},
              {"xf", amount},
              {"yh", discount},
              {"d", clock.today().addDays(-1)},
              {"t", clock.now().addDays(-1)}});
        // The bill is entered here a second time, now with the member's name. Number, amount and
        // discount come from the same arguments, so the two rows agree.
        exec(
            s("INSERT INTO [结帐状态] ([会员编号],[会员姓名],[帐单号],[手牌号],[已收押金],"
              "[消费金额],[优惠金额],[实收金额],[结算时间],[结算状态]) VALUES "
              "('M001','王五',:zdh,'101',0,:xf,:yh,0,:t,'挂帐')"),
            {{"zdh", s(number)}, {"xf", amount}, {"yh", discount}, {"t", clock.now().addDays(-1)}});
        // The items add up to 68 + 12 = 80, the default amount. They don't follow the amount
        // argument, so a test passing another amount gets a bill whose items no longer add up to
        // it. Ratio and quantity are 1, so :dj serves as both unit price and amount due.
        for (const auto& [item, price] : {std::pair{"足疗", 68.0}, std::pair{"红茶", 12.0}})
            exec(s("INSERT INTO [结帐清单] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
                   "[消费数量],[应收金额],[入帐时间],[记帐人],[服务生]) VALUES "
                   "(:zdh,'101',:xm,:dj,1,1,:dj,:t,'超级用户','*')"),
                 {{"zdh", s(number)}, {"xm", s(item)}, {"dj", price}, {"t", clock.now()}});
    }
    // The list has to be opened first: prepareHungSettlement gets no bill number, just the
    // context. An empty result means the bill was refused and the reason is in the prompter.
    std::optional<CheckoutState> prepareHung() {
        Context c = ctx();
        openHungBills(c);
        return prepareHungSettlement(c);
    }
    // A stored-value card pays exactly the amount to collect; otherwise 100 in cash is handed
    // over, enough for the bills of 75 and 80 here. The context is taken by value so that a
    // temporary from ctx() or another station's context can be passed.
    SettleOutcome settle(CheckoutState& st, Context c) {
        st.payment = st.storedValueMode() ? st.collect : 100;
        return SettleCheckout(c, st, {});
    }
    // A column name can't be a bound parameter, so it is joined into the SQL; the bill number is
    // bound.
    QVariant receipt(const char* column, const char* number = "ZD202612190003") {
        return scalar(s("SELECT [") + s(column) + s("] FROM [结帐单] WHERE [帐单号]=:z"),
                      {{"z", s(number)}});
    }
};

// The discount fixed when the bill was hung counts, not the card's ratio: 80 - 5 = 75, although
// 0.85 is shown and would give 68. With nothing paid yet the change is 0 - 75 = -75.
TEST_F(Hung, ADiscountCardMemberPaysTheAmountLessTheDiscountInCash) {
    addMember(s("M001"), s("折扣卡"), 0, s("金卡会员"));
    hang("ZD202612190003", 80, 5);
    auto st = prepareHung();
    ASSERT_TRUE(st) << prompter.last().toStdString();
    EXPECT_TRUE(st->hungBillMode);
    EXPECT_EQ(st->caption, s("挂帐单结帐"));
    EXPECT_EQ(st->memberName, s("王五(折扣卡)"));
    EXPECT_EQ(st->ratioText, s("0.85"));
    EXPECT_EQ(st->listHeading, s("101  消费清单  合计：80.00"));
    EXPECT_DOUBLE_EQ(st->collect, 75);
    EXPECT_DOUBLE_EQ(st->change, -75);
    EXPECT_EQ(st->paymentCaption, s("宾客支付："));
    EXPECT_EQ(workList().size(), 2);
    EXPECT_EQ(workList()[0].itemId, 0);
    // Ticking an ending and unticking it again gives back the same amount.
    SetEnding(*st, Ending::Free, true);
    SetEnding(*st, Ending::Free, false);
    EXPECT_DOUBLE_EQ(st->collect, 75);
    ASSERT_EQ(settle(*st, ctx()), SettleOutcome::Settled) << prompter.last().toStdString();
    // The receipt is looked up by the number it was hung under, so settling updates that row:
    // received goes from 0 to 75 and the date from the 19th to the 20th.
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 75);
    EXPECT_EQ(receipt("结帐状态").toString(), s("已结帐"));
    EXPECT_EQ(receipt("收款日期").toString(), s("2026-12-20 00:00:00"));
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 1);  // until the window refreshes
    refreshHungBills(ctx());
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 0);
}

// The payment is already filled in with the full 80 before settle() runs, and the card goes from
// 100 to 20.
TEST_F(Hung, AStoredValueMemberPaysFromTheCard) {
    addMember(s("M001"), s("储值卡"), 100);
    hang();
    auto st = prepareHung();
    ASSERT_TRUE(st);
    EXPECT_TRUE(st->storedValueMode());
    EXPECT_EQ(st->pointsOrBalance, s("100.00"));
    EXPECT_DOUBLE_EQ(st->payment, 80);
    ASSERT_EQ(settle(*st, ctx()), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='M001'")), 20);
    EXPECT_EQ(receipt("收款方式").toString(), s("储值卡"));
}

// No addMember here, so M001 is named by the bill but has no member row.
TEST_F(Hung, AHungBillWhoseMemberIsGoneIsRefused) {
    hang();
    EXPECT_FALSE(prepareHung());
    EXPECT_EQ(prompter.last(), s("此挂帐单的会员已经不存在，不能结帐！"));
    EXPECT_EQ(prompter.lastKind(), s("error"));
}

TEST_F(Hung, TheManualRatioIsRefusedInHungMode) {
    // With the setting on, the refusal below can't come from manual discounts being switched off.
    setting(s("任意打折"), true);
    addMember(s("M001"), s("折扣卡"), 0);
    hang();
    auto st = prepareHung();
    ASSERT_TRUE(st);
    Context c = ctx();
    EXPECT_FALSE(OpenManualRatio(c, *st));
    EXPECT_FALSE(st->ratioPanelVisible);
}

TEST_F(Hung, TheListIsFilteredByMemberNumberOrName) {
    addMember(s("M001"), s("折扣卡"), 0);
    hang("ZD202612190003");
    hang("ZD202612190004");
    Context c = ctx();
    openHungBills(c);
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 2);
    // Two bills of two items make four rows, but the detail list holds the two of one bill.
    EXPECT_EQ(dm().ADOQ_gzxf.recordCount(), 2);
    // Part of a value is enough to match: 00 lies within M001 and 王 begins 王五. M9 is in neither.
    filterHungBills(c, s("00"));
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 2);
    filterHungBills(c, s("王"));
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 2);
    filterHungBills(c, s("M9"));
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 0);
    // With no bill left in the list the detail query is closed, not merely empty, so code reading
    // it must check isOpen() first.
    EXPECT_FALSE(dm().ADOQ_gzxf.isOpen());
    refreshHungBills(c);
    EXPECT_EQ(dm().ADODS_gzd.recordCount(), 2);
}

// Another workstation: its own connection, data module and messages.
class TwoStationsHung : public Hung {
public:
    // Declared before the data module, which is built on this connection and must go first.
    std::unique_ptr<Connection> otherDb;
    std::unique_ptr<TkavoDMForm> otherDm;
    ScriptedPrompter otherPrompter;
    NoBoard otherBoard;
    // The base SetUp comes first because m_db is needed to open the second connection.
    void SetUp() override {
        Hung::SetUp();
        otherDb = m_db->openAnother();
        otherDm = std::make_unique<TkavoDMForm>(*otherDb);
    }
    // Reverse order of SetUp: the data module lets go of the connection, then the connection
    // closes, and the base fixture is taken down last with no second connection still open.
    void TearDown() override {
        otherDm.reset();
        otherDb.reset();
        Hung::TearDown();
    }
    // Its own prompter shows which station got a message. The context refers to the fixture's
    // members, so it must not be used after TearDown.
    Context there() { return Context{*otherDm, otherPrompter, clock, session, otherBoard}; }
};

// Both stations prepare before either settles, so the second one holds a state that was true when
// read and is stale when used. The card is charged once: 200 - 80 = 120, where a second charge
// would leave 40.
TEST_F(TwoStationsHung, AHungBillSettledAtTwoStationsGivesOneReceipt) {
    addMember(s("M001"), s("储值卡"), 200);
    hang();
    auto here = prepareHung();
    Context away = there();
    openHungBills(away);
    auto other = prepareHungSettlement(away);
    ASSERT_TRUE(here && other);
    ASSERT_EQ(settle(*here, ctx()), SettleOutcome::Settled);
    EXPECT_EQ(settle(*other, away), SettleOutcome::Refused);
    EXPECT_EQ(otherPrompter.last(), s("此挂帐单已经结帐，不能重复结帐！"));
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='M001'")), 120);
    EXPECT_EQ(count(s("结帐单")), 1);
}

// The day's sequence follows the receipt's date, not the date inside its number. While the bill is
// dated yesterday, today starts at 0001; once settled today, its 0050 counts although the number
// still says 1219, and the next is 0051.
TEST_F(Hung, TheDaysSequenceContinuesAfterASettledHungReceipt) {
    addMember(s("M001"), s("折扣卡"), 0);
    hang("ZD202612190050");
    EXPECT_EQ(NextCheckoutNumber(db(), clock.today()), s("ZD202612200001"));
    auto st = prepareHung();
    ASSERT_TRUE(st);
    ASSERT_EQ(settle(*st, ctx()), SettleOutcome::Settled);
    EXPECT_EQ(NextCheckoutNumber(db(), clock.today()), s("ZD202612200051"));
}

// The deposit is part of what the settlement checks.

TEST_F(Hung, ASettlementAfterADepositChangeIsRefused) {
    // An ordinary open bill, not a hung one: 68 less the deposit of 50 leaves 18 to collect.
    openBill(s("KD202612200001"), {s("101")}, 50);
    addItem(s("KD202612200001"), s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    EXPECT_DOUBLE_EQ(st->collect, 18);
    auto other = m_db->openAnother();
    // The deposit becomes 150 behind the prepared state's back. Settling on the old figures would
    // take 18 from a guest whose deposit now exceeds the bill, so nothing may be written and the
    // room stays occupied.
    Query(*other, s("UPDATE [顾客开单] SET [押金金额]=[押金金额]+100 WHERE [手牌号]='101'")).exec();
    st->payment = 18;
    Context c = ctx();
    EXPECT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), settle::itemsChanged);
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(scalar(s("SELECT [状态] FROM [手牌房间] WHERE [编号]='101'")).toString(), s("占用"));
}

// Vouchers.

class Vouchers : public Hung {
public:
    // State and note are left as VoucherEntry has them; a test that needs another state sets it
    // afterwards.
    VoucherEntry range(const char* from, const char* to, double value = 50) {
        VoucherEntry e;
        e.start = s(from);
        e.end = s(to);
        e.faceValue = value;
        e.issued = clock.now();
        return e;
    }
    int vouchers() { return count(s("代金券")); }
};

// Both ends belong to the range, so 1001 to 1100 is 100 vouchers. An entry without a note is
// stored with "*". The second period starts one second after the issue and so finds none.
TEST_F(Vouchers, ARangeIsIssuedInOneGoWithTheSameTimeStateAndNote) {
    Context c = ctx();
    EXPECT_EQ(IssueVouchers(c, range("1001", "1100")), VoucherField::None);
    EXPECT_EQ(vouchers(), 100);
    EXPECT_EQ(scalar(s("SELECT count(DISTINCT [发放时间]) FROM [代金券]")).toInt(), 1);
    EXPECT_EQ(scalar(s("SELECT min([代金券编号]) FROM [代金券]")).toInt(), 1001);
    EXPECT_EQ(scalar(s("SELECT max([代金券编号]) FROM [代金券]")).toInt(), 1100);
    EXPECT_EQ(scalar(s("SELECT [说明] FROM [代金券] WHERE [代金券编号]=1050")).toString(), s("*"));
    openVouchers(c, Period::monthSoFar(clock));
    EXPECT_EQ(dm().ADODS_djq.recordCount(), 100);
    openVouchers(c, Period::ofSeconds(clock.now().addSecs(1), clock.now().addDays(1)));
    EXPECT_EQ(dm().ADODS_djq.recordCount(), 0);
}

TEST_F(Vouchers, ARangeIssuedTwiceIsRefusedTheSecondTime) {
    Context c = ctx();
    ASSERT_EQ(IssueVouchers(c, range("1001", "1010")), VoucherField::None);
    auto otherDb = m_db->openAnother();
    TkavoDMForm otherDm(*otherDb);
    ScriptedPrompter otherPrompter;
    NoBoard otherBoard;
    Context away{otherDm, otherPrompter, clock, session, otherBoard};
    // The ranges share 1005 to 1010. The message names the first number in conflict, and the free
    // numbers 1011 to 1020 are not issued either, so the count stays at 10.
    EXPECT_EQ(IssueVouchers(away, range("1005", "1020")), VoucherField::Start);
    EXPECT_EQ(otherPrompter.last(), s("代金券编号1005已经发放，不能重复发放！"));
    EXPECT_EQ(vouchers(), 10);
    // Written past IssueVouchers to show that the table itself refuses a number it already holds.
    EXPECT_THROW(exec(s("INSERT INTO [代金券] ([代金券编号],[票面金额]) VALUES (1003, 5)")),
                 DbError);
}

// The field is the entry the refusal points to, as returned by IssueVouchers.
struct IssueCase {
    const char* from;
    const char* to;
    double value;
    VoucherField field;
    const char* message;
};
class IssueRefusals : public Vouchers, public ::testing::WithParamInterface<IssueCase> {};
TEST_P(IssueRefusals, WriteNothing) {
    const IssueCase& c = GetParam();
    Context x = ctx();
    EXPECT_EQ(IssueVouchers(x, range(c.from, c.to, c.value)), c.field);
    EXPECT_EQ(prompter.last(), s(c.message));
    EXPECT_EQ(vouchers(), 0);
}
// The limits are tried just past the edge: 1 to 10001 is one voucher over 10000. The last case
// breaks two rules, ten digits and far too many vouchers, and its message shows that the digits
// are checked before the count.
INSTANTIATE_TEST_SUITE_P(Cases, IssueRefusals,
                         ::testing::Values(IssueCase{.from = "",
                                                     .to = "1005",
                                                     .value = 50,
                                                     .field = VoucherField::Start,
                                                     .message = "代金券起始编号不能为空！"},
                                           IssueCase{.from = "1005",
                                                     .to = "",
                                                     .value = 50,
                                                     .field = VoucherField::End,
                                                     .message = "代金券终止编号不能为空！"},
                                           IssueCase{.from = "1006",
                                                     .to = "1005",
                                                     .value = 50,
                                                     .field = VoucherField::Start,
                                                     .message = "代金券起始编号不能大于终止编号！"},
                                           IssueCase{.from = "1005",
                                                     .to = "1005",
                                                     .value = 0,
                                                     .field = VoucherField::Value,
                                                     .message = "票面金额不能为零！"},
                                           IssueCase{.from = "1005",
                                                     .to = "1005",
                                                     .value = -10,
                                                     .field = VoucherField::Value,
                                                     .message = "票面金额不能为负数！"},
                                           IssueCase{.from = "1",
                                                     .to = "10001",
                                                     .value = 50,
                                                     .field = VoucherField::End,
                                                     .message = "一次最多发放10000张代金券！"},
                                           IssueCase{
                                               .from = "1",
                                               .to = "1234567890",
                                               .value = 50,
                                               .field = VoucherField::End,
                                               .message = "代金券编号只能是不超过9位的数字！"}));

TEST_F(Vouchers, OneNumberChangedOrDeletedAndGoneElsewhere) {
    Context c = ctx();
    ASSERT_EQ(IssueVouchers(c, range("1005", "1005")), VoucherField::None);
    const qint64 id = scalar(s("SELECT [编号] FROM [代金券]")).toLongLong();
    // A change concerns one voucher, found by its row id, so the empty end number that issuing
    // would refuse is accepted here.
    VoucherEntry e = range("1005", "", 60);
    e.state = s("无效");
    ASSERT_EQ(ChangeVoucher(c, id, e), VoucherField::None);
    EXPECT_EQ(scalar(s("SELECT [是否有效] FROM [代金券]")).toString(), s("无效"));
    EXPECT_EQ(scalar(s("SELECT [代金券编号] FROM [代金券]")).toInt(), 1005);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [票面金额] FROM [代金券]")), 60);
    ASSERT_TRUE(DeleteVoucher(c, id));
    // The last message is the question, so a deletion that succeeds adds none of its own.
    EXPECT_EQ(prompter.last(), s("您确定删除本记录吗？"));
    EXPECT_EQ(vouchers(), 0);
    // The row is gone but id and e are still held, as at a station whose list is out of date. Both
    // calls must report this instead of passing off an update or delete of no rows as success.
    EXPECT_EQ(ChangeVoucher(c, id, e), VoucherField::Value);
    EXPECT_EQ(prompter.last(), s("此代金券已被其他操作删除！"));
    EXPECT_FALSE(DeleteVoucher(c, id));
    EXPECT_EQ(prompter.last(), s("此代金券已被其他操作删除！"));
}

}  // namespace
