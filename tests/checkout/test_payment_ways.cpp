/*
 * Runs payments by phone and by group-buying coupon through the checkout logic against a test
 * database, then reads back the rows that were written. Bills come from the fixture and are
 * settled by pay, SettleCombined or SettleCheckout; small query helpers turn the stored receipt
 * and its payment rows into one line of text to compare. The prompter records the messages shown
 * and the fixture's clock supplies the time for the age of a code. Later tests follow the same
 * payments into the shift handover, the day report, the schema upgrade and the editing of the
 * ways.
 */
#include "CheckoutFixture.h"

#include "auth/hbdlLogic.h"
#include "checkout/PaymentWays.h"
#include "checkout/lhjzLogic.h"
#include "db/Schema.h"
#include "reports/yybbLogic.h"
#include "settings/PaymentWaysLogic.h"

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString wechatCode = QStringLiteral("134567890123456789");    // 18 digits, 13…
const QString alipayCode = QStringLiteral("28765432109876543210");  // 20 digits, 28…

// The cases sit on both sides of each limit: 16 and 24 digits pass while 15 and 25 do not, leads
// 10 to 15 give 微信支付 and 25 to 30 give 支付宝, with 16, 24 and 31 just outside. Surrounding spaces
// are ignored, but a letter inside the code leaves it without a provider. An empty way means that
// the cashier has to choose.
TEST(PaymentCode, TheProviderIsToldByTheDigits) {
    const struct {
        QString code;
        QString way;
    } cases[] = {
        {s("1000000000000000"), payway::wechat},          // 16 digits, lowest lead
        {s("159999999999999999999999"), payway::wechat},  // 24 digits
        {s(" 134567890123456789 "), payway::wechat},      // a scanner's spaces
        {s("2500000000000000"), payway::alipay},
        {s("300000000000000000000000"), payway::alipay},
        {s("160000000000000000"), {}},  // lead 16: no provider
        {s("240000000000000000"), {}},
        {s("31000000000000000"), {}},
        {s("134567890123456"), {}},            // 15 digits
        {s("1345678901234567890123456"), {}},  // 25 digits
        {s("13456789012345678A"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(providerOfCode(c.code), c.way) << c.code.toStdString();
}

// Adds to the checkout fixture the bill, the activation and the two readers that the tests below
// share.
class Ways : public CheckoutTest {
public:
    // A bill of `amount` on tag 101, prepared; returns its state.
    CheckoutState bill(double amount, double deposit = 0) {
        return preparedBill({{s("足疗"), amount}}, deposit);
    }
    // Changes an existing row only, so the way must already be in the table. 美团券 needs this before
    // use because it starts out inactive.
    void activate(const QString& way) {
        exec(s("UPDATE [支付方式] SET [启用]=:qy WHERE [名称]=:mc"), {{"qy", true}, {"mc", way}});
    }
    // Gives "way amount reference fee" for each payment row of the receipt, in the order of 序号 and
    // joined by "; ". A receipt without such rows gives an empty string.
    QString payments(const QString& receipt) {
        Query q(db(), s("SELECT [支付方式], [金额], [参考号], [手续费] FROM [结帐收款] WHERE "
                        "[帐单号]=:zdh ORDER BY [序号]"));
        q.bind(s("zdh"), receipt);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.text(s("支付方式")) + s(" ") + Cents(q.decimal(s("金额"))).text() + s(" ") +
                       q.text(s("参考号")) + s(" ") + Cents(q.decimal(s("手续费"))).text();
        return out.join(s("; "));
    }
    // Returns an empty string when no receipt has this number. A refused payment leaves the number
    // empty, so its case can simply keep the default empty receipt text.
    QString receipt(const QString& no) {
        Query q(db(), s("SELECT [收款方式], [实收金额], [现金], [信用卡], [代金券] FROM [结帐单] "
                        "WHERE [帐单号]=:zdh"));
        q.bind(s("zdh"), no);
        q.exec();
        if (!q.next()) return {};
        return q.text(s("收款方式")) + s(" ") + Cents(q.decimal(s("实收金额"))).text() + s(" ") +
               Cents(q.decimal(s("现金"))).text() + s(" ") + Cents(q.decimal(s("信用卡"))).text() +
               s(" ") + Cents(q.decimal(s("代金券"))).text();
    }
};

// One row of the settlement table. The cases use designated initializers, which must follow the
// order of declaration, so moving a field here means reordering the cases too. The defaults
// describe a settled bill of 100.
struct Case {
    const char* name;
    WaySettlement pay;
    double amount = 100;
    bool couponOn = false;
    // A payment already taken with the same code, this many hours ago (0: none).
    int earlierHours = 0;
    WayOutcome outcome = WayOutcome::Settled;
    const char* receipt = "";   // 收款方式 实收金额 现金 信用卡 代金券
    const char* payments = "";  // way amount reference fee
    const char* message = "";   // the last message
};

class WaySettlements : public Ways, public ::testing::WithParamInterface<Case> {};

TEST_P(WaySettlements, WriteTheReceiptAndItsPayments) {
    const Case& c = GetParam();
    // The rate makes the fee visible: 100.00 × 0.006 = 0.60 in the 微信支付 cases. 支付宝 and 美团券 keep a
    // rate of 0, hence their 0.00.
    exec(s("UPDATE [支付方式] SET [费率]=0.006 WHERE [名称]='微信支付'"));
    if (c.couponOn) activate(s("美团券"));
    // The earlier payment is placed one second inside the given number of hours: 24 means 23:59:59
    // ago, still within the limit, and 25 means 24:59:59 ago, past it. Its way is the case's own
    // or, if none was chosen, the one told by the code. Only the payment row is inserted, with no
    // receipt for JZ0, so the count of receipts below still starts from zero.
    if (c.earlierHours)
        exec(s("INSERT INTO [结帐收款] ([帐单号],[支付方式],[金额],[参考号],[手续费],[收款时间]) "
               "VALUES ('JZ0',:fs,10,:ckh,0,:sj)"),
             {{"fs", c.pay.way.isEmpty() ? providerOfCode(c.pay.reference) : c.pay.way},
              {"ckh", c.pay.reference},
              {"sj", clock.now().addSecs(-3600 * c.earlierHours + 1)}});
    CheckoutState st = bill(c.amount);
    QString written;
    EXPECT_EQ(pay(st, c.pay, &written), c.outcome);
    EXPECT_EQ(receipt(written), s(c.receipt));
    EXPECT_EQ(payments(written), s(c.payments));
    // value() yields an empty string if nothing was prompted, where last() needs a list that is
    // not empty.
    EXPECT_EQ(prompter.texts().value(prompter.texts().size() - 1), s(c.message));
    // Without a settlement there must be no receipt, no payment beyond the one inserted above, and
    // the bill's single line must still be open in 顾客消费.
    if (c.outcome != WayOutcome::Settled) {
        EXPECT_EQ(count(s("结帐单")), 0);
        EXPECT_EQ(count(s("结帐收款")), c.earlierHours ? 1 : 0);
        EXPECT_EQ(count(s("顾客消费")), 1);
    }
}

// 实收金额 and 现金 hold only what the way did not cover: 100 − 60 leaves 40.00, and 50 tendered gives
// 10.00 change. 收款方式 is the way's name when it covers the whole bill and 联合 when cash joins it. A
// coupon is cut down to the bill, 128 counting as 100 with 28 not returned, whereas a phone
// payment one cent over is refused. A coupon's number stays used after 30 days, although a phone
// code may come back after 24 hours.
INSTANTIATE_TEST_SUITE_P(
    , WaySettlements,
    ::testing::Values(
        Case{.name = "ScannedWechat",
             .pay = {.reference = wechatCode, .amount = 100},
             .receipt = "微信支付 0.00 0.00 0.00 0.00",
             .payments = "微信支付 100.00 134567890123456789 0.60",
             .message = "确定要结帐吗？"},
        Case{.name = "AlipayAndCashWithChange",
             .pay = {.reference = alipayCode, .amount = 60, .cashTendered = 50},
             .receipt = "联合 40.00 40.00 0.00 0.00",
             .payments = "支付宝 60.00 28765432109876543210 0.00",
             .message = "结帐成功，请找零：10.00元"},
        Case{.name = "TransactionNumberTypedWithTheWayChosen",
             .pay = {.way = payway::alipay, .reference = s("4200001234"), .amount = 100},
             .receipt = "支付宝 0.00 0.00 0.00 0.00",
             .payments = "支付宝 100.00 4200001234 0.00",
             .message = "确定要结帐吗？"},
        Case{.name = "CodeOfNoProviderAsksForTheWay",
             .pay = {.reference = s("990000000000000000"), .amount = 100},
             .outcome = WayOutcome::ChooseWay,
             .message = "无法识别此付款码，请选择支付方式！"},
        Case{.name = "CodeUsedWithin24Hours",
             .pay = {.reference = wechatCode, .amount = 100},
             .earlierHours = 24,
             .outcome = WayOutcome::Refused,
             .message = "此付款码24小时内已在其他帐单上使用，不能重复收款！"},
        Case{.name = "CodeUsedOver24HoursAgo",
             .pay = {.reference = wechatCode, .amount = 100},
             .earlierHours = 25,
             .receipt = "微信支付 0.00 0.00 0.00 0.00",
             .payments = "微信支付 100.00 134567890123456789 0.60",
             .message = "确定要结帐吗？"},
        Case{.name = "PhonePaymentOverTheAmountDue",
             .pay = {.reference = wechatCode, .amount = 100.01},
             .outcome = WayOutcome::Refused,
             .message = "支付金额不能超过结算金额！"},
        Case{.name = "PhonePaymentWithTooLittleCash",
             .pay = {.reference = wechatCode, .amount = 50, .cashTendered = 49.99},
             .outcome = WayOutcome::Refused,
             .message = "付款金额不足，不能结帐！"},
        Case{.name = "CouponOverTheBillGivesNoChange",
             .pay = {.way = s("美团券"), .reference = s("MT0001"), .amount = 128},
             .couponOn = true,
             .receipt = "美团券 0.00 0.00 0.00 0.00",
             .payments = "美团券 100.00 MT0001 0.00",
             .message = "团购券面值128.00元，本单使用100.00元，余下28.00元不找零。"},
        Case{
            .name = "CouponAndCash",
            .pay = {.way = s("美团券"), .reference = s("MT0002"), .amount = 88, .cashTendered = 20},
            .couponOn = true,
            .receipt = "联合 12.00 12.00 0.00 0.00",
            .payments = "美团券 88.00 MT0002 0.00",
            .message = "结帐成功，请找零：8.00元"},
        Case{.name = "CouponUsedBefore",
             .pay = {.way = s("美团券"), .reference = s("MT0003"), .amount = 128},
             .couponOn = true,
             .earlierHours = 24 * 30,
             .outcome = WayOutcome::Refused,
             .message = "此团购券已经核销，不能重复使用！"},
        Case{.name = "DeactivatedWay",
             .pay = {.way = s("美团券"), .reference = s("MT0004"), .amount = 100},
             .outcome = WayOutcome::Refused,
             .message = "此支付方式未启用，请选择其他支付方式！"},
        Case{.name = "NoCode",
             .pay = {.way = payway::wechat, .amount = 100},
             .outcome = WayOutcome::Refused,
             .message = "请扫描或输入付款码！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ways, ADeactivatedWayIsRefusedAtTheWriteAndNothingIsWritten) {
    CheckoutState st = bill(100);
    Context c = ctx();
    CombinedPayment p = *OpenCombinedPayment(c, st);
    p.ways = {{payway::wechat, 100, wechatCode}};
    // The way is switched off only after the combined payment has been opened and filled in, so
    // the refusal has to come from a check made while settling, not from the list offered earlier.
    exec(s("UPDATE [支付方式] SET [启用]=:no WHERE [名称]='微信支付'"), {{"no", false}});
    EXPECT_EQ(SettleCombined(c, st, p, {}), CombinedOutcome::Refused);
    EXPECT_EQ(prompter.texts().last(), payway::inactive);
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(count(s("结帐收款")), 0);
}

// A combined payment across cash, credit card and a phone payment, then a member paying by
// phone: the receipts keep their columns, the member's totals and points grow as on cash.
TEST_F(Ways, CombinedPaymentSplitsAcrossTheWays) {
    // The deposit of 10 leaves 90 to collect, which the parts below must add up to: 20 cash, 30
    // credit card and 40 by phone.
    CheckoutState st = bill(100, 10);
    Context c = ctx();
    CombinedPayment p = *OpenCombinedPayment(c, st);
    TogglePayment(p, CombinedPayment::Cash, true);
    // Set after the toggle so that the test's own figure stands, whatever amount the toggle fills
    // in.
    p.amounts[CombinedPayment::Cash] = 20;
    TogglePayment(p, CombinedPayment::Credit, true);
    p.amounts[CombinedPayment::Credit] = 30;
    p.creditCardNumber = s("6222");
    p.ways = {{payway::wechat, 40, wechatCode}};
    QString written;
    ASSERT_EQ(SettleCombined(c, st, p, {}, &written), CombinedOutcome::Settled);
    // The deposit counts as cash, so both 实收金额 and 现金 are 10 + 20 = 30.00. The 40.00 paid by phone
    // appears only in the payment row.
    EXPECT_EQ(receipt(written), s("联合 30.00 30.00 30.00 0.00"));
    EXPECT_EQ(payments(written), s("微信支付 40.00 134567890123456789 0.00"));

    addMember(s("M001"), s("折扣卡"), 0);
    // One point for every 10 spent.
    exec(s("UPDATE [会员设置] SET [启用积分]=:yes, [消费积分]=10"), {{"yes", true}});
    CheckoutState m = bill(100);
    m.memberEntry = s("M001");
    ASSERT_EQ(ApplyMember(c, m, {}), MemberOutcome::Applied);
    ASSERT_EQ(pay(m, {.reference = alipayCode, .amount = m.collect}), WayOutcome::Settled);
    EXPECT_EQ(Cents(dbl(s("SELECT [累计消费金额] FROM [会员信息]"))), Cents(m.due));
    // Only whole points are given, so a due of 88 would earn 8. The 1e-9 keeps a quotient that
    // should be whole from being cut to the number below by floating-point error.
    EXPECT_EQ(dbl(s("SELECT [当前积分] FROM [会员信息]")), std::trunc(m.due / 10 + 1e-9));
}

// The settlements of the day in the handover: each way on its own line, in the total, never
// in the drawer.
TEST_F(Ways, TheHandoverShowsEachWayAndCountsOnlyCashInTheDrawer) {
    activate(s("美团券"));
    CheckoutState a = bill(100);
    ASSERT_EQ(pay(a, {.reference = wechatCode, .amount = 50, .cashTendered = 50}),
              WayOutcome::Settled);
    // The coupon of 98 covers a bill of 88.50, so 88.50 is what the figures below must show, not
    // the face value.
    CheckoutState b = bill(88.5);
    ASSERT_EQ(pay(b, {.way = s("美团券"), .reference = s("MT9"), .amount = 98}),
              WayOutcome::Settled);
    // The deposit of 20 goes to cash and the remaining 46.66 to 支付宝.
    CheckoutState d = bill(66.66, 20);
    ASSERT_EQ(pay(d, {.reference = alipayCode, .amount = 46.66}), WayOutcome::Settled);
    CheckoutState e = bill(10.01);
    e.payment = 10.01;
    Context c = ctx();
    ASSERT_EQ(SettleCheckout(c, e, {}), SettleOutcome::Settled);

    const ShiftFigures f = currentShift(db(), clock.now());
    // Cash is the 50 of the first bill, the deposit of 20 and the 10.01 paid in cash, together
    // 80.01. Comparing as Cents keeps errors of binary fractions out of the sums.
    EXPECT_EQ(Cents(f.cash), Cents(50 + 20 + 10.01));
    EXPECT_EQ(Cents(f.credit), Cents());
    ASSERT_EQ(f.ways.size(), 3);
    // The lines follow the order of the ways, not of the settlements: 支付宝 comes before 美团券
    // although the coupon was taken first.
    EXPECT_EQ(f.ways[0].first, payway::wechat);
    EXPECT_EQ(Cents(f.ways[0].second), Cents(50));
    EXPECT_EQ(f.ways[1].first, payway::alipay);
    EXPECT_EQ(Cents(f.ways[1].second), Cents(46.66));
    EXPECT_EQ(f.ways[2].first, s("美团券"));
    EXPECT_EQ(Cents(f.ways[2].second), Cents(88.5));
    // 80.01 + 50 + 46.66 + 88.50 = 265.17, which is also the sum of the four bills, so nothing is
    // lost or counted twice.
    EXPECT_EQ(Cents(f.total()), Cents(80.01) + Cents(50) + Cents(46.66) + Cents(88.5));
    EXPECT_EQ(Cents(drawerAmount(f, 0, 0)), Cents(80.01));
    EXPECT_EQ(Cents(handedOverAmount(f, 0, 0)), Cents(80.01));

    // The day report: a column per active way, each 合计 the sum of its lines.
    TyybbLogic report(ctx());
    // Must run before the totals, the ways and the list are read, as it loads the day they
    // describe.
    ASSERT_TRUE(report.queryDays(Period::ofDays(clock.today(), clock.today()), BillChoice::All));
    const Takings& t = report.dayTotals();
    EXPECT_EQ(report.dayWays(), (QStringList{payway::wechat, payway::alipay, s("美团券")}));
    Dataset& list = dm().ADODS_ryybb;
    ASSERT_EQ(list.recordCount(), 4);
    QStringList lines;
    Cents cash, received;
    QVector<Cents> byWay(3);
    // Adds up the list independently of the report, to hold its totals against the rows. Column i
    // of the list belongs to entry i of dayWays().
    for (int r = 0; r < list.recordCount(); ++r) {
        QStringList line;
        for (int i = 0; i < 3; ++i) {
            const Cents v(list.valueAt(r, wayColumn(i)).toDouble());
            byWay[i] += v;
            line << v.text();
        }
        cash += Cents(list.valueAt(r, s("现金")).toDouble());
        received += Cents(list.valueAt(r, s("实收金额")).toDouble());
        lines << line.join(s(" "));
    }
    // Rows come in the order of settlement and columns in the order of the ways. The last bill was
    // paid in cash alone and has zeros throughout.
    EXPECT_EQ(lines, (QStringList{s("50.00 0.00 0.00"), s("0.00 0.00 88.50"), s("0.00 46.66 0.00"),
                                  s("0.00 0.00 0.00")}));
    ASSERT_EQ(t.ways.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.ways[i].first, report.dayWays()[i]);
        EXPECT_EQ(Cents(t.ways[i].second), byWay[i]);
    }
    EXPECT_EQ(Cents(t.cash), cash);
    EXPECT_EQ(Cents(t.cash), Cents(80.01));
    EXPECT_EQ(Cents(t.received), received);
    EXPECT_EQ(Cents(t.credit), Cents());
}

// A database of the version before the ways gets them on upgrade, its takings as they were.
TEST_F(Ways, AnOlderDatabaseUpgradesWithItsFiguresUnchanged) {
    CheckoutState a = bill(123.45);
    // 200 tendered for 123.45; the takings must show the bill's amount, not the money handed over.
    a.payment = 200;
    Context c = ctx();
    ASSERT_EQ(SettleCheckout(c, a, {}), SettleOutcome::Settled);
    // Takes the database back to the older state: both tables go, and so do the version records
    // from 14 on, because upgrade() would otherwise find nothing left to do.
    db().run(s("DROP TABLE [结帐收款]"));
    db().run(s("DROP TABLE [支付方式]"));
    db().run(s("DELETE FROM [_schema_version] WHERE [version]>=14"));
    const QString receipts = s("SELECT sum([现金])+sum([实收金额])+sum([信用卡]) FROM [结帐单]");
    const double before = dbl(receipts);
    schema::upgrade(db());
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
    EXPECT_EQ(Cents(dbl(receipts)), Cents(before));
    const ShiftFigures f = currentShift(db(), clock.now());
    EXPECT_EQ(Cents(f.cash), Cents(123.45));
    // The payment table is created anew without rows, so the old receipt stays in cash and no way
    // gets a line.
    EXPECT_TRUE(f.ways.isEmpty());
    QStringList ways;
    // false lists the inactive ways too; "+" marks an active way and "-" an inactive one. 美团券
    // arrives switched off.
    for (const PaymentWay& w : paymentWays(db(), false))
        ways << w.name + s(w.active ? "+" : "-") + w.kind;
    EXPECT_EQ(ways,
              (QStringList{s("微信支付+移动支付"), s("支付宝+移动支付"), s("美团券-团购券")}));
}

// The settings page: the right, the log, and a way in use kept (deactivated, never deleted).
TEST_F(Ways, TheWaysAreEditedWithTheRightAndAWayInUseIsOnlyDeactivated) {
    CheckoutState st = bill(100);
    // Gives 微信支付 a payment row, which is what puts it in use for the checks below.
    ASSERT_EQ(pay(st, {.reference = wechatCode, .amount = 100}), WayOutcome::Settled);
    Context c = ctx();
    const auto log = [&] {
        return scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='支付方式变更'")).toInt();
    };
    const PaymentWay cloud{s("云闪付"), payway::kindMobile, 0.0038, true};
    // An empty old name means a new way; the same call repeated is refused because the name now
    // exists.
    EXPECT_TRUE(SavePaymentWay(c, {}, cloud));
    EXPECT_FALSE(SavePaymentWay(c, {}, cloud));
    EXPECT_EQ(prompter.texts().last(), paywaySettings::nameTaken);
    // Refused in turn: a blank name, the name of cash itself, a name with a bracket, an unknown
    // kind, and a rate of 1, which would take the whole amount as fee.
    for (const PaymentWay& bad : {PaymentWay{s(" "), payway::kindMobile, 0, true},
                                  PaymentWay{s("现金"), payway::kindMobile, 0, true},
                                  PaymentWay{s("微信]x"), payway::kindMobile, 0, true},
                                  PaymentWay{s("抖音券"), s("会员"), 0, true},
                                  PaymentWay{s("抖音券"), payway::kindCoupon, 1, true}})
        EXPECT_FALSE(SavePaymentWay(c, {}, bad)) << bad.name.toStdString();
    PaymentWay off{payway::wechat, payway::kindMobile, 0.006, false};
    EXPECT_TRUE(SavePaymentWay(c, payway::wechat, off));
    // Switching the way off under its own name was accepted; renaming it is not, since its payment
    // rows refer to it by name.
    off.name = s("微信");
    EXPECT_FALSE(SavePaymentWay(c, payway::wechat, off));
    EXPECT_EQ(prompter.texts().last(), paywaySettings::inUse);
    EXPECT_FALSE(DeletePaymentWay(c, payway::wechat));
    EXPECT_EQ(prompter.texts().last(), paywaySettings::inUse);
    EXPECT_TRUE(DeletePaymentWay(c, s("云闪付")));
    // Three changes went through: 云闪付 added, 微信支付 deactivated, 云闪付 deleted. The refused attempts
    // leave no entry.
    EXPECT_EQ(log(), 3);
    QStringList ways;
    for (const PaymentWay& w : paymentWays(db(), true)) ways << w.name;
    EXPECT_EQ(ways, QStringList{payway::alipay});

    exec(s("INSERT INTO [操作人员] ([操作人员], [操作密码]) VALUES ('张三', 'x')"));
    session.currentOperator = s("张三");
    // Taken after the operator is switched, so that it belongs to the clerk, who was inserted
    // without any rights. Both calls must fail and the log must stay at 3.
    Context clerk = ctx();
    EXPECT_FALSE(SavePaymentWay(clerk, {}, cloud));
    EXPECT_FALSE(DeletePaymentWay(clerk, s("美团券")));
    EXPECT_EQ(prompter.texts().last(), s("对不起，您无权进行系统设置！"));
    EXPECT_EQ(log(), 3);
}

}  // namespace
