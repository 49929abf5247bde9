// Members' money: recharge, transfer, levels, points exchange and its undo, on both engines.
#include "MembersTest.h"

#include "app/ReceiptNumber.h"
#include "db/Money.h"
#include "db/Query.h"
#include "members/MemberPassword.h"
#include "members/hyczLogic.h"
#include "members/hydjLogic.h"
#include "members/hyglLogic.h"
#include "members/hyzzLogic.h"
#include "members/xzdhspLogic.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Helpers shared by the money tests. The read helpers go straight to the tables instead of through
// the logic classes, so an assertion sees what was really stored. Tests build a logic object from
// a new ctx() wherever they need one; what carries over between such objects is the database, the
// data module, the prompter and the session.
class MemberMoney : public MembersTest {
protected:
    // Adds a member whose card type defaults to 储值卡. The entries of more are laid over that
    // default afterwards, so a caller could even replace the type through "lx".
    void storedCard(const QString& number, const QString& name, double balance,
                    const QVariantMap& more = {}) {
        QVariantMap m{{"lx", QString("储值卡")}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) m.insert(it.key(), it.value());
        addMember(number, name, m);
        // The balance needs its own UPDATE: addMember accepts just the short names in its column
        // map, and the balance is not among them, so passing it there would fail the test.
        exec("UPDATE [会员信息] SET [储值卡余额]=:ye WHERE [会员编号]=:n",
             {{"ye", balance}, {"n", number}});
    }
    double balance(const QString& number) {
        return scalar("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]=:n", {{"n", number}})
            .toDouble();
    }
    qint64 points(const QString& number) {
        return scalar("SELECT [当前积分] FROM [会员信息] WHERE [会员编号]=:n", {{"n", number}})
            .toLongLong();
    }
    double stock(const QString& code) {
        return scalar("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]=:c", {{"c", code}})
            .toDouble();
    }
    // Counts the whole table, with no filter by member. The table name is pasted into the SQL
    // because an identifier cannot be bound as a value, so pass only literal names.
    int rows(const QString& table) {
        return scalar("SELECT count(*) FROM [" + table + "]").toInt();
    }
    // Switches the ratio on as well as setting it, so ratio(0) means "on, with a ratio of zero".
    // That is a different state from not calling it at all.
    void ratio(double r) { exec("UPDATE [会员设置] SET [启用比例]=1, [折对比例]=:r", {{"r", r}}); }
    // The returned card is what the window read at opening. Tests change the row afterwards and
    // then recharge with this older copy, to prove that the database decides.
    std::optional<RechargeCard> openRecharge(const QString& number) {
        return ThyczLogic(ctx()).openFromMemberWindow(number);
    }
};

// ---- recharge ------------------------------------------------------------------------

struct RechargeCase {
    const char* name;
    // At 0 the test does not call ratio(), so the settings row stays as the fixture left it.
    double ratio;  // 0: ratio off
    // Text as the operator types it, so parsing and rounding are under test too.
    const char* paid;
    double credited;
    // Taken from the rounded figures. It goes negative when the ratio is below one: 50 credited
    // for 55.55 paid gives -5.55.
    double bonus;  // 优惠金额 = q − p
};

// Every case gets a new fixture object, and the expected receipt number ending in 0001 relies on a
// database that holds no settlement of that day yet.
class RechargeFigures : public MemberMoney, public ::testing::WithParamInterface<RechargeCase> {};

// Follows one recharge through all its traces: the figure previewed, the receipt handed back, the
// card's balance, the message, the recharge row and the two settlement tables. They must agree to
// the cent.
TEST_P(RechargeFigures, CreditsTheRoundedAmountOnceAndWritesTheReceipt) {
    const RechargeCase& c = GetParam();
    storedCard("S1", "李大海", 50);
    if (c.ratio > 0) ratio(c.ratio);
    const auto card = openRecharge("S1");
    ASSERT_TRUE(card);
    // The preview is computed without writing anything. It is compared with the same expected
    // figure as the stored amounts below, so window and database cannot drift apart.
    EXPECT_DOUBLE_EQ(ThyczLogic::creditFor(*card, c.paid), c.credited);
    RechargeReceipt r;
    // Has to be an ASSERT: the checks below read the receipt and rows that exist only after a
    // successful recharge.
    ASSERT_EQ(ThyczLogic(ctx()).recharge(*card, c.paid, &r), ThyczLogic::Outcome::Recharged)
        << prompter.last().toStdString();
    // The amount paid is itself rounded to cents before it is recorded, so 10.004 is expected in
    // the tables as 10.00.
    const double paid = roundCents(QString(c.paid).toDouble());
    EXPECT_DOUBLE_EQ(r.credited, c.credited);
    EXPECT_DOUBLE_EQ(r.newBalance, roundCents(50 + c.credited));
    EXPECT_DOUBLE_EQ(balance("S1"), roundCents(50 + c.credited));
    EXPECT_EQ(prompter.last(), hyczText::done(50 + c.credited));
    EXPECT_EQ(r.receiptNumber, "ZD202612200001");

    // No WHERE is needed, since this test makes a single recharge and the table holds just its
    // row.
    EXPECT_DOUBLE_EQ(scalar("SELECT [本次充值金额] FROM [会员充值]").toDouble(), paid);
    EXPECT_DOUBLE_EQ(scalar("SELECT [折兑后金额] FROM [会员充值]").toDouble(), c.credited);
    EXPECT_EQ(scalar("SELECT [收款人] FROM [会员充值]").toString(), "超级用户");
    const QVariantMap receipt{{"zdh", r.receiptNumber}};
    // Reads one column of the row carrying this receipt number; both settlement tables are keyed
    // by it. The lambda takes table then column, while the SQL has the column first, hence the
    // swapped order in arg().
    auto col = [&](const char* table, const char* column) {
        return scalar(QString("SELECT [%1] FROM [%2] WHERE [帐单号]=:zdh").arg(column, table),
                      receipt);
    };
    // The settlement balances as credited = paid + bonus. For the case Bonus that is 120 = 100 +
    // 20, and for BelowOne 50 = 55.55 - 5.55.
    EXPECT_DOUBLE_EQ(col("结帐单", "消费金额").toDouble(), c.credited);
    EXPECT_DOUBLE_EQ(col("结帐单", "优惠金额").toDouble(), c.bonus);
    EXPECT_DOUBLE_EQ(col("结帐单", "实收金额").toDouble(), paid);
    EXPECT_DOUBLE_EQ(col("结帐单", "现金").toDouble(), paid);
    EXPECT_EQ(col("结帐单", "收款方式").toString(), "现金");
    EXPECT_EQ(col("结帐单", "结帐状态").toString(), "充值卡充值");
    EXPECT_EQ(col("结帐单", "手牌号").toString(), "*");
    EXPECT_EQ(col("结帐单", "会员编号").toString(), "S1");
    // The receipt date is the day at midnight, although the test clock stands at 14:00, as the
    // transfer rows further down show.
    EXPECT_EQ(col("结帐单", "收款日期").toString(), "2026-12-20 00:00:00");
    EXPECT_DOUBLE_EQ(col("结帐状态", "消费金额").toDouble(), c.credited);
    EXPECT_DOUBLE_EQ(col("结帐状态", "优惠金额").toDouble(), c.bonus);
    EXPECT_DOUBLE_EQ(col("结帐状态", "实收金额").toDouble(), paid);
    EXPECT_EQ(col("结帐状态", "结算状态").toString(), "充值卡充值");
    EXPECT_EQ(col("结帐状态", "会员姓名").toString(), "李大海");
}

// Halves of a cent go to the even neighbour. 0.05 × 1.5 is 7.5 cents and becomes 8, which rounding
// away from zero would give too; 0.03 × 1.5 is 4.5 cents and becomes 4, where the other rule would
// give 5. Only the second case tells the rules apart, so keep both. The case names become test
// names and must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RechargeFigures,
    ::testing::Values(
        RechargeCase{.name = "RatioOff", .ratio = 0, .paid = "100", .credited = 100, .bonus = 0},
        RechargeCase{.name = "Bonus", .ratio = 1.2, .paid = "100.00", .credited = 120, .bonus = 20},
        RechargeCase{.name = "BelowOne",
                     .ratio = 0.9,
                     .paid = "55.55",
                     .credited = 50,
                     .bonus = -5.55},  // 49.995 → 50.00
        RechargeCase{.name = "HalfCentToEvenUp",
                     .ratio = 1.5,
                     .paid = "0.05",
                     .credited = 0.08,
                     .bonus = 0.03},  // 0.075
        RechargeCase{.name = "HalfCentToEvenDown",
                     .ratio = 1.5,
                     .paid = "0.03",
                     .credited = 0.04,
                     .bonus = 0.01},  // 0.045
        RechargeCase{.name = "ThirdOfACent",
                     .ratio = 1.15,
                     .paid = "33.33",
                     .credited = 38.33,
                     .bonus = 5.0},  // 38.3295
        RechargeCase{
            .name = "PaidRoundedFirst", .ratio = 1, .paid = "10.004", .credited = 10, .bonus = 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadRechargeCase {
    const char* name;
    const char* paid;
    const char* message;
};

class RechargeRefused : public MemberMoney,
                        public ::testing::WithParamInterface<BadRechargeCase> {};

// A refused amount must send the operator back to the amount field and leave balance and tables
// alone. No receipt is passed, as there is nothing to fill in.
TEST_P(RechargeRefused, WritesNothing) {
    storedCard("S1", "李大海", 50);
    const auto card = openRecharge("S1");
    ASSERT_TRUE(card);
    EXPECT_EQ(ThyczLogic(ctx()).recharge(*card, GetParam().paid, nullptr),
              ThyczLogic::Outcome::FocusAmount);
    EXPECT_EQ(prompter.last(), GetParam().message);
    EXPECT_DOUBLE_EQ(balance("S1"), 50);
    // Counts cannot be negative, so a sum of zero proves that all three tables are empty.
    EXPECT_EQ(rows("会员充值") + rows("结帐单") + rows("结帐状态"), 0);
}

// 0.004 rounds to zero cents and must get the same message as a plain zero, so the check for zero
// has to work on the rounded amount. NotANumber is the digit 1 followed by two letters O.
INSTANTIATE_TEST_SUITE_P(
    Cases, RechargeRefused,
    ::testing::Values(BadRechargeCase{"Zero", "0", "请输入充值金额！"},
                      BadRechargeCase{"Empty", "", "请输入充值金额！"},
                      BadRechargeCase{"LessThanACent", "0.004", "请输入充值金额！"},
                      BadRechargeCase{"Negative", "-100", "金额不能为负数，请重新输入！"},
                      BadRechargeCase{"NotANumber", "1OO", "请输入正确的金额！"},
                      BadRechargeCase{"Huge", "10000001", "金额过大，请重新输入！"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers refusals that do not depend on the amount typed: the wrong card type at opening, an
// unusable ratio, and a card type changed after opening.
TEST_F(MemberMoney, RechargeRefusesADiscountCardAndABadRatio) {
    addMember("D1", "王五");
    EXPECT_FALSE(openRecharge("D1"));
    EXPECT_EQ(prompter.last(), "非储值卡不能进行充值！");

    storedCard("S1", "李大海", 50);
    // The window is opened again for each ratio, so the card is read with that ratio in force.
    // Opening succeeds even then; the refusal comes with the recharge.
    for (double r : {0.0, -1.2}) {
        ratio(r);
        const auto card = openRecharge("S1");
        ASSERT_TRUE(card);
        // Stopped and not FocusAmount, because typing another amount would not help while the
        // ratio is unusable.
        EXPECT_EQ(ThyczLogic(ctx()).recharge(*card, "100", nullptr), ThyczLogic::Outcome::Stopped);
        EXPECT_EQ(prompter.last(), hyczText::badRatio);
    }
    EXPECT_DOUBLE_EQ(balance("S1"), 50);

    // the card became a discount card after the window opened
    ratio(1);
    // The ratio was put back to 1 first, which leaves the changed card type as the only reason to
    // refuse. The card is opened while it is still a stored-value card, so the recharge has to
    // look at the type again.
    const auto card = openRecharge("S1");
    exec("UPDATE [会员信息] SET [会员卡类型]='折扣卡'");
    EXPECT_EQ(ThyczLogic(ctx()).recharge(*card, "100", nullptr), ThyczLogic::Outcome::Stopped);
    EXPECT_EQ(prompter.last(), "此会员卡已经不是储值卡，不能充值！");
    // Covers the three refused recharges above together: none of them may leave a row.
    EXPECT_EQ(rows("会员充值") + rows("结帐单"), 0);
}

// The recharge adds to the balance as the database holds it: money spent at another station
// after the window opened stays spent.
TEST_F(MemberMoney, RechargeKeepsWhatAnotherStationSpentMeanwhile) {
    storedCard("S1", "李大海", 50);
    const auto card = openRecharge("S1");
    ASSERT_TRUE(card);
    // Fixes the starting point: the window still knows 50 when the other station spends.
    EXPECT_DOUBLE_EQ(card->balance, 50);
    auto other = m_db->openAnother();
    // The database then holds 20, and 20 + 100 gives 120. Writing back the window's 50 plus 100
    // would give 150 and undo the other station's sale.
    other->run("UPDATE [会员信息] SET [储值卡余额]=[储值卡余额]-30 WHERE [会员编号]='S1'");
    RechargeReceipt r;
    ASSERT_EQ(ThyczLogic(ctx()).recharge(*card, "100", &r), ThyczLogic::Outcome::Recharged);
    EXPECT_DOUBLE_EQ(r.newBalance, 120);
    EXPECT_DOUBLE_EQ(balance("S1"), 120);
    EXPECT_EQ(prompter.last(), "充值成功！当前卡内总金额为：120.00");
}

// A recharge takes the next settlement number of the day, after the day's settlements.
TEST_F(MemberMoney, RechargeReceiptNumbersFollowTheDaysSettlements) {
    storedCard("S1", "李大海", 0);
    // A settlement numbered 0007 of the same day, so the recharges have to continue with 0008 and
    // 0009.
    exec(
        "INSERT INTO [结帐单] ([帐单号],[收款日期]) VALUES ('ZD202612200007','2026-12-20 "
        "00:00:00')");
    const auto card = openRecharge("S1");
    RechargeReceipt first, second;
    ASSERT_EQ(ThyczLogic(ctx()).recharge(*card, "100", &first), ThyczLogic::Outcome::Recharged);
    // Uses the same card copy as the first recharge, which still says 0. The final 150 shows that
    // the second one added to the stored 100 and not to that copy.
    ASSERT_EQ(ThyczLogic(ctx()).recharge(*card, "50", &second), ThyczLogic::Outcome::Recharged);
    EXPECT_EQ(first.receiptNumber, "ZD202612200008");
    EXPECT_EQ(second.receiptNumber, "ZD202612200009");
    EXPECT_DOUBLE_EQ(balance("S1"), 150);
    // Only the recharges count here: the settlement inserted by hand has no row in this table.
    EXPECT_EQ(rows("结帐状态"), 2);
}

// The number worked out in the statement may be taken (here by a receipt of another day that
// kept its number) or be past the day's last: the numbers are then claimed one by one.
struct NumberCase {
    const char* name;
    const char* existing;  // a receipt already there: number, 收款日期
    const char* existingDay;
    const char* expected;  // the recharge's receipt; empty: refused
};

class RechargeNumbers : public MemberMoney, public ::testing::WithParamInterface<NumberCase> {};

// Seeds one existing receipt and recharges once. When a number can be claimed, the recharge
// succeeds with it; when the day has none left, the recharge is refused as a whole.
TEST_P(RechargeNumbers, AreClaimedOneByOneWhenTheNextIsNotFree) {
    const NumberCase& c = GetParam();
    storedCard("S1", "李大海", 0);
    // Number and date are set separately, so that a receipt can carry a number of the 20th and be
    // dated the 19th. The day then looks unused, 0001 is tried and found taken, and 0002 is the
    // one expected.
    exec(QString("INSERT INTO [结帐单] ([帐单号],[收款日期]) VALUES ('%1','%2 00:00:00')")
             .arg(c.existing, c.existingDay));
    const auto card = openRecharge("S1");
    RechargeReceipt r;
    const auto outcome = ThyczLogic(ctx()).recharge(*card, "100", &r);
    if (QString(c.expected).isEmpty()) {
        EXPECT_EQ(outcome, ThyczLogic::Outcome::Stopped);
        EXPECT_EQ(prompter.last(), checkoutNumbersExhaustedMessage());
        // A credit without a receipt must not survive: with 9999 already used, the balance stays 0
        // and no recharge row remains.
        EXPECT_DOUBLE_EQ(balance("S1"), 0);
        EXPECT_EQ(rows("会员充值"), 0);
    } else {
        ASSERT_EQ(outcome, ThyczLogic::Outcome::Recharged);
        EXPECT_EQ(r.receiptNumber, c.expected);
        EXPECT_DOUBLE_EQ(balance("S1"), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RechargeNumbers,
                         ::testing::Values(NumberCase{.name = "TakenByAnotherDaysReceipt",
                                                      .existing = "ZD202612200001",
                                                      .existingDay = "2026-12-19",
                                                      .expected = "ZD202612200002"},
                                           NumberCase{.name = "DayUsedUp",
                                                      .existing = "ZD202612209999",
                                                      .existingDay = "2026-12-20",
                                                      .expected = ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- transfer ------------------------------------------------------------------------

struct TransferCase {
    // Password, amount and receiver are texts as typed; the rest is the expected result. A refused
    // case repeats the starting balances, 300 and 20.
    const char* name;
    const char* password;
    const char* amount;
    const char* receiver;
    ThyzzLogic::Outcome outcome;
    const char* message;  // the last message shown
    double from, to;      // balances after
};

class Transfer : public MemberMoney, public ::testing::WithParamInterface<TransferCase> {};

// S1 pays, S2 receives, S3 is a stored-value card that is stopped, and D1 is a discount card. All
// cases share this setup, so the total of 320 at the end holds for transfers and refusals alike.
TEST_P(Transfer, MovesMoneyOnlyWhenEveryCheckHolds) {
    const TransferCase& c = GetParam();
    // The column holds what storedMemberPassword makes of the password, while the cases type it
    // plainly; the transfer has to compare the two forms correctly.
    storedCard("S1", "李大海", 300, {{"mm", storedMemberPassword("8866")}});
    storedCard("S2", "王小丫", 20);
    storedCard("S3", "停卡人", 0);
    // S3 is of the right type, so being stopped is the only thing that can rule it out as a
    // receiver.
    exec("UPDATE [会员信息] SET [当前状态]='停用' WHERE [会员编号]='S3'");
    addMember("D1", "折扣卡人");
    const auto source = ThyzzLogic(ctx()).open("S1");
    ASSERT_TRUE(source);
    // The receiver is found although spaces surround the number.
    EXPECT_EQ(ThyzzLogic(ctx()).receiverName(" S2 "), "王小丫");
    EXPECT_EQ(ThyzzLogic(ctx()).transfer(*source, {c.password, c.amount, c.receiver}), c.outcome);
    EXPECT_EQ(prompter.last(), c.message);
    EXPECT_DOUBLE_EQ(balance("S1"), c.from);
    EXPECT_DOUBLE_EQ(balance("S2"), c.to);
    // A transfer writes one row for each side with opposite amounts, so the sum below is zero.
    // After a refusal there are no rows, and coalesce turns the empty sum into zero as well.
    const bool moved = c.outcome == ThyzzLogic::Outcome::Transferred;
    EXPECT_EQ(rows("会员转帐"), moved ? 2 : 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT coalesce(sum([转帐金额]),0) FROM [会员转帐]").toDouble(), 0);
    // Money is moved, not made or lost: 300 + 20 + 0 + 0 before, and the same 320 afterwards.
    EXPECT_DOUBLE_EQ(scalar("SELECT sum([储值卡余额]) FROM [会员信息]").toDouble(), 320);
}

using O = ThyzzLogic::Outcome;
// Each refused case has exactly one thing wrong, so its result does not depend on the order of the
// checks; keep that when adding cases. The limit includes the balance itself: 300 of 300 goes
// through and 300.01 does not. In Part, 300 - 120.5 leaves 179.5 and 20 + 120.5 makes 140.5, with
// the spaces around the password ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transfer,
    ::testing::Values(TransferCase{.name = "Part",
                                   .password = " 8866 ",
                                   .amount = "120.5",
                                   .receiver = "S2",
                                   .outcome = O::Transferred,
                                   .message = "会员转帐成功！",
                                   .from = 179.5,
                                   .to = 140.5},
                      TransferCase{.name = "WholeBalance",
                                   .password = "8866",
                                   .amount = "300",
                                   .receiver = "S2",
                                   .outcome = O::Transferred,
                                   .message = "会员转帐成功！",
                                   .from = 0,
                                   .to = 320},
                      TransferCase{.name = "OneCentMore",
                                   .password = "8866",
                                   .amount = "300.01",
                                   .receiver = "S2",
                                   .outcome = O::FocusAmount,
                                   .message = "转帐金额不能大于转帐余额！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "WrongPassword",
                                   .password = "1234",
                                   .amount = "10",
                                   .receiver = "S2",
                                   .outcome = O::FocusPassword,
                                   .message = "转帐密码不正确，请重新输入！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "Negative",
                                   .password = "8866",
                                   .amount = "-10",
                                   .receiver = "S2",
                                   .outcome = O::FocusAmount,
                                   .message = "金额不能为负数，请重新输入！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "Zero",
                                   .password = "8866",
                                   .amount = "0",
                                   .receiver = "S2",
                                   .outcome = O::FocusAmount,
                                   .message = "请输入转帐金额！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "NotANumber",
                                   .password = "8866",
                                   .amount = "abc",
                                   .receiver = "S2",
                                   .outcome = O::FocusAmount,
                                   .message = "请输入正确的金额！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "NoReceiver",
                                   .password = "8866",
                                   .amount = "10",
                                   .receiver = " ",
                                   .outcome = O::FocusReceiver,
                                   .message = "请输入接收转帐的编号！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "ToItself",
                                   .password = "8866",
                                   .amount = "10",
                                   .receiver = "S1",
                                   .outcome = O::FocusReceiver,
                                   .message = "接收转帐的编号不能和转帐编号相同！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "ToADiscountCard",
                                   .password = "8866",
                                   .amount = "10",
                                   .receiver = "D1",
                                   .outcome = O::FocusReceiver,
                                   .message = "接收编号非储值卡，不能接收转帐！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "ToAnUnknownCard",
                                   .password = "8866",
                                   .amount = "10",
                                   .receiver = "X9",
                                   .outcome = O::FocusReceiver,
                                   .message = "没有此接收转帐的会员，请查看编号输入是否有误！",
                                   .from = 300,
                                   .to = 20},
                      TransferCase{.name = "ToAStoppedCard",
                                   .password = "8866",
                                   .amount = "10",
                                   .receiver = "S3",
                                   .outcome = O::FocusReceiver,
                                   .message = "接收转帐的会员卡已经停用，不能接收转帐！",
                                   .from = 300,
                                   .to = 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs one transfer twice, first answered with no and then confirmed, and checks the text of both
// rows written. The cards have a blank password, so an empty one matches.
TEST_F(MemberMoney, TransferWritesBothRowsAndStopsOnCancel) {
    storedCard("S1", "李大海", 300);
    storedCard("S2", "王小丫", 20);
    const auto source = ThyzzLogic(ctx()).open("S1");
    // Applies to the next question only. The second transfer below sets no answer and is
    // confirmed.
    prompter.answer(false);
    EXPECT_EQ(ThyzzLogic(ctx()).transfer(*source, {"", "50", "S2"}), O::Stopped);
    EXPECT_EQ(prompter.last(), "确定转帐吗？");
    EXPECT_EQ(rows("会员转帐"), 0);

    ASSERT_EQ(ThyzzLogic(ctx()).transfer(*source, {"", "50", "S2"}), O::Transferred);
    // Sorted by the order of insertion, as both rows carry the same time. The paying side has to
    // come first.
    Query q(db(),
            "SELECT [会员编号], [会员姓名], [转帐类型], [转帐金额], [转帐时间], [经手人] FROM "
            "[会员转帐] ORDER BY [_seq]");
    q.exec();
    QStringList seen;
    // Each row is joined into one string, so a failure shows the whole row. The amount goes
    // through formatMoney to compare with two decimals, however the engine returns it.
    while (q.next())
        seen << QStringList{q.text("会员编号"), q.text("会员姓名"),
                            q.text("转帐类型"), formatMoney(q.decimal("转帐金额")),
                            q.text("转帐时间"), q.text("经手人")}
                    .join(" ");
    EXPECT_EQ(seen, QStringList({"S1 李大海 转出 -50.00 2026-12-20 14:00:00 超级用户",
                                 "S2 王小丫 转入 50.00 2026-12-20 14:00:00 超级用户"}));

    // No member has the number X, so there is nothing to open. A member with the wrong card type
    // is refused as well, with a message of its own.
    const auto discount = ThyzzLogic(ctx()).open("X");
    EXPECT_FALSE(discount);
    addMember("D1", "折扣卡人");
    EXPECT_FALSE(ThyzzLogic(ctx()).open("D1"));
    EXPECT_EQ(prompter.last(), "非储值卡不能进行转帐！");
}

// Another station spends from the source while "确定转帐吗？" is open: the held row no longer
// covers the amount, and neither card nor the transfer rows are written.
TEST_F(MemberMoney, ATransferFailingHalfWayWritesNothing) {
    storedCard("S1", "李大海", 20);
    storedCard("S2", "王小丫", 300);
    const auto source = ThyzzLogic(ctx()).open("S2");
    auto other = m_db->openAnother();
    // Runs once, after the scripted answer is taken and before the transfer receives it. The 300
    // read at opening therefore covers the 100 asked for, and only another look at the row after
    // the question can find the 50 that is left.
    interrupting.meanwhile = [&] {
        other->run("UPDATE [会员信息] SET [储值卡余额]=[储值卡余额]-250 WHERE [会员编号]='S2'");
    };
    // The source was opened through ctx(). interruptedCtx() differs in the prompter alone, so both
    // work on the same data module and session.
    EXPECT_EQ(ThyzzLogic(interruptedCtx()).transfer(*source, {"", "100", "S1"}), O::FocusAmount);
    EXPECT_EQ(prompter.last(), "储值卡余额已经变动，当前卡内余额50.00元，不足以转帐！");
    EXPECT_DOUBLE_EQ(balance("S1"), 20);
    // The 50 is the other station's spending, 300 - 250, which stays; the refused transfer took
    // nothing on top.
    EXPECT_DOUBLE_EQ(balance("S2"), 50);
    EXPECT_EQ(rows("会员转帐"), 0);
}

// ---- cents -----------------------------------------------------------------------------

// Balances stored off the cent (older data, or a half the database would round away from
// even): recharges and transfers work out the new balance in cents by the counter's rule and
// store it exactly, whatever the engine's round() would make of the sum.
struct CentsCase {
    const char* name;
    double stored;       // the card's balance as stored
    const char* amount;  // recharged (ratio off), or transferred to the receiver
    // Chooses the branch of the test. Recharge cases leave it false and can omit the receiver
    // fields, which then default to 0.
    bool transfer;
    double after;         // the card's balance afterwards
    double receiver = 0;  // for a transfer: the receiver's balance as stored, then afterwards
    double receiverAfter = 0;
};

// googletest finds this through the parameter's namespace, so it must stay next to the struct.
// Without it the struct would be printed as raw bytes in the test output.
void PrintTo(const CentsCase& c, std::ostream* os) {
    *os << c.name;
}

class CentsRule : public MemberMoney, public ::testing::WithParamInterface<CentsCase> {};

// One body for both operations, as each must arrive at the same kind of cent-exact balance. S2 is
// created in recharge cases too, where it plays no part.
TEST_P(CentsRule, NewBalancesAreWorkedOutInCents) {
    const CentsCase& c = GetParam();
    storedCard("S1", "李大海", c.stored);
    storedCard("S2", "王小丫", c.receiver);
    if (c.transfer) {
        const auto source = ThyzzLogic(ctx()).open("S1");
        ASSERT_TRUE(source);
        ASSERT_EQ(ThyzzLogic(ctx()).transfer(*source, {"", c.amount, "S2"}), O::Transferred)
            << prompter.last().toStdString();
        EXPECT_DOUBLE_EQ(balance("S2"), c.receiverAfter);
        // Both rows carry the amount typed, so they cancel out exactly even when a stored balance
        // had a fraction of a cent.
        EXPECT_DOUBLE_EQ(scalar("SELECT sum([转帐金额]) FROM [会员转帐]").toDouble(), 0);
    } else {
        const auto card = openRecharge("S1");
        ASSERT_TRUE(card);
        RechargeReceipt r;
        ASSERT_EQ(ThyczLogic(ctx()).recharge(*card, c.amount, &r), ThyczLogic::Outcome::Recharged);
        EXPECT_DOUBLE_EQ(r.newBalance, c.after);
        EXPECT_EQ(prompter.last(), hyczText::done(c.after));
    }
    EXPECT_DOUBLE_EQ(balance("S1"), c.after);
}

// More traces of halves going to even: 0.375 + 1 is 137.5 cents and becomes 138, 0.625 + 1 is
// 162.5 and becomes 162, and 2.675 + 10 is 1267.5 and becomes 1268. For transfers the limit also
// has to be taken in cents: a card stored at 2.675 counts as 2.68, so 2.68 can be sent and leaves
// 0, while a comparison with the raw value would refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentsRule,
    ::testing::Values(
        // 0.125 + 1 is 112.5 cents: away from zero it would be 1.13
        CentsCase{.name = "RechargeOnAHalfToEven", .stored = 0.125, .amount = "1", .after = 1.12},
        CentsCase{.name = "RechargeOnAnOddHalf", .stored = 0.375, .amount = "1", .after = 1.38},
        CentsCase{.name = "RechargeOnAnEvenHalfUp", .stored = 0.625, .amount = "1", .after = 1.62},
        // 2.675 and 1.015 lie just below their halves in binary: counted as written
        CentsCase{
            .name = "RechargeOnAHalfStoredBelow", .stored = 2.675, .amount = "10", .after = 12.68},
        CentsCase{.name = "RechargeOnAnOddHalfStoredBelow",
                  .stored = 1.015,
                  .amount = "1",
                  .after = 2.02},
        CentsCase{.name = "RechargeOnASum", .stored = 0.1 + 0.2, .amount = "0.1", .after = 0.4},
        // the whole balance as shown leaves exactly nothing, never a cent either way
        CentsCase{.name = "TransferTheWholeEvenHalf",
                  .stored = 0.125,
                  .amount = "0.12",
                  .transfer = true,
                  .after = 0,
                  .receiver = 20,
                  .receiverAfter = 20.12},
        CentsCase{.name = "TransferTheWholeHalfStoredBelow",
                  .stored = 2.675,
                  .amount = "2.68",
                  .transfer = true,
                  .after = 0,
                  .receiver = 20,
                  .receiverAfter = 22.68},
        CentsCase{.name = "TransferTheWholeSum",
                  .stored = 0.1 + 0.2,
                  .amount = "0.30",
                  .transfer = true,
                  .after = 0,
                  .receiver = 0,
                  .receiverAfter = 0.3},
        CentsCase{.name = "TransferPartOfAHalf",
                  .stored = 0.625,
                  .amount = "0.5",
                  .transfer = true,
                  .after = 0.12,
                  .receiver = 20,
                  .receiverAfter = 20.5},
        CentsCase{.name = "TransferToAHalf",
                  .stored = 300,
                  .amount = "1",
                  .transfer = true,
                  .after = 299,
                  .receiver = 0.125,
                  .receiverAfter = 1.12}),
    [](const auto& info) { return std::string(info.param.name); });

// The balance a delete names is the balance in cents: a card stored at 2.675 holds 2.68.
TEST_F(MemberMoney, DeletingACardStoredOffTheCentNamesItsBalanceInCents) {
    // 267.5 cents lies halfway and goes to the even 268.
    storedCard("S1", "李大海", 2.675);
    ThyglLogic w(ctx());
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.deleteMember("S1"));
    // The confirmation is the last message, so a successful delete adds none. A remaining balance
    // calls for this wording but does not prevent the delete.
    EXPECT_EQ(prompter.last(), hyglText::confirmDeleteWithBalance(2.68));
    EXPECT_EQ(members(), 0);
}

// ---- levels --------------------------------------------------------------------------

struct LevelCase {
    // The expected values default to an undiscounted, unlimited level. Refused cases leave them
    // out, because the test returns before reading them.
    const char* name;
    LevelInput input;
    ThydjLogic::Outcome outcome;
    const char* message;  // empty: none
    double goods = 1, room = 1;
    bool limited = false;
    int limit = 0;
};

class Levels : public MemberMoney, public ::testing::WithParamInterface<LevelCase> {};

// Saves a new level and, if that is accepted, reads it back through the same class, so that
// parsing and storing are checked together.
TEST_P(Levels, AreCheckedAndSaved) {
    const LevelCase& c = GetParam();
    EXPECT_EQ(ThydjLogic(ctx()).save(ThydjLogic::Mode::Add, c.input), c.outcome);
    EXPECT_EQ(prompter.last(), c.message);
    const bool saved = c.outcome == ThydjLogic::Outcome::Saved;
    // The fixture starts with two levels; only a successful save makes a third.
    EXPECT_EQ(rows("会员等级"), saved ? 3 : 2);
    if (!saved) return;
    // Looks up the trimmed name, because a name typed with spaces around it has to be stored
    // without them.
    const auto level = ThydjLogic(ctx()).read(c.input.name.trimmed());
    ASSERT_TRUE(level);
    // Ratios are texts in LevelInput. They are compared as numbers because one value can be
    // written in several ways, such as 1 and 1.0.
    EXPECT_DOUBLE_EQ(level->goodsRatio.toDouble(), c.goods);
    EXPECT_DOUBLE_EQ(level->roomRatio.toDouble(), c.room);
    EXPECT_EQ(level->limited, c.limited);
    EXPECT_EQ(level->limit, c.limit);
}

using L = ThydjLogic::Outcome;
// A ratio must lie above 0 and may reach 1; an empty one counts as 1. A limit of zero times is
// saved as no limit at all, so limited comes back false. The points in HugePoints are about 10 to
// the power 20, more than a 64-bit integer can hold, and are refused instead of being wrapped or
// cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, Levels,
    ::testing::Values(
        LevelCase{.name = "Full",
                  .input = {.name = "银卡会员",
                            .points = "50",
                            .goodsRatio = "0.8",
                            .roomRatio = "0.9",
                            .limited = true,
                            .limit = 2},
                  .outcome = L::Saved,
                  .message = "",
                  .goods = 0.8,
                  .room = 0.9,
                  .limited = true,
                  .limit = 2},
        LevelCase{.name = "EmptyMeansNoDiscount",
                  .input = {.name = " 银卡会员 "},
                  .outcome = L::Saved,
                  .message = "",
                  .goods = 1,
                  .room = 1,
                  .limited = false,
                  .limit = 0},
        LevelCase{.name = "LimitedZeroTimes",
                  .input = {.name = "银卡会员", .limited = true, .limit = 0},
                  .outcome = L::Saved,
                  .message = "",
                  .goods = 1,
                  .room = 1,
                  .limited = false,
                  .limit = 0},
        LevelCase{.name = "RatioOne",
                  .input = {.name = "银卡会员", .goodsRatio = "1", .roomRatio = "1.0"},
                  .outcome = L::Saved,
                  .message = "",
                  .goods = 1,
                  .room = 1,
                  .limited = false,
                  .limit = 0},
        LevelCase{.name = "NoName",
                  .input = {.name = "  "},
                  .outcome = L::FocusName,
                  .message = "会员等级不能为空！"},
        LevelCase{.name = "Exists",
                  .input = {.name = "金卡会员"},
                  .outcome = L::FocusName,
                  .message = "该会员等级已存在！"},
        LevelCase{.name = "EightMeantAsEightTenths",
                  .input = {.name = "银卡会员", .goodsRatio = "8"},
                  .outcome = L::FocusGoodsRatio,
                  .message = "打折比例必须大于0且不大于1（注：0.8即为八折，1为不打折）！"},
        LevelCase{.name = "ZeroRatio",
                  .input = {.name = "银卡会员", .roomRatio = "0"},
                  .outcome = L::FocusRoomRatio,
                  .message = "打折比例必须大于0且不大于1（注：0.8即为八折，1为不打折）！"},
        LevelCase{.name = "TwoPoints",
                  .input = {.name = "银卡会员", .roomRatio = "0.8.5"},
                  .outcome = L::FocusRoomRatio,
                  .message = "打折比例必须大于0且不大于1（注：0.8即为八折，1为不打折）！"},
        LevelCase{.name = "HugePoints",
                  .input = {.name = "银卡会员", .points = "99999999999999999999"},
                  .outcome = L::FocusPoints,
                  .message = "初始积分必须是不小于0的整数！"}),
    [](const auto& info) { return std::string(info.param.name); });

// In Change mode the name picks the row to update. The test edits what read() returned and saves
// it back, as an edit window would.
TEST_F(MemberMoney, ChangingALevelKeepsItsNameAndWritesItsValues) {
    ThydjLogic levels(ctx());
    auto gold = levels.read("金卡会员");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->points, "100");
    EXPECT_EQ(gold->goodsRatio, "0.85");
    gold->goodsRatio = "0.75";
    gold->limited = true;
    gold->limit = 3;
    EXPECT_EQ(levels.save(ThydjLogic::Mode::Change, *gold), L::Saved);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT [商品打折] FROM [会员等级] WHERE [会员等级]='金卡会员'").toDouble(), 0.75);
    EXPECT_EQ(scalar("SELECT [限制次数] FROM [会员等级] WHERE [会员等级]='金卡会员'").toInt(), 3);
    // Changing a level that is not there must not create it, so the result is Stopped and the
    // operator is told that it no longer exists.
    EXPECT_EQ(levels.save(ThydjLogic::Mode::Change, {.name = "钻石会员"}), L::Stopped);
    EXPECT_EQ(prompter.last(), "该会员等级已经不存在，不能修改！");
}

// ---- points exchange -----------------------------------------------------------------

class Exchange : public MemberMoney {
protected:
    // Chooses goods by code in the exchange window's goods list.
    TxzdhspLogic::AddOutcome choose(TxzdhspLogic& w, const QString& code, const QString& qty) {
        // add() is given no code: it takes the goods on the current row of the shared list. The
        // row has to be located first, and the window must already be open.
        EXPECT_TRUE(dm().ADODS_dhspqd.locate("项目编码", code)) << code.toStdString();
        return w.add(qty);
    }
    // Callers run this before opening the exchange window, so the goods are offered at these
    // prices.
    void pointsGoods() {
        // 30 and 40 points a unit; the second is not stocked.
        exec("UPDATE [商品信息] SET [兑换积分]=30 WHERE [项目编码]='101'");
        exec("UPDATE [商品信息] SET [兑换积分]=40, [进货标记]='否' WHERE [项目编码]='102'");
    }
};

// Spends exactly what the member has: 2 × 30 + 1 × 40 = 100. On the way it tries the quantities
// and repeats that must be refused without disturbing the choice.
TEST_F(Exchange, SpendsThePointsLowersStockAndRecordsWhatIsLeft) {
    addMember("M1", "甲");
    exec("UPDATE [会员信息] SET [当前积分]=100");
    pointsGoods();
    TxzdhspLogic w(ctx());
    ASSERT_TRUE(w.open("M1"));
    EXPECT_EQ(w.points(), 100);
    EXPECT_EQ(choose(w, "101", "0"), TxzdhspLogic::AddOutcome::FocusQuantity);
    EXPECT_EQ(prompter.last(), "兑换商品数量不能为空或零！");
    EXPECT_EQ(choose(w, "101", ""), TxzdhspLogic::AddOutcome::FocusQuantity);
    EXPECT_EQ(choose(w, "101", "2"), TxzdhspLogic::AddOutcome::Added);
    // Choosing the same goods again is refused, not added to the earlier quantity; the total of
    // 100 below confirms that the 2 stayed 2.
    EXPECT_EQ(choose(w, "101", "1"), TxzdhspLogic::AddOutcome::Refused);
    EXPECT_EQ(prompter.last(), "该商品已存在已选商品列表中！");
    EXPECT_EQ(choose(w, "102", "1"), TxzdhspLogic::AddOutcome::Added);
    EXPECT_EQ(w.chosen(), 100);

    ASSERT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Saved) << prompter.last().toStdString();
    // Having just enough points is enough: the exchange may bring them down to zero.
    EXPECT_EQ(points("M1"), 0);
    EXPECT_DOUBLE_EQ(stock("101"), 198);
    EXPECT_DOUBLE_EQ(stock("102"), 200);  // not stocked: unchanged
    Query q(db(),
            "SELECT [项目名称], [兑换数量], [兑换分数], [剩余积分] FROM [兑换商品记录] "
            "ORDER BY [_seq]");
    q.exec();
    QStringList seen;
    while (q.next())
        seen << QString("%1 %2 %3 %4")
                    .arg(q.text("项目名称"))
                    .arg(q.decimal("兑换数量"))
                    .arg(q.integer("兑换分数"))
                    .arg(q.integer("剩余积分"));
    // The last figure is a running remainder, not the final one on both rows: 100 - 60 leaves 40
    // after the first goods and 40 - 40 leaves 0 after the second.
    EXPECT_EQ(seen, QStringList({"矿泉水 2 60 40", "可乐 1 40 0"}));
    // Saving also empties the list of chosen goods.
    EXPECT_EQ(rows("临时兑换商品"), 0);
}

// Saving is tried with nothing chosen, then with 30 + 40 = 70 against 50 points, and at last with
// one choice removed.
TEST_F(Exchange, TooFewPointsAndRemovingAChoice) {
    addMember("M1", "甲");
    exec("UPDATE [会员信息] SET [当前积分]=50");
    pointsGoods();
    TxzdhspLogic w(ctx());
    ASSERT_TRUE(w.open("M1"));
    EXPECT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Refused);
    EXPECT_EQ(prompter.last(), "请先选择要兑换的商品！");
    choose(w, "101", "1");
    choose(w, "102", "1");
    EXPECT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Refused);
    EXPECT_EQ(prompter.last(), "会员积分不够，无法兑换！");
    // removeCurrent() acts on the current row of the chosen goods, so that row must be located
    // first.
    ASSERT_TRUE(dm().ADODS_tmpdhsp.locate("项目编码", "102"));
    w.removeCurrent();
    EXPECT_EQ(w.chosen(), 30);
    // The refused save kept the choice, so the operator can correct it and save again without
    // starting over. 50 - 30 leaves 20.
    EXPECT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Saved);
    EXPECT_EQ(points("M1"), 20);
    EXPECT_EQ(rows("兑换商品记录"), 1);
}

TEST_F(Exchange, AQuantityThatWouldOverflowIsRefused) {
    addMember("M1", "甲");
    // One unit still fits a 32-bit integer, but five make 10,000,000,000, far above its maximum of
    // 2,147,483,647. The product has to be checked before it is stored.
    exec("UPDATE [商品信息] SET [兑换积分]=2000000000 WHERE [项目编码]='101'");
    TxzdhspLogic w(ctx());
    ASSERT_TRUE(w.open("M1"));
    EXPECT_EQ(choose(w, "101", "5"), TxzdhspLogic::AddOutcome::FocusQuantity);
    EXPECT_EQ(prompter.last(), "兑换数量过大，请重新输入！");
    // Here the quantity alone is beyond 32 bits, whatever the goods cost.
    EXPECT_EQ(choose(w, "104", "99999999999"), TxzdhspLogic::AddOutcome::FocusQuantity);
    EXPECT_EQ(rows("临时兑换商品"), 0);
}

// Stock may fall below zero, but only after the operator agrees. The points are plentiful, so
// stock is the only thing in question.
TEST_F(Exchange, StockBelowZeroAsksFirst) {
    addMember("M1", "甲");
    exec("UPDATE [会员信息] SET [当前积分]=1000");
    exec("UPDATE [商品信息] SET [当前库存]=1 WHERE [项目编码]='104'");
    TxzdhspLogic w(ctx());
    ASSERT_TRUE(w.open("M1"));
    choose(w, "104", "3");
    // Refuses the first question only. The second save asks again and is confirmed, which brings
    // the stock to 1 - 3 = -2 and takes 60 points for three units.
    prompter.answer(false);
    EXPECT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Refused);
    EXPECT_EQ(prompter.last(), "商品“啤酒”当前库存1，兑换3后库存将小于零，确定要兑换吗？");
    EXPECT_EQ(points("M1"), 1000);
    EXPECT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Saved);
    EXPECT_DOUBLE_EQ(stock("104"), -2);
    EXPECT_EQ(points("M1"), 940);
}

// Two stations spend the same points: the second is refused and nothing of it is written.
TEST_F(Exchange, PointsSpentFromTwoStationsOnlyOnce) {
    // Both windows open while the member has 100 points, and each choice fits on its own: 90 here
    // and 80 there. Together they do not, so the later save has to check the points as they are
    // now.
    addMember("M1", "甲");
    exec("UPDATE [会员信息] SET [当前积分]=100");
    pointsGoods();
    TxzdhspLogic here(ctx());
    ASSERT_TRUE(here.open("M1"));
    choose(here, "101", "3");  // 90 points

    auto other = m_db->openAnother();
    // The other station has its own connection, data module and prompter. With separate datasets
    // its current row does not disturb this one, and its messages do not replace the one checked
    // below.
    TkavoDMForm otherDm(*other);
    ScriptedPrompter otherPrompter;
    Context there{otherDm, otherPrompter, clock, session, board};
    TxzdhspLogic far(there);
    ASSERT_TRUE(far.open("M1"));
    ASSERT_TRUE(otherDm.ADODS_dhspqd.locate("项目编码", "102"));
    ASSERT_EQ(far.add("2"), TxzdhspLogic::AddOutcome::Added);  // 80 points
    ASSERT_EQ(far.save(), TxzdhspLogic::SaveOutcome::Saved);

    // 20 points remain for a choice of 90. The message is about points and not about an empty
    // choice, so the other station's save left this station's chosen goods in place.
    EXPECT_EQ(here.save(), TxzdhspLogic::SaveOutcome::Refused);
    EXPECT_EQ(prompter.last(), "会员积分不够，无法兑换！");
    EXPECT_EQ(points("M1"), 20);
    EXPECT_EQ(rows("兑换商品记录"), 1);
    // The refusal leaves stock alone too; the one exchange record is the other station's.
    EXPECT_DOUBLE_EQ(stock("101"), 200);
}

// Undoes an exchange record by record: first without the right operator, then declined, then in
// competition with another station, and finally in the normal way. Points and stock are followed
// through, starting from 0 points and a stock of 198 for goods 101.
TEST_F(Exchange, DeletingARecordGivesPointsAndStockBackExactlyOnce) {
    addMember("M1", "甲");
    exec("UPDATE [会员信息] SET [当前积分]=100");
    pointsGoods();
    TxzdhspLogic w(ctx());
    ASSERT_TRUE(w.open("M1"));
    choose(w, "101", "2");  // 60, stocked
    choose(w, "102", "1");  // 40, not stocked
    ASSERT_EQ(w.save(), TxzdhspLogic::SaveOutcome::Saved);

    ThyglLogic members(ctx());
    ASSERT_TRUE(members.open());
    // Opening the page fills the dataset of exchange records; deleteExchange() then works on its
    // current row.
    members.openPage(HistoryPage::Exchanges);
    Dataset& records = dm().ADODS_dhspjl;
    ASSERT_EQ(records.recordCount(), 2);

    // members was created before this change and is expected to notice it, so the operator has to
    // be looked up at the time of the delete. The refusal comes before any question is asked.
    session.currentOperator = "小王";
    EXPECT_FALSE(members.deleteExchange());
    EXPECT_EQ(prompter.last(), "只有超级用户才能删除兑换记录！");
    session.currentOperator = "超级用户";
    ASSERT_TRUE(records.locate("项目编码", "101"));
    prompter.answer(false);
    EXPECT_FALSE(members.deleteExchange());
    EXPECT_EQ(prompter.last(), "您确定删除本记录吗？");
    EXPECT_EQ(rows("兑换商品记录"), 2);

    // another station deletes the same record while the question is open
    ASSERT_TRUE(records.locate("项目编码", "101"));
    // The delete is started on a record that still exists and is overtaken while its question is
    // open. Only a check made after the answer can notice that.
    auto other = m_db->openAnother();
    interrupting.meanwhile = [&] {
        TkavoDMForm otherDm(*other);
        ScriptedPrompter otherPrompter;
        Session super{code::superUser, "岚汐足浴"};
        Context there{otherDm, otherPrompter, clock, super, board};
        ThyglLogic far(there);
        // An ASSERT inside a lambda leaves just the lambda, not the test; the checks on points and
        // stock below would then fail as well.
        ASSERT_TRUE(far.open());
        far.openPage(HistoryPage::Exchanges);
        ASSERT_TRUE(otherDm.ADODS_dhspjl.locate("项目编码", "101"));
        ASSERT_TRUE(far.deleteExchange());
    };
    // This object opens no page of its own. It uses the shared data module, where members has
    // loaded the records and the test has located goods 101.
    EXPECT_FALSE(ThyglLogic(interruptedCtx()).deleteExchange());
    EXPECT_EQ(prompter.last(), "此兑换记录已经被删除！");
    // The 60 points came back once, from the other station; a second return would make 120.
    // Likewise the stock is 198 + 2 = 200 and not 202.
    EXPECT_EQ(points("M1"), 60);
    EXPECT_DOUBLE_EQ(stock("101"), 200);

    ASSERT_TRUE(records.locate("项目编码", "102"));
    EXPECT_TRUE(members.deleteExchange());
    EXPECT_EQ(points("M1"), 100);
    // Goods 102 are not stocked. The exchange took nothing from their stock, so the undo must add
    // nothing, while the 40 points still bring the member back to 100.
    EXPECT_DOUBLE_EQ(stock("102"), 200);
    EXPECT_EQ(rows("兑换商品记录"), 0);
}

}  // namespace
