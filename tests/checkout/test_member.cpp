/*
 * Checks what identifying a member does to a prepared bill: whether the card is accepted, which
 * discount rule then prices the rows, and how the amounts due, collected and paid follow. A shared
 * fixture seeds a member and an open bill; tests change settings or tables, add items and call its
 * apply helper, which keeps one checkout state between calls. Items and pricing rules are put in
 * place before that state is prepared. The last two suites need no member and cover a ratio typed
 * by hand for one row.
 */
#include "CheckoutFixture.h"

#include "db/Money.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString bill = QStringLiteral("KD202612200001");

// Gives each test the discount-card member M001 and a bill open on tag 101 that has no items yet.
class Member : public CheckoutTest {
public:
    // Empty until a bill is prepared. Tests that check figures before identification fill it
    // themselves, and apply then works on that same state.
    std::optional<CheckoutState> st;
    void SetUp() override {
        CheckoutTest::SetUp();
        addMember(s("M001"), s("折扣卡"), 0);
        openBill(bill, {s("101")});
    }
    // Prepares the bill only if st is empty, so repeated calls act like repeated entries at one
    // checkout; resetting st starts a fresh one. The number goes in as typed, blanks included.
    // Leaving out ask passes an empty function, which stands for having no password window.
    MemberOutcome apply(const QString& number, AskMemberPasswordFn ask = {}) {
        if (!st) st = prepare(s("101"));
        st->memberEntry = number;
        Context c = ctx();
        return ApplyMember(c, *st, ask);
    }
    // Writes a bill row for M001 dated today straight into the table, without running a
    // settlement, so that only its status and date matter. The counter is static and carries on
    // across tests, which keeps the numbers distinct: the first is ZD202612200001. Two digits is a
    // minimum width, so numbers past 99 grow longer instead of repeating.
    void settledToday(const char* status) {
        static int n = 0;
        exec(s("INSERT INTO [结帐单] ([帐单号],[收款日期],[结帐状态],[会员编号]) VALUES "
               "(:n,:d,:z,'M001')"),
             {{"n", s("ZD2026122000%1").arg(++n, 2, 10, QLatin1Char('0'))},
              {"d", clock.today()},
              {"z", s(status)}});
    }
};

// One card check: the state the member is put in, the earlier settlements of the day, and the
// refusal expected.
struct Identify {
    const char* name;
    const char* sql;  // arranges the member
    int settlementsToday;
    const char* message;  // empty: accepted
};

class MemberIdentify : public Member, public ::testing::WithParamInterface<Identify> {};

TEST_P(MemberIdentify, AcceptsOrRefusesTheCard) {
    const Identify& c = GetParam();
    // Both dates are bound for every statement, which uses whichever placeholder it names, or
    // neither. An empty statement is skipped and leaves the member as seeded.
    if (*c.sql)
        exec(s(c.sql), {{"today", clock.today()}, {"yesterday", clock.today().addDays(-1)}});
    for (int i = 0; i < c.settlementsToday; ++i) settledToday("已结帐");
    // With a limit of 2, counting this row would refuse BelowDailyLimit (1 + 1) and make
    // DailyLimitReached report three uses instead of two.
    settledToday("充值卡充值");  // recharges do not count
    addItem(bill, s("101"), s("足疗"), 68);
    // The blanks around the number must not matter: the member is found and memberNumber ends up
    // as plain M001.
    const MemberOutcome outcome = apply(s(" M001 "));
    if (*c.message) {
        EXPECT_EQ(outcome, MemberOutcome::Refused);
        // Comparing the whole list also proves that the refusal shows one message and no more.
        EXPECT_EQ(prompter.texts(), QStringList{s(c.message)});
        EXPECT_EQ(st->memberEntry, QString());
        EXPECT_EQ(st->memberName, s("普通宾客"));
    } else {
        EXPECT_EQ(outcome, MemberOutcome::Applied) << prompter.last().toStdString();
        EXPECT_EQ(st->memberName, s("王五(折扣卡)"));
        EXPECT_EQ(st->memberNumber, s("M001"));
        EXPECT_FALSE(st->memberEntryEnabled);
    }
}

// The cases sit on the boundaries. A card is still good on its expiry date and refused the day
// after, unless the member is permanent. With a limit of 2, one earlier settlement passes and two
// refuse, so the present bill would be the use that exceeds it. The lambda turns name into the
// test's suffix, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberIdentify,
    ::testing::Values(Identify{.name = "Usable", .sql = "", .settlementsToday = 0, .message = ""},
                      Identify{.name = "Stopped",
                               .sql = "UPDATE [会员信息] SET [当前状态]='停用'",
                               .settlementsToday = 0,
                               .message = "此会员卡已经停用！"},
                      Identify{.name = "ExpiresToday",
                               .sql = "UPDATE [会员信息] SET [有效日期]=:today",
                               .settlementsToday = 0,
                               .message = ""},
                      Identify{.name = "ExpiredYesterday",
                               .sql = "UPDATE [会员信息] SET [有效日期]=:yesterday",
                               .settlementsToday = 0,
                               .message = "此会员卡已经过期！"},
                      Identify{.name = "PermanentNeverExpires",
                               .sql = "UPDATE [会员信息] SET [有效日期]=:yesterday, [永久会员]=1",
                               .settlementsToday = 0,
                               .message = ""},
                      Identify{.name = "BelowDailyLimit",
                               .sql = "UPDATE [会员等级] SET [限制使用]=1, [限制次数]=2",
                               .settlementsToday = 1,
                               .message = ""},
                      Identify{.name = "DailyLimitReached",
                               .sql = "UPDATE [会员等级] SET [限制使用]=1, [限制次数]=2",
                               .settlementsToday = 2,
                               .message = "此卡每天限制使用2次，今天已使用2次！"}),
    [](const auto& info) { return std::string(info.param.name); });

// The three calls share one state. Only a number that finds nobody is refused; the ordinary
// guest's name and a blank entry mean no member was given and change nothing.
TEST_F(Member, UnknownNumberEmptiesTheEntry) {
    EXPECT_EQ(apply(s("M999")), MemberOutcome::Refused);
    EXPECT_EQ(prompter.texts(), QStringList{s("没有此会员，请查看会员输入是否有误！")});
    EXPECT_EQ(st->memberEntry, QString());
    EXPECT_EQ(apply(s("普通宾客")), MemberOutcome::Unchanged);
    EXPECT_EQ(apply(s("  ")), MemberOutcome::Unchanged);
}

// The callback's first argument is the 密码 column just as stored, and its result alone decides the
// outcome. Cancelling puts the ordinary guest's name back in the entry, whereas a refused card
// empties it, and the same state accepts a second try. The reset before the last call is needed
// because the member has already been applied to the old state.
TEST_F(Member, CardPasswordIsAskedWithTheStoredValue) {
    exec(s("UPDATE [会员信息] SET [密码]='stored-form'"));
    QStringList asked;
    EXPECT_EQ(apply(s("M001"),
                    [&](const QString& p, const QString&) {
                        asked << p;
                        return false;
                    }),
              MemberOutcome::PasswordCancelled);
    EXPECT_EQ(st->memberEntry, s("普通宾客"));
    EXPECT_EQ(st->memberName, s("普通宾客"));
    EXPECT_EQ(apply(s("M001"),
                    [&](const QString& p, const QString&) {
                        asked << p;
                        return true;
                    }),
              MemberOutcome::Applied);
    EXPECT_EQ(asked, (QStringList{s("stored-form"), s("stored-form")}));
    // without a password window nothing is confirmed
    st.reset();
    EXPECT_EQ(apply(s("M001")), MemberOutcome::PasswordCancelled);
}

// One kind of card with the ratios expected on the goods row and the two room rows. levelOnCard
// fills 储值卡打折, which decides whether a stored-value card gets its level's ratios; a discount card
// gets them with the flag off.
struct LevelCase {
    const char* name;
    const char* kind;
    bool levelOnCard;
    double goods, room, room2, discount;
    const char* ratio;
};

class LevelDiscount : public Member, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelDiscount, RoomsAndGoodsGetTheirRatios) {
    const LevelCase& c = GetParam();
    exec(s("UPDATE [会员等级] SET [商品打折]=0.9, [房间费打折]=0.8"));
    exec(s("UPDATE [会员信息] SET [会员卡类型]=:k, [储值卡打折]=:d, [储值卡余额]=1000"),
         {{"k", s(c.kind)}, {"d", c.levelOnCard}});
    addItem(bill, s("101"), s("足疗"), 100);
    // This item and 包间费 are both expected to take the room ratio, not the goods one.
    addItem(bill, s("101"), s("T001包间"), 100);
    addItem(bill, s("101"), s("包间费"), 50);
    addItem(bill, s("101"), s("最低消费"), 300);
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    const auto rows = workList();
    EXPECT_DOUBLE_EQ(rows[0].ratio, c.goods);
    EXPECT_DOUBLE_EQ(rows[1].ratio, c.room);
    EXPECT_DOUBLE_EQ(rows[2].ratio, c.room2);
    EXPECT_EQ(rows[3].item, s("最低消费补差"));
    EXPECT_DOUBLE_EQ(rows[3].ratio, 1);
    // The minimum-spend item becomes a top-up row worth what the discounted rows lack. With the
    // level applied they come to 90 + 80 + 40 = 210, so the top-up is 90; at full price they come
    // to 250 and it is 50. The top-up keeps ratio 1, so it is not discounted itself.
    EXPECT_DOUBLE_EQ(rows[3].amount, 300 - (100 * c.goods + 100 * c.room + 50 * c.room2));
    EXPECT_DOUBLE_EQ(st->amount, 300);
    EXPECT_DOUBLE_EQ(st->discount, c.discount);
    EXPECT_DOUBLE_EQ(st->due, 300 - c.discount);
    EXPECT_EQ(st->ratioText, s(c.ratio));
    // A stored-value card, with 1000 on it here, pays the whole amount to collect at once.
    // Otherwise nothing has been tendered yet, and change shows the full amount as a negative
    // figure.
    if (st->storedValueMode())
        EXPECT_DOUBLE_EQ(st->payment, st->collect);
    else
        EXPECT_DOUBLE_EQ(st->change, -st->collect);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelDiscount,
                         ::testing::Values(LevelCase{.name = "DiscountCard",
                                                     .kind = "折扣卡",
                                                     .levelOnCard = false,
                                                     .goods = 0.9,
                                                     .room = 0.8,
                                                     .room2 = 0.8,
                                                     .discount = 40,
                                                     .ratio = "0.9"},
                                           LevelCase{.name = "StoredValueCard",
                                                     .kind = "储值卡",
                                                     .levelOnCard = false,
                                                     .goods = 1,
                                                     .room = 1,
                                                     .room2 = 1,
                                                     .discount = 0,
                                                     .ratio = "无"},
                                           LevelCase{.name = "StoredValueCardWithLevel",
                                                     .kind = "储值卡",
                                                     .levelOnCard = true,
                                                     .goods = 0.9,
                                                     .room = 0.8,
                                                     .room2 = 0.8,
                                                     .discount = 40,
                                                     .ratio = "0.9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two flags that limit the amount discount to members or to others, with the discount expected
// before and after the card is read.
struct SwitchCase {
    const char* name;
    bool members, others;
    double atPreparation, forMember;
};

class MemberSwitch : public Member, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MemberSwitch, AmountDiscountFollowsItsFlags) {
    const SwitchCase& c = GetParam();
    setting(s("启用消费打折"), true);
    setting(s("消费打折金额"), 200.0);
    setting(s("消费打折"), 0.9);
    setting(s("会员打折"), c.members);
    setting(s("非会员打折"), c.others);
    // The bill equals the threshold of 200 exactly, so this also shows that reaching it is enough.
    // At 0.9 the discount is 20.
    addItem(bill, s("101"), s("足疗"), 200);
    st = prepare(s("101"));
    EXPECT_DOUBLE_EQ(st->discount, c.atPreparation);
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->discount, c.forMember);
}

// Both flags off means the rule has no restriction, not that nobody gets it. With one flag set,
// the discount must appear or disappear when the member is identified.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberSwitch,
    ::testing::Values(SwitchCase{.name = "Everyone",
                                 .members = false,
                                 .others = false,
                                 .atPreparation = 20,
                                 .forMember = 20},
                      SwitchCase{.name = "MembersOnly",
                                 .members = true,
                                 .others = false,
                                 .atPreparation = 0,
                                 .forMember = 20},
                      // a rule for ordinary guests never stays on a member's bill
                      SwitchCase{.name = "OthersOnly",
                                 .members = false,
                                 .others = true,
                                 .atPreparation = 20,
                                 .forMember = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One guest-only rule and the discount it gives while the guest is still unidentified.
struct OrdinaryOnly {
    const char* name;
    const char* settings;  // the rule, flagged for ordinary guests only
    double atPreparation;
};

class OrdinaryGuestRule : public Member, public ::testing::WithParamInterface<OrdinaryOnly> {};

// The three rules alike: a rule flagged for ordinary guests prices the unidentified guest
// and is gone once the guest turns out to be a member; the member's level applies instead.
TEST_P(OrdinaryGuestRule, NeverAppliesToAMember) {
    const OrdinaryOnly& c = GetParam();
    exec(s(c.settings));
    // With the level's ratios at 1, a discount left after identification could only come from the
    // guest rule.
    exec(s("UPDATE [会员等级] SET [商品打折]=1, [房间费打折]=1"));
    // The scheme rows are inserted for all three cases, but only the Scheme case switches schemes
    // on.
    exec(
        s("INSERT INTO [优惠方案] ([方案名称],[消费金额],[会员方案],[非会员方案]) VALUES "
          "('散客','100',0,1)"));
    exec(
        s("INSERT INTO [优惠明细] ([方案名称],[项目编码],[项目名称],[打折比例]) VALUES "
          "('散客','001','足疗',0.5)"));
    addItem(bill, s("101"), s("足疗"), 200);
    st = prepare(s("101"));
    ASSERT_TRUE(st);
    EXPECT_DOUBLE_EQ(st->discount, c.atPreparation);
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->discount, 0);
    EXPECT_DOUBLE_EQ(st->due, 200);
    EXPECT_DOUBLE_EQ(st->collect, 200);
    EXPECT_EQ(st->ratioText, s("无"));
    // The heading, the totals and the row itself are checked because each has to return to full
    // price; a stale row would make the list disagree with the amount due.
    EXPECT_EQ(st->listHeading, s("101 消费清单  合计：200.00"));
    const auto rows = workList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].ratio, 1);
    EXPECT_DOUBLE_EQ(rows[0].amount, 200);
}

// On a bill of 200 the rules give 200 × 0.1 = 20, a flat 30, and 200 × 0.5 = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrdinaryGuestRule,
    ::testing::Values(
        OrdinaryOnly{.name = "AmountDiscount",
                     .settings = "UPDATE [消费设置] SET [启用消费打折]=1, [消费打折金额]=200, "
                                 "[消费打折]=0.9, [会员打折]=0, [非会员打折]=1",
                     .atPreparation = 20},
        OrdinaryOnly{.name = "Reduction",
                     .settings = "UPDATE [消费设置] SET [启用消费优惠]=1, [消费优惠金额]=200, "
                                 "[优惠金额]=30, [会员优惠]=0, [非会员优惠]=1",
                     .atPreparation = 30},
        OrdinaryOnly{.name = "Scheme",
                     .settings = "UPDATE [消费设置] SET [启用消费打折方案]=1",
                     .atPreparation = 100}),
    [](const auto& info) { return std::string(info.param.name); });

// A member's own rule replaces the ordinary guests' one: only its ratios stand.
TEST_F(Member, MemberSchemeReplacesTheOrdinaryGuestsScheme) {
    // The guest scheme takes 50 off 足疗 and 5 off 可乐, 55 in all. The member scheme lists only 足疗
    // and takes off 20, so 可乐 has to go back to its full 10; a guest ratio left on it would make
    // the discount 25.
    setting(s("启用消费打折方案"), true);
    exec(
        s("INSERT INTO [优惠方案] ([方案名称],[消费金额],[会员方案],[非会员方案]) VALUES "
          "('散客','100',0,1), ('会员','100',1,0)"));
    exec(
        s("INSERT INTO [优惠明细] ([方案名称],[项目编码],[项目名称],[打折比例]) VALUES "
          "('散客','001','足疗',0.5), ('散客','002','可乐',0.5), ('会员','001','足疗',0.8)"));
    addItem(bill, s("101"), s("足疗"), 100);
    addItem(bill, s("101"), s("可乐"), 10);
    st = prepare(s("101"));
    EXPECT_DOUBLE_EQ(st->discount, 55);
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->discount, 20);
    EXPECT_DOUBLE_EQ(workList()[1].amount, 10);
}

// The bill of 150 passes the scheme's 100, yet the unidentified guest gets nothing. A ratio of 0
// must be taken as a real ratio and not as a missing one.
TEST_F(Member, MemberOnlySchemeAppliesOnceIdentified) {
    setting(s("启用消费打折方案"), true);
    exec(
        s("INSERT INTO [优惠方案] ([方案名称],[消费金额],[会员方案],[非会员方案]) VALUES "
          "('会员','100',1,0)"));
    exec(
        s("INSERT INTO [优惠明细] ([方案名称],[项目编码],[项目名称],[打折比例]) VALUES "
          "('会员','001','足疗',0)"));
    addItem(bill, s("101"), s("足疗"), 150);
    st = prepare(s("101"));
    EXPECT_DOUBLE_EQ(st->discount, 0);
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->discount, 150);  // free: the full price is the discount
    EXPECT_DOUBLE_EQ(st->collect, 0);
}

// The card has its level discount switched on, but the house ratio stands alone: 100 becomes 80,
// not 76 as it would with the level's 0.95 on top. The balance of 500 covers the 80, so no change
// is left over.
TEST_F(Member, WholeHouseDiscountStandsForMembers) {
    setting(s("启用全场打折"), true);
    setting(s("全场打折比率"), 0.8);
    exec(s("UPDATE [会员信息] SET [会员卡类型]='储值卡', [储值卡余额]=500, [储值卡打折]=1"));
    addItem(bill, s("101"), s("足疗"), 100);
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->discount, 20);
    EXPECT_EQ(st->ratioText, s("0.8"));
    EXPECT_DOUBLE_EQ(st->payment, 80);
    EXPECT_DOUBLE_EQ(st->change, 0);
    EXPECT_FALSE(st->memberEntryEnabled);
}

// A stored-value member whose repricing failed still has the card deduction set: the
// settlement must never take nothing from the card for a bill that is due.
TEST_F(Member, FailedRepricingStillDeductsTheAmountToCollect) {
    exec(s("UPDATE [会员信息] SET [会员卡类型]='储值卡', [储值卡余额]=500"));
    addItem(bill, s("101"), s("足疗"), 100);
    st = prepare(s("101"));
    ASSERT_TRUE(st);
    // Dropping the table after preparation makes the repricing fail while the state still holds
    // the undiscounted 100. The member counts as applied even though an error is shown, so collect
    // and payment must still agree.
    db().run(s("DROP TABLE [临时结帐单]"));
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_EQ(prompter.lastKind(), s("error"));
    EXPECT_TRUE(st->storedValueMode());
    EXPECT_DOUBLE_EQ(st->collect, 100);
    EXPECT_DOUBLE_EQ(st->payment, 100);
}

// Identification works out the discount again, and the sign-off has to be added back as a part of
// its own. If it were lost, the discount would be 5 and the guest would be asked for 95 instead of
// 85.
TEST_F(Member, SignOffBeforeTheMemberIsKept) {
    addItem(bill, s("101"), s("足疗"), 100);
    st = prepare(s("101"));
    st->signOffAmount = 10;  // granted before the member was identified
    ASSERT_EQ(apply(s("M001")), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->discount, 15);  // 10 + the level's 0.95 on goods
    EXPECT_DOUBLE_EQ(st->collect, 85);
}

// Built on the plain checkout fixture, so no member or bill exists until a test makes one.
class ManualRatio : public CheckoutTest {};

TEST_F(ManualRatio, RepricesOneRowWhenAllowed) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 100);
    addItem(bill, s("101"), s("可乐"), 6, 2);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    Context c = ctx();
    EXPECT_FALSE(OpenManualRatio(c, *st));
    EXPECT_EQ(prompter.texts(), QStringList{s("您没有此打折权限！")});
    // The same Context is used before and after this change, so the permission has to be looked up
    // each time the panel is opened.
    setting(s("任意打折"), true);
    ASSERT_TRUE(OpenManualRatio(c, *st));
    EXPECT_TRUE(st->ratioPanelVisible);

    // The row is addressed by its seq, not by its position in the list.
    const qint64 seq = workList()[0].seq;
    // Too large, not a number, and two decimal points: all get the same message. Clearing the
    // prompter first leaves only the current attempt's text to compare, and the panel stays open
    // so the cashier can correct the entry.
    for (const char* bad : {"1.2", "abc", "0.5.1"}) {
        prompter.clear();
        EXPECT_FALSE(ApplyManualRatio(c, *st, seq, s(bad))) << bad;
        EXPECT_EQ(prompter.texts(),
                  QStringList{s("不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！")});
        EXPECT_TRUE(st->ratioPanelVisible);
    }
    // The bill is 100 + 2 × 6 = 112. Only the first row is repriced, to 85, so the discount is 15
    // and 97 is due; the other row keeps its 12.
    ASSERT_TRUE(ApplyManualRatio(c, *st, seq, s("0.85")));
    EXPECT_FALSE(st->ratioPanelVisible);
    EXPECT_DOUBLE_EQ(workList()[0].ratio, 0.85);
    EXPECT_DOUBLE_EQ(workList()[0].amount, 85);
    EXPECT_DOUBLE_EQ(st->discount, 15);
    EXPECT_DOUBLE_EQ(st->due, 97);
    EXPECT_DOUBLE_EQ(st->collect, 97);
    EXPECT_DOUBLE_EQ(st->change, -97);
    ASSERT_TRUE(OpenManualRatio(c, *st));
    // True here means the panel may close, not that a ratio was applied: the earlier 0.85 stays
    // and 97 is still due.
    EXPECT_TRUE(ApplyManualRatio(c, *st, seq, s("")));  // empty: just closes
    EXPECT_DOUBLE_EQ(st->due, 97);
}

// A row's price and quantity with the ratio as the cashier types it, which may have more decimals
// than the row stores.
struct RatioCase {
    double price;
    double quantity;
    const char* ratio;
};

class ManualRatioFigures : public CheckoutTest, public ::testing::WithParamInterface<RatioCase> {};

// Whatever the typed ratio, the row is priced at the ratio it stores and the totals move by
// exactly what the row moved: the list, the amount due and the amount collected agree.
TEST_P(ManualRatioFigures, TotalsFollowTheRowToTheCent) {
    const RatioCase& p = GetParam();
    setting(s("任意打折"), true);
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), p.price, p.quantity);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    Context c = ctx();
    ASSERT_TRUE(OpenManualRatio(c, *st));
    ASSERT_TRUE(ApplyManualRatio(c, *st, workList()[0].seq, s(p.ratio)));
    // Read again after the change, so that the check uses the ratio the row stored and not the one
    // typed.
    const WorkRow row = workList()[0];
    // Amounts are compared in cents because products such as 12.35 × 0.9 have no exact binary
    // value.
    EXPECT_EQ(Cents(row.amount), Cents(row.price * row.quantity * row.ratio));
    EXPECT_EQ(Cents(st->due), Cents(row.amount));
    EXPECT_EQ(Cents(st->amount - st->discount), Cents(st->due));
    // The deposit covers part of the amount due and collect is the rest, so together they must
    // give it back.
    EXPECT_EQ(Cents(st->collect + st->deposit), Cents(st->due));
}

// The second case is 99.99 × 0.85 = 84.9915, which rounds to 84.99. In the third the row must cost
// 86.00, from the stored 0.86, and not 85.50 from the typed ratio.
INSTANTIATE_TEST_SUITE_P(Cases, ManualRatioFigures,
                         ::testing::Values(RatioCase{12.35, 1, "0.9"},  // 11.115: a half cent
                                           RatioCase{33.33, 3, "0.85"},
                                           RatioCase{100, 1, "0.855"}));  // stored as 0.86

}  // namespace
