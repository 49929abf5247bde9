/*
 * Gives the bill tests a Context built on the fixture's database, prompter and clock, with an
 * operator logged in and a recording board, and reads single values back by SQL. The base SetUp
 * has to run first, since the context is built from what it prepares.
 */
#pragma once

#include "RecordingBoard.h"
#include "Rows.h"
#include "TestDb.h"
#include "Text.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"

namespace lanxi::test {

// A seeded database with the front desk's context around it.
class BillsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        session.currentOperator = u("超级用户");
        ctx = std::make_unique<Context>(Context{dm(), prompter, clock, session, board});
    }
    void TearDown() override {
        // Dropped before the base fixture takes down what the context was built on.
        ctx.reset();
        DbTest::TearDown();
    }
    int count(const QString& sql, const QVariantMap& params = {}) {
        return scalar(sql, params).toInt();
    }
    QString text(const QString& sql, const QVariantMap& params = {}) {
        return scalar(sql, params).toString();
    }
    double money(const QString& sql, const QVariantMap& params = {}) {
        return scalar(sql, params).toDouble();
    }
    QString tagState(const QString& number) {
        return text(u("SELECT [状态] FROM [手牌房间] WHERE [编号]=:bh"), {{"bh", number}});
    }

    Session session;
    RecordingBoard board;
    std::unique_ptr<Context> ctx;
};

}  // namespace lanxi::test
