/*
 * Gives tests a database, a board model and the Context that the program's functions take. SetUp
 * builds them in order of dependence and TearDown releases them in reverse. Tests then open tags
 * and add items with fixed times, and read single columns back through the small helpers.
 */
#pragma once

#include "Rows.h"
#include "TestDb.h"
#include "app/Context.h"
#include "app/Session.h"
#include "board/BoardModel.h"

namespace lanxi::test {

// A seeded database with a context, the board and helpers that open bills and book items.
class BoardTest : public DbTest {
protected:
    // The model needs the open database and the context needs the model, so these steps cannot be
    // swapped.
    void SetUp() override {
        DbTest::SetUp();
        session.currentOperator = QStringLiteral("超级用户");
        model = std::make_unique<BoardModel>(db());
        ctx = std::make_unique<Context>(Context{dm(), prompter, clock, session, *model});
    }
    // The context refers to the model and the model to the database, so the user goes before what
    // it uses.
    void TearDown() override {
        ctx.reset();
        model.reset();
        DbTest::TearDown();
    }

    void openTag(const QString& bill, const QString& tag, const QDateTime& opened,
                 double deposit = 0) {
        test::openTag(db(), {.bill = bill, .tag = tag, .opened = opened, .deposit = deposit});
    }

    // amount is not worked out from price and quantity: it stays 0 unless the caller passes it.
    qint64 addItem(const QString& bill, const QString& tag, const QString& item, double price,
                   const QDateTime& at, const QString& method, double amount = 0,
                   double quantity = 1) {
        return test::addItem(db(), {.bill = bill,
                                    .tag = tag,
                                    .item = item,
                                    .price = price,
                                    .quantity = quantity,
                                    .amount = amount,
                                    .at = at,
                                    .method = method});
    }

    // A column name cannot be bound as a parameter, so it is joined into the SQL; pass literals.
    double itemValue(qint64 id, const QString& column) {
        return scalar("SELECT [" + column + "] FROM [顾客消费] WHERE [编号]=:bh", {{"bh", id}})
            .toDouble();
    }
    QString itemText(qint64 id, const QString& column) {
        return scalar("SELECT [" + column + "] FROM [顾客消费] WHERE [编号]=:bh", {{"bh", id}})
            .toString();
    }
    double billTotal(const QString& bill, const QString& tag) {
        return scalar("SELECT [消费金额] FROM [顾客开单] WHERE [帐单号]=:zdh AND [手牌号]=:sph",
                      {{"zdh", bill}, {"sph", tag}})
            .toDouble();
    }
    QString stateOf(const QString& number) {
        return scalar("SELECT [状态] FROM [手牌房间] WHERE [编号]=:bh", {{"bh", number}})
            .toString();
    }
    // Counts back from the test clock, not the system time. The LL makes the product 64-bit.
    QDateTime minutesAgo(int m) const { return clock.now().addSecs(-60LL * m); }

    Session session;
    std::unique_ptr<BoardModel> model;
    std::unique_ptr<Context> ctx;
};

}  // namespace lanxi::test
