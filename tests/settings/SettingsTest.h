#pragma once

#include "../bills/BillsTest.h"

#include <functional>

namespace lanxi::test {

// A seeded database with the front desk's context, its helpers open to the tables of cases.
class SettingsTest : public BillsTest {
public:
    using BillsTest::count;
    using BillsTest::money;
    using BillsTest::text;
    using DbTest::exec;
    using DbTest::scalar;

    qint64 idOf(const char* sql) { return scalar(QString::fromUtf8(sql)).toLongLong(); }

    // A row in use: its delete is refused with the message and leaves everything; once the
    // row is freed the same delete goes through.
    struct InUse {
        const char* name;
        std::function<void(SettingsTest&)> hold, release;
        std::function<bool(SettingsTest&, const Context&)> remove;
        const char* message;
        std::function<int(SettingsTest&)> remaining;
    };
    void refusedUntilFree(const InUse& c) {
        c.hold(*this);
        const int before = c.remaining(*this);
        EXPECT_FALSE(c.remove(*this, *ctx));
        EXPECT_TRUE(prompter.texts().contains(QString::fromUtf8(c.message)))
            << prompter.last().toStdString();
        EXPECT_EQ(c.remaining(*this), before);
        c.release(*this);
        prompter.clear();
        EXPECT_TRUE(c.remove(*this, *ctx)) << prompter.last().toStdString();
        EXPECT_LT(c.remaining(*this), before);
    }
};

}  // namespace lanxi::test
