// The generated venue of the benchmarks holds only what the front desk itself writes: the same
// checks as the books of the stress program, on a few generated days.

#include "../checkout/CheckoutFixture.h"
#include "Books.h"
#include "TestDb.h"
#include "VenueGenerator.h"

#include "checkout/syjzLogic.h"

#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

using namespace lanxi;

namespace {

class GeneratedVenue : public test::DbTest {};

TEST_F(GeneratedVenue, HoldsOnlyWhatTheCheckoutWrites) {
    generateVenue(db(), 40, QDate(2026, 12, 1), 40);
    EXPECT_EQ(test::receiptFaults(db()), QStringList());
    // Every state is there, hung bills among them, and every cashier can be chosen in the
    // takings by cashier.
    for (const QString& state :
         {code::settled, code::hung, code::freeOfCharge, code::voided, code::recharge})
        EXPECT_GT(
            scalar("SELECT count(*) FROM [结帐单] WHERE [结帐状态]=:s", {{"s", state}}).toInt(), 0)
            << state.toStdString();
    EXPECT_EQ(scalar("SELECT count(DISTINCT [收款人]) FROM [结帐单]").toInt(), 3);
}

// The checks see each kind of fault.
TEST_F(GeneratedVenue, TheChecksFindEachFault) {
    generateVenue(db(), 40, QDate(2026, 12, 1), 40);
    ASSERT_EQ(test::receiptFaults(db()), QStringList());
    exec(
        "UPDATE [结帐单] SET [会员编号]='*' WHERE [帐单号] IN (SELECT min([帐单号]) FROM "
        "[结帐单] WHERE [结帐状态]='挂帐')");
    exec(
        "UPDATE [结帐单] SET [现金]=5 WHERE [帐单号] IN (SELECT min([帐单号]) FROM [结帐单] "
        "WHERE [结帐状态]='退单')");
    exec(
        "UPDATE [结帐单] SET [收款人]='路人' WHERE [帐单号] IN (SELECT min([帐单号]) FROM "
        "[结帐单] WHERE [结帐状态]='已结帐')");
    EXPECT_EQ(
        test::receiptFaults(db()),
        QStringList({"挂帐单没有会员：1", "挂帐、免费或退单收了钱：1", "收款人不是操作人员：1"}));
}

// One generated day replayed through the checkout itself: each guest's bill opened on its tag
// at its arrival, its lines booked, settled at its payment time in its ending. The receipts
// the checkout writes have the shape and the figures of the generated ones.
class ReplayedDay : public test::CheckoutTest {};

TEST_F(ReplayedDay, ChecksOutAsTheGeneratorWroteIt) {
    const QDate day(2026, 11, 30);
    generateVenue(db(), 1, day.addDays(1), 25);
    // The receipts of ordinary guests paid in cash in one go, and the free and voided ones.
    struct Receipt {
        QString number, tag, state;
        QDateTime arrived, paid;
        QStringList figures;  // what a receipt row and its state row hold
    };
    const QString columns =
        "[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],[签单人],[收款方式],[现金],[储值卡],"
        "[代金券],[信用卡],[收款人],[结帐状态],[信用卡号],[会员编号],[结帐备注]";
    const auto figuresOf = [&](const QString& number) {
        Query q(db(), "SELECT " + columns + " FROM [结帐单] WHERE [帐单号]=:n");
        q.bind("n", number).exec();
        QStringList f;
        if (!q.next()) return f;
        for (QString name : columns.split(",")) {
            const QVariant v = q.value(name.mid(1, name.size() - 2));
            f << (v.typeId() == QMetaType::QString ? v.toString() : formatMoney(v.toDouble()));
        }
        Query st(db(),
                 "SELECT [已收押金],[消费金额],[优惠金额],[实收金额],[储值卡消费],[结算状态] "
                 "FROM [结帐状态] WHERE [帐单号]=:n");
        st.bind("n", number).exec();
        if (st.next()) {
            for (const char* c : {"已收押金", "消费金额", "优惠金额", "实收金额", "储值卡消费"})
                f << formatMoney(st.value(c).toDouble());
            f << st.value("结算状态").toString();
        }
        f << QString::number(
            scalar("SELECT count(*) FROM [结帐清单] WHERE [帐单号]=:n", {{"n", number}}).toInt());
        return f;
    };
    QVector<Receipt> generated;
    {
        Query q(db(),
                "SELECT [帐单号],[手牌号],[结帐状态],[进店时间],[收款时间] FROM [结帐单] "
                "WHERE [收款日期]=:d AND [会员编号]='*' AND [收款方式]='现金' AND "
                "[签单/抹零]=0 AND [代金券]=0 AND [信用卡]=0 AND [手牌号]<>'*' "
                "ORDER BY [收款时间]");
        q.bind("d", day).exec();
        while (q.next())
            generated.push_back({q.text("帐单号"),
                                 q.text("手牌号"),
                                 q.text("结帐状态"),
                                 q.dateTime("进店时间"),
                                 q.dateTime("收款时间"),
                                 {}});
    }
    ASSERT_GT(generated.size(), 5);
    for (Receipt& r : generated) r.figures = figuresOf(r.number);
    QSet<QString> states;
    int replayed = 0;
    for (const Receipt& r : generated) {
        SCOPED_TRACE(r.number.toStdString());
        if (r.paid.date() != day) continue;
        states.insert(r.state);
        // The same bill again, through the checkout, on another day's numbers.
        clock.set(r.arrived.addDays(10));
        const QString bill =
            "KD" + clock.today().toString("yyyyMMdd") + QString::number(1000 + replayed);
        openBill(bill, {r.tag});
        Query lines(db(),
                    "SELECT [消费项目],[项目单价],[消费数量],[应收金额] FROM [结帐清单] "
                    "WHERE [帐单号]=:n ORDER BY [_seq]");
        lines.bind("n", r.number).exec();
        while (lines.next())
            addItem(bill, r.tag, lines.text("消费项目"), lines.decimal("项目单价"),
                    lines.decimal("消费数量"), lines.decimal("应收金额"));
        clock.set(r.paid.addDays(10));
        auto st = prepare(r.tag);
        ASSERT_TRUE(st) << prompter.last().toStdString();
        if (r.state == code::freeOfCharge) SetEnding(*st, Ending::Free, true);
        if (r.state == code::voided) SetEnding(*st, Ending::Void, true);
        if (r.state == code::settled) st->payment = st->collect;
        AmountsChanged(*st);
        Context c = ctx();
        QString number;
        ASSERT_EQ(SettleCheckout(c, *st, {}, &number), SettleOutcome::Settled)
            << prompter.last().toStdString();
        QStringList mine = figuresOf(number), theirs = r.figures;
        // The cashier is the operator logged in here.
        mine.replaceInStrings(code::superUser, "收款人");
        for (const QString& op : {code::superUser, QString("收银甲"), QString("收银乙")})
            theirs.replaceInStrings(op, "收款人");
        EXPECT_EQ(mine.join(" | ").toStdString(), theirs.join(" | ").toStdString());
        ++replayed;
    }
    EXPECT_GT(replayed, 5);
    EXPECT_TRUE(states.contains(code::settled));
}

}  // namespace
