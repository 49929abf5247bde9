#include "CheckoutFixture.h"

#include "checkout/PaymentWays.h"
#include "db/DbError.h"
#include "db/Money.h"
#include "db/Schema.h"
#include "settings/PaymentWaysLogic.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString meituan = QStringLiteral("美团券");

class Coupons : public CheckoutTest {
public:
    void SetUp() override {
        CheckoutTest::SetUp();
        exec(s("UPDATE [支付方式] SET [启用]=:qy, [费率]=0.05 WHERE [名称]=:mc"),
             {{"qy", true}, {"mc", meituan}});
    }
    // A bill on tag 101 of one item per (name, amount), prepared.
    CheckoutState bill(const QVector<std::pair<QString, double>>& items,
                       const QString& tag = s("101")) {
        return preparedBill(items, 0, tag);
    }
    qint64 kind(const CouponKind& k) {
        Context c = ctx();
        EXPECT_TRUE(SaveCouponKind(c, k)) << prompter.last().toStdString();
        return scalar(s("SELECT max([序号]) FROM [券种]")).toLongLong();
    }
    // way amount fee coupon-number of the receipt's payments.
    QString payments() {
        Query q(db(),
                s("SELECT [支付方式], [金额], [手续费], [券号] FROM [结帐收款] ORDER BY [序号]"));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.text(s("支付方式")) + s(" ") + Cents(q.decimal(s("金额"))).text() + s(" ") +
                       Cents(q.decimal(s("手续费"))).text() + s(" ") + q.text(s("券号"));
        return out.join(s("; "));
    }
};

// A coupon kind as the settings keep it: 100 face value sold at 79.90, for 足疗 and 修脚.
const CouponKind footAndNails{.id = 0,
                              .way = meituan,
                              .name = s("足疗修脚套餐"),
                              .face = 100,
                              .price = 79.9,
                              .feeByDifference = true,
                              .items = {s("001"), s("003")}};

struct KindCase {
    const char* name;
    QVector<std::pair<QString, double>> items;  // the bill
    bool byRate = false;                        // the kind's fee is the way's rate
    bool answer = true;                         // to the question on missing items
    WayOutcome outcome = WayOutcome::Settled;
    const char* payments = "";  // way amount fee number
    QStringList messages{};     // every message, in order
};

class KindSettlements : public Coupons, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindSettlements, TheKindSetsFaceValueAndFeeAndAsksForMissingItems) {
    const KindCase& c = GetParam();
    CouponKind k = footAndNails;
    k.feeByDifference = !c.byRate;
    const qint64 id = kind(k);
    CheckoutState st = bill(c.items);
    prompter.clear();
    prompter.answer(c.answer);
    Context ctx = this->ctx();
    // The amount typed is ignored: a kind's coupon is worth its face value.
    EXPECT_EQ(
        SettleWithWay(ctx, st,
                      {.way = meituan, .reference = s(" MT77 "), .amount = 1, .couponKind = id}),
        c.outcome);
    EXPECT_EQ(payments(), s(c.payments));
    EXPECT_EQ(prompter.texts(), c.messages);
    EXPECT_EQ(count(s("结帐单")), c.outcome == WayOutcome::Settled ? 1 : 0);
}

const QString confirm = s("确定要结帐吗？");

INSTANTIATE_TEST_SUITE_P(
    , KindSettlements,
    ::testing::Values(
        KindCase{.name = "EveryItemOnTheBillFeeIsTheDifference",
                 .items = {{s("足疗"), 60}, {s("修脚"), 40}},
                 .payments = "美团券 100.00 20.10 MT77",
                 .messages = {confirm}},
        KindCase{.name = "FeeByTheWaysRate",
                 .items = {{s("足疗"), 60}, {s("修脚"), 40}},
                 .byRate = true,
                 .payments = "美团券 100.00 5.00 MT77",
                 .messages = {confirm}},
        KindCase{
            .name = "UnusedPartShownFeeNoMoreThanPaid",
            .items = {{s("足疗"), 10}, {s("修脚"), 5}},
            .payments = "美团券 15.00 15.00 MT77",
            .messages = {confirm, s("团购券面值100.00元，本单使用15.00元，余下85.00元不找零。")}},
        KindCase{.name = "MissingItemAcceptedWhenTheCashierSaysSo",
                 .items = {{s("足疗"), 60}, {s("中式按摩"), 40}},
                 .payments = "美团券 100.00 20.10 MT77",
                 .messages = {s("本帐单上没有此券种适用的项目：修脚。\n确定仍要使用此团购券吗？"),
                              confirm}},
        KindCase{.name = "MissingItemsRefusedByTheCashier",
                 .items = {{s("中式按摩"), 88}},
                 .answer = false,
                 .outcome = WayOutcome::NotConfirmed,
                 .messages = {s("本帐单上没有此券种适用的项目：足疗、修脚。\n确定仍要使用此团购券"
                                "吗？")}}),
    [](const auto& info) { return std::string(info.param.name); });

// By hand: the price typed makes the fee the difference; none leaves the rate; a price over
// the face value, or a kind deleted meanwhile, is refused with nothing written.
TEST_F(Coupons, ByHandThePriceSetsTheFeeAndAGoneKindIsRefused) {
    Context c = ctx();
    CheckoutState a = bill({{s("足疗"), 68}});
    ASSERT_EQ(
        SettleWithWay(c, a, {.way = meituan, .reference = s("H1"), .amount = 68, .price = 55.5}),
        WayOutcome::Settled);
    CheckoutState b = bill({{s("足疗"), 68}}, s("102"));
    ASSERT_EQ(SettleWithWay(c, b, {.way = meituan, .reference = s("H2"), .amount = 68}),
              WayOutcome::Settled);
    EXPECT_EQ(payments(), s("美团券 68.00 12.50 H1; 美团券 68.00 3.40 H2"));

    CheckoutState d = bill({{s("足疗"), 68}}, s("103"));
    EXPECT_EQ(
        SettleWithWay(c, d, {.way = meituan, .reference = s("H3"), .amount = 68, .price = 68.01}),
        WayOutcome::Refused);
    EXPECT_EQ(prompter.last(), payway::priceOverFace);
    const qint64 id = kind(footAndNails);
    ASSERT_TRUE(DeleteCouponKind(c, id));
    EXPECT_EQ(SettleWithWay(c, d, {.way = meituan, .reference = s("H3"), .couponKind = id}),
              WayOutcome::Refused);
    EXPECT_EQ(prompter.last(), payway::kindGone);
    EXPECT_EQ(count(s("结帐单")), 2);
}

// The kinds are kept per way under the right 系统设置, each change in the record; a way
// renamed takes its kinds along, a way deleted takes them away.
TEST_F(Coupons, KindsAreCheckedLoggedAndFollowTheirWay) {
    Context c = ctx();
    const qint64 id = kind(footAndNails);
    const struct {
        const char* name;
        CouponKind kind;
        QString message;
    } refused[] = {
        {"NoName", {.way = meituan, .name = s(" "), .face = 10}, paywaySettings::noKindName},
        {"NotACouponWay",
         {.way = payway::wechat, .name = s("套餐"), .face = 10},
         paywaySettings::notCouponWay},
        {"NoFaceValue", {.way = meituan, .name = s("套餐"), .face = 0}, paywaySettings::faceNeeded},
        {"PriceOverFace",
         {.way = meituan, .name = s("套餐"), .face = 10, .price = 10.01},
         payway::priceOverFace},
        {"UnknownItem",
         {.way = meituan, .name = s("套餐"), .face = 10, .items = {s("X9")}},
         s("商品信息中没有编码为“X9”的项目！")},
        {"SameName",
         {.way = meituan, .name = s("足疗修脚套餐"), .face = 10},
         paywaySettings::kindTaken},
        {"Gone",
         {.id = id + 100, .way = meituan, .name = s("套餐"), .face = 10},
         paywaySettings::kindGone},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(SaveCouponKind(c, r.kind)) << r.name;
        EXPECT_EQ(prompter.last(), r.message) << r.name;
    }
    CouponKind changed = footAndNails;
    changed.id = id;
    changed.price = 75;
    EXPECT_TRUE(SaveCouponKind(c, changed));
    EXPECT_EQ(parseItemCodes(s(" 001，003; 001 004、")),
              (QStringList{s("001"), s("003"), s("004")}));

    ASSERT_TRUE(SavePaymentWay(c, meituan, {s("美团"), payway::kindCoupon, 0.05, true}));
    const QVector<CouponKind> kinds = couponKinds(db(), s("美团"));
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_EQ(kinds[0].id, id);
    EXPECT_EQ(Cents(kinds[0].price), Cents(75));
    EXPECT_EQ(kinds[0].items, (QStringList{s("001"), s("003")}));
    ASSERT_TRUE(DeletePaymentWay(c, s("美团")));
    EXPECT_TRUE(couponKinds(db()).isEmpty());
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [_操作日志] WHERE [操作]='券种变更'")).toInt(), 2);

    exec(s("INSERT INTO [操作人员] ([操作人员], [操作密码]) VALUES ('张三', 'x')"));
    session.currentOperator = s("张三");
    Context clerk = ctx();
    EXPECT_FALSE(SaveCouponKind(clerk, footAndNails));
    EXPECT_EQ(prompter.last(), s("对不起，您无权进行系统设置！"));
}

// Two stations take the same coupon at the same instant: the other station has written its
// row and not yet committed when this one looks, so this one's check finds nothing. The
// unique index makes this one's row wait for the other's and then refuses it.
TEST_F(Coupons, TheSameCouponAtTwoStationsAtOnceIsTakenOnce) {
    CheckoutState st = bill({{s("足疗"), 68}});
    std::atomic<bool> written{false};
    std::thread other([&] {
        Connection there(m_db->settings());
        there.open();
        there.begin();
        there.run(
            s("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], [手续费], "
              "[收款时间], [券号]) VALUES ('JZ9', '美团券', 68, 'MT5', 0, "
              "'2026-12-20 13:59:00', 'MT5')"));
        written = true;
        // PostgreSQL: commit once this station waits on the row (at most a few seconds).
        for (int i = 0; i < 100 && there.dialect().engine() == Engine::PostgreSQL; ++i) {
            if (Query::scalar(there, s("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() >
                0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        there.commit();
    });
    while (!written) std::this_thread::yield();
    Context c = ctx();
    const WayOutcome outcome =
        SettleWithWay(c, st, {.way = meituan, .reference = s("MT5"), .amount = 68});
    other.join();
    EXPECT_EQ(outcome, WayOutcome::Refused);
    EXPECT_EQ(prompter.last(), payway::couponUsed);
    EXPECT_EQ(count(s("结帐单")), 0);
    EXPECT_EQ(payments(), s("美团券 68.00 0.00 MT5"));
    // The index itself: a second row of the number is refused, another way's is not.
    bool refused = false;
    try {
        exec(
            s("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], [收款时间], [券号]) "
              "VALUES ('JZ8', '美团券', 1, 'MT5', '2026-12-20 14:00:00', 'MT5')"));
    } catch (const DbError& e) {
        refused = e.isUniqueViolation();
    }
    EXPECT_TRUE(refused);
    exec(
        s("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], [收款时间], [券号]) "
          "VALUES ('JZ8', '抖音券', 1, 'MT5', '2026-12-20 14:00:00', 'MT5')"));
}

// Two stations take the same phone payment code at the same instant: the other station holds
// the phone ways and has written its row, not yet committed, when this one settles. This one
// waits for it and then finds the code used.
TEST_F(Coupons, TheSamePaymentCodeAtTwoStationsAtOnceIsTakenOnce) {
    CheckoutState st = bill({{s("足疗"), 68}});
    const QString code = s("134567890123456789");
    std::atomic<bool> written{false};
    std::thread other([&] {
        Connection there(m_db->settings());
        there.open();
        there.begin();
        Query hold(there,
                   s("SELECT [名称] FROM [支付方式] WHERE [类别]<>'团购券' ORDER BY [名称]") +
                       there.dialect().forUpdate());
        hold.exec();
        there.run(s("INSERT INTO [结帐收款] ([帐单号], [支付方式], [金额], [参考号], [手续费], "
                    "[收款时间]) VALUES ('JZ9', '微信支付', 68, '") +
                  code + s("', 0, '2026-12-20 13:59:00')"));
        written = true;
        for (int i = 0; i < 100 && there.dialect().engine() == Engine::PostgreSQL; ++i) {
            if (Query::scalar(there, s("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() >
                0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        there.commit();
    });
    while (!written) std::this_thread::yield();
    Context c = ctx();
    const WayOutcome outcome = SettleWithWay(c, st, {.reference = code, .amount = 68});
    other.join();
    EXPECT_EQ(outcome, WayOutcome::Refused);
    EXPECT_EQ(prompter.last(), payway::codeUsed);
    EXPECT_EQ(count(s("结帐单")), 0);
}

// A database from before the kinds: its coupons get their numbers (a number taken twice by
// the old race on its first row only), its phone payments none, and the figures stay.
TEST_F(Coupons, AnOlderDatabaseUpgradesWithItsCouponsNumbered) {
    db().run(s("DROP INDEX [ux_jzsk_qh]"));
    db().run(s("DROP TABLE [券种]"));
    db().run(s("ALTER TABLE [结帐收款] DROP COLUMN [券号]"));
    db().run(s("DELETE FROM [_schema_version] WHERE [version]>=16"));
    for (const char* row : {"'JZ1','美团券',50,'MT1'", "'JZ2','美团券',60,'MT1'",
                            "'JZ3','微信支付',70,'134567890123456789'", "'JZ4','美团券',80,'MT2'"})
        exec(s("INSERT INTO [结帐收款] ([帐单号],[支付方式],[金额],[参考号],[手续费],[收款时间]) "
               "VALUES (") +
             QString::fromUtf8(row) + s(",0,'2026-12-20 10:00:00')"));
    schema::upgrade(db());
    EXPECT_EQ(schema::storedVersion(db()), schema::latestVersion());
    EXPECT_EQ(payments(), s("美团券 50.00 0.00 MT1; 美团券 60.00 0.00 ; 微信支付 70.00 0.00 ; "
                            "美团券 80.00 0.00 MT2"));
    schema::upgrade(db());
    EXPECT_TRUE(couponKinds(db()).isEmpty());
}

}  // namespace
