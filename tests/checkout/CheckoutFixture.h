/*
 * Puts bills, items, members and settings straight into a test database and runs them through
 * checkout preparation and settlement. openBill, addItem, addMember and setting write the rows;
 * prepare or preparedBill turns a bill into a CheckoutState, which pay then settles. The bill and
 * its items have to be written before prepare reads them. The helpers share one session, board,
 * prompter and clock, so a test can look up the result in those or in the database.
 */
#pragma once

#include "RecordingBoard.h"
#include "Rows.h"
#include "TestDb.h"
#include "Text.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "checkout/CheckoutRules.h"
#include "checkout/PaymentWays.h"
#include "checkout/syjzLogic.h"
#include "db/Query.h"

#include <QStringList>

namespace lanxi::test {

// A fresh database with helpers to open bills on tags and book items directly.
class CheckoutTest : public DbTest {
public:
    Session session{s("超级用户"), s("岚汐足浴")};
    RecordingBoard board{s(">")};
    // Built afresh for each call around the fixture's own objects, so two contexts still work on
    // the same data: a record selected through one is the current record for a window that holds
    // another.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }

    // One bill head per tag, the tag occupied; the first tag carries the deposit.
    void openBill(const QString& bill, const QStringList& tags, double deposit = 0) {
        // Only the first tag gets the deposit, so a bill on 101 and 102 with a deposit of 100
        // holds 100 in all, not 200.
        bool first = true;
        for (const QString& tag : tags) {
            lanxi::test::openTag(db(), {.bill = bill,
                                        .tag = tag,
                                        .opened = clock.now().addSecs(-3600),
                                        .deposit = first ? deposit : 0.0,
                                        .day = clock.today()});
            first = false;
        }
    }
    qint64 addItem(const QString& bill, const QString& tag, const QString& item, double price,
                   double quantity = 1, double amount = -1, const QString& attendant = s("*")) {
        // A negative amount stands for price times quantity, so price 6 and quantity 2 store 12,
        // while an explicit 0 is stored as 0.
        return lanxi::test::addItem(db(), {.bill = bill,
                                           .tag = tag,
                                           .item = item,
                                           .price = price,
                                           .quantity = quantity,
                                           .amount = amount < 0 ? price * quantity : amount,
                                           .at = clock.now().addSecs(-600),
                                           .method = s(""),
                                           .attendant = attendant});
    }
    void setting(const QString& column, const QVariant& value) {
        // The column name becomes part of the SQL and only the value is bound; with no WHERE, the
        // change reaches every row of the table.
        exec(s("UPDATE [消费设置] SET [") + column + s("]=:v"), {{"v", value}});
    }
    void addMember(const QString& number, const QString& kind, double balance,
                   const QString& level = s("普通会员"), bool levelOnCard = false) {
        lanxi::test::addMember(db(), {{"会员编号", number},
                                      {"会员姓名", s("王五")},
                                      {"会员卡类型", kind},
                                      {"储值卡余额", balance},
                                      {"储值卡打折", levelOnCard},
                                      {"会员等级", level},
                                      {"当前积分", 0},
                                      {"消费积分", 1},
                                      {"累计消费金额", 0},
                                      {"密码", s("")},
                                      {"当前状态", s("可用")},
                                      {"永久会员", 0},
                                      {"有效日期", QDate(2027, 12, 31)}});
    }
    std::optional<CheckoutState> prepare(const QString& tag, bool split = false) {
        Context c = ctx();
        // The kind follows from a leading capital V, so tag 101 is asked for as "普通手牌 101".
        const QString kind = tag.startsWith(QLatin1Char('V')) ? s("VIP手牌") : s("普通手牌");
        return PrepareCheckout(c, {kind + s(" ") + tag, false, split});
    }
    // A new bill (the next number of the day) on `tag` with one item per (name, amount),
    // prepared; its state.
    CheckoutState preparedBill(const QVector<std::pair<QString, double>>& items, double deposit = 0,
                               const QString& tag = s("101")) {
        // The counter is raised before use and padded to four digits, so a test's first bill ends
        // in 0001. gtest builds a new fixture object for each test, which restarts the count.
        const QString no = QStringLiteral("KD20261220%1").arg(++m_bills, 4, 10, QLatin1Char('0'));
        openBill(no, {tag}, deposit);
        for (const auto& [name, amount] : items) addItem(no, tag, name, amount);
        auto st = prepare(tag);
        // Not an ASSERT, because gtest's fatal checks cannot stand in a function that returns a
        // value; value_or below then hands back a default state instead of reading an empty
        // optional.
        EXPECT_TRUE(st);
        return st.value_or(CheckoutState{});
    }
    // Settles the prepared bill in a payment way (a phone payment or a coupon).
    WayOutcome pay(CheckoutState& st, const WaySettlement& w, QString* written = nullptr) {
        Context c = ctx();
        return SettleWithWay(c, st, w, written);
    }
    QVector<WorkRow> workList() { return readWorkList(db()); }
    // A value that does not convert, NULL included, reads as 0.
    double dbl(const QString& sql, const QVariantMap& p = {}) { return scalar(sql, p).toDouble(); }
    int count(const QString& table) {
        return scalar(s("SELECT count(*) FROM [") + table + s("]")).toInt();
    }

private:
    int m_bills = 0;
};

}  // namespace lanxi::test
