/*
 * Checks how a checkout is prepared from an open bill: the amounts proposed, the work list rows
 * behind them, the refusals, and the choice of the settlement number. A test stores settings and
 * discount schemes first, then opens a bill and books items, and calls prepare() last, because it
 * prices what it finds stored at that moment. The outcome is read from the returned figures and
 * from workList(); a refusal shows as a false result together with the texts the prompter
 * collected. The expected ZD20261220 numbers rest on the fixture's clock standing on that day.
 */
#include "CheckoutFixture.h"

#include "app/ReceiptNumber.h"
#include "db/Money.h"
#include "db/Transaction.h"

#include <functional>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// The expected figures hang together: due is amount less discount, and collect is due less
// deposit. A deposit above the bill therefore makes collect negative, as in 84 - 100 = -16.
struct PriceCase {
    const char* name;
    // Written as {} when a case needs no settings; the std::function is then empty and must not be
    // called.
    std::function<void(CheckoutTest&)> settings;
    QVector<std::pair<const char*, double>> items;  // name, amount (quantity 1)
    double deposit;
    double amount, discount, due, collect;
    const char* ratio;
    double topUp;  // amount of the "最低消费补差" row, or -1 for none
};

class Pricing : public CheckoutTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(Pricing, ProposesTheAmounts) {
    const PriceCase& c = GetParam();
    if (c.settings) c.settings(*this);
    openBill(s("KD202612200001"), {s("101")}, c.deposit);
    for (const auto& [item, amount] : c.items)
        addItem(s("KD202612200001"), s("101"), s(item), amount);

    const auto st = prepare(s("101"));
    // Stops on a refusal, since the lines below dereference st; the collected prompts tell why it
    // was refused.
    ASSERT_TRUE(st) << prompter.texts().join(s("|")).toStdString();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_DOUBLE_EQ(st->amount, c.amount);
    EXPECT_DOUBLE_EQ(st->discount, c.discount);
    EXPECT_DOUBLE_EQ(st->due, c.due);
    EXPECT_DOUBLE_EQ(st->collect, c.collect);
    EXPECT_DOUBLE_EQ(st->deposit, c.deposit);
    EXPECT_EQ(st->ratioText, s(c.ratio));
    // Starts at the table's mark for no top-up row, so both a missing row and an unexpected one
    // fail the comparison.
    double topUp = -1;
    for (const WorkRow& r : workList())
        if (r.item == s("最低消费补差")) topUp = r.amount;
    EXPECT_DOUBLE_EQ(topUp, c.topUp);
    EXPECT_EQ(st->listHeading, s("101 消费清单  合计：") + formatMoney(c.due));
}

// The ratio is captured by value because the returned function runs later, in the test body, when
// r no longer exists.
auto wholeHouse = [](double r) {
    return [r](CheckoutTest& t) {
        t.setting(s("启用全场打折"), true);
        t.setting(s("全场打折比率"), r);
    };
};
// A 0.9 discount from 200 on, with one flag for members and one for other guests. The bills here
// belong to an ordinary guest: with both flags off, or only the second on, 200 becomes 180; with
// only the first on it stays 200.
auto fromAmount = [](bool members, bool others) {
    return [=](CheckoutTest& t) {
        auto& p = t;
        p.setting(s("启用消费打折"), true);
        p.setting(s("消费打折金额"), 200.0);
        p.setting(s("消费打折"), 0.9);
        p.setting(s("会员打折"), members);
        p.setting(s("非会员打折"), others);
    };
};

// The minimum charge is a booked item whose shortfall becomes a top-up row: 80 against 100 gives
// 20, 120 gives none. Under a ratio of 0.8 the shortfall is measured from the discounted 64, hence
// 36. Truncation cuts the sum to collect toward zero and books the difference as discount: 125.5 -
// 200 = -74.5 becomes -74, so due rises to 126 and the discount is -0.5. 10.125 and 10.375 are
// exact in binary, so they are true ties, and half to even gives 10.12 and 10.38.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pricing,
    ::testing::Values(
        PriceCase{.name = "MinimumTopUp",
                  .settings = {},
                  .items = {{"足疗", 80}, {"最低消费", 100}},
                  .deposit = 0,
                  .amount = 100,
                  .discount = 0,
                  .due = 100,
                  .collect = 100,
                  .ratio = "无",
                  .topUp = 20},
        PriceCase{.name = "MinimumUnderWholeHouse",
                  .settings = wholeHouse(0.8),
                  .items = {{"足疗", 80}, {"最低消费", 100}},
                  .deposit = 0,
                  .amount = 100,
                  .discount = 16,
                  .due = 84,
                  .collect = 84,
                  .ratio = "0.8",
                  .topUp = 36},
        PriceCase{.name = "MinimumReached",
                  .settings = {},
                  .items = {{"足疗", 120}, {"最低消费", 100}},
                  .deposit = 0,
                  .amount = 120,
                  .discount = 0,
                  .due = 120,
                  .collect = 120,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "Truncated",
                  .settings = [](CheckoutTest& t) { t.setting(s("结帐取整"), true); },
                  .items = {{"足疗", 125.5}},
                  .deposit = 0,
                  .amount = 125.5,
                  .discount = 0.5,
                  .due = 125,
                  .collect = 125,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "TruncatedTowardZeroUnderDeposit",
                  .settings = [](CheckoutTest& t) { t.setting(s("结帐取整"), true); },
                  .items = {{"足疗", 125.5}},
                  .deposit = 200,
                  .amount = 125.5,
                  .discount = -0.5,
                  .due = 126,
                  .collect = -74,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "TruncationWinsOverRounding",
                  .settings =
                      [](CheckoutTest& t) {
                          // Both switches are on to settle which one counts: 125.5 ends as 125
                          // with 0.5 as discount, just as with the first alone.
                          t.setting(s("结帐取整"), true);
                          t.setting(s("结帐四舍五入"), true);
                      },
                  .items = {{"足疗", 125.5}},
                  .deposit = 0,
                  .amount = 125.5,
                  .discount = 0.5,
                  .due = 125,
                  .collect = 125,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "HalfToEvenDown",
                  .settings = [](CheckoutTest& t) { t.setting(s("结帐四舍五入"), true); },
                  .items = {{"足疗", 10.125}},
                  .deposit = 0,
                  .amount = 10.12,
                  .discount = 0,
                  .due = 10.12,
                  .collect = 10.12,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "HalfToEvenUp",
                  .settings = [](CheckoutTest& t) { t.setting(s("结帐四舍五入"), true); },
                  .items = {{"足疗", 10.375}},
                  .deposit = 0,
                  .amount = 10.38,
                  .discount = 0,
                  .due = 10.38,
                  .collect = 10.38,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "BelowDiscountThreshold",
                  .settings = fromAmount(false, false),
                  .items = {{"足疗", 199.99}},
                  .deposit = 0,
                  .amount = 199.99,
                  .discount = 0,
                  .due = 199.99,
                  .collect = 199.99,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "AtDiscountThreshold",
                  .settings = fromAmount(false, false),
                  .items = {{"足疗", 200}},
                  .deposit = 0,
                  .amount = 200,
                  .discount = 20,
                  .due = 180,
                  .collect = 180,
                  .ratio = "0.9",
                  .topUp = -1},
        PriceCase{.name = "DiscountForNonMembers",
                  .settings = fromAmount(false, true),
                  .items = {{"足疗", 200}},
                  .deposit = 0,
                  .amount = 200,
                  .discount = 20,
                  .due = 180,
                  .collect = 180,
                  .ratio = "0.9",
                  .topUp = -1},
        PriceCase{.name = "DiscountForMembersOnly",
                  .settings = fromAmount(true, false),
                  .items = {{"足疗", 200}},
                  .deposit = 0,
                  .amount = 200,
                  .discount = 0,
                  .due = 200,
                  .collect = 200,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "ReductionFromAmount",
                  .settings =
                      [](CheckoutTest& t) {
                          auto& p = t;
                          // Fixed money off once the bill reaches 200. The items, 150 and 50,
                          // reach it only together, so the threshold is held against the bill's
                          // sum, not against a row; no ratio is shown for it.
                          p.setting(s("启用消费优惠"), true);
                          p.setting(s("消费优惠金额"), 200.0);
                          p.setting(s("优惠金额"), 20.0);
                      },
                  .items = {{"足疗", 150}, {"果盘", 50}},
                  .deposit = 0,
                  .amount = 200,
                  .discount = 20,
                  .due = 180,
                  .collect = 180,
                  .ratio = "无",
                  .topUp = -1},
        PriceCase{.name = "DepositDeducted",
                  .settings = {},
                  .items = {{"足疗", 84}},
                  .deposit = 100,
                  .amount = 84,
                  .discount = 0,
                  .due = 84,
                  .collect = -16,
                  .ratio = "无",
                  .topUp = -1}),
    [](const auto& info) { return std::string(info.param.name); });

class Prepare : public CheckoutTest {};

// The bill comes to 100 + 220 = 320, which reaches the schemes from 100, 300 and 310 but not the
// one from 500. The scheme from 310 is for members and this guest is not one, so the one from 300
// is the highest left.
TEST_F(Prepare, PicksTheHighestSchemeReachedThatAppliesToGuests) {
    setting(s("启用消费打折方案"), true);
    struct Scheme {
        const char* name;
        double from;
        bool members;
        double ratio;
    };
    // The ratios differ so that the discount on the 100 item tells which scheme was taken: 0.9
    // would give 10, 0.5 gives 50, 0.1 would give 90 and 0.2 would give 80.
    for (const Scheme& sc :
         {Scheme{.name = "百元", .from = 100, .members = false, .ratio = 0.9},
          Scheme{.name = "三百", .from = 300, .members = false, .ratio = 0.5},
          Scheme{.name = "五百", .from = 500, .members = false, .ratio = 0.1},
          Scheme{.name = "会员三百一", .from = 310, .members = true, .ratio = 0.2}}) {
        // A scheme is a header with its threshold and guest flags plus detail rows with a ratio
        // for an item, joined by the scheme's name. With both flags at 0 it applies to the
        // ordinary guest too.
        exec(s("INSERT INTO [优惠方案] ([方案名称],[消费金额],[会员方案],[非会员方案]) VALUES "
               "(:n,:f,:m,0)"),
             {{"n", s(sc.name)}, {"f", sc.from}, {"m", sc.members}});
        exec(s("INSERT INTO [优惠明细] ([方案名称],[项目编码],[项目名称],[打折比例]) VALUES "
               "(:n,'001','足疗',:r)"),
             {{"n", s(sc.name)}, {"r", sc.ratio}});
    }
    openBill(s("KD202612200001"), {s("101")});
    addItem(s("KD202612200001"), s("101"), s("足疗"), 100);
    addItem(s("KD202612200001"), s("101"), s("果盘"), 220);
    const auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    EXPECT_DOUBLE_EQ(st->discount, 50);
    EXPECT_DOUBLE_EQ(st->due, 270);
    EXPECT_EQ(st->ratioText, s("无"));
    const auto rows = workList();
    // The listed item is halved; the other is named in no detail row, so it keeps ratio 1 and is
    // charged in full: 50 + 220 = 270.
    EXPECT_DOUBLE_EQ(rows[0].ratio, 0.5);
    EXPECT_DOUBLE_EQ(rows[0].amount, 50);
    EXPECT_DOUBLE_EQ(rows[1].ratio, 1);
}

// The discount is what the rounded amount leaves of the full price: 99 * 3 = 297, less 259.88, is
// 37.12.
struct SchemeRatioCase {
    double ratio, price, quantity;
    double amount, discount;
};

class SchemeRatio : public CheckoutTest, public ::testing::WithParamInterface<SchemeRatioCase> {};

// A scheme ratio counts with the decimals it was stored with; only the amount is rounded,
// once, to cents.
TEST_P(SchemeRatio, IsAppliedAsStored) {
    const SchemeRatioCase& c = GetParam();
    setting(s("启用消费打折方案"), true);
    // Each case below reaches this threshold, and a bill of exactly 100 already counts as reaching
    // it.
    exec(
        s("INSERT INTO [优惠方案] ([方案名称],[消费金额],[会员方案],[非会员方案]) VALUES "
          "('百元',100,0,0)"));
    exec(s("INSERT INTO [优惠明细] ([方案名称],[项目编码],[项目名称],[打折比例]) VALUES "
           "('百元','001','足疗',:r)"),
         {{"r", c.ratio}});
    openBill(s("KD202612200001"), {s("101")});
    addItem(s("KD202612200001"), s("101"), s("足疗"), c.price, c.quantity);
    const auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    const WorkRow row = workList()[0];
    EXPECT_DOUBLE_EQ(row.ratio, c.ratio);
    EXPECT_DOUBLE_EQ(row.amount, c.amount);
    EXPECT_DOUBLE_EQ(st->discount, c.discount);
    EXPECT_DOUBLE_EQ(st->due, c.amount);
}

// The case with three pieces fixes the order of the steps: 297 * 0.875 = 259.875 becomes 259.88,
// while rounding the single price first, 86.625 to 86.62, would end at 259.86.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeRatio,
    ::testing::Values(
        SchemeRatioCase{
            .ratio = 0.875, .price = 100, .quantity = 1, .amount = 87.5, .discount = 12.5},
        SchemeRatioCase{
            .ratio = 0.8765, .price = 100, .quantity = 1, .amount = 87.65, .discount = 12.35},
        SchemeRatioCase{.ratio = 0.875,
                        .price = 99,
                        .quantity = 3,
                        .amount = 259.88,
                        .discount = 37.12},  // 259.875: rounded once, half to even
        SchemeRatioCase{.ratio = 0.9, .price = 120, .quantity = 1, .amount = 108, .discount = 12}));

// A whole checkout started from the second tag still takes in the rows of all three, 68 + 38 + 48
// = 154. The second argument of prepare() asks for a split, which narrows it to the tag named.
TEST_F(Prepare, WholeBillCoversEveryTagAndSplitOnlyOne) {
    openBill(s("KD202612200001"), {s("101"), s("102"), s("103")}, 50);
    addItem(s("KD202612200001"), s("101"), s("足疗"), 68);
    addItem(s("KD202612200001"), s("102"), s("修脚"), 38);
    addItem(s("KD202612200001"), s("103"), s("采耳"), 48);

    const auto whole = prepare(s("102"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->tagDisplay, s("多个手牌"));
    EXPECT_EQ(whole->tagNumber, s("102"));
    EXPECT_EQ(whole->billNumber, s("KD202612200001"));
    EXPECT_DOUBLE_EQ(whole->amount, 154);
    EXPECT_DOUBLE_EQ(whole->deposit, 50);
    EXPECT_EQ(whole->listHeading, s("多个手牌 消费清单  合计：154.00"));
    EXPECT_EQ(workList().size(), 3);

    // Prepares again with nothing settled in between. The list must shrink from three rows to one,
    // so a new preparation has to replace the earlier rows, not add to them.
    const auto split = prepare(s("102"), true);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->tagDisplay, s("102"));
    EXPECT_DOUBLE_EQ(split->amount, 38);
    // The deposit of 50 stays with the first tag: splitting off 102 deducts nothing, and splitting
    // off 101 below carries all of it.
    EXPECT_DOUBLE_EQ(split->deposit, 0);
    ASSERT_EQ(workList().size(), 1);
    EXPECT_EQ(workList()[0].item, s("修脚"));

    const auto main = prepare(s("101"), true);
    ASSERT_TRUE(main);
    EXPECT_DOUBLE_EQ(main->deposit, 50);
    // the fresh context of a checkout
    EXPECT_EQ(main->memberName, s("普通宾客"));
    EXPECT_EQ(main->memberEntry, s("普通宾客"));
    // Still the day's first number after three preparations, because preparing proposes a number
    // without using it up.
    EXPECT_EQ(main->settlementNumber, s("ZD202612200001"));
    EXPECT_EQ(main->paymentCaption, s("宾客支付："));
    EXPECT_EQ(main->caption, s("收银结帐"));
    EXPECT_EQ(main->arrivalTime, clock.now().addSecs(-3600));
    // nothing but the work list was written
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 3);
}

struct Refusal {
    const char* name;
    const char* caption;
    bool roomPage;
    bool split;
    const char* message;  // empty: silent
};

class PrepareRefusal : public CheckoutTest, public ::testing::WithParamInterface<Refusal> {};

// Calls PrepareCheckout itself so that a case can choose its own caption and page flag. Only 101
// has a bill; 102 stays free for the cases that need an unoccupied tag.
TEST_P(PrepareRefusal, StopsWithItsMessage) {
    openBill(s("KD202612200001"), {s("101")});
    const Refusal& r = GetParam();
    Context c = ctx();
    EXPECT_FALSE(PrepareCheckout(c, {s(r.caption), r.roomPage, r.split}));
    // With a text given, the prompter must hold that one and no other, so a second prompt fails
    // too.
    if (*r.message)
        EXPECT_EQ(prompter.texts(), QStringList{s(r.message)});
    else
        EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(count(s("临时结帐单")), 0);
}

// On the room page a whole checkout of the occupied 101 is turned away because of the page. With
// split the page no longer matters, and 102 fails for being unoccupied instead. A caption must
// match in both kind and number: an unknown number and a known number under another kind both end
// silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrepareRefusal,
    ::testing::Values(Refusal{.name = "RoomPage",
                              .caption = "普通手牌 101",
                              .roomPage = true,
                              .split = false,
                              .message = "不能在包间直接结帐，请找到\r结帐宾客的手牌后进行结帐！"},
                      Refusal{.name = "RoomPageIgnoredWhenSplit",
                              .caption = "普通手牌 102",
                              .roomPage = true,
                              .split = true,
                              .message = "不能对处于非占用状态的手牌进行此项操作！"},
                      Refusal{.name = "NoTag",
                              .caption = "",
                              .roomPage = false,
                              .split = false,
                              .message = "请选择要结帐的宾客！"},
                      Refusal{.name = "NoTagSplit",
                              .caption = "",
                              .roomPage = false,
                              .split = true,
                              .message = "请选择要结帐的宾客！"},
                      Refusal{.name = "UnknownTag",
                              .caption = "普通手牌 999",
                              .roomPage = false,
                              .split = false,
                              .message = ""},
                      Refusal{.name = "WrongKind",
                              .caption = "VIP手牌 101",
                              .roomPage = false,
                              .split = false,
                              .message = ""},
                      Refusal{.name = "FreeTag",
                              .caption = "普通手牌 102",
                              .roomPage = false,
                              .split = false,
                              .message = "不能对处于非占用状态的手牌进行此项操作！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Prepare, NeedsTheCheckoutRight) {
    // This operator is stored without a right and must become the current one before prepare().
    // The bill itself is in order, so the missing right is what stops the checkout.
    exec(s("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('小李','')"));
    session.currentOperator = s("小李");
    openBill(s("KD202612200001"), {s("101")});
    EXPECT_FALSE(prepare(s("101")));
    EXPECT_EQ(prompter.texts(), QStringList{s("对不起，您无权进行宾客结帐操作！")});
}

class Numbers : public CheckoutTest {
protected:
    // Number and date are given separately, so a test can store a number whose date part differs
    // from the day of the receipt.
    void receipt(const char* number, QDate day) {
        exec(s("INSERT INTO [结帐单] ([帐单号],[收款日期],[结帐状态]) VALUES (:n,:d,'已结帐')"),
             {{"n", s(number)}, {"d", day}});
    }
};

// Numbering continues from the day's highest number, not the latest written: 0007 goes in before
// 0003 and the next is still 0008. Yesterday's 0042 has no effect.
TEST_F(Numbers, ContinueFromTheDaysHighest) {
    const QDate today = clock.today();
    EXPECT_EQ(NextCheckoutNumber(db(), today), s("ZD202612200001"));
    receipt("ZD202612190042", today.addDays(-1));
    receipt("ZD202612200007", today);
    receipt("ZD202612200003", today);
    EXPECT_EQ(NextCheckoutNumber(db(), today), s("ZD202612200008"));
    // 9999 is the last number four digits can hold. After it the result is an empty string, which
    // prepare() turns into a refusal with its own text.
    receipt("ZD202612209999", today);
    EXPECT_EQ(NextCheckoutNumber(db(), today), QString());
    openBill(s("KD202612200001"), {s("101")});
    EXPECT_FALSE(prepare(s("101")));
    EXPECT_EQ(prompter.last(), s("今天的结帐单号已经用完（每天最多9999张），不能再结帐！"));
}

// After today's 0001 the next would be 0002, but that number is already taken by a receipt dated
// yesterday, so the claim has to end at 0003.
TEST_F(Numbers, ClaimSkipsANumberTakenMeanwhile) {
    const QDate today = clock.today();
    receipt("ZD202612200001", today);
    receipt("ZD202612200002", today.addDays(-1));  // the same number written on another day
    Transaction t(db());
    // The callback inserts the receipt under the number it is offered, so a claimed number is one
    // whose row is written. Three rows at the end, two stored beforehand and one claimed, show
    // that skipping a number left no extra row.
    const QString n = ClaimCheckoutNumber(db(), today, [&](const QString& number) {
        exec(s("INSERT INTO [结帐单] ([帐单号],[收款日期]) VALUES (:n,:d)"),
             {{"n", number}, {"d", today}});
    });
    t.commit();
    EXPECT_EQ(n, s("ZD202612200003"));
    EXPECT_EQ(count(s("结帐单")), 3);
}

}  // namespace
