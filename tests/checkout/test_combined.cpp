/*
 * Tests splitting a bill over several payment kinds, reducing it by a signature, and the texts of
 * the printed receipt, all without windows. Each test prepares a bill into the shared state st,
 * may apply a member to it, and then passes it through an open, edit and settle or apply sequence.
 * The logic reports back in three ways that are checked together: the returned outcome, the last
 * message of the prompter, and the rows or state left behind. Where a refusal is expected, the
 * checks also look for amounts or balances that should not have moved.
 */
#include "CheckoutFixture.h"

#include "checkout/jdyhLogic.h"
#include "checkout/lhjzLogic.h"
#include "db/Password.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString bill = QStringLiteral("KD202612200001");
using K = CombinedPayment::Kind;

// Holds the one prepared checkout of a test. bill100 has to run before settle or open, since both
// read st without testing it.
class Combined : public CheckoutTest {
public:
    std::optional<CheckoutState> st;
    // A bill of `amount` on tag 101 with `deposit`, prepared.
    void bill100(double amount = 100, double deposit = 0) {
        openBill(bill, {s("101")}, deposit);
        addItem(bill, s("101"), s("足疗"), amount);
        st = prepare(s("101"));
        ASSERT_TRUE(st);
    }
    // Reads without a WHERE, so it is meant for tests that have settled a single bill.
    QVariant receipt(const char* column) {
        return scalar(s("SELECT [") + s(column) + s("] FROM [结帐单]"));
    }
    // Passes no recharge function, so agreeing to recharge a short card opens nothing and the
    // payment is simply refused.
    CombinedOutcome settle(const CombinedPayment& p) {
        Context c = ctx();
        return SettleCombined(c, *st, p, {});
    }
    CombinedPayment open() {
        Context c = ctx();
        auto p = OpenCombinedPayment(c, *st);
        EXPECT_TRUE(p);
        return p.value_or(CombinedPayment{});
    }
};

// A deposit of 100 against a bill of 84 leaves nothing to split. Taking the deposit away and
// ticking the Free ending is refused for a different reason but with the same message, hence the
// list of two equal texts.
TEST_F(Combined, IsNotOfferedWhenTheDepositCoversTheBillOrAnEndingIsTicked) {
    bill100(84, 100);
    Context c = ctx();
    EXPECT_FALSE(OpenCombinedPayment(c, *st));
    st->deposit = 0;
    SetEnding(*st, Ending::Free, true);
    EXPECT_FALSE(OpenCombinedPayment(c, *st));
    EXPECT_EQ(prompter.texts(), QStringList(2, s("押金已足够支付消费金额，不用采取联合结帐！")));
}

TEST_F(Combined, StoredValueModeWithADepositAsksFirst) {
    addMember(s("M001"), s("储值卡"), 500);
    bill100(100, 30);
    st->memberEntry = s("M001");
    Context c = ctx();
    ASSERT_EQ(ApplyMember(c, *st, {}), MemberOutcome::Applied);
    // Queues one answer. Later questions with nothing queued count as confirmed, so the first
    // attempt below is turned down and the second goes through.
    prompter.answer(false);
    EXPECT_FALSE(OpenCombinedPayment(c, *st));
    const auto p = OpenCombinedPayment(c, *st);
    ASSERT_TRUE(p);
    EXPECT_EQ(prompter.texts().last(), lhjzText::depositBack);
    EXPECT_TRUE(p->cardAllowed);
    EXPECT_DOUBLE_EQ(p->settlement, st->collect);
}

// A tick fills in the settlement less what the other kinds already hold: 100 for cash, then 0 for
// credit.
TEST_F(Combined, TickingFillsWhatIsLeft) {
    bill100();
    CombinedPayment p = open();
    EXPECT_FALSE(p.cardAllowed);
    TogglePayment(p, K::Cash, true);
    EXPECT_DOUBLE_EQ(p.amounts[K::Cash], 100);
    TogglePayment(p, K::Credit, true);
    EXPECT_DOUBLE_EQ(p.amounts[K::Credit], 0);
    // Editing one amount does not recompute the others. Credit has to be unticked and ticked again
    // to pick up 100 − 60 = 40.
    p.amounts[K::Cash] = 60;
    TogglePayment(p, K::Credit, false);
    TogglePayment(p, K::Credit, true);
    EXPECT_DOUBLE_EQ(p.amounts[K::Credit], 40);
    TogglePayment(p, K::Card, true);  // no stored-value member
    EXPECT_FALSE(p.ticked[K::Card]);
}

// One way to split 100 and what the receipt must then say. The expected 收款方式 is the payment's own
// name when a single kind is used and 联合 when there are several.
struct KindCase {
    const char* name;
    double cash, voucher, credit;
    const char* kind;
    double collected;  // 实收金额 with a deposit of 20
};

class CombinedKind : public Combined, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CombinedKind, StoresEachPaymentKind) {
    const KindCase& c = GetParam();
    // 120 less the deposit of 20 leaves 100, which is what the cash, voucher and credit of every
    // case must add up to.
    bill100(120, 20);
    CombinedPayment p = open();
    // The order matters: the index k is used directly as the payment kind, so it has to follow the
    // first three values of Kind.
    const double amounts[3] = {c.cash, c.voucher, c.credit};
    for (int k = 0; k < 3; ++k) {
        // A kind with 0 stays unticked, as it would be when the cashier never touched it.
        p.ticked[k] = amounts[k] > 0;
        p.amounts[k] = amounts[k];
    }
    // The outer spaces are dropped when the receipt is written and the inner one is kept. The
    // number is stored even in the case that pays nothing by credit card.
    p.creditCardNumber = s(" 6222 0001 ");
    p.remark = s("团购");
    ASSERT_EQ(settle(p), CombinedOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(receipt("收款方式").toString(), s(c.kind));
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), c.collected);
    // The deposit counts as cash, so cash 60 with a deposit of 20 gives 80 both here and in 实收金额.
    // Voucher and credit are left out of both.
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), c.collected);
    EXPECT_DOUBLE_EQ(receipt("代金券").toDouble(), c.voucher);
    EXPECT_DOUBLE_EQ(receipt("信用卡").toDouble(), c.credit);
    EXPECT_DOUBLE_EQ(receipt("押金").toDouble(), 20);
    EXPECT_EQ(receipt("信用卡号").toString(), s("6222 0001"));
    EXPECT_EQ(receipt("结帐备注").toString(), s("团购"));
    EXPECT_EQ(receipt("结帐状态").toString(), s("已结帐"));
    // Settling also clears the item rows and makes the tag available again.
    EXPECT_EQ(count(s("顾客消费")), 0);
    EXPECT_EQ(scalar(s("SELECT [状态] FROM [手牌房间] WHERE [编号]='101'")).toString(), s("可供"));
}

// The names become part of the test names, so gtest needs them unique and made of plain letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CombinedKind,
                         ::testing::Values(KindCase{.name = "CashAndCredit",
                                                    .cash = 60,
                                                    .voucher = 0,
                                                    .credit = 40,
                                                    .kind = "联合",
                                                    .collected = 80},
                                           KindCase{.name = "VoucherOnly",
                                                    .cash = 0,
                                                    .voucher = 100,
                                                    .credit = 0,
                                                    .kind = "代金券",
                                                    .collected = 20},
                                           KindCase{.name = "CreditOnly",
                                                    .cash = 0,
                                                    .voucher = 0,
                                                    .credit = 100,
                                                    .kind = "信用卡",
                                                    .collected = 20},
                                           KindCase{.name = "AllThree",
                                                    .cash = 50,
                                                    .voucher = 30,
                                                    .credit = 20,
                                                    .kind = "联合",
                                                    .collected = 70}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks through the checks by changing one payment step by step. First 99.99 against 100 is
// refused for its sum.
TEST_F(Combined, RefusesWhatDoesNotAddUp) {
    bill100();
    CombinedPayment p = open();
    p.ticked[K::Cash] = true;
    p.amounts[K::Cash] = 99.99;
    EXPECT_EQ(settle(p), CombinedOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("付款金额不等于结算金额，请重新输入！"));
    p.ticked[K::Credit] = true;
    // 99.99 + 0.01 now adds up, so the check gets as far as the card number, which is blank once
    // trimmed.
    p.amounts[K::Credit] = 0.01;
    p.creditCardNumber = s("  ");
    EXPECT_EQ(settle(p), CombinedOutcome::FocusCardNumber);
    EXPECT_EQ(prompter.last(), s("请填写信用卡卡号！"));
    // The sum is right again, 100.01 − 0.01 = 100, so only the check for negative amounts can stop
    // this one.
    p.amounts[K::Credit] = -0.01;
    p.amounts[K::Cash] = 100.01;
    EXPECT_EQ(settle(p), CombinedOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("金额不能为负数，请重新输入！"));
    EXPECT_EQ(count(s("结帐单")), 0);
}

// A card with 50 cannot carry the full 100, and the refused attempt must leave the payment usable.
// With the card cut to 50, ticking cash fills in the other 50 and the same payment settles.
TEST_F(Combined, CardPartIsChargedAtomically) {
    addMember(s("M001"), s("储值卡"), 50);
    bill100();
    st->memberEntry = s("M001");
    Context c = ctx();
    ASSERT_EQ(ApplyMember(c, *st, {}), MemberOutcome::Applied);
    CombinedPayment p = open();
    TogglePayment(p, K::Card, true);
    EXPECT_DOUBLE_EQ(p.amounts[K::Card], 100);  // no level discount on this card
    EXPECT_EQ(settle(p), CombinedOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("储值卡余额不足，不能结帐，要充值吗？"));
    p.amounts[K::Card] = 50;
    TogglePayment(p, K::Cash, true);
    EXPECT_DOUBLE_EQ(p.amounts[K::Cash], 50);
    ASSERT_EQ(settle(p), CombinedOutcome::Settled) << prompter.last().toStdString();
    // The card part comes off the balance, 50 − 50 = 0, while the member's total spending grows by
    // the whole bill of 100 and not just by the card part.
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息]")), 0);
    EXPECT_EQ(receipt("收款方式").toString(), s("联合"));
    EXPECT_DOUBLE_EQ(receipt("储值卡").toDouble(), 50);
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), 50);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [累计消费金额] FROM [会员信息]")), 100);
    EXPECT_EQ(scalar(s("SELECT [当前积分] FROM [会员信息]")).toInt(), 10);
}

// OK on the recharge question opens the recharge for that member; the balance it reports is
// the one the combined payment goes on with.
TEST_F(Combined, AShortCardRechargedGoesOnWithTheNewBalance) {
    addMember(s("M001"), s("储值卡"), 50);
    // The ratio is switched on so that the recharge request has a value to carry, checked below as
    // 1.2.
    exec(s("UPDATE [会员设置] SET [启用比例]=1, [折对比例]=1.2"));
    bill100();
    st->memberEntry = s("M001");
    Context c = ctx();
    ASSERT_EQ(ApplyMember(c, *st, {}), MemberOutcome::Applied);
    CombinedPayment p = open();
    TogglePayment(p, K::Card, true);
    QList<RechargeRequest> asked;
    // Stands in for the recharge window. The database gets 120 more and the returned balance is 50
    // + 120 = 170; the two must agree, because the state takes the returned figure while the final
    // check reads the stored one.
    const OpenRechargeFn recharge = [&](const RechargeRequest& r) -> std::optional<double> {
        asked << r;
        exec(s("UPDATE [会员信息] SET [储值卡余额]=[储值卡余额]+120"));  // the recharge
        return 170.0;
    };
    // A successful recharge still ends this attempt as Refused; it only refreshes the balance in
    // the state, and settling takes a second call.
    EXPECT_EQ(SettleCombined(c, *st, p, recharge), CombinedOutcome::Refused);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].memberNumber, s("M001"));
    EXPECT_DOUBLE_EQ(asked[0].balance, 50);
    EXPECT_DOUBLE_EQ(asked[0].ratio, 1.2);
    EXPECT_DOUBLE_EQ(st->cardBalance, 170);
    // The balance is also kept as display text, which has to follow the number.
    EXPECT_EQ(st->pointsOrBalance, s("170.00"));
    ASSERT_EQ(SettleCombined(c, *st, p, recharge), CombinedOutcome::Settled)
        << prompter.last().toStdString();
    // No second request was made: 170 covers the 100, leaving 70 on the card.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [储值卡余额] FROM [会员信息]")), 70);

    // Cancel on the question, or a recharge window closed without recharging: nothing moves.
    addMember(s("M002"), s("储值卡"), 10);
    // The first bill is settled by now, so the second half needs a new bill number and another
    // tag.
    openBill(s("KD202612200002"), {s("102")});
    addItem(s("KD202612200002"), s("102"), s("足疗"), 100);
    st = prepare(s("102"));
    st->memberEntry = s("M002");
    ASSERT_EQ(ApplyMember(c, *st, {}), MemberOutcome::Applied);
    p = open();
    TogglePayment(p, K::Card, true);
    // Answers are used up in the order they were queued, so these two must match the order of the
    // questions: settle first, then recharge.
    prompter.answer(true);   // 确定要结帐吗？
    prompter.answer(false);  // 要充值吗？
    EXPECT_EQ(SettleCombined(c, *st, p, recharge), CombinedOutcome::Refused);
    EXPECT_EQ(asked.size(), 1);
    // Nothing is queued any more, so both questions are confirmed and the recharge function is
    // reached, but it returns no balance.
    EXPECT_EQ(
        SettleCombined(c, *st, p, [](const RechargeRequest&) { return std::optional<double>(); }),
        CombinedOutcome::Refused);
    EXPECT_DOUBLE_EQ(st->cardBalance, 10);
}

// Adds a second operator, 店长, who can sign. The operator already signed in, 超级用户, is then one of
// two to choose from.
class SignOffTest : public Combined {
public:
    void SetUp() override {
        Combined::SetUp();
        // The password goes through StorePassword, so the row holds the form in which the program
        // keeps passwords rather than the typed text.
        exec(s("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('店长',:p)"),
             {{"p", StorePassword(s("1234"))}});
    }
    // Fills in a sign-off the way a cashier would: mode, signer, password, entry. The same name in
    // this class hides the combined payment's open(), so tests on this fixture get only this one.
    SignOff open(SignOff::Mode mode, const char* entry, const char* who = "店长",
                 const char* password = "1234") {
        Context c = ctx();
        SignOff so = OpenSignOff(c, *st);
        SetSignOffMode(so, mode);
        so.chosen = s(who);
        so.password = s(password);
        so.entry = s(entry);
        // Must come after the mode and the entry are set, since it works out the amount after
        // signing from both.
        SignOffEntryChanged(so);
        return so;
    }
    SignOffOutcome apply(SignOff& so) {
        Context c = ctx();
        return ApplySignOff(c, *st, so);
    }
};

// With no entry yet, the amount after signing equals the current 125. The signed-in operator is
// preselected, and the caption is the one for reducing by an amount.
TEST_F(SignOffTest, OpensOnTheCurrentAmount) {
    bill100(125);
    Context c = ctx();
    const SignOff so = OpenSignOff(c, *st);
    EXPECT_EQ(so.operators, (QStringList{s("超级用户"), s("店长")}));
    EXPECT_EQ(so.chosen, s("超级用户"));
    EXPECT_EQ(so.entryCaption, s("签单扣减金额："));
    EXPECT_FALSE(so.ratioNoteVisible);
    EXPECT_DOUBLE_EQ(so.current, 125);
    EXPECT_DOUBLE_EQ(so.after, 125);
}

TEST_F(SignOffTest, ByRatioIsRecordedOnTheReceipt) {
    bill100(125);
    SignOff so = open(SignOff::ByRatio, "0.8");
    EXPECT_TRUE(so.ratioNoteVisible);
    EXPECT_EQ(so.entryCaption, s("签单打折比例："));
    // 125 × 0.8 = 100, so the reduction is 25.
    EXPECT_DOUBLE_EQ(so.after, 100);
    EXPECT_DOUBLE_EQ(so.reduction, 25);
    ASSERT_EQ(apply(so), SignOffOutcome::Applied);
    EXPECT_DOUBLE_EQ(st->collect, 100);
    EXPECT_DOUBLE_EQ(st->due, 100);
    EXPECT_DOUBLE_EQ(st->discount, 25);
    // Once a sign-off is applied, the state no longer offers another.
    EXPECT_FALSE(st->signOffEnabled);
    // Applying the sign-off leaves the payment alone, so the test enters the 100 itself before the
    // ordinary checkout settles the bill.
    st->payment = 100;
    Context c = ctx();
    ASSERT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Settled);
    // The 25 is recorded twice, as the signed-off part and within the total discount, along with
    // the name of the signer.
    EXPECT_DOUBLE_EQ(receipt("签单/抹零").toDouble(), 25);
    EXPECT_EQ(receipt("签单人").toString(), s("店长"));
    EXPECT_DOUBLE_EQ(receipt("优惠金额").toDouble(), 25);
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 100);
}

// One attempt at signing off a bill of 125. confirm is the answer kept ready for a question, which
// matters only in the cases that raise one.
struct SignCase {
    const char* name;
    SignOff::Mode mode;
    const char* entry;
    const char* who;
    const char* password;
    bool confirm;
    SignOffOutcome outcome;
    const char* message;  // the last message, empty for none
    double collect;       // afterwards
};

class SignOffCases : public SignOffTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignOffCases, ChecksPasswordAndEntry) {
    const SignCase& c = GetParam();
    bill100(125);
    // Queued before the sign-off is opened, so it is waiting when ApplySignOff asks whether a
    // negative reduction is meant.
    prompter.answer(c.confirm);
    SignOff so = open(c.mode, c.entry, c.who, c.password);
    EXPECT_EQ(apply(so), c.outcome);
    EXPECT_EQ(prompter.last(), s(c.message));
    // A refused or cancelled attempt must leave the full 125 to collect.
    EXPECT_DOUBLE_EQ(st->collect, c.collect);
    // A wrong password is emptied so that it has to be typed anew.
    if (c.outcome == SignOffOutcome::FocusPassword) {
        EXPECT_EQ(so.password, QString());
    }
}

// Amounts may reduce the bill by at most what is due, so 125.01 is refused against 125, and a
// ratio may not exceed 1. A final amount may be 0 or even above the current one: 130 is a
// reduction of −5, which is allowed after a question. An unknown signer ends without a message,
// and the signed-in operator must still enter a password.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignOffCases,
    ::testing::Values(SignCase{.name = "ByAmount",
                               .mode = SignOff::ByAmount,
                               .entry = "25.5",
                               .who = "店长",
                               .password = "1234",
                               .confirm = true,
                               .outcome = SignOffOutcome::Applied,
                               .message = "",
                               .collect = 99.5},
                      SignCase{.name = "FinalZero",
                               .mode = SignOff::FinalAmount,
                               .entry = "0",
                               .who = "店长",
                               .password = "1234",
                               .confirm = true,
                               .outcome = SignOffOutcome::Applied,
                               .message = "",
                               .collect = 0},
                      SignCase{.name = "WrongPassword",
                               .mode = SignOff::ByAmount,
                               .entry = "10",
                               .who = "店长",
                               .password = "123",
                               .confirm = true,
                               .outcome = SignOffOutcome::FocusPassword,
                               .message = "签单密码不正确！",
                               .collect = 125},
                      SignCase{.name = "OwnPasswordStillNeeded",
                               .mode = SignOff::ByAmount,
                               .entry = "10",
                               .who = "超级用户",
                               .password = "",
                               .confirm = true,
                               .outcome = SignOffOutcome::FocusPassword,
                               .message = "签单密码不正确！",
                               .collect = 125},
                      SignCase{.name = "OwnPassword",
                               .mode = SignOff::ByAmount,
                               .entry = "10",
                               .who = "超级用户",
                               .password = "test-pass",
                               .confirm = true,
                               .outcome = SignOffOutcome::Applied,
                               .message = "",
                               .collect = 115},
                      SignCase{.name = "UnknownSigner",
                               .mode = SignOff::ByAmount,
                               .entry = "10",
                               .who = "无名",
                               .password = "1234",
                               .confirm = true,
                               .outcome = SignOffOutcome::Silent,
                               .message = "",
                               .collect = 125},
                      SignCase{.name = "AmountAboveCurrent",
                               .mode = SignOff::ByAmount,
                               .entry = "125.01",
                               .who = "店长",
                               .password = "1234",
                               .confirm = true,
                               .outcome = SignOffOutcome::FocusEntry,
                               .message = "签单金额最多不能超过125.00！",
                               .collect = 125},
                      SignCase{
                          .name = "RatioAboveOne",
                          .mode = SignOff::ByRatio,
                          .entry = "1.5",
                          .who = "店长",
                          .password = "1234",
                          .confirm = true,
                          .outcome = SignOffOutcome::FocusEntry,
                          .message = "不是有效的打折比例，如：0.8为\n八折，打折比例不能大于1！",
                          .collect = 125},
                      SignCase{.name = "NotANumber",
                               .mode = SignOff::ByAmount,
                               .entry = "1.2.3",
                               .who = "店长",
                               .password = "1234",
                               .confirm = true,
                               .outcome = SignOffOutcome::FocusEntry,
                               .message = "请输入正确的金额！",
                               .collect = 125},
                      SignCase{.name = "FinalAboveCurrentCancelled",
                               .mode = SignOff::FinalAmount,
                               .entry = "130",
                               .who = "店长",
                               .password = "1234",
                               .confirm = false,
                               .outcome = SignOffOutcome::Cancelled,
                               .message = "实际优惠金额是负数，确定优惠吗？",
                               .collect = 125},
                      SignCase{.name = "FinalAboveCurrentConfirmed",
                               .mode = SignOff::FinalAmount,
                               .entry = "130",
                               .who = "店长",
                               .password = "1234",
                               .confirm = true,
                               .outcome = SignOffOutcome::Applied,
                               .message = "实际优惠金额是负数，确定优惠吗？",
                               .collect = 130}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "checkout/jzdreportLogic.h"

namespace {

// Builds the receipt from the prepared state before anything is settled, so its figures are worked
// out ahead. The items come to 68 + 6 × 2 = 80, the deposit of 20 leaves 60, and the card balance
// is shown as 500 − 60 = 440 although nothing has been charged yet.
TEST_F(Combined, ReceiptTextsAndLength) {
    exec(s("UPDATE [用户信息] SET [联系电话]='0571-8888'"));
    addMember(s("M001"), s("储值卡"), 500);
    openBill(bill, {s("101")}, 20);
    addItem(bill, s("101"), s("足疗"), 68);
    addItem(bill, s("101"), s("可乐"), 6, 2);
    st = prepare(s("101"));
    st->memberEntry = s("M001");
    Context c = ctx();
    ASSERT_EQ(ApplyMember(c, *st, {}), MemberOutcome::Applied);
    const CheckoutReceipt r = checkoutReceipt(c, *st);
    EXPECT_EQ(r.title, s("岚汐足浴\n欢迎光临"));
    // One row for each item line, so the two bottles of 可乐 take a single row.
    EXPECT_EQ(r.rows, 2);
    EXPECT_DOUBLE_EQ(r.lengthMm, 92);
    // The receipt number keeps the digits of the bill number and changes the leading KD to ZD. The
    // time is that of the test clock.
    EXPECT_EQ(r.headingLines,
              (QStringList{s("会员姓名:王五\\M001"), s("结帐单号:ZD202612200001"),
                           s("收 银 员:超级用户"), s("收银时间:26-12-20 14:00:00")}));
    EXPECT_EQ(r.footerLines,
              (QStringList{s("合计:80.00"), s("优惠:0.00"), s("实收:60.00"), s("卡内余额:440.00"),
                           s("押金:20.00"), s("联系电话：0571-8888"), s("谢谢惠顾")}));
}

}  // namespace
