/*
 * Runs checkout settlement against a test database and checks what it leaves in the receipt,
 * receipt lines, status, tag, room, technician, stock and member tables. The usual path books a
 * bill, prepares a CheckoutState from it, optionally applies a member or an ending, settles, then
 * reads the tables back with SQL. The state keeps what was priced at preparation, so several tests
 * change the database between the two steps and expect a refusal that writes nothing. Others put a
 * second connection beside the first to check receipt numbers, card balances and lock order.
 * Parameterised suites cover deposits, refusals, endings, points and statement counts.
 */
#include "CheckoutFixture.h"

#include "app/ReceiptNumber.h"
#include "checkout/Settlement.h"
#include "checkout/jzdreportLogic.h"
#include "db/Money.h"
#include "db/Transaction.h"

#include <QThread>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Bill number shared by most tests; those that need a second open bill add KD202612200002.
// Receipts take their own ZD numbers, so a bill number is never expected in the receipt table.
const QString bill = QStringLiteral("KD202612200001");

// Fixture for the settlement tests. It adds short readers for the tables a settlement touches, so
// that an expectation can name a column, a tag, an article or a member directly.
class Settle : public CheckoutTest {
public:
    // Prepares the bill of `tag`, takes `payment` and settles; the outcome.
    SettleOutcome settle(CheckoutState& st, double payment) {
        // The payment has to be in place before AmountsChanged, which works out the change from
        // it: 200 paid on 122 to collect gives 78. The empty last argument means no recharge
        // window is supplied.
        st.payment = payment;
        AmountsChanged(st);
        Context c = ctx();
        return SettleCheckout(c, st, {});
    }
    // There is no WHERE clause, so the result is only meaningful while the table holds a single
    // receipt. Tests that end with several receipts count or sum the rows instead. The column name
    // is joined into the text because SQL cannot bind an identifier.
    QVariant receipt(const char* column) {
        return scalar(s("SELECT [") + s(column) + s("] FROM [结帐单]"));
    }
    // Works like receipt() on the status row written beside the receipt, and needs a single row in
    // the same way.
    QVariant status(const char* column) {
        return scalar(s("SELECT [") + s(column) + s("] FROM [结帐状态]"));
    }
    // Rooms and tags share this table, so the same call answers for tag 101 and for room T001.
    QString tagState(const QString& no) {
        return scalar(s("SELECT [状态] FROM [手牌房间] WHERE [编号]=:bh"), {{"bh", no}}).toString();
    }
    double stock(const char* goods) {
        return dbl(s("SELECT [当前库存] FROM [商品信息] WHERE [项目名称]=:n"), {{"n", s(goods)}});
    }
    double balance(const char* member = "M001") {
        return dbl(s("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]=:n"),
                   {{"n", s(member)}});
    }
    qint64 points(const char* member = "M001") {
        return scalar(s("SELECT [当前积分] FROM [会员信息] WHERE [会员编号]=:n"),
                      {{"n", s(member)}})
            .toLongLong();
    }
    // Enters the number as if typed and applies it through this station's context. The tests here
    // leave `ask` empty, so no password callback is given.
    MemberOutcome member(CheckoutState& st, const char* number, AskMemberPasswordFn ask = {}) {
        st.memberEntry = s(number);
        Context c = ctx();
        return ApplyMember(c, st, ask);
    }
    // A bill on 101 with a busy technician, stocked goods, a return, a gift and a room.
    void richBill(double deposit) {
        openBill(bill, {s("101")}, deposit);
        // The returned line id ties the commission row below to this massage. Passing -1 as the
        // sixth argument still makes the line count as 68, as the total of 172 shows.
        const qint64 massage = addItem(bill, s("101"), s("足疗"), 68, 1, -1, s("李芳"));
        exec(s("INSERT INTO [员工提成] "
               "([标记编号],[技师编号],[技师姓名],[服务项目],[帐单号],[手牌号]) "
               "VALUES (:id,'01','李芳','足疗',:zdh,'101')"),
             {{"id", massage}, {"zdh", bill}});
        // Marks technician 01 as busy serving tag 101, so that a settlement has a state to clear
        // and a failed one has a state to keep.
        exec(
            s("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为101:做足疗服务' WHERE "
              "[编号]='01'"));
        addItem(bill, s("101"), s("矿泉水"), 5, 2);
        // The returned drink has quantity -1 and so lowers the bill by 6. Its name carries a
        // suffix, yet the stock to correct is that of the plain 可乐 article; the gift on the next
        // line works the same way at price 0.
        addItem(bill, s("101"), s("可乐(退)"), 6, -1);
        addItem(bill, s("101"), s("啤酒(赠)"), 0, 1);
        // The room is charged as an ordinary line whose name contains the room number. The update
        // after it marks T001 as occupied by tag 101 with 2 guests, which the settlement has to
        // undo along with the tag.
        addItem(bill, s("101"), s("T001包间"), 100);
        exec(s(
            "UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]='101', [人数]=2 WHERE [编号]='T001'"));
    }
};

// The full cash path on the rich bill, checking each table the settlement touches and then a
// repeated click. With the deposit of 50, 172 − 50 = 122 remains to collect, and 200 paid gives 78
// back.
TEST_F(Settle, CashSettlementWritesEverythingOnce) {
    richBill(50);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    EXPECT_DOUBLE_EQ(st->amount, 172);  // 68 + 10 − 6 + 0 + 100
    EXPECT_DOUBLE_EQ(st->collect, 122);
    st->remark = s("  老顾客 ");
    // Moves the time from 14:00 to 14:05 between preparation and settlement, so the receipt time
    // below proves that the moment of settling is stored and not that of preparing.
    clock.advanceMinutes(5);
    QString number;
    Context c = ctx();
    st->payment = 200;
    AmountsChanged(*st);
    EXPECT_DOUBLE_EQ(st->change, 78);
    ASSERT_EQ(SettleCheckout(c, *st, {}, &number), SettleOutcome::Settled)
        << prompter.last().toStdString();
    // Exactly two messages are expected, in this order: the question, then the change to hand out.
    // An extra prompt would fail here.
    EXPECT_EQ(prompter.texts(), (QStringList{s("确定要结帐吗？"), s("结帐成功，请找零：78.00元")}));
    EXPECT_EQ(number, s("ZD202612200001"));

    EXPECT_EQ(receipt("帐单号").toString(), number);
    EXPECT_EQ(receipt("手牌号").toString(), s("101"));
    EXPECT_DOUBLE_EQ(receipt("押金").toDouble(), 50);
    EXPECT_DOUBLE_EQ(receipt("消费金额").toDouble(), 172);
    // The amount received is the whole 172 and not the 122 collected at the desk: the deposit
    // already held counts as cash income. The 200 tendered is not stored either, since 78 of it
    // goes back.
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 172);
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), 172);
    EXPECT_DOUBLE_EQ(receipt("储值卡").toDouble(), 0);
    EXPECT_EQ(receipt("收款方式").toString(), s("现金"));
    EXPECT_EQ(receipt("结帐状态").toString(), s("已结帐"));
    // An asterisk stands in the member, signer and card columns when the guest has none, so a
    // reader must not look for an empty text.
    EXPECT_EQ(receipt("会员编号").toString(), s("*"));
    EXPECT_EQ(receipt("签单人").toString(), s("*"));
    EXPECT_EQ(receipt("信用卡号").toString(), s("*"));
    EXPECT_EQ(receipt("结帐备注").toString(), s("老顾客"));
    EXPECT_EQ(receipt("收款人").toString(), s("超级用户"));
    EXPECT_EQ(receipt("收款时间").toString(), s("2026-12-20 14:05:00"));
    EXPECT_EQ(receipt("收款日期").toString(), s("2026-12-20 00:00:00"));
    EXPECT_EQ(receipt("进店时间").toString(), s("2026-12-20 13:00:00"));
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(count(s("结帐清单")), 5);
    // Ties the five detail lines to the new receipt number and to the settlement time. A line left
    // with another end time would lower this count.
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [结帐清单] WHERE [帐单号]=:n AND [消费结束时间]=:t"),
                     {{"n", number}, {"t", clock.now()}})
                  .toInt(),
              5);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT sum([应收金额]) FROM [结帐清单]")), 172);
    EXPECT_DOUBLE_EQ(status("实收金额").toDouble(), 172);
    EXPECT_DOUBLE_EQ(status("已收押金").toDouble(), 50);
    EXPECT_EQ(status("会员姓名").toString(), s("*"));
    EXPECT_EQ(status("结算状态").toString(), s("已结帐"));

    EXPECT_EQ(tagState(s("101")), s("可供"));
    EXPECT_EQ(tagState(s("T001")), s("可供"));
    EXPECT_EQ(scalar(s("SELECT [人数] FROM [手牌房间] WHERE [编号]='T001'")).toInt(), 0);
    EXPECT_EQ(scalar(s("SELECT [当前状态] FROM [技师] WHERE [编号]='01'")).toString(), s("闲"));
    // Stock moves by the signed quantity: water 200 − 2 = 198, returned cola 200 + 1 = 201, gift
    // beer 120 − 1 = 119. A gift earns nothing but still leaves the shelf.
    EXPECT_DOUBLE_EQ(stock("矿泉水"), 198);
    EXPECT_DOUBLE_EQ(stock("可乐"), 201);  // returned
    EXPECT_DOUBLE_EQ(stock("啤酒"), 119);  // given away
    EXPECT_DOUBLE_EQ(stock("足疗"), 0);    // not stocked
    EXPECT_EQ(count(s("顾客消费")), 0);
    EXPECT_EQ(scalar(s("SELECT [结帐标志] FROM [顾客开单]")).toInt(), 1);
    // The list is compared with its order: the room is reported as freed before the tag.
    EXPECT_EQ(board.changes, (QStringList{s("包间 T001 占用>可供"), s("手牌 101 占用>可供")}));

    // a second click on the same checkout writes nothing
    prompter.clear();
    // The state still holds the old pricing and payment, so the refusal has to come from what the
    // database now says about the bill.
    EXPECT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("此帐单已经结帐，不能重复结帐！"));
    EXPECT_EQ(count(s("结帐单")), 1);
}

// Books a reminder one hour ahead for the massage line and expects no reminder with flag 0 after
// settling. Without this the desk would still be told that a service ends for a guest who has
// left.
TEST_F(Settle, SettlingEndsTheBillsServiceRemindersStillToCome) {
    richBill(0);
    const qint64 massage =
        scalar(s("SELECT [编号] FROM [顾客消费] WHERE [消费项目]='足疗'")).toLongLong();
    // The reminder points at the consumption line by its id, so the id must be read before the
    // settlement, which empties that table.
    exec(s("INSERT INTO [技师提醒] ([详细时间],[提醒时间],[提醒内容],[提醒技师],[包间名称],"
           "[包间编号],[消费编号],[提醒标志]) VALUES (:t,'15:00','T001技师01服务结束','01',"
           "'小型包间','T001',:xf,0)"),
         {{"t", clock.now().addSecs(3600)}, {"xf", massage}});
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    ASSERT_EQ(settle(*st, 172), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [技师提醒] WHERE [提醒标志]=0")).toInt(), 0);
}

// The deposit of 100 exceeds the bill of 84, so the amount to collect is −16 and a payment of 0
// leaves 16 to hand back. The receipt still records the 84 earned, not the 100 held.
TEST_F(Settle, DepositLargerThanTheBillHandsMoneyBack) {
    openBill(bill, {s("101")}, 100);
    addItem(bill, s("101"), s("足疗"), 84);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    EXPECT_DOUBLE_EQ(st->collect, -16);
    ASSERT_EQ(settle(*st, 0), SettleOutcome::Settled);
    EXPECT_DOUBLE_EQ(st->change, 16);
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 84);
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), 84);
}

// One deposit that exceeds its bill, with the payment kind and amounts expected on the receipt.
// `collected` is checked against both the received amount and the cash column, `cardPaid` against
// the card columns of the receipt and the status row.
struct DepositCase {
    const char* name;
    const char* card;  // "" for an ordinary guest
    double bill, deposit;
    const char* paymentKind;
    double collected, cardPaid;
};

class DepositCovers : public Settle, public ::testing::WithParamInterface<DepositCase> {};

// What the deposit leaves over is shown as change and handed back, in cash whoever the
// guest is: a stored-value card is never charged a negative amount.
TEST_P(DepositCovers, TheRestIsHandedBack) {
    const DepositCase& c = GetParam();
    openBill(bill, {s("101")}, c.deposit);
    addItem(bill, s("101"), s("足疗"), c.bill);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    const double back = c.deposit - c.bill;
    EXPECT_DOUBLE_EQ(st->collect, -back);
    EXPECT_DOUBLE_EQ(st->change, back);
    // An empty card text marks an ordinary guest, so testing its first character is enough. For a
    // card holder, applying the member must leave the payment at 0 and the change as it was,
    // although the caption switches to charging the card.
    if (*c.card) {
        addMember(s("M001"), s(c.card), 300);
        ASSERT_EQ(member(*st, "M001"), MemberOutcome::Applied);
        EXPECT_EQ(st->paymentCaption, s("扣除储值："));
        EXPECT_DOUBLE_EQ(st->payment, 0);
        EXPECT_DOUBLE_EQ(st->change, back);
    }
    st->payment = 0;  // as the window reads it back: nothing typed
    Context ctx1 = ctx();
    if (*c.card) {
        // The printed balance is the full 300, before and after settling, because the deposit pays
        // for everything. A charge of 5 − 100 = −95 would have raised it to 395.
        EXPECT_TRUE(checkoutReceipt(ctx1, *st).footerLines.contains(s("卡内余额:300.00")));
    }
    ASSERT_EQ(SettleCheckout(ctx1, *st, {}), SettleOutcome::Settled);
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{s("确定要结帐吗？"), s("结帐成功，请找零：") + formatMoney(back) + s("元")}));
    EXPECT_EQ(receipt("收款方式").toString(), s(c.paymentKind));
    EXPECT_DOUBLE_EQ(receipt("押金").toDouble(), c.deposit);
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), c.collected);
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), c.collected);
    EXPECT_DOUBLE_EQ(receipt("储值卡").toDouble(), c.cardPaid);
    EXPECT_DOUBLE_EQ(status("储值卡消费").toDouble(), c.cardPaid);
    if (*c.card) {
        EXPECT_DOUBLE_EQ(balance(), 300);
    }
}

// The first case returns 100 − 10 = 90 to a cash guest, the second 100 − 5 = 95 to a card holder.
// Both expect cash as the payment kind, since the deposit and not the card covered the bill.
INSTANTIATE_TEST_SUITE_P(Cases, DepositCovers,
                         ::testing::Values(DepositCase{.name = "Cash",
                                                       .card = "",
                                                       .bill = 10,
                                                       .deposit = 100,
                                                       .paymentKind = "现金",
                                                       .collected = 10,
                                                       .cardPaid = 0},
                                           DepositCase{.name = "StoredValueCard",
                                                       .card = "储值卡",
                                                       .bill = 5,
                                                       .deposit = 100,
                                                       .paymentKind = "现金",
                                                       .collected = 5,
                                                       .cardPaid = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One attempt that must end without a receipt. `message` is the last text shown, and `outcome`
// tells the window what to do next, such as returning the focus to the payment or the member
// field.
struct Refused {
    const char* name;
    Ending ending;
    double payment;
    bool confirm;
    const char* message;
    SettleOutcome outcome;
};

class SettleRefusal : public Settle, public ::testing::WithParamInterface<Refused> {};

// Each case starts from an open bill of 68 without deposit and must leave it exactly so: no
// receipt, one consumption line, tag still occupied.
TEST_P(SettleRefusal, WritesNothing) {
    const Refused& r = GetParam();
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    // The flag is true only for cases with a real ending; with Normal the call unticks nothing and
    // leaves an ordinary checkout.
    SetEnding(*st, r.ending, r.ending != Ending::Normal);
    prompter.answer(r.confirm);
    // Set after SetEnding, because changing the ending recomputes the amounts and may reset the
    // payment. AmountsChanged is not called, so the settlement judges the raw value itself.
    st->payment = r.payment;
    Context c = ctx();
    EXPECT_EQ(SettleCheckout(c, *st, {}), r.outcome);
    EXPECT_EQ(prompter.last(), s(r.message));
    // For payment faults the whole message list is compared, so a confirmation question asked
    // before the complaint would fail even though the last text matched.
    if (r.outcome == SettleOutcome::FocusPayment) {  // told before being asked to confirm
        EXPECT_EQ(prompter.texts(), QStringList{s(r.message)});
    }
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 1);
    EXPECT_EQ(tagState(s("101")), s("占用"));
}

// The short payment is one cent below the bill, 67.99 against 68, which pins the limit closely.
// NaN needs a case of its own because it compares false with every number, so tests for negative,
// too small or too large would let it through. Hanging without a member is refused because there
// is nobody to carry the debt.
INSTANTIATE_TEST_SUITE_P(Cases, SettleRefusal,
                         ::testing::Values(Refused{.name = "NotConfirmed",
                                                   .ending = Ending::Normal,
                                                   .payment = 100,
                                                   .confirm = false,
                                                   .message = "确定要结帐吗？",
                                                   .outcome = SettleOutcome::NotConfirmed},
                                           Refused{.name = "PaymentShort",
                                                   .ending = Ending::Normal,
                                                   .payment = 67.99,
                                                   .confirm = true,
                                                   .message = "付款金额不足，不能结帐！",
                                                   .outcome = SettleOutcome::FocusPayment},
                                           Refused{
                                               .name = "HangForOrdinaryGuest",
                                               .ending = Ending::Hang,
                                               .payment = 0,
                                               .confirm = true,
                                               .message = "请输入要挂帐的会员编号后再选择挂帐！",
                                               .outcome = SettleOutcome::FocusMember},
                                           Refused{.name = "NegativePayment",
                                                   .ending = Ending::Normal,
                                                   .payment = -5,
                                                   .confirm = true,
                                                   .message = "金额不能为负数，请重新输入！",
                                                   .outcome = SettleOutcome::FocusPayment},
                                           Refused{.name = "AbsurdPayment",
                                                   .ending = Ending::Normal,
                                                   .payment = 1e12,
                                                   .confirm = true,
                                                   .message = "金额过大，请重新输入！",
                                                   .outcome = SettleOutcome::FocusPayment},
                                           Refused{.name = "NotANumber",
                                                   .ending = Ending::Normal,
                                                   .payment = std::nan(""),
                                                   .confirm = true,
                                                   .message = "请输入正确的金额！",
                                                   .outcome = SettleOutcome::FocusPayment}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way of closing a bill without taking money, with the state text expected in both the receipt
// and the status row.
struct EndingCase {
    const char* name;
    Ending ending;
    const char* status;
    const char* told;  // the last message after settling
};

class Endings : public Settle, public ::testing::WithParamInterface<EndingCase> {};

// Four bottles at 5 make 20, against a deposit of 30. Whatever the ending, the 20 is recorded as
// consumption while the money columns stay 0, and the deposit is returned in full instead of being
// set off against the bill.
TEST_P(Endings, StoreNoMoneyButFreeTheTagAndLowerStock) {
    addMember(s("M001"), s("折扣卡"), 0);
    openBill(bill, {s("101")}, 30);
    addItem(bill, s("101"), s("矿泉水"), 5, 4);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    ASSERT_EQ(member(*st, "M001"), MemberOutcome::Applied);
    // The ending is chosen after the member is applied, since hanging a bill needs a member. From
    // here nothing is to be collected and the collect field is locked.
    SetEnding(*st, GetParam().ending, true);
    EXPECT_DOUBLE_EQ(st->collect, 0);
    EXPECT_FALSE(st->collectEnabled);
    ASSERT_EQ(settle(*st, 0), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(prompter.last(), s(GetParam().told));
    EXPECT_EQ(receipt("结帐状态").toString(), s(GetParam().status));
    EXPECT_EQ(status("结算状态").toString(), s(GetParam().status));
    for (const char* col : {"押金", "实收金额", "现金", "储值卡"})
        EXPECT_DOUBLE_EQ(receipt(col).toDouble(), 0) << col;
    EXPECT_DOUBLE_EQ(receipt("消费金额").toDouble(), 20);
    EXPECT_EQ(receipt("会员编号").toString(), s("M001"));
    EXPECT_EQ(status("会员姓名").toString(), s("王五"));
    EXPECT_EQ(count(s("结帐清单")), 1);
    EXPECT_EQ(tagState(s("101")), s("可供"));
    // The goods were consumed even though nobody paid, so stock falls from 200 to 196, while
    // points and the member's total spending stay at 0.
    EXPECT_DOUBLE_EQ(stock("矿泉水"), 196);
    EXPECT_EQ(points(), 0);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [累计消费金额] FROM [会员信息]")), 0);
}

// Hanging has its own wording; the free and void endings share one message and differ only in the
// stored state. The 30.00 in each text is the deposit from the test body.
INSTANTIATE_TEST_SUITE_P(
    Cases, Endings,
    ::testing::Values(EndingCase{.name = "Hang",
                                 .ending = Ending::Hang,
                                 .status = "挂帐",
                                 .told = "此帐单已挂帐，请退还顾客押金：30.00元！"},
                      EndingCase{.name = "Free",
                                 .ending = Ending::Free,
                                 .status = "免费",
                                 .told = "此帐单未收款，请退还顾客押金：30.00元！"},
                      EndingCase{.name = "Void",
                                 .ending = Ending::Void,
                                 .status = "退单",
                                 .told = "此帐单未收款，请退还顾客押金：30.00元！"}),
    [](const auto& info) { return std::string(info.param.name); });

// Endings exclude each other: ticking Void while Free is set replaces it. Unticking the current
// one goes back to Normal and not to Free, and the amounts return to 68 − 20 = 48 to collect, with
// change 0 − 48 = −48 as nothing is paid yet.
TEST_F(Settle, UntickingAnEndingRestoresTheAmounts) {
    openBill(bill, {s("101")}, 20);
    addItem(bill, s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    SetEnding(*st, Ending::Free, true);
    SetEnding(*st, Ending::Void, true);
    EXPECT_EQ(st->ending, Ending::Void);
    SetEnding(*st, Ending::Void, false);
    EXPECT_EQ(st->ending, Ending::Normal);
    EXPECT_DOUBLE_EQ(st->collect, 48);
    EXPECT_DOUBLE_EQ(st->payment, 0);
    EXPECT_DOUBLE_EQ(st->change, -48);
    EXPECT_TRUE(st->collectEnabled);
}

// A card with 50 cannot pay 60. The first attempt offers a recharge and stops when that is
// declined; the second, after the balance has been raised, goes through.
TEST_F(Settle, StoredValueCardShortThenRecharged) {
    addMember(s("M001"), s("储值卡"), 50);
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 60);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    ASSERT_EQ(member(*st, "M001"), MemberOutcome::Applied);
    EXPECT_EQ(st->paymentCaption, s("扣除储值："));
    EXPECT_EQ(st->pointsCaption, s("卡内余额："));
    EXPECT_EQ(st->pointsOrBalance, s("50.00"));
    // Applying a stored-value card fills in the payment with the amount due, even when the balance
    // is lower. The shortage only comes up at settlement.
    EXPECT_DOUBLE_EQ(st->payment, 60);

    QList<RechargeRequest> offered;
    Context c = ctx();
    // The answers are queued in the order of the questions: first the confirmation, then the offer
    // to recharge. Swapping the steps in the logic would show up in the last message.
    prompter.answer(true);  // settle
    prompter.answer(true);  // recharge
    // The callback records the request and returns no value, as when the recharge window is closed
    // without a recharge. The settlement must then be refused with balance and receipts untouched.
    EXPECT_EQ(SettleCheckout(c, *st,
                             [&](const RechargeRequest& r) -> std::optional<double> {
                                 offered << r;
                                 return std::nullopt;
                             }),
              SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("储值卡余额不足，不能结帐，要充值吗？"));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].memberName, s("王五"));
    EXPECT_DOUBLE_EQ(offered[0].balance, 50);
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_DOUBLE_EQ(balance(), 50);

    // the recharge window adds 100 and shows the new balance
    exec(s("UPDATE [会员信息] SET [储值卡余额]=150"));
    // The state has to follow the database by hand here, because the balance was changed outside
    // the checkout and the settlement also looks at the copy in the state.
    st->cardBalance = 150;
    ASSERT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Settled) << prompter.last().toStdString();
    // 150 − 60 = 90 remains. A card payment is stored in the card column alone, so cash and
    // received amount are 0: that money came in when the card was charged up. One point per 10
    // yuan gives 6 points.
    EXPECT_DOUBLE_EQ(balance(), 90);
    EXPECT_DOUBLE_EQ(receipt("储值卡").toDouble(), 60);
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), 0);
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 0);
    EXPECT_EQ(receipt("收款方式").toString(), s("储值卡"));
    EXPECT_DOUBLE_EQ(status("储值卡消费").toDouble(), 60);
    EXPECT_EQ(status("会员姓名").toString(), s("王五"));
    EXPECT_EQ(points(), 6);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [累计消费金额] FROM [会员信息]")), 60);
}

// One setting of the points rules. `yuanPerPoint` is how much must be spent for a point,
// `pointsOn` the shop's switch, `memberEarns` the member's own, and `expected` the points added by
// `spending`.
struct PointsCase {
    const char* name;
    double yuanPerPoint;
    bool pointsOn;
    bool memberEarns;
    double spending;
    qint64 expected;
};

class Points : public Settle, public ::testing::WithParamInterface<PointsCase> {};

// The member starts with 5 points, so a result that overwrote the old value instead of adding to
// it would be caught: 99.9 at 10 yuan per point must end at 5 + 9 = 14. Total spending grows by
// the full amount even when no points are earned.
TEST_P(Points, AccrueTheWholePart) {
    const PointsCase& p = GetParam();
    exec(s("UPDATE [会员设置] SET [启用积分]=:on, [消费积分]=:per"),
         {{"on", p.pointsOn}, {"per", p.yuanPerPoint}});
    addMember(s("M001"), s("折扣卡"), 0);
    exec(s("UPDATE [会员信息] SET [消费积分]=:e, [当前积分]=5"), {{"e", p.memberEarns}});
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), p.spending);
    // Sets the discount factor to 1 before the member is applied, so that the discount card leaves
    // the price alone and the amount settled equals `spending`.
    exec(s("UPDATE [会员等级] SET [商品打折]=1"));
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    ASSERT_EQ(member(*st, "M001"), MemberOutcome::Applied);
    ASSERT_EQ(settle(*st, p.spending), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(points(), 5 + p.expected);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [累计消费金额] FROM [会员信息]")), p.spending);
}

// 99.9 / 10 is cut to 9, not rounded to 10, while an exact 100 gives 10. A rate of 0 or below
// earns nothing; a zero rate would otherwise mean dividing by zero, and a negative one would take
// points away.
INSTANTIATE_TEST_SUITE_P(Cases, Points,
                         ::testing::Values(PointsCase{.name = "WholePart",
                                                      .yuanPerPoint = 10,
                                                      .pointsOn = true,
                                                      .memberEarns = true,
                                                      .spending = 99.9,
                                                      .expected = 9},
                                           PointsCase{.name = "ExactMultiple",
                                                      .yuanPerPoint = 10,
                                                      .pointsOn = true,
                                                      .memberEarns = true,
                                                      .spending = 100,
                                                      .expected = 10},
                                           PointsCase{.name = "ZeroRate",
                                                      .yuanPerPoint = 0,
                                                      .pointsOn = true,
                                                      .memberEarns = true,
                                                      .spending = 99.9,
                                                      .expected = 0},
                                           PointsCase{.name = "NegativeRate",
                                                      .yuanPerPoint = -10,
                                                      .pointsOn = true,
                                                      .memberEarns = true,
                                                      .spending = 99.9,
                                                      .expected = 0},
                                           PointsCase{.name = "PointsOff",
                                                      .yuanPerPoint = 10,
                                                      .pointsOn = false,
                                                      .memberEarns = true,
                                                      .spending = 99.9,
                                                      .expected = 0},
                                           PointsCase{.name = "MemberEarnsNone",
                                                      .yuanPerPoint = 10,
                                                      .pointsOn = true,
                                                      .memberEarns = false,
                                                      .spending = 99.9,
                                                      .expected = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Settles 102 alone out of a bill of three tags, then the rest as one checkout. The deposit of 50
// belongs to the part that stays open: the split receipt shows 0, and the remainder is 68 + 48 −
// 50 = 66.
TEST_F(Settle, SplitSettlementClosesOnlyThatTag) {
    openBill(bill, {s("101"), s("102"), s("103")}, 50);
    addItem(bill, s("101"), s("足疗"), 68);
    addItem(bill, s("102"), s("修脚"), 38);
    addItem(bill, s("103"), s("采耳"), 48);
    // The second argument asks for this one tag instead of the whole bill.
    auto st = prepare(s("102"), true);
    ASSERT_TRUE(st);
    ASSERT_EQ(settle(*st, 38), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(tagState(s("102")), s("可供"));
    EXPECT_EQ(tagState(s("101")), s("占用"));
    EXPECT_EQ(tagState(s("103")), s("占用"));
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [顾客开单] WHERE [结帐标志]=0 AND [帐单号]=:b"),
                     {{"b", bill}})
                  .toInt(),
              2);
    EXPECT_EQ(count(s("顾客消费")), 2);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [顾客消费] WHERE [手牌号]='102'")).toInt(), 0);
    // Read before the second settlement, while the table still holds only the split receipt.
    EXPECT_DOUBLE_EQ(receipt("押金").toDouble(), 0);

    // the rest of the bill is still one checkout
    auto rest = prepare(s("101"));
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->tagDisplay, s("多个手牌"));
    EXPECT_DOUBLE_EQ(rest->amount, 116);
    ASSERT_EQ(settle(*rest, 66), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(count(s("结帐单")), 2);
    EXPECT_EQ(count(s("顾客消费")), 0);
}

// The drink is booked after pricing, so the 68 in the state no longer matches the bill. Even
// though 100 would cover the new total of 74, the settlement must refuse, or the drink would be
// closed without being charged.
TEST_F(Settle, ItemsBookedAfterPreparationStopTheSettlement) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    addItem(bill, s("101"), s("可乐"), 6);  // another station books a drink
    EXPECT_EQ(settle(*st, 100), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("此帐单的消费项目已经变动，请重新结帐！"));
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 2);
    EXPECT_EQ(scalar(s("SELECT [结帐标志] FROM [顾客开单]")).toInt(), 0);
}

// Provokes an error inside the settlement's writes and checks that none of them survive: receipt,
// lines, open flag, stock, card balance, tag, room and technician all read as before.
TEST_F(Settle, AFailureHalfWayLeavesTheBillAsItWas) {
    richBill(0);
    addMember(s("M001"), s("储值卡"), 500);
    // a status row left behind under the number this settlement will take
    exec(s("INSERT INTO [结帐状态] ([帐单号],[结算状态]) VALUES ('ZD202612200001','已结帐')"));
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    ASSERT_EQ(member(*st, "M001"), MemberOutcome::Applied);
    EXPECT_EQ(settle(*st, st->collect), SettleOutcome::Refused);
    EXPECT_EQ(prompter.lastKind(), s("error"));
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("结帐清单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 5);
    EXPECT_EQ(scalar(s("SELECT [结帐标志] FROM [顾客开单]")).toInt(), 0);
    EXPECT_DOUBLE_EQ(balance(), 500);
    EXPECT_DOUBLE_EQ(stock("矿泉水"), 200);
    EXPECT_EQ(tagState(s("101")), s("占用"));
    EXPECT_EQ(tagState(s("T001")), s("占用"));
    EXPECT_EQ(scalar(s("SELECT [当前状态] FROM [技师] WHERE [编号]='01'")).toString(), s("忙"));
    // The board must hear nothing of a settlement that was undone, and the balance kept in the
    // state must not have been lowered either, so that the cashier can try again.
    EXPECT_TRUE(board.changes.isEmpty());
    EXPECT_DOUBLE_EQ(st->cardBalance, 500);
}

// Another workstation: its own connection, data module and messages.
struct Station {
    // Declared before `dm`, which is built on it: members are destroyed in reverse order, so the
    // data module goes first.
    std::unique_ptr<Connection> connection;
    std::unique_ptr<TkavoDMForm> dm;
    ScriptedPrompter prompter;
    NoBoard board;
    // The clock and session come from the test, so both stations share the time and the user but
    // keep separate prompts. `dm` must be set before this is called, since it is dereferenced.
    Context ctx(const Clock& clock, Session& session) {
        return Context{*dm, prompter, clock, session, board};
    }
};

// Adds a second workstation on the same database. settle() and member() act for this station
// through ctx(), so the tests spell out the other station's steps with its own context.
class TwoStations : public Settle {
public:
    Station other;
    // The base set-up has to run first, because the second connection is opened from the database
    // it provides.
    void SetUp() override {
        Settle::SetUp();
        other.connection = m_db->openAnother();
        other.dm = std::make_unique<TkavoDMForm>(*other.connection);
    }
    // Releases things in the opposite order: the data module before its connection, and both
    // before the base class clears up the database they use.
    void TearDown() override {
        other.dm.reset();
        other.connection.reset();
        Settle::TearDown();
    }
};

// Both stations price the bill while it is open, then one settles. The late one holds a state that
// looks valid, so it must notice at its own write that the bill is closed, leaving one receipt
// with one line.
TEST_F(TwoStations, SettlingTheSameBillWritesOneReceipt) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    auto here = prepare(s("101"));
    Context there = other.ctx(clock, session);
    auto away = PrepareCheckout(there, {s("普通手牌 101"), false, false});
    ASSERT_TRUE(here && away);
    ASSERT_EQ(settle(*here, 100), SettleOutcome::Settled);
    away->payment = 100;
    EXPECT_EQ(SettleCheckout(there, *away, {}), SettleOutcome::Refused);
    EXPECT_EQ(other.prompter.last(), s("此帐单已经结帐，不能重复结帐！"));
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(count(s("结帐清单")), 1);
}

// Two bills of 60 are priced against one card holding 100, and each seems payable alone. After the
// first charge 40 is left, so the second must be refused by the stored balance and not by the 100
// its state still remembers.
TEST_F(TwoStations, ChargingTheSameCardCannotOverdrawIt) {
    addMember(s("M001"), s("储值卡"), 100);
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 60);
    openBill(s("KD202612200002"), {s("102")});
    addItem(s("KD202612200002"), s("102"), s("足疗"), 60);
    auto here = prepare(s("101"));
    Context there = other.ctx(clock, session);
    auto away = PrepareCheckout(there, {s("普通手牌 102"), false, false});
    ASSERT_TRUE(here && away);
    ASSERT_EQ(member(*here, "M001"), MemberOutcome::Applied);
    away->memberEntry = s("M001");
    ASSERT_EQ(ApplyMember(there, *away, {}), MemberOutcome::Applied);
    EXPECT_DOUBLE_EQ(away->cardBalance, 100);

    ASSERT_EQ(settle(*here, here->collect), SettleOutcome::Settled);
    EXPECT_EQ(SettleCheckout(there, *away, {}), SettleOutcome::Refused);
    EXPECT_EQ(other.prompter.last(),
              s("储值卡余额已经变动，当前卡内余额40.00元，不足以支付，不能结帐！"));
    // The refusal also refreshes the balance shown at the other station, so its cashier sees 40.00
    // rather than the outdated 100.00.
    EXPECT_EQ(away->pointsOrBalance, s("40.00"));
    EXPECT_DOUBLE_EQ(balance(), 40);
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(tagState(s("102")), s("占用"));
}

// Pricing writes only this station's work list: it reads the bill as committed and does not
// wait for another station's open transaction. What that station commits meanwhile is found
// at the settlement's write, and nothing is written.
TEST_F(TwoStations, PricingDoesNotWaitForAnotherStationsWrite) {
    addMember(s("M001"), s("储值卡"), 500);
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    std::optional<CheckoutState> st;
    {
        // Opens a transaction on the other connection and leaves the drink uncommitted while this
        // station prices the bill and applies the member.
        Transaction booking(*other.connection);
        lanxi::test::addItem(*other.connection, {.bill = bill,
                                                 .tag = s("101"),
                                                 .item = s("可乐"),
                                                 .price = 6,
                                                 .quantity = 1,
                                                 .amount = 6,
                                                 .at = clock.now(),
                                                 .method = s(""),
                                                 .attendant = s("*")});
        st = prepare(s("101"));
        ASSERT_TRUE(st) << prompter.last().toStdString();
        // Still 68 and not 74: the uncommitted drink must not be visible.
        EXPECT_DOUBLE_EQ(st->amount, 68);
        ASSERT_EQ(member(*st, "M001"), MemberOutcome::Applied) << prompter.last().toStdString();
        // Committed only after the pricing is complete, so the state is now one line behind the
        // database and the settlement below has to find that out.
        booking.commit();
    }
    EXPECT_EQ(settle(*st, st->collect), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), settle::itemsChanged);
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 2);
    EXPECT_DOUBLE_EQ(balance(), 500);
    EXPECT_EQ(tagState(s("101")), s("占用"));
}

// Collects a receipt that was hung the day before. The existing row is turned into a paid one
// rather than a new one being added, the date moves to today, and the 80 earns its 8 points now. A
// second attempt is refused and adds no more points.
TEST_F(Settle, HungReceiptIsSettledOnce) {
    addMember(s("M001"), s("折扣卡"), 0);
    exec(s("INSERT INTO [结帐单] "
           "([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],[收款方式],"
           "[现金],[收款日期],[结帐状态],[会员编号]) VALUES "
           "('ZD202612190003','101',0,80,0,0,'现金',0,"
           ":d,'挂帐','M001')"),
         {{"d", clock.today().addDays(-1)}});
    exec(
        s("INSERT INTO [结帐状态] "
          "([会员编号],[会员姓名],[帐单号],[手牌号],[消费金额],[实收金额],[结算状态]) "
          "VALUES ('M001','王五','ZD202612190003','101',80,0,'挂帐')"));
    // The state is filled by hand, because a hung receipt has no open bill to prepare from.
    // `settlementNumber` selects the stored receipt, and the three amounts must agree with its 80.
    CheckoutState st;
    st.hungBillMode = true;
    st.settlementNumber = s("ZD202612190003");
    st.tagDisplay = st.tagNumber = s("101");
    st.memberName = s("王五(折扣卡)");
    st.memberNumber = s("M001");
    st.paymentCaption = s("宾客支付：");
    st.amount = st.due = st.collect = 80;
    ASSERT_EQ(settle(st, 100), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(receipt("结帐状态").toString(), s("已结帐"));
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 80);
    EXPECT_DOUBLE_EQ(receipt("现金").toDouble(), 80);
    EXPECT_EQ(receipt("收款日期").toString(), s("2026-12-20 00:00:00"));
    EXPECT_EQ(status("结算状态").toString(), s("已结帐"));
    EXPECT_DOUBLE_EQ(status("实收金额").toDouble(), 80);
    EXPECT_EQ(points(), 8);
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(settle(st, 100), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), s("此挂帐单已经结帐，不能重复结帐！"));
    EXPECT_EQ(points(), 8);
}

}  // namespace

namespace {

// A number shown at preparation is only a proposal. Both stations see the same one, and the order
// of settling decides: the other station settles first and gets 0001, this one gets 0002.
TEST_F(TwoStations, NumbersAreTakenAtTheWriteNotAtPreparation) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    openBill(s("KD202612200002"), {s("102")});
    addItem(s("KD202612200002"), s("102"), s("修脚"), 38);
    auto here = prepare(s("101"));
    Context there = other.ctx(clock, session);
    auto away = PrepareCheckout(there, {s("普通手牌 102"), false, false});
    ASSERT_TRUE(here && away);
    EXPECT_EQ(here->settlementNumber, away->settlementNumber);  // both proposals read 0001
    away->payment = 38;
    QString first, second;
    ASSERT_EQ(SettleCheckout(there, *away, {}, &first), SettleOutcome::Settled);
    here->payment = 68;
    Context c = ctx();
    ASSERT_EQ(SettleCheckout(c, *here, {}, &second), SettleOutcome::Settled);
    EXPECT_EQ(first, s("ZD202612200001"));
    EXPECT_EQ(second, s("ZD202612200002"));
}

// Dropping a settings table makes preparation fail in the database. The caller must get an empty
// result and the user an error message; an escaping exception would fail the test.
TEST_F(Settle, ADatabaseErrorIsShownNotThrown) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    db().run(s("DROP TABLE [消费设置]"));
    EXPECT_FALSE(prepare(s("101")));
    EXPECT_EQ(prompter.lastKind(), s("error"));
    EXPECT_FALSE(prompter.last().isEmpty());
}

}  // namespace

namespace {

// A clock that lets another station book an item the first time the logic reads it.
class BookingClock final : public Clock {
public:
    explicit BookingClock(QDateTime t) : m_now(std::move(t)) {}
    QDateTime now() const override {
        // Empties `book` before calling what it held, so the booking happens once even if it were
        // to read this clock itself. Later reads just return the time.
        if (book) std::exchange(book, {})();
        return m_now;
    }
    // Mutable because now() is const but has to clear it. Once it is empty the booking has taken
    // place, which the test uses as proof.
    mutable std::function<void()> book;

private:
    QDateTime m_now;
};

// A drink of 6 arrives from the other station while the bill of 68 is being prepared. Total and
// detail lines must agree on 74; a total read before the booking and lines read after it would
// differ by the drink.
TEST_F(TwoStations, AnItemBookedDuringPreparationIsChargedWithItsLine) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    BookingClock during(clock.now());
    during.book = [&] {
        Query q(*other.connection,
                s("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
                  "[消费数量],[消费金额],[服务生],[记帐人],[计费方式]) VALUES (:zdh,'101','可乐',"
                  "6,1,1,6,'*','超级用户','')"));
        q.bind("zdh", bill);
        q.exec();
    };
    // The context is assembled by hand to pass the booking clock in place of the fixture's own.
    Context c{dm(), prompter, during, session, board};
    auto st = PrepareCheckout(c, {s("普通手牌 101"), false, false});
    ASSERT_TRUE(st);
    ASSERT_FALSE(during.book);  // the other station booked while the bill was being read
    st->payment = 100;
    AmountsChanged(*st);
    ASSERT_EQ(SettleCheckout(c, *st, {}), SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_DOUBLE_EQ(receipt("消费金额").toDouble(), 74);
    EXPECT_DOUBLE_EQ(receipt("实收金额").toDouble(), 74);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT sum([应收金额]) FROM [结帐清单]")), 74);
    EXPECT_EQ(count(s("顾客消费")), 0);
}

// The number of lines stays at two in both rounds, so comparing counts would not be enough: the
// settlement has to notice a changed amount or deposit as well.
TEST_F(Settle, AnAmountChangedAfterPreparationStopsTheSettlement) {
    openBill(bill, {s("101")}, 50);
    const qint64 drink = addItem(bill, s("101"), s("可乐"), 6, 2);
    addItem(bill, s("101"), s("足疗"), 68);
    struct Change {
        const char* sql;
    };
    // The first change turns the drink into a gift, taking its 12 off the bill; the second raises
    // the deposit from 50 to 60. The condition `:id>0` is there so that both statements accept the
    // same parameter. A refused settlement leaves the bill open, which lets the second round
    // prepare it again.
    for (const Change& change :
         {Change{"UPDATE [顾客消费] SET [消费金额]=0, [消费项目]='可乐(赠)' WHERE [编号]=:id"},
          Change{"UPDATE [顾客开单] SET [押金金额]=[押金金额]+10 WHERE :id>0"}}) {
        auto st = prepare(s("101"));
        ASSERT_TRUE(st);
        exec(s(change.sql), {{"id", drink}});
        prompter.clear();
        EXPECT_EQ(settle(*st, 100), SettleOutcome::Refused) << change.sql;
        EXPECT_EQ(prompter.last(), settle::itemsChanged);
        EXPECT_EQ(count(s("结帐单")), 0);
        EXPECT_EQ(count(s("顾客消费")), 2);
    }
}

// Two settlements on one card at once: one paid by the card, one (a deposit covers it) that
// only adds to the member's totals. Each would wait for the other if they took the member's
// row and the receipt number in different orders.
TEST_F(Settle, CardSettlementsOnOneMemberWaitInTurnInsteadOfDeadlocking) {
    if (testEngine() != Engine::PostgreSQL) GTEST_SKIP() << "SQLite runs one writer at a time";
    addMember(s("M001"), s("储值卡"), 1000);
    openBill(bill, {s("101")}, 10);
    addItem(bill, s("101"), s("可乐"), 6);
    openBill(s("KD202612200002"), {s("102")});
    addItem(s("KD202612200002"), s("102"), s("足疗"), 60);

    // Holds the drink's stock row, so that the first settlement stops half-way, holding
    // whatever it took before its stock.
    auto blocker = m_db->openAnother();
    blocker->begin();
    Query(*blocker, s("UPDATE [商品信息] SET [当前库存]=[当前库存] WHERE [项目名称]='可乐'"))
        .exec();

    // Starts as Refused, so a thread that fails to prepare or to apply the member cannot pass for
    // a settled one. The errors are kept for the failure message.
    struct Result {
        SettleOutcome outcome = SettleOutcome::Refused;
        QStringList errors;
    };
    // Runs a whole checkout on one thread with its own connection, data module and prompter, and
    // hands its findings back through `result`. That is read only after the thread has been
    // joined.
    auto run = [this](const char* caption, Result& result) {
        auto connection = m_db->openAnother();
        TkavoDMForm stationDm(*connection);
        ScriptedPrompter messages;
        NoBoard noBoard;
        Context c{stationDm, messages, clock, session, noBoard};
        auto st = PrepareCheckout(c, {s(caption), false, false});
        if (st) {
            st->memberEntry = s("M001");
            if (ApplyMember(c, *st, {}) == MemberOutcome::Applied)
                result.outcome = SettleCheckout(c, *st, {});
        }
        for (const auto& m : messages.messages())
            if (m.kind == s("error")) result.errors << m.text;
    };
    // Polls until at least `n` sessions of this database wait for a lock, up to 200 times 25 ms,
    // about five seconds. Asking the server replaces a fixed pause that might be too short on a
    // slow machine.
    auto waiting = [this](int n) {
        for (int i = 0; i < 200; ++i) {
            if (scalar(s("SELECT count(*) FROM pg_stat_activity WHERE datname=current_database() "
                         "AND wait_event_type='Lock'"))
                    .toInt() >= n)
                return true;
            QThread::msleep(25);
        }
        return false;
    };
    Result covered, card;
    std::thread first(run, "普通手牌 101", std::ref(covered));
    // The second thread starts only once the first is stuck on the stock row, so the two are
    // certain to overlap. EXPECT is used and not ASSERT, because returning with a running
    // std::thread would end the whole program.
    EXPECT_TRUE(waiting(1));
    std::thread second(run, "普通手牌 102", std::ref(card));
    EXPECT_TRUE(waiting(2));
    // Frees the stock row; the first settlement can finish, and then the second. Had they taken
    // their locks in opposite orders, the server would break off one of them and its error would
    // be in the result.
    blocker->rollback();
    first.join();
    second.join();

    EXPECT_EQ(covered.outcome, SettleOutcome::Settled)
        << covered.errors.join(s(" | ")).toStdString();
    EXPECT_EQ(card.outcome, SettleOutcome::Settled) << card.errors.join(s(" | ")).toStdString();
    EXPECT_EQ(count(s("结帐单")), 2);
    // Only the bill of 60 is charged to the card, 1000 − 60 = 940, as the deposit of 10 covers the
    // drink. Total spending counts both: 6 + 60 = 66.
    EXPECT_DOUBLE_EQ(balance(), 940);
    EXPECT_DOUBLE_EQ(dbl(s("SELECT [累计消费金额] FROM [会员信息]")), 66);
}

// The day's last number taken after the checkout was prepared: the settlement is refused
// with the message and writes nothing.
TEST_F(Settle, TheDaysNumbersUsedUpAfterPreparationStopTheSettlement) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    // Takes number 9999 for today, leaving no four-digit number to follow. This row is also the
    // one receipt counted below.
    exec(s("INSERT INTO [结帐单] ([帐单号],[收款日期],[结帐状态]) VALUES ('ZD202612209999',:d,"
           "'已结帐')"),
         {{"d", clock.today()}});
    EXPECT_EQ(settle(*st, 100), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), checkoutNumbersExhaustedMessage());
    EXPECT_EQ(count(s("结帐单")), 1);
    EXPECT_EQ(count(s("顾客消费")), 1);
    EXPECT_EQ(scalar(s("SELECT [结帐标志] FROM [顾客开单]")).toInt(), 0);
}

// At namespace scope because a Qt message handler is a plain function pointer, so the lambda that
// fills this list cannot capture a local one.
QStringList driverWarnings;

// The settlement must step over the occupied 0001 and write 0002, without first running into a
// duplicate key that the database driver would report as a warning.
TEST_F(Settle, ANumberTakenMeanwhileIsSkippedWithoutDriverWarnings) {
    // Another station's receipt holds today's first number but is dated the day before, so
    // the highest number of the day does not show it.
    exec(s("INSERT INTO [结帐单] ([帐单号],[收款日期],[结帐状态]) VALUES ('ZD202612200001',:d,"
           "'已结帐')"),
         {{"d", clock.today().addDays(-1)}});
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    st->payment = 100;
    AmountsChanged(*st);
    driverWarnings.clear();
    // Installed just before the settlement, so that only its messages are collected, and put back
    // before any expectation is checked, as the handler applies to the whole process.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { driverWarnings << m; });
    QString written;
    Context c = ctx();
    const SettleOutcome outcome = SettleCheckout(c, *st, {}, &written);
    qInstallMessageHandler(previous);
    EXPECT_EQ(outcome, SettleOutcome::Settled) << prompter.last().toStdString();
    EXPECT_EQ(written, s("ZD202612200002"));
    EXPECT_TRUE(driverWarnings.isEmpty()) << driverWarnings.join(s(" | ")).toStdString();
}

}  // namespace

namespace {

// The priced lines sit in a work list in the database, apart from the state. If it is empty at
// settlement the bill must be refused, or a receipt would be written without its lines.
TEST_F(Settle, AWorkListLostSincePreparationStopsTheSettlement) {
    openBill(bill, {s("101")});
    addItem(bill, s("101"), s("足疗"), 68);
    auto st = prepare(s("101"));
    ASSERT_TRUE(st);
    exec(s("DELETE FROM [临时结帐单]"));  // as after the connection was opened again
    EXPECT_EQ(settle(*st, 100), SettleOutcome::Refused);
    EXPECT_EQ(prompter.last(), settle::itemsChanged);
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("顾客消费")), 1);
}

}  // namespace

namespace {

// Counts the statements sent on the connection it is attached to; their text does not matter here.
class Statements final : public StatementObserver {
public:
    void sent(const QString&) override { ++count; }
    int count = 0;
};

// Statements sent by the three steps of one checkout. The defaulted comparison lets a test compare
// two checkouts as a whole, and `member` stays 0 when no card is used.
struct StatementCounts {
    int prepare = 0, member = 0, settle = 0;
    bool operator==(const StatementCounts&) const = default;
};

// GoogleTest finds this by its name and prints the counts with it when a comparison fails, instead
// of raw bytes.
void PrintTo(const StatementCounts& c, std::ostream* os) {
    *os << "prepare " << c.prepare << ", member " << c.member << ", settle " << c.settle;
}

struct StatementCase {
    const char* name;
    bool card;
};

class StatementsPerSettlement : public Settle, public ::testing::WithParamInterface<StatementCase> {
public:
    int bills = 0;
    // A bill of `tags` tags with `massages` massages (each with a busy technician's
    // commission), as many bottles of water, a room and its deposit, prepared and settled (in
    // cash or from the card); the statements each step sent.
    StatementCounts settleBill(int massages, int tags) {
        // Gives each call its own number in the usual length: the first bill becomes
        // KD202612201001, the second KD202612201002.
        const QString no = QString("KD2026122010%1").arg(++bills, 2, 10, QChar('0'));
        QStringList numbers;
        for (int i = 0; i < tags; ++i) numbers << QString::number(101 + i);
        openBill(no, numbers, 20);
        for (int i = 0; i < massages; ++i) {
            // Massages are dealt out over the tags in turn: with 20 massages on 6 tags, the
            // seventh goes to the first tag again. The water always goes to the last tag.
            const qint64 id = addItem(no, numbers[i % tags], s("足疗"), 68, 1, -1, s("李芳"));
            exec(s("INSERT INTO [员工提成] ([标记编号],[技师编号],[技师姓名],[服务项目],[帐单号],"
                   "[手牌号]) VALUES (:id,'01','李芳','足疗',:zdh,'101')"),
                 {{"id", id}, {"zdh", no}});
            addItem(no, numbers.last(), s("矿泉水"), 5);
        }
        addItem(no, s("101"), s("T001包间"), 100);
        exec(
            s("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为101:做足疗服务' WHERE "
              "[编号]='01'"));
        exec(
            s("UPDATE [手牌房间] SET [状态]='占用', [来宾手牌]='101', [人数]=2 WHERE "
              "[编号]='T001'"));
        Statements seen;
        StatementCounts counts;
        // Attached only now, so the statements that set up the bill are not counted.
        db().setObserver(&seen);
        auto st = prepare(s("101"));
        // Reads the count and resets it in one step, so the next step starts from 0.
        counts.prepare = std::exchange(seen.count, 0);
        EXPECT_TRUE(st);
        if (!st) return counts;
        if (GetParam().card) {
            EXPECT_EQ(member(*st, "M001"), MemberOutcome::Applied);
            counts.member = std::exchange(seen.count, 0);
        }
        // A card already has its payment filled in when the member is applied; a cash guest pays
        // exactly what is to be collected.
        EXPECT_EQ(settle(*st, GetParam().card ? st->payment : st->collect), SettleOutcome::Settled)
            << prompter.last().toStdString();
        counts.settle = seen.count;
        db().setObserver(nullptr);
        return counts;
    }
};

// A checkout is the same few statements whatever the number of items and tags on its bill:
// the items' lines, technicians, stock and rooms, and the tags, are written by one statement
// each.
TEST_P(StatementsPerSettlement, DoNotGrowWithTheItemsOrTags) {
    addMember(s("M001"), s("储值卡"), 100000);
    settleBill(1, 2);  // the statements are prepared once
    const double water = stock("矿泉水");
    const StatementCounts small = settleBill(1, 2);
    const StatementCounts large = settleBill(20, 6);
    EXPECT_EQ(small, large);
    // Measured after the warm-up bill, so only the two later ones count: 1 + 20 = 21 bottles.
    EXPECT_DOUBLE_EQ(stock("矿泉水"), water - 21);
    EXPECT_EQ(count(s("结帐单")), 3);
    // The large bill is the third to be settled, hence number 0003. It has 20 massages, 20 bottles
    // and the room, 41 lines.
    EXPECT_EQ(
        scalar(s("SELECT count(*) FROM [结帐清单] WHERE [帐单号]=:n"), {{"n", s("ZD202612200003")}})
            .toInt(),
        41);
    EXPECT_EQ(scalar(s("SELECT [当前状态] FROM [技师] WHERE [编号]='01'")).toString(), s("闲"));
    for (const char* tag : {"101", "102", "106", "T001"}) EXPECT_EQ(tagState(s(tag)), s("可供"));
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [顾客开单] WHERE [结帐标志]=0")).toInt(), 0);
    EXPECT_EQ(count(s("顾客消费")), 0);
    if (GetParam().card) {
        // A small bill is 68 + 5 + 100 − 20 = 153 and was settled twice, counting the warm-up; the
        // large one is 20 × 73 + 100 − 20 = 1540.
        EXPECT_DOUBLE_EQ(balance(), 100000 - 2 * 153 - 1540);  // each bill less its deposit
    }
}

// The same comparison for both ways of paying, since a card adds the member step and the charge to
// the work.
INSTANTIATE_TEST_SUITE_P(Checkout, StatementsPerSettlement,
                         ::testing::Values(StatementCase{"cash", false},
                                           StatementCase{"card", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
